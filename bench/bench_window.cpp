#include "bench_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QWidget>

namespace tevrin::bench {

dictionary::TfmSysDict* MakeWindow(core::TComponent* owner, const std::string& connection_text, int index)
{
    auto* form = forms::CreateForm<dictionary::TfmSysDict>(owner);
    form->BtnSelect->SetVisible(index != -2);
    form->ADOConnection->SetConnectionString(connection_text);
    dictionary::TfmSysDictTestAccess::LoadCatalog(*form);
    if (index >= 0 && index < form->LVCatalog->Items()->Count())
        form->LVCatalog->Items()->Item(index)->SetSelected(true);
    return form;
}

namespace {

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

bool ShowAndPaint(forms::TForm& form)
{
    PaintWatch watch;
    QWidget* window = form.Widget();
    window->installEventFilter(&watch);
    form.Show();
    // The platform exposes the shown window through the event queue; the window and all
    // its children are painted into its backing store in the same pass.
    for (int round = 0; round < 1000 && !watch.painted; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    window->removeEventFilter(&watch);
    return watch.painted;
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace tevrin::bench
