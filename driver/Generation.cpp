#include "driver/Generation.h"

#include <optional>

namespace interbase {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ASCII only, whatever the process's locale.
char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `word` (in lower case) starts in `text`, without regard to the case
// of its letters.
std::optional<std::size_t> FindWord(std::string_view text, std::string_view word)
{
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        std::size_t matched = 0;
        while (matched < word.size() && LowerCase(text[at + matched]) == word[matched]) {
            ++matched;
        }
        if (matched == word.size()) {
            return at;
        }
    }
    return std::nullopt;
}

// The digits at the start of `text`, as a number (cut short at a value no
// version reaches), and how many characters they took.
struct Number {
    int value = 0;
    std::size_t length = 0;
};

Number LeadingNumber(std::string_view text)
{
    Number number;
    while (number.length < text.size() && IsDigit(text[number.length])) {
        if (number.value < 100000) {
            number.value = number.value * 10 + (text[number.length] - '0');
        }
        ++number.length;
    }
    return number;
}

// "M" or "M.N" at the start of `text`; nullopt when it starts with no digit.
struct Version {
    int major = 0;
    int minor = 0;
};

std::optional<Version> LeadingVersion(std::string_view text)
{
    const Number major = LeadingNumber(text);
    if (major.length == 0) {
        return std::nullopt;
    }
    Version version{major.value, 0};
    if (major.length < text.size() && text[major.length] == '.') {
        version.minor = LeadingNumber(text.substr(major.length + 1)).value;
    }
    return version;
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text;
}

// The "XX-VM.N.n.b" part of a version text: a platform code, a dash, one
// letter for the kind of build, and the version.
std::optional<Version> PlatformVersion(std::string_view text)
{
    for (std::size_t dash = text.find('-'); dash != std::string_view::npos; dash = text.find('-', dash + 1)) {
        if (dash + 2 < text.size() && IsLetter(text[dash + 1]) && IsDigit(text[dash + 2])) {
            return LeadingVersion(text.substr(dash + 2));
        }
    }
    return std::nullopt;
}

// InterBase releases named by year or by "XE" rather than by number, with
// the version each is.
struct NamedRelease {
    std::string_view name;
    int major;
};
constexpr NamedRelease kNamedReleases[] = {
    {"2007", 8}, {"2009", 9}, {"xe7", 12}, {"xe3", 11}, {"xe", 10}, {"2017", 13}, {"2020", 14},
};

std::optional<Version> NamedInterBaseVersion(std::string_view text)
{
    const std::optional<std::size_t> at = FindWord(text, "interbase");
    if (!at) {
        return std::nullopt;
    }
    const std::string_view rest = SkipBlanks(text.substr(*at + 9));
    for (const NamedRelease& release : kNamedReleases) {
        if (FindWord(rest.substr(0, release.name.size()), release.name) == 0) {
            return Version{release.major, 0};
        }
    }
    return LeadingVersion(rest);
}

// The products of the Firebird line, by the name their version texts give,
// each numbered as the Firebird release it is built on. Red Database's
// client 2.5 says "WI-V6.3.0.10043 Red Database 2.5": Firebird 2.5.
constexpr std::string_view kFirebirdLineNames[] = {"firebird", "red database", "reddatabase"};

// The InterBase version that every release of the Firebird line claims in
// its "XX-VM.N" part (6.2 for Firebird 1.0, 6.3 from 1.5 on), and that no
// InterBase release bears.
bool IsFirebirdLineClaim(const Version& version)
{
    return version.major == 6 && (version.minor == 2 || version.minor == 3);
}

}  // namespace

// The texts real clients give, as isc_get_client_version returns them:
//   InterBase 7.1               "WI-V7.1.0.131"
//   Firebird 1.5.1 (embedded)   "WI-V6.3.1.4481 Firebird 1.5"
//   Firebird 1.5.3 (gds32.dll)  "WI-V6.3.3.4854 Firebird 1.5"
//   Firebird 2.0.0              "WI-V2.0.0.12748 Firebird 2.0"
//   Firebird 2.0.7 (embedded)   "WI-V6.3.7.13318 Firebird 2.0"
//   Firebird 2.1.4              "WI-V6.3.4.18393 Firebird 2.1"
//   Firebird 2.5.3, 2.5.8       "WI-V6.3.3.26778 Firebird 2.5", "WI-V6.3.8.27089 Firebird 2.5"
//   Red Database 2.5.0          "WI-V6.3.0.10043 Red Database 2.5"
//   Firebird 3.0.12             "WI-V6.3.12.33787 Firebird 3.0"
//   Firebird 4.0.5              "WI-V6.3.5.3140 Firebird 4.0"
//   Firebird 5.0.2              "WI-V6.3.2.1613 Firebird 5.0"
// The "XX-VM.N" part is the InterBase version the client claims to be; on
// the Firebird line it says nothing of the release (2.0.0 alone put its own
// number there): the name after it decides, with the number that follows
// the name.
Generation Generation::FromVersionText(std::string_view text)
{
    const std::optional<Version> platform = PlatformVersion(text);
    for (const std::string_view name : kFirebirdLineNames) {
        if (const std::optional<std::size_t> at = FindWord(text, name)) {
            std::optional<Version> version = LeadingVersion(SkipBlanks(text.substr(*at + name.size())));
            // A name without a number: the "XX-VM.N" part, where it is not
            // the InterBase version claimed but the release's own (as in
            // isc_info_firebird_version's text).
            if (!version && platform && platform->major != 6) {
                version = platform;
            }
            const Version found = version.value_or(Version{});
            return Generation{Family::Firebird, found.major, found.minor};
        }
    }
    // A product this reading does not know by name, built on Firebird: it
    // claims the InterBase version that only the Firebird line claims. Its
    // Firebird release cannot be told.
    if (!FindWord(text, "interbase") && platform && IsFirebirdLineClaim(*platform)) {
        return Generation{Family::Firebird, 0, 0};
    }
    const Version found = platform.value_or(NamedInterBaseVersion(text).value_or(Version{}));
    return Generation{Family::InterBase, found.major, found.minor};
}

bool Generation::IsFirebirdFrom(int fromMajor, int fromMinor) const
{
    return IsFirebird() && (major > fromMajor || (major == fromMajor && minor >= fromMinor));
}

std::string Generation::Name() const
{
    switch (family) {
    case Family::InterBase6OrFirebird1:
        return "InterBase 6.x or Firebird 1.0";
    case Family::InterBase:
        return major == 0 ? "InterBase" : "InterBase " + std::to_string(major) + "." + std::to_string(minor);
    case Family::Firebird:
        break;
    }
    return major == 0 ? "Firebird" : "Firebird " + std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace interbase
