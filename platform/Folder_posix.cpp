#include "platform/Folder.h"

#include <sys/stat.h>

namespace platform {

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool NamesAnything(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

}  // namespace platform
