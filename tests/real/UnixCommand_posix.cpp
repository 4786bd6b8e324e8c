#include "tests/real/UnixCommand.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

int RunUnixCommand(const std::string& command)
{
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string UnixPathOf(const std::filesystem::path& path)
{
    return path.string();
}

std::filesystem::path FromUnixPath(const std::string& path)
{
    return path;
}
