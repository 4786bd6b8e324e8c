#include "platform/ServicesFile.h"

namespace platform {

std::string ServicesFilePath()
{
    return "/etc/services";
}

}  // namespace platform
