#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The program started from its file as Explorer starts it (no arguments), and
// its windows as another program sees them: found among the windows of its
// thread, given input through the system's input queue, and read through
// messages. Every wait lasts until what it waits for comes or the program
// ends; the object ends a program still running when it goes, so that a
// failed check leaves no process behind.
class ProgramRun {
public:
    // A message box as the user sees it.
    struct Box {
        HWND window;
        std::string caption;
        std::string text;
        std::vector<std::string> buttons;  // their captions
    };

    // Started as asked to show its window (SW_SHOWMINNOACTIVE, say, as a
    // shortcut's "Run: Minimised" asks), or without saying.
    explicit ProgramRun(const std::string& programPath, std::optional<WORD> showCommand = std::nullopt);
    ~ProgramRun();

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The main window once shown; null when the program ended first.
    HWND MainWindow();

    // A top-level window of the program, shown or not, once it has that
    // caption; null when the program ended first.
    HWND WindowCaptioned(const std::string& caption) const;

    // A click in the middle of the main window's button.
    void ClickButton();

    // The next message box once open; none when the program ended first.
    std::optional<Box> WaitForBox();
    // Presses the box's OK button and waits until the box has gone.
    void PressOk(const Box& box);

    // Waits until `window` takes input again; false when the program ended first.
    bool WaitUntilEnabled(HWND window);

    // Waits until `event` is set; false when the program ended first.
    bool WaitFor(HANDLE event) const;

    // Waits until the program has ended and gives its exit code. A box that
    // opens meanwhile is noted and answered with OK, and the main window is
    // then closed, so that the wait ends.
    int ExitCode();
    const std::vector<Box>& BoxesAnsweredAtExit() const { return late_; }

private:
    bool Running() const;
    std::optional<HWND> OpenBox() const;

    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    std::vector<Box> late_;
};
