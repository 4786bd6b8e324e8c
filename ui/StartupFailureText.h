#pragma once

#include <exception>
#include <string>

// The text of the start-up failure display:
//     Exception <class> in module <module> at <offset>.\r\n<text>.\r\n
// where <module> is the file name, without folder, of the module whose code
// raised the failure, <offset> that code's address relative to the module's
// load address in eight upper-case hexadecimal digits, and <text> the
// failure's text, followed by "." unless it is empty or already ends in ".".
// At most 1024 characters.
//
// A std::exception that is not one of the program's own is named by its C++
// type, and placed where it was thrown. Where that is not known (an object
// that was never thrown, a throw in a library linked at run time), the first
// line says so instead of naming a place:
//     Exception <class> at an unknown address.
std::string StartupFailureText(const std::exception& failure);
