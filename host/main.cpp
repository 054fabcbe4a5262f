// tevrin-host: a small host program built on the same class library. It loads
// libTevrin.so, hands over its application object, opens the dictionary once with its
// main form as the owner, prints the chosen text, and unloads the library again.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "default_database.h"
#include "host_main_form.h"
#include "library/tevrin.h"
#include "platform/data/connection_text.h"
#include "platform/forms/application.h"
#include "platform/forms/unit.h"
#include "platform/text/code_page.h"

namespace {

using tevrin::forms::Application;

std::string ExecutableFolder()
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Messages reach the terminal without any password the connection text holds, whatever
// layer wrote them.
std::string WithoutSecrets(std::string message, const std::string& connection_text)
{
    try {
        const auto parsed = tevrin::data::ConnectionText::Parse(connection_text);
        for (const auto& pair : parsed.Pairs()) {
            if (!tevrin::data::ConnectionText::IsSecretKey(pair.key) || pair.value.empty())
                continue;
            for (size_t at = message.find(pair.value); at != std::string::npos; at = message.find(pair.value, at))
                message.replace(at, pair.value.size(), "***");
        }
    } catch (const std::exception&) {
        // An unparsable text holds no pairs to hide.
    }
    return message;
}

struct Library {
    void* handle = nullptr;
    InitTevrinDLLFunction init = nullptr;
    SysDictFrmFunction open = nullptr;
    FreeTevrinDLLFunction free = nullptr;
};

Library LoadLibrary(const std::string& path)
{
    Library lib;
    lib.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle)
        throw std::runtime_error(std::string("cannot load the dictionary library: ") + dlerror());
    lib.init = reinterpret_cast<InitTevrinDLLFunction>(dlsym(lib.handle, "InitTevrinDLL"));
    lib.open = reinterpret_cast<SysDictFrmFunction>(dlsym(lib.handle, "SysDictFrm"));
    lib.free = reinterpret_cast<FreeTevrinDLLFunction>(dlsym(lib.handle, "FreeTevrinDLL"));
    if (!lib.init || !lib.open || !lib.free) {
        dlclose(lib.handle);
        throw std::runtime_error(path + " is not the dictionary library: it lacks SysDictFrm, InitTevrinDLL or FreeTevrinDLL");
    }
    return lib;
}

int RunHost(int argc, char** argv)
{
    tevrin::host::HostOptions options;
    try {
        options = tevrin::host::ParseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tevrin-host: " << e.what() << "\n" << tevrin::host::kUsage << "\n";
        return 2;
    }

    std::string connection_text;
    try {
        if (options.connection) {
            connection_text = *options.connection;
        } else {
            const std::string path = tevrin::host::DefaultDatabasePath();
            tevrin::host::EnsureDefaultDatabase(path);
            connection_text = tevrin::text::Utf8ToSystem("Provider=SQLite;Data Source=" + path);
        }
    } catch (const std::exception& e) {
        std::cerr << "tevrin-host: " << e.what() << "\n";
        return 1;
    }

    Application->Initialize(argc, argv);
    Application->SetTitle("Tevrin");
    auto* main_form = new tevrin::host::TfmHostMain(nullptr);
    Application->SetMainForm(main_form);
    main_form->Show();

    Library lib;
    try {
        lib = LoadLibrary(options.library.value_or(ExecutableFolder() + "/libTevrin.so"));
    } catch (const std::exception& e) {
        std::cerr << "tevrin-host: " << e.what() << "\n";
        tevrin::core::TObject::Free(main_form);
        return 1;
    }

    int exit_code = 0;
    lib.init(Application);
    try {
        const std::string chosen = lib.open(connection_text.c_str(), options.index, main_form);
        std::fwrite(chosen.data(), 1, chosen.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::cerr << "tevrin-host: " << WithoutSecrets(e.what(), connection_text) << "\n";
        exit_code = 1;
    }
    lib.free();
    // The windows the library made belong to the main form; they go before the library's
    // code does.
    Application->SetMainForm(nullptr);
    tevrin::core::TObject::Free(main_form);
    dlclose(lib.handle);
    return exit_code;
}

} // namespace

int main(int argc, char** argv)
{
    const int exit_code = RunHost(argc, argv);
    // The program's own shut-down, while Qt is still whole: the C runtime's exit handlers
    // destroy Qt's globals before a module's ELF destructor would run.
    tevrin::forms::ShutDown();
    return exit_code;
}
