#pragma once

#include "cli/Report.h"

#include <cstddef>

// The line that shows on a terminal which entry was handled last. It goes to
// stderr, so that stdout carries only the results, and only to a terminal.
class Progress {
public:
    explicit Progress(bool shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(const ReportEntry& entry, std::size_t total);
    void Clear();

private:
    bool shown_;
    bool dirty_ = false;
};
