// The value grid: reloading the selected category's values, the Down-key guard, storing
// a pending row when the grid loses the focus, and completing rows the grid made itself.
#include <cstdio>

#include "sys_dict_form.h"
#include "texts.h"

namespace tevrin::dictionary {

void TfmSysDict::LVCatalogChange(TObject*, forms::TListItem*, forms::TItemChange)
{
    forms::TListItem* selected = LVCatalog->Selected();
    if (!selected)
        return;
    ADOList->Close();
    const int category = ItemSQLID(selected);
    char sql[96];
    std::snprintf(sql, sizeof sql, texts::kValueQueryFormat, category);
    ADOList->SetSQL(sql);
    FListCategoryID = category;
    ADOList->Open();
    DBGrid1->SetReadOnly(ADOList->RecordCount() == 0);
}

void TfmSysDict::DBGrid1KeyDown(TObject*, std::uint16_t& Key, forms::TShiftState)
{
    if (Key != forms::VK_DOWN)
        return;
    if (!ADOList->Active())
        return;
    if (ADOList->RecNo() == ADOList->RecordCount())
        Key = 0;
}

void TfmSysDict::DBGrid1Exit(TObject*)
{
    const data::TDataSetState state = ADOList->State();
    if (state == data::TDataSetState::dsEdit || state == data::TDataSetState::dsInsert)
        ADOList->Post();
}

// A new row that the grid created by itself (Insert, Tab past the last cell, typing into
// an empty grid) carries no id and no category. Stored as it is, it would be an orphan no
// category ever shows again, so it gets the next id and the category whose values the grid
// shows. Rows the add command made already have both and are left alone.
void TfmSysDict::ADOListBeforePost(data::TDataSet* DataSet)
{
    if (DataSet->State() != data::TDataSetState::dsInsert)
        return;
    data::TField* sqlid = DataSet->FieldByName("SQLID");
    if (!sqlid->IsNull())
        return;
    if (!NextID())
        throw data::EDatabaseError(texts::kIdsExhausted);
    sqlid->SetAsInteger(FLastID);
    DataSet->FieldByName("ParentID")->SetAsInteger(FListCategoryID);
}

} // namespace tevrin::dictionary
