#pragma once

#include <string>
#include <string_view>

// The application's title for an executable at `programPath`: its file name
// without the folder, cut at the first full stop, every character but the
// first in lower case. The name is text in the system's code page, and so is
// the title (see platform/CodePage.h). "/opt/tools/CLEANUP.EXE" gives
// "Cleanup", "data.tool.exe" gives "data", "TÜV.EXE" gives "Tüv".
std::string ApplicationTitle(std::string_view programPath);
