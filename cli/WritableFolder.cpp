#include "cli/WritableFolder.h"

#include "platform/DurableFile.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

std::optional<std::string> WhyNoFileCanBeWritten(const std::string& folder)
{
    // Several shops of a fleet ask at once, and several programs may share
    // the folder: each probe has a name of its own.
    static std::atomic<unsigned> calls{0};
    const std::string probe = folder + "/.emptytrigger-write-test-" +
                              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                              std::to_string(++calls);
    try {
        platform::DurableFile::CreateNew(probe, "");
    } catch (const std::system_error& failure) {
        return failure.code().message();
    }
    std::remove(probe.c_str());
    return std::nullopt;
}
