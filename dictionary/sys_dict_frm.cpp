#include "sys_dict_frm.h"

#include "platform/forms/form.h"
#include "platform/text/code_page.h"
#include "sys_dict_form.h"

namespace tevrin::dictionary {

namespace {
constexpr int kMaintenanceMode = -2;
} // namespace

const char* OpenDictionary(const char* connection_text, int index, core::TComponent* owner)
{
    // A failure while the window is made frees the half-made window; later failures leave
    // the hidden window with its owner.
    TfmSysDict* window = forms::CreateForm<TfmSysDict>(owner);
    window->BtnSelect->SetVisible(index != kMaintenanceMode);
    window->ADOConnection->SetConnectionString(text::SystemToUtf8(connection_text));
    window->LoadCatalog();

    forms::TListItems* items = window->LVCatalog->Items();
    if (index >= 0 && index < items->Count())
        items->Item(index)->SetSelected(true);

    window->FResult.clear();
    window->ShowModal();
    return window->FResult.empty() ? "" : window->FResult.c_str();
}

} // namespace tevrin::dictionary
