#pragma once
// A dictionary window over a real SQLite file, made through the same steps as
// SysDictFrm but shown without a modal loop, so a test can drive it step by step.
#include <memory>
#include <string>

#include "dictionary/sys_dict_form.h"
#include "tests/support/scripted_application.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/temp_dir.h"

namespace tevrin::dictionary {

// Reaches the window's private parts for tests.
class TfmSysDictTestAccess {
public:
    static void LoadCatalog(TfmSysDict& form) { form.LoadCatalog(); }
    static int& LastID(TfmSysDict& form) { return form.FLastID; }
    static bool CatalogNameExists(TfmSysDict& form, const std::string& name) { return form.CatalogNameExists(name); }
    static const std::string& Result(TfmSysDict& form) { return form.FResult; }
};

} // namespace tevrin::dictionary

namespace tevrin::testing_support {

using Access = dictionary::TfmSysDictTestAccess;

class WindowFixture {
public:
    explicit WindowFixture(TableKind kind = TableKind::IntegerPrimaryKey);
    ~WindowFixture();

    // Makes the window, sets the mode and connection, loads the categories, preselects
    // `index` when it is in range; shows it (not modally) and waits for it.
    dictionary::TfmSysDict& Open(int index = -1);
    // The same, without showing.
    dictionary::TfmSysDict& Make(int index = -1);

    dictionary::TfmSysDict& Form() { return *form_; }
    ScriptedApplication& App() { return *app_; }
    SqliteDb& Db() { return db_; }
    core::TComponent* Owner() { return owner_; }

    // A table most tests start from: categories 1 "性别", 2 "民族", 3 "学历", 4 "职称";
    // values 11, 12 under 1; 21, 22, 23 under 2; 31 under 3; none under 4.
    void FillSample();

    void Select(int index);
    void FocusGrid();
    // Frees the owner, and with it the window.
    void FreeOwner();

private:
    TempDir dir_;
    SqliteDb db_;
    ScriptedApplication* app_;
    core::TComponent* owner_;
    dictionary::TfmSysDict* form_ = nullptr;
};

// Clicks a button with the mouse, as a user does: the focus moves to it first, and an
// error its handler raises is reported by the application object.
void ClickButton(forms::TButton* button);

// The captions of the category list, in order.
std::vector<std::string> Captions(dictionary::TfmSysDict& form);

} // namespace tevrin::testing_support
