#pragma once
// The dictionary window: categories as an icon list on the left, the selected category's
// values in a two-column grid on the right, six buttons below. Built from the TFMSYSDICT
// layout; its behaviour lives in the handlers the layout binds.
#include <cstdint>
#include <string>

#include "platform/data/ado.h"
#include "platform/data/data_source.h"
#include "platform/data/errors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/list_view.h"
#include "platform/forms/std_controls.h"

namespace tevrin::dictionary {

using core::TObject;

// How many SQLID cells of category items exist in this module now (for leak checks).
int LiveSqlidCells();

class TfmSysDict : public forms::TForm {
public:
    explicit TfmSysDict(core::TComponent* Owner);

    forms::TPageControl* PageControl1 = nullptr;
    forms::TTabSheet* TabSheet3 = nullptr;
    forms::TPanel* Panel4 = nullptr;
    forms::TSplitter* Splitter2 = nullptr;
    forms::TPanel* Panel6 = nullptr;
    forms::TButton* BtnAddRec = nullptr;
    forms::TButton* BtnDelRec = nullptr;
    forms::TButton* BtnClose = nullptr;
    forms::TListView* LVCatalog = nullptr;
    forms::TImageList* ImageList1 = nullptr;
    forms::TButton* BtnAddType = nullptr;
    forms::TButton* BtnDelType = nullptr;
    data::TDataSource* DataSource1 = nullptr;
    forms::TDBGrid* DBGrid1 = nullptr;
    forms::TButton* BtnSelect = nullptr;
    data::TADOQuery* ADOMain = nullptr;
    data::TADOQuery* ADOList = nullptr;
    data::TADOConnection* ADOConnection = nullptr;

    // Published handlers, bound by the layout.
    void BtnAddTypeClick(TObject* Sender);
    void BtnDelTypeClick(TObject* Sender);
    void BtnAddRecClick(TObject* Sender);
    void BtnDelRecClick(TObject* Sender);
    void LVCatalogEdited(TObject* Sender, forms::TListItem* Item, std::string& S);
    void LVCatalogDeletion(TObject* Sender, forms::TListItem* Item);
    void LVCatalogChange(TObject* Sender, forms::TListItem* Item, forms::TItemChange Change);
    void BtnSelectClick(TObject* Sender);
    void DBGrid1DblClick(TObject* Sender);
    void DBGrid1KeyDown(TObject* Sender, std::uint16_t& Key, forms::TShiftState Shift);
    void DBGrid1Exit(TObject* Sender);
    // Completes a row that the grid itself created (see value_grid.cpp).
    void ADOListBeforePost(data::TDataSet* DataSet);

    // For SysDictFrm and tests: the id counter and the result text.
    int LastID() const { return FLastID; }
    const std::string& Result() const { return FResult; }

protected:
    std::string LayoutResource() const override { return "TFMSYSDICT"; }
    const forms::PublishedTable& Published() const override;

private:
    friend const char* OpenDictionary(const char*, int, core::TComponent*);
    friend class TfmSysDictTestAccess;

    void LoadCatalog();
    bool CatalogNameExists(const std::string& Name);
    void ChooseValue();
    // Adds a category item whose SQLID cell holds `sqlid`.
    void AddCatalogItem(int sqlid, const std::string& caption);
    // Raises FLastID for a new row; false (nothing changed) when it is at its maximum.
    bool NextID();
    // The SQLID in the cell of the selected category item, when one is selected.
    static int ItemSQLID(const forms::TListItem* item);

    int FLastID = 0;
    std::string FResult;
    // The category whose values ADOList holds (from its last reload).
    int FListCategoryID = 0;
};

} // namespace tevrin::dictionary
