// What may be made on which thread: windows only on the user-interface thread, data
// connections only on a thread that has entered the apartment.
#include <optional>
#include <thread>

#include <QApplication>

#include "platform/com/apartment.h"
#include "platform/core/exception.h"
#include "platform/data/ado.h"
#include "test_form.h"

namespace tevrin::forms_tests {
namespace {

TEST(Threads, AWindowMadeOffTheUserInterfaceThreadIsRefusedBeforeAnyWidgetExists)
{
    auto* owner = new core::TComponent(nullptr);
    size_t widgets_before = QApplication::allWidgets().size();
    std::optional<std::string> error;
    // The error is carried out in an optional, because an exception that leaves a thread's
    // function ends the process. An empty optional after the join means that no EInvalidOperation
    // was raised.
    std::thread worker([&] {
        try {
            forms::CreateForm<TTestForm>(owner);
        } catch (const core::EInvalidOperation& e) {
            error = e.what();
        }
    });
    worker.join();
    ASSERT_TRUE(error.has_value()) << "a window was made on a worker thread";
    EXPECT_NE(error->find("user-interface thread"), std::string::npos) << *error;
    EXPECT_EQ(owner->ComponentCount(), 0);
    // An equal count shows that the refusal came before a widget was left behind, not just that
    // the call failed.
    EXPECT_EQ(QApplication::allWidgets().size(), widgets_before);
    core::TObject::Free(owner);
}

TEST(Threads, ADataConnectionNeedsTheApartmentOnItsThread)
{
    // Each holds "made" on success and the error's text on failure. One thread makes both
    // attempts, so what differs between them is the CoInitialize call in between.
    std::optional<std::string> without, with;
    std::thread worker([&] {
        try {
            core::TObject::Free(new data::TADOConnection(nullptr));
            without = "made";
        } catch (const core::EInvalidOperation& e) {
            without = e.what();
        }
        com::CoInitialize();
        try {
            core::TObject::Free(new data::TADOConnection(nullptr));
            with = "made";
        } catch (const std::exception& e) {
            with = e.what();
        }
        // Balances CoInitialize on the same thread, after the connection has already been freed.
        com::CoUninitialize();
    });
    worker.join();
    ASSERT_TRUE(without.has_value());
    EXPECT_NE(without->find("CoInitialize"), std::string::npos) << *without;
    EXPECT_EQ(with, "made");
}

} // namespace
} // namespace tevrin::forms_tests
