#include "tests/real/RealShop.h"

#include <optional>
#include <thread>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowActions.h"
#include "tests/e2e/WindowWait.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FixtureError.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"

namespace {

// The caption of every box the program shows: its file's name.
const std::string kBoxTitle = "Emptytrigger";

}  // namespace

struct RealShop::Setup {
    std::string vendorLib;
    TempDirectory folder;
    std::optional<IniFiles> files;
};

RealShop::RealShop(const RealClient& client) : setup_(std::make_unique<Setup>())
{
    setup_->vendorLib = client.path.empty() ? std::string("libfbclient.so.2") : client.path.string();
    setup_->files.emplace(ConnectionSection("").Text(), DriverSection("libdbexpint.so", setup_->vendorLib));
}

RealShop::~RealShop() = default;

void RealShop::Define(const std::string& connectionSection)
{
    setup_->files->WriteConnections(connectionSection);
}

ProgramResult RealShop::Cli(const std::vector<std::string>& arguments) const
{
    // The registry file is named for the program even where another shop of
    // the same test set the variable last.
    const CliResult result =
        RunCli(arguments, setup_->folder.Path(),
               {{"EMPTYTRIGGER_REGISTRY", setup_->files->RegistryPath()}, {"EMPTYTRIGGER_PASSWORD", std::nullopt}});
    return {result.exitCode, result.out, result.err};
}

PressResult RealShop::PressOnce() const
{
    const ScopedEnvironmentVariable registry("EMPTYTRIGGER_REGISTRY", setup_->files->RegistryPath());
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());
    PressResult result;
    const VirtualDisplay::Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    if (window == 0) {
        result.exitCode = program.Wait();
        return result;
    }
    display.Xdotool(kClickButton);
    // Until the program ends, however long the server takes: a box it shows
    // is read and answered, and the window closed, as the user would.
    while (program.Running()) {
        if (const VirtualDisplay::Window box = display.Find(kBoxTitle); box != 0) {
            result.boxes.push_back(BoxText(program, display, box));
            PressOk(program, display, box, kBoxTitle);
            display.RequestClose(window);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exitCode = program.Wait();
    return result;
}

std::string RealShop::DatabaseString(const RealServer& server, int port, const std::string& path)
{
    return server.host + "/" + std::to_string(port) + ":" + path;
}

bool RealShop::HasFile(const std::string& name) const
{
    return std::filesystem::exists(setup_->folder.Path() / name);
}

RealTree ThisTree()
{
    RealTree tree;
    tree.windows = false;
    tree.processor = sizeof(void*) == 8 ? "x64" : "x86";
    RealClient system;
    system.name = "system libfbclient.so.2";
    system.label = "the system's Firebird 3 client (libfbclient2)";
    system.generation = "Firebird 3.0";
    system.processor = tree.processor;
    tree.systemClient = system;
    return tree;
}
