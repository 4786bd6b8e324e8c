#include "platform/LibraryFile.h"

#include "platform/Folder.h"
#include "platform/ProgramPath.h"

#include <windows.h>

#include <vector>

namespace platform {

// The loader takes the first file of the name it finds and fails on one of
// the other processor, so the file to tell about is the first one its
// search order reaches: the program's folder, then the system's folders and
// PATH, as SearchPath walks them.
std::string FindLibraryFile(const std::string& fileName)
{
    if (fileName.empty())
        return std::string();
    if (fileName.find_first_of("/\\:") != std::string::npos)
        return IsFile(fileName) ? fileName : std::string();
    const std::string beside = ProgramFolder() + kPathSeparator + fileName;
    if (IsFile(beside))
        return beside;
    std::vector<char> found(MAX_PATH);
    for (;;) {
        const DWORD length =
            SearchPathA(nullptr, fileName.c_str(), nullptr, static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
            return std::string();
        if (length < found.size())
            return std::string(found.data(), length);
        found.resize(length);
    }
}

}  // namespace platform
