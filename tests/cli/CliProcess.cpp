/*
 * Starts the command-line program with fork and execve, catches what it prints and turns its end
 * into a CliResult. The constructor prepares arguments and environment, then sends the child's
 * output to two files in the working folder or to a pseudo-terminal. Running and Wait share
 * exitCode_: whichever first sees the child ended reaps it and stores the code, and from then on
 * the pid is no longer used. The destructor kills a child that still runs, reaps it and removes
 * the files.
 */
#include "tests/cli/CliProcess.h"

#include "tests/fixtures/FixtureError.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

std::vector<std::string> Environment(const EnvironmentChanges& changes)
{
    // Keyed by name, so that a change replaces the inherited value instead of adding a second
    // entry for the same name.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    return environment;
}

// The pointers lead into `texts`, which must stay alive and unchanged until execve has used them;
// execve finds the end of the list by the null pointer.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                       const EnvironmentChanges& changes, bool terminal)
    : outPath_(folder / ".cli-stdout"), errPath_(folder / ".cli-stderr")
{
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process may run.
    std::vector<std::string> argumentTexts = {EMPTYTRIGGER_CLI_PATH};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = Environment(changes);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);
    const std::string folderText = folder.string();

    if (terminal) {
        // In the child, forkpty has already made the terminal its stdin, stdout and stderr, so
        // this branch needs no dup2.
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    } else {
        const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || err < 0)
            throw FixtureError("cannot create the output files in " + folderText);
        pid_ = fork();
        if (pid_ == 0) {
            // The duplicates that dup2 makes do not carry O_CLOEXEC, so they stay open across
            // execve.
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
        }
        close(out);
        close(err);
    }
    if (pid_ < 0)
        throw FixtureError("cannot start " + std::string(EMPTYTRIGGER_CLI_PATH));
    // execve returns only when it fails, so 127 marks a program that did not start and 126 a
    // folder that could not be entered. _exit skips the test process's exit handlers and leaves
    // its copied stream buffers unflushed.
    if (pid_ == 0) {
        if (chdir(folderText.c_str()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

CliProcess::~CliProcess()
{
    if (Running())
        Kill();
    Wait();
    if (terminal_ >= 0)
        close(terminal_);
    std::error_code ignored;
    std::filesystem::remove(outPath_, ignored);
    std::filesystem::remove(errPath_, ignored);
}

bool CliProcess::Running()
{
    if (exitCode_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    // A program ended by SIGKILL (9) gives 128 + 9 = 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

void CliProcess::Kill()
{
    Signal(SIGKILL);
}

void CliProcess::Signal(int signal)
{
    // A reaped pid may already belong to another process, so nothing is sent once the exit code is
    // known.
    if (!exitCode_)
        kill(pid_, signal);
}

CliResult CliProcess::Wait()
{
    // The terminal is read to its end before the child is reaped: a child
    // whose terminal is full would wait for ever.
    if (terminal_ >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(terminal_, buffer, sizeof buffer);
            if (got > 0)
                terminalOutput_.append(buffer, static_cast<std::size_t>(got));
            else if (got < 0 && errno == EINTR)
                continue;
            else
                break;  // EIO: the child's side has closed
        }
    }
    if (!exitCode_) {
        int status = 0;
        waitpid(pid_, &status, 0);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (terminal_ >= 0)
        return CliResult{*exitCode_, terminalOutput_, {}};
    return CliResult{*exitCode_, ReadWhole(outPath_), ReadWhole(errPath_)};
}

CliResult RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const EnvironmentChanges& changes)
{
    // The result is built before the temporary CliProcess is destroyed, whose destructor removes
    // the output files.
    return CliProcess(arguments, folder, changes).Wait();
}
