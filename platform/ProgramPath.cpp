#include "platform/ProgramPath.h"

namespace platform {

std::string ProgramFolder()
{
    return FolderOf(ProgramFilePath());
}

std::string FileNameOf(std::string_view path)
{
    return std::string(path.substr(FileNameStart(path)));
}

std::string FolderOf(std::string_view path)
{
    const std::size_t start = FileNameStart(path);
    return start == 0 ? std::string() : std::string(path.substr(0, start - 1));
}

}  // namespace platform
