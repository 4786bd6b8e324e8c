/*
 * Registers an inotify watch for each path up front and lets the kernel queue the openings. Opened
 * drains that queue into a set kept between calls, so a file once reported stays reported.
 */
#include "tests/e2e/FileOpenWatch.h"

#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

FileOpenWatch::FileOpenWatch(const std::vector<std::string>& paths) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0)
        throw std::runtime_error("inotify_init1 failed");
    for (const std::string& path : paths) {
        const int watch = inotify_add_watch(fd_, path.c_str(), IN_OPEN);
        if (watch < 0)
            throw std::runtime_error("cannot watch " + path);
        watches_.emplace_back(watch, path);
    }
}

FileOpenWatch::~FileOpenWatch()
{
    close(fd_);
}

std::set<std::string> FileOpenWatch::Opened()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking: on an empty queue read fails instead of waiting, which
        // ends the loop.
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            for (const auto& [watch, path] : watches_) {
                if (watch == event->wd && (event->mask & IN_OPEN) != 0)
                    opened_.insert(path);
            }
            // Events vary in size: len counts the name bytes after the fixed header.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opened_;
}
