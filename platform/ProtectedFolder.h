#pragma once

#include <optional>
#include <string>

namespace platform {

// The folder of the system's own that `folder` (a full path) lies in, where
// a technician's files do not belong: on Windows the program files folders
// (writes there are refused, or redirected for programs without a manifest)
// and the Windows folder (where an administrator's console starts). Its
// name as the system gives it; nullopt for any other folder, and on systems
// without such folders.
std::optional<std::string> ProtectedFolderAbove(const std::string& folder);

}  // namespace platform
