#include "tests/real/RealShop.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/e2e_win32/ConsoleProgram.h"
#include "tests/e2e_win32/ProgramRun.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FixtureError.h"
#include "tests/fixtures/TempDirectory.h"

namespace {

void Copy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
        throw FixtureError("cannot copy " + from.string() + " to " + to.string() + " (error " +
                           std::to_string(GetLastError()) + ")");
}

}  // namespace

// The system's services file, where a name stands for a port.
std::filesystem::path ServicesFile()
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return std::filesystem::path(system) / "drivers" / "etc" / "services";
}

const std::string kServiceMark = "# EmptyTrigger's tests of real servers";

struct RealShop::Setup {
    TempDirectory folder;
    std::string vendorLib;
    bool interBase = false;
    std::vector<std::string> services;  // the lines this shop added
};

RealShop::RealShop(const RealClient& client) : setup_(std::make_unique<Setup>())
{
    if (const std::optional<std::string> refusal = RefusalToLoad(client))
        throw FixtureError(*refusal);
    const std::filesystem::path& folder = setup_->folder.Path();
    Copy(EMPTYTRIGGER_PATH, folder / "EmptyTrigger.exe");
    Copy(EMPTYTRIGGER_CLI_PATH, folder / "emptytrigger-cli.exe");
    Copy(DRIVER_LIBRARY_PATH, folder / "dbexpint.dll");
    // Not fbclient.dll or gds32.dll: Wine would take those names for the
    // builtin stand-ins of the other suites, on WINEDLLPATH for every process
    // of the session.
    setup_->vendorLib = "real-" + client.path.filename().string();
    setup_->interBase = client.generation.starts_with("InterBase");
    Copy(client.path, folder / setup_->vendorLib);
    for (const std::filesystem::path& companion : Companions(client))
        Copy(companion, folder / companion.filename());
    WriteFile(folder / "dbxdrivers.ini", DriverSection("dbexpint.dll", setup_->vendorLib));
    WriteFile(folder / "dbxconnections.ini", ConnectionSection("").Text());
}

RealShop::~RealShop()
{
    if (setup_->services.empty())
        return;
    std::istringstream lines(ReadText(ServicesFile()));
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        if (std::find(setup_->services.begin(), setup_->services.end(), line) == setup_->services.end())
            kept += line + "\n";
    }
    WriteFile(ServicesFile(), kept);
}

std::string RealShop::DatabaseString(const RealServer& server, int port, const std::string& path)
{
    if (!setup_->interBase)
        return server.host + "/" + std::to_string(port) + ":" + path;
    const std::string name = "et-real-" + std::to_string(port);
    const std::string line = name + " " + std::to_string(port) + "/tcp " + kServiceMark;
    const std::string text = ReadText(ServicesFile());
    if (("\n" + text).find("\n" + line + "\n") == std::string::npos) {
        WriteFile(ServicesFile(), text + (text.empty() || text.ends_with('\n') ? "" : "\n") + line + "\n");
        setup_->services.push_back(line);
    }
    return server.host + "/" + name + ":" + path;
}

void RealShop::Define(const std::string& connectionSection)
{
    WriteFile(setup_->folder.Path() / "dbxconnections.ini", connectionSection);
}

ProgramResult RealShop::Cli(const std::vector<std::string>& arguments) const
{
    const std::filesystem::path& folder = setup_->folder.Path();
    std::wstring line = L"\"" + (folder / "emptytrigger-cli.exe").wstring() + L"\"";
    for (const std::string& argument : arguments)
        line += L" \"" + std::filesystem::path(argument).wstring() + L"\"";
    const ConsoleResult result = RunConsoleProgram(line, folder);
    return {static_cast<int>(result.exitCode), result.out, result.err};
}

PressResult RealShop::PressOnce() const
{
    PressResult result;
    ProgramRun program((setup_->folder.Path() / "EmptyTrigger.exe").string());
    if (program.MainWindow() != nullptr)
        program.ClickButton();
    result.exitCode = program.ExitCode();
    for (const ProgramRun::Box& box : program.BoxesAnsweredAtExit())
        result.boxes.push_back(box.text);
    return result;
}

bool RealShop::HasFile(const std::string& name) const
{
    return GetFileAttributesW((setup_->folder.Path() / name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

RealTree ThisTree()
{
    RealTree tree;
    tree.windows = true;
    tree.processor = sizeof(void*) == 8 ? "x64" : "x86";
    return tree;
}
