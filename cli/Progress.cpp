#include "cli/Progress.h"

#include "cli/ReportText.h"
#include "platform/Terminal.h"

#include <cstdio>

Progress::Progress(bool shown) : shown_(shown && platform::IsTerminal(platform::StandardStream::Error))
{
}

Progress::~Progress()
{
    Clear();
}

void Progress::Show(const ReportEntry& entry, std::size_t total)
{
    Write(ProgressText(entry, total));
}

void Progress::ShowPhase(const std::string& phase)
{
    Write(phase + " ...");
}

void Progress::Write(const std::string& text)
{
    if (!shown_)
        return;
    // Back to the line's start, the text, then the rest of the line erased.
    std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
    std::fflush(stderr);
    dirty_ = true;
}

void Progress::Clear()
{
    if (dirty_)
        std::fputs("\r\x1b[K", stderr);
    dirty_ = false;
}
