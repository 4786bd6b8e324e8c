#pragma once

#include "cli/Report.h"

#include <cstddef>
#include <string>

// The line that shows on a terminal which entry was handled last. It goes to
// stderr, so that stdout carries only the results, and only to a terminal.
class Progress {
public:
    explicit Progress(bool shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(const ReportEntry& entry, std::size_t total);
    // What the command is at, for a step that has no entry to show: "reading
    // the listed triggers", "dropping 108 triggers".
    void ShowPhase(const std::string& phase);
    void Clear();

private:
    void Write(const std::string& text);

    bool shown_;
    bool dirty_ = false;
};
