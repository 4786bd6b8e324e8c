#pragma once

#include <optional>
#include <vector>

#include "tests/e2e_win32/ProgramFolder.h"
#include "tests/e2e_win32/ProgramRun.h"

// A run that fails as the user sees it: the program in `folder`, whose
// definition files name a database that is not there, started and its
// button pressed; the failure box read and answered, the window closed once
// it takes input again.
struct FailedRun {
    // The box, or none when the program ended before one came.
    std::optional<ProgramRun::Box> box;
    bool windowEnabledWhileOpen;
    bool windowShownAfterTheBox;
    int exitCode;
    // Boxes that came after the first, answered while the program ended.
    std::vector<ProgramRun::Box> laterBoxes;
};
FailedRun RunThatFails(const ProgramFolder& folder);
