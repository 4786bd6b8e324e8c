#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

// What a console program left: its exit code and its two streams, line
// ends as LF.
struct ConsoleResult {
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

// Runs `commandLine` in `folder`, to its end, with its streams in files of
// this run's own there: a program that used the embedded engine is
// signalled as ended under Wine while the engine still shuts down in its
// process, holding them.
ConsoleResult RunConsoleProgram(const std::wstring& commandLine, const std::filesystem::path& folder);
