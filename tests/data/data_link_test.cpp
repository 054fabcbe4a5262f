// What a data-aware control hears through its data source, and that links, sources and
// datasets may be destroyed in any order.
#include "data_fixture.h"
#include "platform/data/data_source.h"

namespace tevrin::testing_support {
namespace {

using data::TADOQuery;
using data::TDataSource;

// Records each notice a TDataLink receives as a short text, so that a test can compare the exact
// sequence one dataset operation causes. Notices travel from the query through a TDataSource to
// the link; in UpdateData the link answers by writing its editor's text into the field. Queries
// and sources belong to the fixture's owner_, while the link is a local of the test and so dies
// before them, unless the test frees one of them by hand. The last three tests destroy dataset,
// source and link first in turn and check what the others still do.
class RecordingLink : public data::TDataLink {
public:
    // Grows in order of arrival until Take empties it, so a check covers just what happened since
    // the last Take.
    std::vector<std::string> events;
    // What the control's editor holds; handed to the field when the dataset asks.
    std::string editor_text;
    bool editor_modified = false;

    // Active() is read during the call, so the word recorded is the state the link sees at that
    // moment, not after the whole operation.
    void ActiveChanged() override { events.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { events.push_back("changed"); }
    void DataSetScrolled(int distance) override { events.push_back("scrolled " + std::to_string(distance)); }
    // Names in lower case: servers that fold unquoted names give "hg" for HG.
    void RecordChanged(data::TField* field) override
    {
        std::string name = field ? field->FieldName() : "";
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        events.push_back("field " + name);
    }
    void EditingChanged() override { events.push_back(Editing() ? "editing" : "browsing"); }
    void UpdateData() override
    {
        // Recorded even when the editor holds nothing new, so a test can see that the link was
        // asked.
        events.push_back("update");
        if (editor_modified) {
            // The flag goes down before the write, so the same text is not handed over again by a
            // later UpdateData.
            editor_modified = false;
            DataSet()->FieldByName("HG")->SetAsString(editor_text);
        }
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

TEST_P(DataBackendTest, LinksHearEveryChange)
{
    CreateThreeValues();
    TADOQuery* query = MakeQuery("Select * from S_SysDict Where ParentID=1 Order by SQLID");
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    RecordingLink link;
    link.SetDataSource(source);
    EXPECT_EQ(link.Take(), (Events{"inactive"}));

    query->Open();
    EXPECT_EQ(link.Take(), (Events{"active"}));
    query->Next();
    EXPECT_EQ(link.Take(), (Events{"scrolled 1"}));
    query->FieldByName("HG")->SetAsString("z");
    // The setter starts the edit itself, so "editing" comes before the field's own notice.
    EXPECT_EQ(link.Take(), (Events{"editing", "field hg"}));
    query->Post();
    // Post asks for the editor's text first, while the row can still take it; only then does the
    // state fall back to browsing.
    EXPECT_EQ(link.Take(), (Events{"update", "browsing", "changed"}));
    query->Append();
    EXPECT_EQ(link.Take(), (Events{"editing", "changed"}));
    query->Cancel();
    EXPECT_EQ(link.Take(), (Events{"browsing", "changed"}));
    query->Last();
    // Cancel went back to record 2, so Last moves by 3 - 2 = 1.
    EXPECT_EQ(link.Take(), (Events{"scrolled 1"}));
    query->Delete();
    EXPECT_EQ(link.Take(), (Events{"changed"}));
    query->Edit();
    query->Next(); // nothing changed: the edit is dropped, after the link was asked
    // Deleting record 3 left two rows with the second one current, so Next has nowhere to go and
    // no "scrolled" follows.
    EXPECT_EQ(link.Take(), (Events{"editing", "update", "browsing", "changed"}));
    query->Close();
    EXPECT_EQ(link.Take(), (Events{"inactive"}));

    source->SetEnabled(false);
    // Disabling reports "inactive" although the query was closed already: the repeat is not held
    // back.
    EXPECT_EQ(link.Take(), (Events{"inactive"}));
    query->Open();
    EXPECT_EQ(link.Take(), Events{}); // a disabled source passes nothing on
}

// Leaving a row hands the editor's text to the field first, so that text is stored.
TEST_P(DataBackendTest, EditorTextIsStoredWhenTheRowIsLeft)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    RecordingLink link;
    link.SetDataSource(source);
    EXPECT_TRUE(link.Edit());
    link.editor_text = "typed";
    link.editor_modified = true;
    // Nothing was set on the field itself. Next must call UpdateData first, which makes the row
    // modified; otherwise the edit would be dropped as unchanged and the text lost.
    query->Next();
    EXPECT_EQ(query->RecNo(), 2);
    // Index 0 is the category row, so index 1 is SQLID 2, the row just left.
    EXPECT_EQ(backend().Rows()[1].hg, "typed");
}

// With AutoEdit off, Edit on the source does nothing and raises no error; with it on, the same
// call starts the edit.
TEST_P(DataBackendTest, SourceEditFollowsAutoEdit)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    source->SetAutoEdit(false);
    source->Edit();
    EXPECT_EQ(source->State(), data::TDataSetState::dsBrowse);
    source->SetAutoEdit(true);
    source->Edit();
    EXPECT_EQ(source->State(), data::TDataSetState::dsEdit);
}

TEST_P(DataBackendTest, DestroyingTheDatasetFirstLeavesTheLinkIdle)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    RecordingLink link;
    link.SetDataSource(source);
    // Throws away the notice of attaching, so that the check below sees only those of the
    // destruction.
    link.Take();
    core::TObject::Free(query);
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Take(), (Events{"inactive", "inactive"})); // closed, then let go
}

TEST_P(DataBackendTest, DestroyingTheSourceFirstLeavesTheLinkIdle)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    RecordingLink link;
    link.SetDataSource(source);
    // The query outlives its source here. The dying source must detach the link and leave the
    // dataset, or the Next below would notify a dead object.
    core::TObject::Free(source);
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());
    query->Next(); // the dataset no longer knows the link
    EXPECT_EQ(query->RecNo(), 2);
}

TEST_P(DataBackendTest, DestroyingTheLinkFirstLeavesTheDatasetWorking)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    auto* source = new TDataSource(owner_->get());
    source->SetDataSet(query);
    {
        // The inner block ends the link's life while source and query go on, so its destructor has
        // to take it off the source before Next and Close send their notices.
        RecordingLink link;
        link.SetDataSource(source);
    }
    query->Next();
    query->Close();
    EXPECT_EQ(source->State(), data::TDataSetState::dsInactive);
}

} // namespace
} // namespace tevrin::testing_support
