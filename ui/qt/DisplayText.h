#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's texts (failure texts, captions, the title) are byte strings
// in the system's code page, as the database client, the definition files
// and the file system hand them over; platform/CodePage.h says how they are
// read: a text that is not UTF-8 shows as its Windows-1252 letters, not as
// replacement characters.
QString DisplayText(std::string_view text);

// A text that Qt shows, in Qt's local 8-bit encoding, which is this system's
// (UTF-8 on Unix). A Windows-1252 text shown by DisplayText comes back as
// UTF-8.
std::string ProgramText(const QString& text);
