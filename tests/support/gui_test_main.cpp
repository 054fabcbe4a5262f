// main() for GUI test binaries: one QApplication per binary, made through the class
// library as a host makes it; the offscreen platform unless the environment names one.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/com/apartment.h"
#include "platform/forms/application.h"
#include "platform/forms/unit.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // The test program's main thread is its user-interface thread, as a host's is.
    tevrin::com::CoInitialize();
    tevrin::forms::StartUp(false);
    tevrin::forms::Application->Initialize(argc, argv);
    int result = RUN_ALL_TESTS();
    tevrin::forms::ShutDown();
    return result;
}
