#include "platform/ServicesFile.h"

#include <windows.h>

namespace platform {

// %SystemRoot%\system32\drivers\etc\services, with the Windows folder as
// the system gives it (it need not be C:\Windows).
std::string ServicesFilePath()
{
    char folder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryA(folder, MAX_PATH);
    const std::string windows = length > 0 && length < MAX_PATH ? std::string(folder, length) : "C:\\Windows";
    return windows + "\\system32\\drivers\\etc\\services";
}

}  // namespace platform
