#include "platform/LibraryFile.h"

#include "platform/Folder.h"
#include "platform/ProgramPath.h"

namespace platform {

// A bare name that is not beside the program is left to the loader's own
// search, which passes over a library of the other processor: it is then
// simply not found, and has no file to tell about.
std::string FindLibraryFile(const std::string& fileName)
{
    if (fileName.empty())
        return std::string();
    const std::string candidate =
        fileName.find('/') == std::string::npos ? ProgramFolder() + kPathSeparator + fileName : fileName;
    return IsFile(candidate) ? candidate : std::string();
}

}  // namespace platform
