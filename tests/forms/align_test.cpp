// The align step (bars keep their height, the left control its width, the client control
// takes the rest; anchors), the splitter's drag rules, and where a form first shows.
#include <QApplication>
#include <QScreen>
#include <QtTest/QTest>

#include "platform/forms/application.h"
#include "test_form.h"

namespace tevrin::forms_tests {
namespace {

// Position and size as one value, so that a single EXPECT_EQ covers all four numbers.
struct Box {
    int left, top, width, height;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this operator when a comparison fails; without it the message would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

// The control's own record of its place. Comparing it with widget_box catches a control that was
// moved while its Qt widget stayed behind.
Box bounds(const forms::TControl* c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

Box widget_box(const forms::TControl* c)
{
    QRect r = c->Widget()->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

TEST_F(FormTest, AtTheDesignSizeEveryControlStandsWhereTheLayoutSays)
{
    // 400 x 300 outer: the client is 8 narrower and 34 lower.
    EXPECT_EQ(form_->ClientWidth(), 392);
    EXPECT_EQ(form_->ClientHeight(), 266);
    EXPECT_EQ(form_->Widget()->size(), QSize(392, 266));
    EXPECT_EQ(bounds(form_->PageControl1), (Box{0, 0, 392, 266}));
    // The page control's frame and tab row take 8 from the width and 27 from the height: 392 - 8 =
    // 384 and 266 - 27 = 239.
    EXPECT_EQ(form_->PageControl1->ClientWidth(), 384);
    EXPECT_EQ(form_->PageControl1->ClientHeight(), 239);
    EXPECT_EQ(bounds(form_->Panel1), (Box{0, 0, 384, 239}));
    // The bar claims the bottom first: 239 - 41 = 198 is its top and also the height left for the
    // editors and the splitter. Editor2 then gets the remaining width, 384 - 120 - 6 = 258.
    EXPECT_EQ(bounds(form_->PanelBar), (Box{0, 198, 384, 41}));
    EXPECT_EQ(bounds(form_->Editor1), (Box{0, 0, 120, 198}));
    EXPECT_EQ(bounds(form_->Splitter1), (Box{120, 0, 6, 198}));
    EXPECT_EQ(bounds(form_->Editor2), (Box{126, 0, 258, 198}));
    EXPECT_EQ(bounds(form_->BtnOk), (Box{4, 10, 80, 23}));
    // The widgets stand there too.
    for (forms::TControl* c : std::vector<forms::TControl*>{form_->Panel1, form_->PanelBar, form_->Editor1,
                                                             form_->Splitter1, form_->Editor2, form_->BtnRaise})
        EXPECT_EQ(widget_box(c), bounds(c)) << c->Name();
}

TEST_F(FormTest, AResizedWindowGivesTheChangeToTheClientControlOnly)
{
    ShowForm();
    // The user drags the window's edge: Qt resizes the widget.
    form_->Widget()->resize(492, 366);
    // The control learns of the new size through Qt's events, so the test polls for it. The outer
    // size is the widget's plus 8 and 34: 492 + 8 = 500 and 366 + 34 = 400.
    QTRY_COMPARE(form_->Width(), 500);
    EXPECT_EQ(form_->Height(), 400);
    EXPECT_EQ(bounds(form_->Panel1), (Box{0, 0, 484, 339}));
    EXPECT_EQ(bounds(form_->PanelBar), (Box{0, 298, 484, 41}));
    EXPECT_EQ(bounds(form_->Editor1), (Box{0, 0, 120, 298}));
    EXPECT_EQ(bounds(form_->Splitter1), (Box{120, 0, 6, 298}));
    // Only this width grows, by the full 100 pixels from 258 to 358; Editor1 and the splitter keep
    // 120 and 6.
    EXPECT_EQ(bounds(form_->Editor2), (Box{126, 0, 358, 298}));
    EXPECT_EQ(widget_box(form_->Editor2), (Box{126, 0, 358, 298}));
    // Left-anchored buttons stay; the right-anchored one keeps its distance to the right.
    EXPECT_EQ(bounds(form_->BtnOk), (Box{4, 10, 80, 23}));
    // The distance from the button's right edge to the bar's is 484 - 380 = 104. It must be the
    // same after the form shrinks below: 284 - 180 = 104.
    EXPECT_EQ(bounds(form_->BtnRaise), (Box{300, 10, 80, 23}));
    EXPECT_EQ(widget_box(form_->BtnRaise), (Box{300, 10, 80, 23}));

    // Moved by the user: the position follows, the size stays.
    form_->Widget()->move(70, 80);
    QTRY_COMPARE(form_->Left(), 70);
    EXPECT_EQ(form_->Top(), 80);
    EXPECT_EQ(form_->Width(), 500);

    // Narrower than the design: the same rules, in the program's own SetBounds as well.
    form_->SetBounds(form_->Left(), form_->Top(), 300, 250);
    EXPECT_EQ(form_->Widget()->size(), QSize(292, 216));
    EXPECT_EQ(bounds(form_->PanelBar), (Box{0, 148, 284, 41}));
    EXPECT_EQ(bounds(form_->Editor1), (Box{0, 0, 120, 148}));
    EXPECT_EQ(bounds(form_->Editor2), (Box{126, 0, 158, 148}));
    EXPECT_EQ(bounds(form_->BtnRaise), (Box{100, 10, 80, 23}));
}

TEST_F(FormTest, HiddenControlsTakeNoSpace)
{
    // Without the bar the editors get its 41 pixels back: 198 + 41 = 239.
    form_->PanelBar->SetVisible(false);
    EXPECT_EQ(form_->Editor1->Height(), 239);
    EXPECT_EQ(form_->Editor2->Height(), 239);
    form_->Editor1->SetVisible(false);
    // With Editor1 hidden the splitter moves to the left edge, and the client control takes 384 -
    // 6 = 378.
    EXPECT_EQ(bounds(form_->Splitter1), (Box{0, 0, 6, 239}));
    EXPECT_EQ(bounds(form_->Editor2), (Box{6, 0, 378, 239}));
    form_->Editor1->SetVisible(true);
    form_->PanelBar->SetVisible(true);
    // Editor2 alone shows that both came back: its left edge is 120 + 6 again and its height is
    // 239 - 41.
    EXPECT_EQ(bounds(form_->Editor2), (Box{126, 0, 258, 198}));
}

TEST(Align, TopBottomLeftRightAndClientClaimInThatOrder)
{
    auto* form = new TTestForm(nullptr);
    form->SetBounds(0, 0, 208, 134); // client 200 x 100
    // The size is set before the alignment, because each kind keeps one side of it: top and bottom
    // their height, left and right their width. The other side is overwritten by the align step.
    auto make = [&](forms::TAlign align, int width, int height) {
        auto* panel = new forms::TPanel(form);
        panel->SetBounds(0, 0, width, height);
        panel->SetParent(form);
        panel->SetAlign(align);
        return panel;
    };
    // Made in an order unlike the claim order, to show that the kind decides.
    auto* client = make(forms::TAlign::alClient, 10, 10);
    auto* right = make(forms::TAlign::alRight, 30, 10);
    auto* left = make(forms::TAlign::alLeft, 20, 10);
    auto* bottom = make(forms::TAlign::alBottom, 10, 15);
    auto* top = make(forms::TAlign::alTop, 10, 5);
    // Top and bottom span the full 200 and leave 100 - 5 - 15 = 80 in height, starting at 5. Left
    // and right share that strip, and the client gets 200 - 20 - 30 = 150.
    EXPECT_EQ(bounds(top), (Box{0, 0, 200, 5}));
    EXPECT_EQ(bounds(bottom), (Box{0, 85, 200, 15}));
    EXPECT_EQ(bounds(left), (Box{0, 5, 20, 80}));
    EXPECT_EQ(bounds(right), (Box{170, 5, 30, 80}));
    EXPECT_EQ(bounds(client), (Box{20, 5, 150, 80}));

    // Two controls on the left: the one further left stands first.
    auto* second_left = make(forms::TAlign::alLeft, 7, 10);
    // The 50 only decides the order among the left controls. The align step then closes the gap
    // and puts the panel at 20, right after the first one, leaving the client 200 - 20 - 7 - 30 =
    // 143.
    second_left->SetLeft(50);
    EXPECT_EQ(bounds(left), (Box{0, 5, 20, 80}));
    EXPECT_EQ(bounds(second_left), (Box{20, 5, 7, 80}));
    EXPECT_EQ(bounds(client), (Box{27, 5, 143, 80}));
    core::TObject::Free(form);
}

TEST(Align, LeftAndRightAnchorsStretchWithTheParent)
{
    auto* form = new TTestForm(nullptr);
    form->SetBounds(0, 0, 208, 134);
    auto* stretched = new forms::TPanel(form);
    stretched->SetParent(form);
    stretched->SetBounds(10, 20, 100, 30);
    // The panel stands 200 - 110 = 90 from the right edge and 100 - 50 = 50 from the bottom.
    // Anchored on all four sides it keeps these distances, so a client larger by 100 x 50 makes it
    // 200 x 80.
    stretched->SetAnchors({true, true, true, true});
    form->SetBounds(0, 0, 308, 184); // client 300 x 150
    EXPECT_EQ(bounds(stretched), (Box{10, 20, 200, 80}));
    core::TObject::Free(form);
}

// The splitter between Editor1 (120 wide) and Editor2 in a panel 384 wide: the list
// keeps at least 30, the client keeps at least 30, so at most 384 - 6 - 30 = 348.
struct SplitCase {
    // A target in the panel's coordinates; it may lie outside the allowed range or even be
    // negative.
    int to_left;      // where the splitter's left edge is dragged
    bool auto_snap;
    int width;        // Editor1's width afterwards
};

class SplitterDrag : public FormTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitterDrag, KeepsTheBoundsAndSnaps)
{
    const SplitCase& c = GetParam();
    forms::TSplitter* splitter = form_->Splitter1;
    splitter->SetAutoSnap(c.auto_snap);
    // The drag calls take the mouse's position, not the splitter's edge, so the same offset is
    // added each time and must cancel out: grabbed at 123 and moved to 203, the edge goes to 200.
    int grab = 3; // the mouse holds the splitter 3 pixels from its left edge
    splitter->BeginDrag(120 + grab);
    splitter->DragTo(c.to_left + grab);
    // A pattern drag changes nothing until the button is released.
    EXPECT_EQ(form_->Editor1->Width(), 120);
    // The position shown during the drag is already bounded and snapped, so the line stands where
    // the release will put the splitter.
    EXPECT_EQ(splitter->DragPosition(), c.width);
    splitter->EndDrag(c.to_left + grab);
    EXPECT_EQ(form_->Editor1->Width(), c.width);
    EXPECT_EQ(splitter->Left(), c.width);
    EXPECT_EQ(form_->Editor2->Left(), c.width + 6);
    // What Editor1 gains Editor2 loses. At the upper bound of 348 this leaves 384 - 348 - 6 = 30,
    // the client's minimum.
    EXPECT_EQ(form_->Editor2->Width(), 384 - c.width - 6);
}

// The cases sit on both sides of each bound. With snapping, 31 is kept but 30 and less collapse to
// 0; without it, 10 is raised to 30. Targets past 348 stop there in both modes.
INSTANTIATE_TEST_SUITE_P(Splitter, SplitterDrag,
                         ::testing::Values(SplitCase{200, true, 200}, SplitCase{31, true, 31},
                                           SplitCase{30, true, 0}, SplitCase{5, true, 0},
                                           SplitCase{-50, true, 0}, SplitCase{10, false, 30},
                                           SplitCase{348, true, 348}, SplitCase{1000, true, 348},
                                           SplitCase{1000, false, 348}));

TEST_F(FormTest, ACollapsedListComesBackWhenTheSplitterIsDraggedOut)
{
    forms::TSplitter* splitter = form_->Splitter1;
    // Grabbed one pixel in, so the release at 11 asks for 10, which is within the snap range and
    // collapses the list. There is no DragTo in between: EndDrag must apply its own position.
    splitter->BeginDrag(121);
    splitter->EndDrag(11);
    ASSERT_EQ(form_->Editor1->Width(), 0);
    ASSERT_EQ(splitter->Left(), 0);
    // The splitter now stands at 0 and is held two pixels in, so 152 asks for 150. The new width
    // is counted from the collapsed state, not from the former 120.
    splitter->BeginDrag(2);
    splitter->EndDrag(152);
    EXPECT_EQ(form_->Editor1->Width(), 150);
    EXPECT_EQ(splitter->Left(), 150);
}

TEST_F(FormTest, AMouseDragOnTheSplitterShowsAPatternLineAndResizesOnRelease)
{
    ShowForm();
    QWidget* window = form_->Widget();
    QWidget* splitter = form_->Splitter1->Widget();
    // The events go to the native window so that Qt itself finds the widget under the mouse and
    // keeps sending it the moves; the point must therefore be in the window's coordinates.
    QPoint grab = splitter->mapTo(window, QPoint(3, 50));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(window->windowHandle(), grab + QPoint(40, 0));
    QTest::mouseMove(window->windowHandle(), grab + QPoint(80, 0));
    EXPECT_EQ(form_->Editor1->Width(), 120);
    // Counted from the press and not summed over the moves: 120 + 80 = 200, although the first
    // move already reported 40.
    EXPECT_EQ(form_->Splitter1->DragPosition(), 200);
    // The line stands where the splitter would go, above the controls.
    QWidget* line = nullptr;
    // The line has no name to look up, so it is recognised among the splitter's siblings by being
    // visible at exactly the expected place.
    for (QObject* child : splitter->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isVisible() && w->geometry() == QRect(200, 0, 6, 198))
            line = w;
    }
    EXPECT_NE(line, nullptr);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, grab + QPoint(80, 0));
    EXPECT_EQ(form_->Editor1->Width(), 200);
    EXPECT_EQ(form_->Editor2->Left(), 206);
    EXPECT_EQ(form_->Editor2->Widget()->geometry(), QRect(206, 0, 178, 198));
    for (QObject* child : splitter->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // After the release the splitter itself has this geometry, so it must be excluded from the
        // search.
        EXPECT_FALSE(w && w != splitter && w->geometry() == QRect(200, 0, 6, 198) && w->isVisible())
            << "the pattern line stayed after the release";
    }
}

TEST(Position, OwnerFormCenterCentresOverTheOwnerFormAndNeverGoesNegative)
{
    RegisterTestClasses();
    auto* owner = forms::CreateForm<TTestForm>(nullptr);
    // With this position the form should show at the bounds set next, which the child's centring
    // is measured against.
    owner->SetPosition(forms::TPosition::poDesigned);
    owner->SetBounds(100, 120, 400, 300);
    owner->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner->Widget()));
    // The outer frame is read only after the window is exposed, because the window system may add
    // a frame when it shows the window.
    QRect over = owner->Widget()->frameGeometry();

