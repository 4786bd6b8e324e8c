#pragma once

#include <string>
#include <string_view>

// `text` with its ASCII letters in upper case and every other byte as it
// is, whatever the locale: the catalog's names and the sections of the
// definition files are compared so, and written so.
inline std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}
