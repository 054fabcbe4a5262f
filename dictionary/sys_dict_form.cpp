/*
 * Ties the window to its layout and keeps the state that the category and value commands share:
 * the id counter FLastID and a heap cell holding each list item's SQLID. LoadCatalog needs the
 * connection string set first; it seeds the counter, then builds the items through AddCatalogItem.
 * Afterwards the commands read ids back with ItemSQLID and take new ones from NextID, while
 * LVCatalogDeletion ends each cell's life.
 */
#include "sys_dict_form.h"

#include <limits>

#include "resources/dictionary_resources.h"
#include "texts.h"

namespace tevrin::dictionary {

namespace {
// One count for all windows of the module, raised in AddCatalogItem and lowered in
// LVCatalogDeletion.
int live_sqlid_cells = 0;
} // namespace

int LiveSqlidCells()
{
    return live_sqlid_cells;
}

TfmSysDict::TfmSysDict(core::TComponent* Owner) : forms::TForm(Owner)
{
    resources::RegisterDictionaryResources();
}

const forms::PublishedTable& TfmSysDict::Published() const
{
    // Built on the first call and shared by later windows, which works because the entries are
    // member pointers, not addresses inside one window.
    static const forms::PublishedTable table = [] {
        forms::PublishedTable t;
        t.Field("PageControl1", &TfmSysDict::PageControl1)
            .Field("TabSheet3", &TfmSysDict::TabSheet3)
            .Field("Panel4", &TfmSysDict::Panel4)
            .Field("Splitter2", &TfmSysDict::Splitter2)
            .Field("Panel6", &TfmSysDict::Panel6)
            .Field("BtnAddRec", &TfmSysDict::BtnAddRec)
            .Field("BtnDelRec", &TfmSysDict::BtnDelRec)
            .Field("BtnClose", &TfmSysDict::BtnClose)
            .Field("LVCatalog", &TfmSysDict::LVCatalog)
            .Field("ImageList1", &TfmSysDict::ImageList1)
            .Field("BtnAddType", &TfmSysDict::BtnAddType)
            .Field("BtnDelType", &TfmSysDict::BtnDelType)
            .Field("DataSource1", &TfmSysDict::DataSource1)
            .Field("DBGrid1", &TfmSysDict::DBGrid1)
            .Field("BtnSelect", &TfmSysDict::BtnSelect)
            .Field("ADOMain", &TfmSysDict::ADOMain)
            .Field("ADOList", &TfmSysDict::ADOList)
            .Field("ADOConnection", &TfmSysDict::ADOConnection);
        t.Handler("BtnAddTypeClick", &TfmSysDict::BtnAddTypeClick)
            .Handler("BtnDelTypeClick", &TfmSysDict::BtnDelTypeClick)
            .Handler("BtnAddRecClick", &TfmSysDict::BtnAddRecClick)
            .Handler("BtnDelRecClick", &TfmSysDict::BtnDelRecClick)
            .Handler("LVCatalogEdited", &TfmSysDict::LVCatalogEdited)
            .Handler("LVCatalogDeletion", &TfmSysDict::LVCatalogDeletion)
            .Handler("LVCatalogChange", &TfmSysDict::LVCatalogChange)
            .Handler("BtnSelectClick", &TfmSysDict::BtnSelectClick)
            .Handler("DBGrid1DblClick", &TfmSysDict::DBGrid1DblClick)
            .Handler("DBGrid1KeyDown", &TfmSysDict::DBGrid1KeyDown)
            .Handler("DBGrid1Exit", &TfmSysDict::DBGrid1Exit)
            .Handler("ADOListBeforePost", &TfmSysDict::ADOListBeforePost);
        return t;
    }();
    return table;
}

// Reads the whole table once to learn the highest id, then fills the list from the
// category rows. Errors pass on to SysDictFrm's caller; what was done stays.
void TfmSysDict::LoadCatalog()
{
    ADOMain->Close();
    // Values and categories draw ids from one sequence, so the category rows alone would give too
    // low a maximum: with categories 1 to 5 and values up to 22, the next id must be 23.
    ADOMain->SetSQL(texts::kWholeTableQuery);
    ADOMain->Open();
    // With an empty table FLastID stays 0, so the first NextID gives 1.
    if (ADOMain->RecordCount() == 0)
        return;
    // The last row holds the highest id only because the query orders by SQLID.
    ADOMain->Last();
    FLastID = ADOMain->FieldByName("SQLID")->AsInteger();

    ADOMain->Close();
    ADOMain->SetSQL(texts::kCategoryQuery);
    ADOMain->Open();
    LVCatalog->Items()->Clear();
    ADOMain->First();
    while (!ADOMain->Eof()) {
        AddCatalogItem(ADOMain->FieldByName("SQLID")->AsInteger(), ADOMain->FieldByName("HG")->AsString());
        ADOMain->Next();
    }
}

void TfmSysDict::AddCatalogItem(int sqlid, const std::string& caption)
{
    // The unique_ptr frees the cell if adding or captioning the item throws; from SetData on, the
    // item's deletion handler has to free it.
    auto cell = std::make_unique<int>(sqlid);
    forms::TListItem* item = LVCatalog->Items()->Add();
    item->SetCaption(caption);
    item->SetData(cell.release());
    ++live_sqlid_cells;
}

// Every item that leaves the list frees its SQLID cell here, exactly once.
void TfmSysDict::LVCatalogDeletion(TObject*, forms::TListItem* Item)
{
    if (auto* cell = static_cast<int*>(Item->Data())) {
        delete cell;
        --live_sqlid_cells;
    }
    // With the pointer cleared, a repeated call for this item neither frees the cell twice nor
    // lowers the count again.
    Item->SetData(nullptr);
}

bool TfmSysDict::NextID()
{
    // A wrapped counter would hand out negative ids, which the table reads as
    // categories' ParentID -1 or collide with; refuse instead.
    if (FLastID == std::numeric_limits<int>::max())
        return false;
    // The id is used up even if the caller's post then fails: a refused row 23 leaves a gap, and
    // the next add takes 24.
    ++FLastID;
    return true;
}

int TfmSysDict::ItemSQLID(const forms::TListItem* item)
{
    auto* cell = static_cast<const int*>(item->Data());
    return cell ? *cell : 0;
}

} // namespace tevrin::dictionary