    auto* child = forms::CreateForm<TTestForm>(owner);
    child->SetPosition(forms::TPosition::poOwnerFormCenter);
    child->SetBounds(0, 0, 200, 100);
    child->Show();
    EXPECT_EQ(child->Left(), over.x() + (over.width() - 200) / 2);
    EXPECT_EQ(child->Top(), over.y() + (over.height() - 100) / 2);
    EXPECT_EQ(child->Widget()->pos(), QPoint(child->Left(), child->Top()));
    // Only the first showing places it.
    child->Hide();
    // A second placing would overwrite this 7 with the centred position.
    child->SetLeft(7);
    child->Show();
    EXPECT_EQ(child->Left(), 7);

    // A window bigger than its owner near the screen's corner stops at 0.
    owner->SetBounds(0, 0, 200, 150);
    auto* big = forms::CreateForm<TTestForm>(owner);
    big->SetPosition(forms::TPosition::poOwnerFormCenter);
    big->SetBounds(300, 300, 600, 500);
    big->Show();
    EXPECT_EQ(big->Left(), 0);
    EXPECT_EQ(big->Top(), 0);
    // The child and the big form belong to this owner and are freed with it.
    core::TObject::Free(owner);
}

TEST(Position, WithoutAnOwnerFormTheMainFormOrTheScreenIsTheCentre)
{
    RegisterTestClasses();
    auto* main_form = forms::CreateForm<TTestForm>(nullptr);
    main_form->SetBounds(50, 60, 400, 300);
    main_form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_form->Widget()));
    forms::Application->SetMainForm(main_form);
    QRect over = main_form->Widget()->frameGeometry();

    // A plain component is no form and has no place on the screen, so centring has to fall back to
    // the main form.
    auto* owner = new core::TComponent(nullptr);
    auto* centred = forms::CreateForm<TTestForm>(owner);
    centred->SetPosition(forms::TPosition::poOwnerFormCenter);
    centred->SetBounds(0, 0, 100, 80);
    centred->Show();
    EXPECT_EQ(centred->Left(), over.x() + (over.width() - 100) / 2);
    EXPECT_EQ(centred->Top(), over.y() + (over.height() - 80) / 2);

    // The centred form belongs to the other owner and outlives this. The application must drop its
    // pointer to the freed form, or the next centring would read freed memory.
    core::TObject::Free(main_form);
    EXPECT_EQ(forms::Application->MainForm(), nullptr) << "the freed main form must not stay the main form";
    auto* on_screen = forms::CreateForm<TTestForm>(owner);
    on_screen->SetPosition(forms::TPosition::poOwnerFormCenter);
    on_screen->SetBounds(0, 0, 100, 80);
    on_screen->Show();
    // The available area leaves out panels and docks and need not start at 0, hence its x and y
    // are added. In an area 1000 wide starting at 0, the left edge would be (1000 - 100) / 2 =
    // 450.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(on_screen->Left(), screen.x() + (screen.width() - 100) / 2);
    EXPECT_EQ(on_screen->Top(), screen.y() + (screen.height() - 80) / 2);
    core::TObject::Free(owner);
}

} // namespace
} // namespace tevrin::forms_tests
