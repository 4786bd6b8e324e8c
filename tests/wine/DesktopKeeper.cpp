// Keeps Wine's desktop alive through a test session. Wine ends its desktop
// process once no program uses the desktop any more, and starts it anew, which
// takes seconds, for the next program that makes a window; with this program
// using it throughout, each test program starts in well under a second. It
// says "ready" once the desktop is up and waits until the session's end ends
// it.
//
// The desktop and Wine's services are started by the first program that
// needs them, and keep that program's output streams: started here, they
// keep none of a test's, which ctest would wait on for ever. The desktop
// comes with the first window call. The services may not yet run when the
// desktop is up (seen once: they came with the first test program's streams,
// and ctest waited on them for ever); asking the service manager waits until
// they answer.
#include <windows.h>

#include <cstdio>

int main()
{
    GetDesktopWindow();
    if (const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT)) {
        CloseServiceHandle(manager);
    } else {
        std::fprintf(stderr, "the service manager did not answer (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
}
