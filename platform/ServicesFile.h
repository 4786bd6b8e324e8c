#pragma once

#include <string>

namespace platform {

// The file in which this system looks up a service name such as "gds_db"
// for its port: a client library that takes "host/gds_db:" (InterBase's
// takes even "host/3050:" for one) finds the port there. On Windows its
// place in the Windows folder, "C:\Windows\system32\drivers\etc\services";
// elsewhere "/etc/services".
std::string ServicesFilePath();

}  // namespace platform
