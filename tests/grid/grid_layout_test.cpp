// The layout properties of the grid, the list view and the image list: what a layout may
// say, and clear errors for what it may not.
#include <gtest/gtest.h>

#include "grid_test_form.h"
#include "platform/forms/layout.h"

namespace tevrin::grid_tests {

namespace {

// A plain window of class TForm loaded from the given children.
struct LoadedForm {
    // The text is pasted between the brackets of a JSON array, so it must be one or more objects
    // separated by commas, without brackets of its own.
    explicit LoadedForm(const std::string& children)
    {
        form = new forms::TForm(owner);
        forms::LayoutLoader::Load(*form, R"({"class": "TForm", "name": "Plain", "children": [)" + children + "]}");
    }
    ~LoadedForm() { core::TObject::Free(owner); }
    // Gives null when the component is of another class than C, so a wrong type shows up like a
    // failed lookup.
    template <class C>
    C* Find(const std::string& name) { return dynamic_cast<C*>(form->FindComponent(name)); }
    // Set by its initializer before the constructor body runs, so the form gets an existing owner.
    // The form belongs to it, which is why the destructor frees only the owner.
    core::TComponent* owner = new core::TComponent(nullptr);
    forms::TForm* form = nullptr;
};

struct BadLayout {
    const char* children;
    const char* named; // what the error must name
};

class GridBadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

} // namespace

TEST(GridLayout, OptionsAsASetColumnsAndReferences)
{
    // Grid and List name components that are declared after them, so references can be resolved
    // only once all the children exist.
    LoadedForm loaded(R"(
        {"class": "TDBGrid", "name": "Grid",
         "properties": {"Options": ["dgTitles", "dgTabs", "dgColLines"], "DataSource": "Source",
                        "Columns": [{"FieldName": "BHG", "Width": 99}, {"FieldName": "HG", "Title": "名"}]}},
        {"class": "TDBGrid", "name": "Grid2", "properties": {"Options": {"dgConfirmDelete": false}}},
        {"class": "TDataSource", "name": "Source"},
        {"class": "TListView", "name": "List", "properties": {"LargeImages": "Images"}},
        {"class": "TImageList", "name": "Images", "properties": {"Height": 24, "Width": 24}})");
    auto* grid = loaded.Find<forms::TDBGrid>("Grid");
    ASSERT_NE(grid, nullptr);
    // An array gives the whole set: dgEditing is not listed, so it is off although it is on by
    // default, as Grid2 shows.
    EXPECT_FALSE(grid->Options().dgEditing);
    EXPECT_TRUE(grid->Options().dgTitles);
    EXPECT_TRUE(grid->Options().dgTabs);
    EXPECT_FALSE(grid->Options().dgConfirmDelete);
    EXPECT_EQ(grid->DataSource(), loaded.Find<data::TDataSource>("Source"));
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Columns(0)->FieldName(), "BHG");
    EXPECT_EQ(grid->Columns(0)->Width(), 99);
    EXPECT_EQ(grid->Columns(1)->Title(), "名");
    auto* defaults = loaded.Find<forms::TDBGrid>("Grid2");
    // An object changes only the options it names. Grid2 turns dgConfirmDelete off and keeps the
    // defaults for the rest.
    EXPECT_TRUE(defaults->Options().dgEditing);
    EXPECT_TRUE(defaults->Options().dgCancelOnExit);
    EXPECT_FALSE(defaults->Options().dgConfirmDelete);
    EXPECT_EQ(loaded.Find<forms::TListView>("List")->LargeImages(), loaded.Find<forms::TImageList>("Images"));
}

TEST_P(GridBadLayoutTest, IsRefusedNamingTheCause)
{
    // Loading has to throw inside the constructor. Another exception type than the one caught
    // leaves the test body, and GoogleTest reports that as a failure.
    try {
        LoadedForm loaded(GetParam().children);
        ADD_FAILURE() << "the layout was accepted";
    } catch (const core::EInvalidOperation& error) {
        // A fragment is enough, so the wording of the message may change as long as it still names
        // the cause.
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos) << error.what();
    }
}

// Each case has one fault, and the expected text need not be the faulty value: TitleFont must lead
// to an error that mentions ParentFont. "Nowhere" is a reference to a missing component, while
// GridNotImages exists but has the wrong class.
INSTANTIATE_TEST_SUITE_P(
    Causes, GridBadLayoutTest,
    ::testing::Values(
        BadLayout{R"({"class": "TDBGrid", "name": "G", "properties": {"Options": {"dgSorting": true}}})", "dgSorting"},
        BadLayout{R"({"class": "TDBGrid", "name": "G", "properties": {"Columns": [{"FieldName": "HG", "Colour": 1}]}})",
                  "Colour"},
        BadLayout{R"({"class": "TDBGrid", "name": "G", "properties": {"TitleFont": "Arial"}})", "ParentFont"},
        BadLayout{R"({"class": "TDBGrid", "name": "G", "properties": {"DataSource": "Nowhere"}})", "Nowhere"},
        BadLayout{R"({"class": "TListView", "name": "L", "properties": {"SortType": "stText"}})", "sort"},
        BadLayout{R"({"class": "TListView", "name": "L", "properties": {"ViewStyle": "vsHuge"}})", "vsHuge"},
        BadLayout{R"({"class": "TListView", "name": "L", "properties": {"LargeImages": "GridNotImages"}},
                     {"class": "TDBGrid", "name": "GridNotImages"})",
                  "GridNotImages is not"},
        BadLayout{R"({"class": "TImageList", "name": "I", "properties": {"Images": [":/nothing/here.png"]}})",
                  ":/nothing/here.png"}));

} // namespace tevrin::grid_tests
