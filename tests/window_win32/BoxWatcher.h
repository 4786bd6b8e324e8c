#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers the message boxes that the thread creating it opens while it
// lives, as a user would: notes what each one shows and presses its OK
// button. A box runs a message loop of its own on the thread that opened it,
// where the code under test waits meanwhile, so the watcher looks for boxes
// from a thread of its own.
class BoxWatcher {
public:
    struct Box {
        std::string caption;
        std::string text;
        HICON icon;                        // the icon the box shows, null for none
        std::vector<std::string> buttons;  // their captions
        HWND owner;                        // null for none
    };

    // `whileOpen` runs on the watcher's thread while a box is open, before
    // its OK button is pressed. Unless told to answer, a box is left to
    // close by itself.
    explicit BoxWatcher(std::function<void(HWND box)> whileOpen = {}, bool answer = true);
    ~BoxWatcher();

    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    std::vector<Box> Boxes() const;

private:
    void Watch();
    HWND OpenBox() const;
    void Answer(HWND box);

    const DWORD uiThread_;
    const std::function<void(HWND)> whileOpen_;
    const bool answer_;
    mutable std::mutex mutex_;
    std::vector<Box> boxes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The thread's state as the window system keeps it (focus, active window,
// mouse capture), readable from another thread.
GUITHREADINFO GuiStateOf(DWORD thread);
