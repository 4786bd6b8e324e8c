#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's texts (failure texts, captions, the title) are byte strings
// in the system's code page, as the database client, the definition files
// and the file system hand them over. On this platform that is the locale's
// encoding, which Qt takes as its local 8-bit encoding (UTF-8 on current
// systems); bytes that are not valid in it show as replacement characters
// rather than being dropped.
QString DisplayText(std::string_view text);

// A text that Qt shows, back in the system's code page.
std::string ProgramText(const QString& text);
