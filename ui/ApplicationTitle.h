#pragma once

#include <string>
#include <string_view>

// The application's title for an executable at `programPath`: its file name
// without the folder, cut at the first full stop, every character but the
// first in lower case (ASCII letters only, as the name is single-byte text).
// "/opt/tools/CLEANUP.EXE" gives "Cleanup", "data.tool.exe" gives "data".
std::string ApplicationTitle(std::string_view programPath);
