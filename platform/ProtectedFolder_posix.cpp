#include "platform/ProtectedFolder.h"

namespace platform {

// A POSIX system keeps a user's writes where they are asked, and refuses
// those the user may not make: no folder needs a word of warning.
std::optional<std::string> ProtectedFolderAbove(const std::string& /*folder*/)
{
    return std::nullopt;
}

}  // namespace platform
