/*
 * Gets the program's path from ModuleFilePath, with null as the module.
 */
#include "platform/ProgramPath.h"

#include "platform/ModuleFile_win32.h"

namespace platform {

std::string ProgramFilePath()
{
    return ModuleFilePath(nullptr);
}

}  // namespace platform
