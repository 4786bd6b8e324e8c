#include "platform/LibraryDependencies.h"

#include "platform/Folder.h"
#include "platform/LibraryFile.h"
#include "platform/ProgramPath.h"
#include "platform/Text.h"

#include <windows.h>

#include <string_view>

namespace platform {

// Where the loader looks for a library's own imports. API set names
// ("api-ms-win-crt-runtime-l1-1-0.dll") are no files: the loader maps them
// to the system's own libraries itself, always. A library already in the
// process (kernel32.dll, ntdll.dll, whatever the program imports) is taken
// as it is. Any other is a file in the library's own folder, or where the
// library itself was looked for (FindLibraryFile): the program's folder,
// then where SearchPath looks: the system folders, the Windows folder, the
// current folder and PATH, which is also where Wine keeps the libraries it
// provides itself.
bool DependencyFound(const std::string& name, const std::string& libraryPath, const LibraryImports& /*imports*/)
{
    const std::string_view prefix = std::string_view(name).substr(0, 7);
    if (EqualsIgnoringCase(prefix, "api-ms-") || EqualsIgnoringCase(prefix, "ext-ms-"))
        return true;
    if (name.find_first_of("/\\:") != std::string::npos)
        return IsFile(name);
    if (GetModuleHandleA(name.c_str()) != nullptr)
        return true;
    const std::string folder = FolderOf(libraryPath);
    if (!folder.empty() && IsFile(folder + kPathSeparator + name))
        return true;
    return !FindLibraryFile(name).empty();
}

}  // namespace platform
