/* A Wine builtin library for the Windows build's test of real servers: it
 * runs a program of the machine itself (a Linux isql) and waits for its end,
 * which a Windows program cannot do under Wine (CreateProcess starts a Linux
 * program without waiting for it or passing its exit status on), and tells
 * the Linux path of a Windows one. Built with winegcc, it is Linux code inside
 * the Wine process. */
#include <errno.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

/* Wine's headers need va_list declared before them. */
#include <stdarg.h>

#include <windows.h>

extern char** environ;
extern char* CDECL wine_get_unix_file_name(const WCHAR* dos);

int WINAPI et_run_unix(const char* command)
{
    char* arguments[] = {"/bin/sh", "-c", (char*)command, NULL};
    pid_t child;
    int status = 0;
    if (posix_spawn(&child, "/bin/sh", NULL, NULL, arguments, environ) != 0)
        return -1;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int WINAPI et_unix_path(const WCHAR* path, char* buffer, int size)
{
    char* unix_name = wine_get_unix_file_name(path);
    int fits;
    if (!unix_name)
        return 0;
    fits = (int)strlen(unix_name) < size;
    if (fits)
        strcpy(buffer, unix_name);
    HeapFree(GetProcessHeap(), 0, unix_name);
    return fits;
}
