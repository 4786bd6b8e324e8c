#include "platform/CodePage.h"

#include "platform/Text.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <memory>
#include <optional>

namespace platform {
namespace {

// What Windows-1252 puts at 0x80 to 0x9F; the rest of its bytes are the
// Unicode code points of the same number. The five bytes it leaves undefined
// keep their C1 control code points, as Windows reads them.
constexpr std::array<char32_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t FromWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

std::optional<unsigned char> ToWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

struct Utf8Character {
    char32_t codePoint;
    std::size_t length;
};

// The UTF-8 character at the start of `text`; nothing when its bytes are no
// valid UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a code point beyond U+10FFFF).
std::optional<Utf8Character> FirstUtf8Character(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(text[i]);
        if ((continuation & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return Utf8Character{codePoint, length};
}

bool IsUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::optional<Utf8Character> character = FirstUtf8Character(text);
        if (!character.has_value())
            return false;
        text.remove_prefix(character->length);
    }
    return true;
}

// The case mapping of Unicode, which the C.UTF-8 locale carries, held apart
// from the process's locale: a program started under LANG=C still knows
// that "Ü" is a letter. Without that locale only ASCII letters change case.
class UnicodeCase {
public:
    UnicodeCase() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {}
    ~UnicodeCase()
    {
        if (locale_ != static_cast<locale_t>(0))
            freelocale(locale_);
    }
    UnicodeCase(const UnicodeCase&) = delete;
    UnicodeCase& operator=(const UnicodeCase&) = delete;

    char32_t ToLower(char32_t c) const
    {
        if (locale_ == static_cast<locale_t>(0))
            return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale_));
    }

private:
    locale_t locale_;
};

const UnicodeCase& Unicode()
{
    static const UnicodeCase unicode;
    return unicode;
}

}  // namespace

std::string ToUtf8(std::string_view text)
{
    if (IsUtf8(text))
        return std::string(text);
    std::string utf8;
    for (const char byte : text)
        AppendUtf8(utf8, FromWindows1252(static_cast<unsigned char>(byte)));
    return utf8;
}

std::string LowerCaseAfterFirstCharacter(std::string_view text)
{
    if (text.empty())
        return std::string();
    std::string lowered;
    if (IsUtf8(text)) {
        const std::size_t first = FirstUtf8Character(text)->length;
        lowered = text.substr(0, first);
        text.remove_prefix(first);
        while (!text.empty()) {
            const Utf8Character character = *FirstUtf8Character(text);
            AppendUtf8(lowered, Unicode().ToLower(character.codePoint));
            text.remove_prefix(character.length);
        }
        return lowered;
    }
    lowered = text.substr(0, 1);
    for (const char byte : text.substr(1)) {
        const char32_t lower = Unicode().ToLower(FromWindows1252(static_cast<unsigned char>(byte)));
        lowered += static_cast<char>(ToWindows1252(lower).value_or(static_cast<unsigned char>(byte)));
    }
    return lowered;
}

struct ScopedUtf8Locale::State {
    locale_t utf8;
    locale_t previous;
};

// Only the character type changes: the rest of the thread's locale stays the
// process's.
ScopedUtf8Locale::ScopedUtf8Locale()
{
    auto state = std::make_unique<State>();
    const locale_t process = duplocale(LC_GLOBAL_LOCALE);
    if (process == static_cast<locale_t>(0))
        return;
    state->utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", process);
    if (state->utf8 == static_cast<locale_t>(0)) {
        // A failed newlocale leaves its base to the caller.
        freelocale(process);
        return;
    }
    state->previous = uselocale(state->utf8);
    state_ = std::move(state);
}

ScopedUtf8Locale::~ScopedUtf8Locale()
{
    if (state_) {
        uselocale(state_->previous);
        freelocale(state_->utf8);
    }
}

}  // namespace platform
