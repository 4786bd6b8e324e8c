#pragma once

#include <string>
#include <string_view>

namespace interbase {

// The release line of a client library or a server of the InterBase family:
// what decides which calls, parameter items and information items it knows.
struct Generation {
    enum class Family {
        // A client library without isc_get_client_version: InterBase 6.x, or
        // Firebird 1.0, which was forked from it and knows the same calls and
        // items.
        InterBase6OrFirebird1,
        InterBase,
        Firebird,
    };

    Family family = Family::InterBase6OrFirebird1;
    // 0 where the text gave no number.
    int major = 6;
    int minor = 0;

    // Reads a version text as isc_get_client_version, isc_info_version or
    // isc_info_firebird_version give it, the whole of it. A text that names
    // Firebird, or a product built on it, is that Firebird line's release
    // ("WI-V6.3.0.4870 Firebird 2.5" is Firebird 2.5: its leading number is
    // the InterBase version Firebird claims to be, 6.x on every Firebird;
    // "WI-V6.3.0.10043 Red Database 2.5" is Firebird 2.5 too). A text that
    // claims 6.2 or 6.3 without naming InterBase is the Firebird line of an
    // unknown release. Any other text is InterBase with the version its
    // "XX-VM.N" part gives ("WI-V7.5.1.80" is InterBase 7.5), or, without
    // one, the release its name gives ("InterBase 2007" is InterBase 8).
    static Generation FromVersionText(std::string_view text);

    bool IsFirebird() const { return family == Family::Firebird; }
    // Firebird `major`.`minor` or later.
    bool IsFirebirdFrom(int fromMajor, int fromMinor) const;

    // "Firebird 2.5", "InterBase 7.5", "InterBase 6.x or Firebird 1.0";
    // without a number "Firebird" or "InterBase".
    std::string Name() const;

    bool operator==(const Generation&) const = default;
};

}  // namespace interbase
