// Adding, deleting and renaming categories.
#include <cstdio>

#include "platform/forms/application.h"
#include "sys_dict_form.h"
#include "texts.h"

namespace tevrin::dictionary {

namespace {
// Runs a post on the category query; a refused post is cancelled before the error is
// shown, so that no later, unrelated category command stores it behind the user's back.
void PostOrCancel(data::TADOQuery* query)
{
    try {
        query->Post();
    } catch (...) {
        query->Cancel();
        throw;
    }
}
} // namespace

bool TfmSysDict::CatalogNameExists(const std::string& Name)
{
    forms::TListItems* items = LVCatalog->Items();
    const int count = items->Count();
    for (int i = 0; i < count; ++i)
        if (items->Item(i)->Caption() == Name)
            return true;
    return false;
}

void TfmSysDict::BtnAddTypeClick(TObject*)
{
    std::string name = texts::kNewCategoryName;
    for (int counter = 1; CatalogNameExists(name); ++counter) {
        char numbered[64];
        std::snprintf(numbered, sizeof numbered, texts::kNewCategoryNumberedFormat, counter);
        name = numbered;
    }
    if (!NextID())
        throw data::EDatabaseError(texts::kIdsExhausted);

    ADOMain->Append();
    try {
        ADOMain->FieldByName("SQLID")->SetAsInteger(FLastID);
        ADOMain->FieldByName("ParentID")->SetAsInteger(-1);
        ADOMain->FieldByName("HG")->SetAsString(name);
    } catch (...) {
        ADOMain->Cancel();
        throw;
    }
    PostOrCancel(ADOMain);
    AddCatalogItem(FLastID, name);
}

void TfmSysDict::BtnDelTypeClick(TObject*)
{
    forms::TListItem* selected = LVCatalog->Selected();
    if (!selected)
        return;
    if (selected->Index() < 2)
        return;
    const std::string question =
        std::string(texts::kDeleteQuestionStart) + selected->Caption() + texts::kDeleteQuestionEnd;
    if (forms::Application->MessageBox(question, texts::kWarningTitle, forms::MB_YESNO | forms::MB_ICONINFORMATION)
        == forms::IDNO)
        return;
    const int sqlid = ItemSQLID(selected);
    if (ADOMain->Locate("SQLID", data::Value(std::int64_t{sqlid}))) {
        // Values first, the category row last: a failure part way leaves the category
        // with its remaining values, and trying again finishes the job; never an orphan.
        while (ADOList->Active() && ADOList->RecordCount() > 0)
            ADOList->Delete();
        ADOMain->Delete();
        // Nothing may be typed in under a category that no longer exists.
        DBGrid1->SetReadOnly(!ADOList->Active() || ADOList->RecordCount() == 0);
    }
    selected->Delete();
}

void TfmSysDict::LVCatalogEdited(TObject*, forms::TListItem* Item, std::string& S)
{
    forms::TListItem* selected = LVCatalog->Selected();
    // Where nothing is stored, the list must keep showing the stored name rather than
    // pretend the rename happened.
    if (!selected || selected->Index() < 2) {
        S = Item->Caption();
        return;
    }
    const int sqlid = ItemSQLID(selected);
    if (!ADOMain->Locate("SQLID", data::Value(std::int64_t{sqlid}))) {
        S = Item->Caption();
        return;
    }
    ADOMain->Edit();
    try {
        ADOMain->FieldByName("HG")->SetAsString(S);
    } catch (...) {
        ADOMain->Cancel();
        throw;
    }
    PostOrCancel(ADOMain);
}

} // namespace tevrin::dictionary
