#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a finished emptytrigger-cli process left: its exit code (128 + the
// signal number when a signal ended it), its stdout and its stderr. On a
// terminal both streams arrive together in `out`.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Changes to the test's environment for the program: a name with a value
// sets it, a name with nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// The real emptytrigger-cli (EMPTYTRIGGER_CLI_PATH) started as a process of
// its own in `folder`, with the test's environment and `changes`. Its output
// goes to files, or to a pseudo-terminal when `terminal` is set, so that it
// sees what a technician's shell gives it. Killed with the object if it is
// still running then.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const EnvironmentChanges& changes = {}, bool terminal = false);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool Running();
    void Kill();
    // Sends `signal`, as a user's Ctrl+C (SIGINT) or a session's end would.
    void Signal(int signal);
    CliResult Wait();

private:
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
    int terminal_ = -1;  // the pseudo-terminal's controlling side
    std::string terminalOutput_;
    int pid_ = -1;
    std::optional<int> exitCode_;
};

// Runs the program to its end.
CliResult RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const EnvironmentChanges& changes = {});
