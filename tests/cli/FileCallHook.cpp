// A library that the tests preload into emptytrigger-cli (LD_PRELOAD) to
// end it, or fail one of its file calls, at a chosen point while it writes
// a file: a crash or a full disk at exactly that point, which no timing can
// hit reliably.
//
// EMPTYTRIGGER_FILE_HOOK_FOLDER names a folder; only calls on a file in it
// (or on the folder itself) count. The calls: write, fsync, renameat2, link,
// unlink (of the C library; a file descriptor's path is read from
// /proc/self/fd).
//
// EMPTYTRIGGER_FILE_HOOK=<call>:<occurrence>:<action>
//   <call> is one of those names, or "any" for each of them;
//   <occurrence> counts those calls from 1;
//   <action> is "kill": the process sends itself SIGKILL before the call is
//   made; or an errno number: the call fails with it without being made.
// Every other call is made as it stands. A malformed setting ends the
// program, so that a hook that never fires cannot let a test pass.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

struct Hook {
    std::string folder;  // empty: the hook does nothing
    std::string call;
    long occurrence = 0;
    bool kill = false;
    int error = 0;
};

[[noreturn]] void Malformed()
{
    static const char text[] = "filecallhook: EMPTYTRIGGER_FILE_HOOK is not <call>:<occurrence>:<kill|errno>\n";
    static const auto write = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    write(STDERR_FILENO, text, sizeof text - 1);
    abort();
}

Hook ReadHook()
{
    Hook hook;
    const char* folder = getenv("EMPTYTRIGGER_FILE_HOOK_FOLDER");
    const char* setting = getenv("EMPTYTRIGGER_FILE_HOOK");
    if (!folder || !*folder || !setting || !*setting)
        return hook;
    char real[PATH_MAX];
    hook.folder = realpath(folder, real) ? real : folder;
    const std::string text = setting;
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos)
        Malformed();
    hook.call = text.substr(0, first);
    hook.occurrence = std::strtol(text.c_str() + first + 1, nullptr, 10);
    const std::string action = text.substr(second + 1);
    hook.kill = action == "kill";
    hook.error = hook.kill ? 0 : std::atoi(action.c_str());
    if (hook.occurrence < 1 || (!hook.kill && hook.error <= 0))
        Malformed();
    return hook;
}

const Hook& TheHook()
{
    static const Hook hook = ReadHook();
    return hook;
}

bool InFolder(std::string path)
{
    const std::string& folder = TheHook().folder;
    if (!path.empty() && path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return false;
        path = std::string(cwd) + "/" + path;
    }
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

bool DescriptorInFolder(int descriptor)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 && InFolder(std::string(path, static_cast<std::size_t>(length)));
}

// The calls counted so far, of every kind.
std::atomic<long> calls{0};

// Whether the call goes ahead (0), or fails with the errno returned. A kill
// does not return.
template <typename InFolderTest>
int Act(const char* call, InFolderTest inFolder)
{
    const Hook& hook = TheHook();
    if (hook.folder.empty() || (hook.call != "any" && hook.call != call) || !inFolder())
        return 0;
    if (++calls != hook.occurrence)
        return 0;
    if (hook.kill)
        kill(getpid(), SIGKILL);
    return hook.error;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) ssize_t write(int descriptor, const void* bytes, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (const int error = Act("write", [&] { return DescriptorInFolder(descriptor); })) {
        errno = error;
        return -1;
    }
    return next(descriptor, bytes, count);
}

__attribute__((visibility("default"))) int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (const int error = Act("fsync", [&] { return DescriptorInFolder(descriptor); })) {
        errno = error;
        return -1;
    }
    return next(descriptor);
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                                     unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (const int error = Act("renameat2", [&] { return InFolder(from) || InFolder(to); })) {
        errno = error;
        return -1;
    }
    return next(fromFolder, from, toFolder, to, flags);
}

__attribute__((visibility("default"))) int link(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    if (const int error = Act("link", [&] { return InFolder(from) || InFolder(to); })) {
        errno = error;
        return -1;
    }
    return next(from, to);
}

__attribute__((visibility("default"))) int unlink(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("unlink");
    if (const int error = Act("unlink", [&] { return InFolder(path); })) {
        errno = error;
        return -1;
    }
    return next(path);
}

}  // extern "C"
