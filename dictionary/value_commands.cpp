// Adding and deleting values of the selected category.
#include "sys_dict_form.h"
#include "texts.h"

namespace tevrin::dictionary {

void TfmSysDict::BtnAddRecClick(TObject*)
{
    forms::TListItem* selected = LVCatalog->Selected();
    if (!selected)
        return;
    const int category = ItemSQLID(selected);
    if (!NextID())
        return; // ids exhausted: nothing is appended, as with every refused add
    try {
        ADOList->Append();
        ADOList->FieldByName("SQLID")->SetAsInteger(FLastID);
        ADOList->FieldByName("ParentID")->SetAsInteger(category);
        ADOList->FieldByName("HG")->SetAsString(texts::kValuePlaceholder);
        ADOList->Post();
        DBGrid1->SetReadOnly(ADOList->RecordCount() == 0);
    } catch (...) {
        // The add reports nothing: a refused row stays pending in the grid, where leaving
        // the grid or the next add tries to store it again.
    }
}

void TfmSysDict::BtnDelRecClick(TObject*)
{
    if (!ADOList->Active())
        return;
    if (ADOList->RecordCount() == 0)
        return;
    ADOList->Delete();
    DBGrid1->SetReadOnly(ADOList->RecordCount() == 0);
}

} // namespace tevrin::dictionary
