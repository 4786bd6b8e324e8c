#include "platform/ProtectedFolder.h"

#include "platform/Text.h"

#include <windows.h>

#include <shlobj.h>

namespace platform {

namespace {

std::optional<std::string> SystemFolder(int which)
{
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK || path[0] == '\0')
        return std::nullopt;
    return std::string(path);
}

// `folder` is `top` or lies below it; names compared as Windows does,
// without regard to case.
bool IsWithin(const std::string& folder, const std::string& top)
{
    if (folder.size() < top.size() || !EqualsIgnoringCase(std::string_view(folder).substr(0, top.size()), top))
        return false;
    return folder.size() == top.size() || folder[top.size()] == '\\' || folder[top.size()] == '/' || top.back() == '\\';
}

}  // namespace

std::optional<std::string> ProtectedFolderAbove(const std::string& folder)
{
    for (const int which : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_WINDOWS}) {
        const std::optional<std::string> top = SystemFolder(which);
        if (top && IsWithin(folder, *top))
            return top;
    }
    return std::nullopt;
}

}  // namespace platform
