// Choosing a value: the text of the grid's current cell becomes the window's result.
#include "platform/text/code_page.h"
#include "sys_dict_form.h"

namespace tevrin::dictionary {

void TfmSysDict::BtnSelectClick(TObject*)
{
    ChooseValue();
}

void TfmSysDict::DBGrid1DblClick(TObject*)
{
    ChooseValue();
}

void TfmSysDict::ChooseValue()
{
    if (!ADOList->Active())
        return;
    if (!BtnSelect->Visible())
        return;
    if (ADOList->RecordCount() <= 0)
        return;
    data::TField* field = DBGrid1->SelectedField();
    if (!field)
        return; // a column without a field offers nothing to choose
    // A user who has just typed into the cell and double-clicks it means the text they
    // see: hand the editor's text to the field first. Nothing is posted or cancelled.
    const data::TDataSetState state = ADOList->State();
    if (state == data::TDataSetState::dsEdit || state == data::TDataSetState::dsInsert)
        ADOList->UpdateRecord();
    FResult = text::Utf8ToSystem(field->Text());
    Close();
}

} // namespace tevrin::dictionary
