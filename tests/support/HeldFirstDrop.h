#pragma once

#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/StatementLog.h"

#include <filesystem>
#include <string>
#include <vector>

// A copy of the template for the window's connection (the definition files
// found through the registry, naming our driver and the recording client),
// whose removal run the recording client holds in the middle of its first
// drop (the run's second statement execution, after the probe of entry 1)
// until Release: for tests of what happens while a statement is under way.
class HeldFirstDrop {
public:
    HeldFirstDrop();

    // Waits until the run is held there, ten seconds at most; false when it
    // is not by then.
    bool WaitUntilHeld() const;
    // Lets the held statement go on.
    void Release() const;

    const TestDatabase& Database() const { return database_; }
    std::vector<std::string> Records() const { return log_.Records(); }

private:
    TestDatabase database_;
    TempDirectory folder_;
    ScopedStatementLog log_;
    std::filesystem::path release_;
    ScopedEnvironmentVariable hold_;
    IniFiles files_;
};
