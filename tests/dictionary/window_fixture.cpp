/*
 * Builds, drives and tears down one dictionary window over a temporary database. Make creates the
 * window under the owner and loads the categories, and Open adds showing and activation. Select
 * and FocusGrid use the window made last, so one of those two calls must come first, and none may
 * follow FreeOwner without a new window.
 */
#include "window_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "platform/forms/form.h"

namespace tevrin::testing_support {

WindowFixture::WindowFixture(TableKind kind) : db_(dir_.File("dictionary.db"))
{
    db_.CreateDictionary(kind);
    app_ = new ScriptedApplication();
    app_->MakeCurrent();
    owner_ = new core::TComponent(nullptr);
}

WindowFixture::~WindowFixture()
{
    // The window goes while the application object is still current; database and directory follow
    // after this body, in that order.
    FreeOwner();
    app_->Release();
    core::TObject::Free(app_);
}

void WindowFixture::FreeOwner()
{
    if (owner_)
        core::TObject::Free(owner_);
    // Cleared so that the destructor can call this again after a test already has.
    owner_ = nullptr;
    form_ = nullptr;
}

dictionary::TfmSysDict& WindowFixture::Make(int index)
{
    form_ = forms::CreateForm<dictionary::TfmSysDict>(owner_);
    form_->BtnSelect->SetVisible(index != -2);
    form_->ADOConnection->SetConnectionString(db_.ConnectionText());
    // The connection must be set before this first query, and preselection must wait until the
    // items exist.
    Access::LoadCatalog(*form_);
    if (index >= 0 && index < form_->LVCatalog->Items()->Count())
        form_->LVCatalog->Items()->Item(index)->SetSelected(true);
    return *form_;
}

dictionary::TfmSysDict& WindowFixture::Open(int index)
{
    Make(index);
    form_->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_->Widget()));
    form_->Widget()->activateWindow();
    SpinEvents();
    return *form_;
}

void WindowFixture::FillSample()
{
    db_.Insert(1, -1, "性别");
    db_.Insert(2, -1, "民族");
    db_.Insert(3, -1, "学历");
    db_.Insert(4, -1, "职称");
    db_.Insert(11, 1, "男", "M");
    db_.Insert(12, 1, "女", "F");
    db_.Insert(21, 2, "汉族", "01");
    db_.Insert(22, 2, "蒙古族", "02");
    db_.Insert(23, 2, "回族", "03");
    db_.Insert(31, 3, "大学本科", "21");
}

void WindowFixture::Select(int index)
{
    // Unlike Make, this does not check the index.
    form_->LVCatalog->Items()->Item(index)->SetSelected(true);
    SpinEvents(5);
}

void WindowFixture::FocusGrid()
{
    form_->DBGrid1->SetFocus();
    SpinEvents(5);
}

void ClickButton(forms::TButton* button)
{
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    SpinEvents(5);
}

std::vector<std::string> Captions(dictionary::TfmSysDict& form)
{
    std::vector<std::string> captions;
    for (int i = 0; i < form.LVCatalog->Items()->Count(); ++i)
        captions.push_back(form.LVCatalog->Items()->Item(i)->Caption());
    return captions;
}

} // namespace tevrin::testing_support
