#pragma once

#include <filesystem>
#include <string>

// The machine's own programs (isql, a server's tools) for a test program of
// either build: a Linux one runs them directly, a Windows one under Wine
// through a builtin library of its own (unixcommand.c), since Wine starts a
// Linux program without waiting for it or passing its exit status on.

// Runs `command` with /bin/sh -c to its end; its exit status (128 + the
// signal number when a signal ended it), or -1 when it could not start.
int RunUnixCommand(const std::string& command);

// The path by which a Linux program reaches `path` (under Wine, a Windows
// path on one of its drives).
std::string UnixPathOf(const std::filesystem::path& path);

// The path by which this program reaches a Linux path, such as one that
// the environment gives (under Wine, on the drive Z: that Wine maps to /).
std::filesystem::path FromUnixPath(const std::string& path);

// `text` as one word of /bin/sh.
std::string ShellQuoted(const std::string& text);
