#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e_win32/ConsoleProgram.h"
#include "tests/e2e_win32/ProgramFolder.h"

// A shop's folder for the command line under Wine: the window program, the
// driver, emptytrigger-cli.exe (EMPTYTRIGGER_CLI_PATH) and the definition
// files beside them, reaching the database beside them through the client
// stand-in of this build's processor.

class CliFolder {
public:
    CliFolder();

    // emptytrigger-cli.exe with `arguments`, in `workingFolder` (by default
    // the shop's folder).
    ConsoleResult Cli(const std::string& arguments, const std::string& workingFolder = "") const;

    const ProgramFolder& Folder() const { return folder_; }
    // The shop's folder, as Windows names it.
    const std::string& Path() const { return path_; }
    bool HasFile(const std::string& name) const;

private:
    ProgramFolder folder_;
    std::string path_;
};
