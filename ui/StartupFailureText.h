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
// A std::exception that is not one of the program's own carries neither class
// name nor raising address: it is named by its C++ type, and the program file
// with offset 00000000 stands for the module.
std::string StartupFailureText(const std::exception& failure);
