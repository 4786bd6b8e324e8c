// Keeps Wine's desktop alive through a test session. Wine ends its desktop
// process once no program uses the desktop any more, and starts it anew, which
// takes seconds, for the next program that makes a window; with this program
// using it throughout, each test program starts in well under a second. It
// says "ready" once the desktop is up and waits until the session's end ends
// it.
//
// The desktop and Wine's services are started by the first program that
// needs them, and keep that program's output streams: started here, they
// keep none of a test's, which ctest would wait on.
#include <windows.h>

#include <cstdio>

int main()
{
    GetDesktopWindow();
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
}
