#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program started by the test with the test's environment plus DISPLAY,
// killed with the object if it is still running then.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& display);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    // Waits for the program to end; its exit code, or 128 + signal number
    // when a signal ended it.
    int Wait();
    // The same, waiting no longer than `limit`; nullopt when the program
    // still runs then.
    std::optional<int> WaitFor(std::chrono::milliseconds limit);

    void Signal(int signal);

private:
    void Reap(int status);

    int pid_;
    bool ended_ = false;
    int exitCode_ = -1;
};
