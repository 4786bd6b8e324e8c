#include "platform/ProgramPath.h"

#include "tests/fixtures/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Windows searches the folders on PATH last: the probes only the system's
// search should find lie in one put there for the test run (a POSIX build
// names it in the program's run path instead).
class SystemLibraryFolderOnPath : public testing::Environment {
public:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        path_ =
            std::make_unique<ScopedEnvironmentVariable>("PATH", platform::ProgramFolder() + "\\" PROBE_SYSTEM_FOLDER +
                                                                    (path != nullptr ? std::string(";") + path : ""));
    }
    void TearDown() override { path_.reset(); }

private:
    std::unique_ptr<ScopedEnvironmentVariable> path_;
};

testing::Environment* const kSystemLibraryFolderOnPath =
    testing::AddGlobalTestEnvironment(new SystemLibraryFolderOnPath);

}  // namespace
