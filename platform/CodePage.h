#pragma once

#include <memory>
#include <string>
#include <string_view>

// The program's texts (the program file's name, the definition files, the
// database's messages) are byte strings in the system's code page. On
// Windows that is the ANSI code page. Elsewhere a text whose bytes are valid
// UTF-8 is UTF-8, as this system names its files; a text that is not comes
// from Windows (a definition file written there, a name copied from there)
// and is read as Windows-1252.
namespace platform {

// `text` in UTF-8, for interfaces that take Unicode.
std::string ToUtf8(std::string_view text);

// `text` with every character but the first in lower case, in the encoding
// it came in: a multi-byte character is one character, and a Windows-1252
// byte becomes the Windows-1252 byte of the lower-case letter. The case of a
// letter is the character set's, whatever the process's locale.
std::string LowerCaseAfterFirstCharacter(std::string_view text);

// While it lives, the C library of the calling thread takes text to be
// UTF-8, whatever the process's locale; the thread's locale is restored
// after. For libraries that convert text through "the system's character
// set" and must see UTF-8 there. Without the C.UTF-8 locale, and on Windows,
// whose code page no locale changes, it does nothing.
class ScopedUtf8Locale {
public:
    ScopedUtf8Locale();
    ~ScopedUtf8Locale();
    ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
    ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
