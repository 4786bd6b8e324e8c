#include "cli/backup/BackupFormat.h"

#include "cli/Crc32.h"
#include "platform/Text.h"

#include <cstdio>

using namespace BackupMarkers;

namespace {

// A header line shows the database setting as it stands, minus anything that
// would end the comment line early.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// A terminator that none of `statements` contains. isql's default ";" cannot
// serve, since sources are full of it.
std::string ChooseTerminator(const std::vector<std::string_view>& statements)
{
    auto unused = [&](const std::string& candidate) {
        for (std::string_view statement : statements) {
            if (statement.find(candidate) != std::string_view::npos)
                return false;
        }
        return true;
    };
    for (const char* candidate : {"^", "!!", "^^", "#", "~", "@@"}) {
        if (unused(candidate))
            return candidate;
    }
    for (unsigned n = 1;; ++n) {
        const std::string candidate = "^" + std::to_string(n) + "^";
        if (unused(candidate))
            return candidate;
    }
}

// The entry exactly as the writer lays it out.
std::string EntryText(const BackupItem& item)
{
    const std::string& create = *item.create;
    const std::string terminator = ChooseTerminator({create, item.comment.value_or(""), "COMMIT", "SET TERM ; "});

    std::string body = std::string(kSetTerm) + terminator + " ;\n" + create + terminator + "\n";
    if (item.comment)
        body += *item.comment + terminator + "\n";
    body += "COMMIT" + terminator + "\nSET TERM ; " + terminator + "\n";

    const std::string label = std::to_string(item.number);
    return std::string(kBegin) + label + " " + item.table + " " + item.trigger + " " + std::to_string(body.size()) +
           "\n" + body + std::string(kEnd) + label + " " + Hex8(Crc32(body)) + "\n";
}

std::string UnrecoverableWords(std::size_t number, std::string_view table, std::string_view trigger)
{
    return std::to_string(number) + " " + std::string(table) + " " + std::string(trigger);
}

// "COMMENT ON TRIGGER <trigger> IS '<text>'" with every quote in the text
// doubled: one statement with one string literal.
bool IsCommentOn(std::string_view statement, std::string_view trigger)
{
    const std::string prefix = "COMMENT ON TRIGGER " + std::string(trigger) + " IS '";
    if (!statement.starts_with(prefix) || statement.size() < prefix.size() + 1 || !statement.ends_with('\''))
        return false;
    const std::string_view text = statement.substr(prefix.size(), statement.size() - prefix.size() - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\'')
            continue;
        if (i + 1 == text.size() || text[i + 1] != '\'')
            return false;
        ++i;
    }
    return true;
}

}  // namespace

std::string BackupHeader(const BackupOrigin& origin)
{
    const std::string set = CanonicalCharacterSetName(origin.characterSet);
    return std::string(kTitle) +
           "\n"
           "-- its drop was sent.\n"
           "-- Database: " +
           OneLine(origin.database) +
           "\n"
           "-- Started: " +
           origin.startedUtc +
           "\n"
           "-- Put them back with\n"
           "--     emptytrigger-cli restore <this file>\n"
           "-- or run this file with isql in the character set below, so that the texts arrive unchanged:\n"
           "--     isql-fb -ch " +
           set + " -user <user> -i <this file> <database>\n" + std::string(kVersionLine) + "\n" +
           std::string(kCharacterSet) + set + "\n" + std::string(kDatabaseFile) + OneLine(origin.databaseFile) + "\n" +
           std::string(kDialect) + std::to_string(origin.dialect) + "\n" + std::string(kAutoDdlOff) + "\n";
}

std::string BackupEntry(std::size_t number, const TriggerDefinition& definition)
{
    return EntryText(BackupItem{number, definition.table, definition.name, CreateStatement(definition),
                                CommentStatement(definition)});
}

std::string UnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger)
{
    const std::string words = UnrecoverableWords(number, table, trigger);
    return std::string(kUnrecoverable) + words + " " + Hex8(Crc32(words)) + "\n";
}

std::string BackupItemText(const BackupItem& item)
{
    return item.create ? EntryText(item) : UnrecoverableLine(item.number, item.table, item.trigger);
}

std::string DefaultBackupName(std::string_view database, std::string_view startedUtc)
{
    // The file name of "host:/path/POSDATA.FDB" or "C:\Tavlin\Data\POSDATA.GDB".
    std::string_view name = database;
    const std::size_t separator = name.find_last_of("/\\:");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    name = name.substr(0, name.find('.'));
    std::string stem;
    for (const char c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        stem += plain ? c : '_';
    }
    if (stem.empty())
        stem = "database";
    // 2024-05-01T10:11:12Z becomes 20240501T101112Z.
    std::string stamp;
    for (const char c : startedUtc) {
        if (c != '-' && c != ':')
            stamp += c;
    }
    return stem + "-" + stamp + ".sql";
}

std::string FirstFormatUnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger)
{
    return std::string(kUnrecoverable) + UnrecoverableWords(number, table, trigger) + "\n";
}

// Reads the statements back out of an entry's body (in its LF form), as
// BackupEntry lays them out; false for anything else.
bool ReadEntryBody(std::string_view body, BackupItem& item)
{
    if (!body.starts_with(kSetTerm))
        return false;
    body.remove_prefix(kSetTerm.size());
    const std::size_t termEnd = body.find(" ;\n");
    if (termEnd == 0 || termEnd == std::string_view::npos)
        return false;
    const std::string terminator(body.substr(0, termEnd));
    body.remove_prefix(termEnd + 3);

    auto statement = [&](std::optional<std::string>& into) {
        const std::size_t end = body.find(terminator + "\n");
        if (end == std::string_view::npos)
            return false;
        into = std::string(body.substr(0, end));
        body.remove_prefix(end + terminator.size() + 1);
        return true;
    };
    if (!statement(item.create) ||
        !item.create->starts_with("CREATE TRIGGER " + item.trigger + " FOR " + item.table + " "))
        return false;
    if (body.starts_with("COMMENT ON TRIGGER ")) {
        if (!statement(item.comment) || !IsCommentOn(*item.comment, item.trigger))
            return false;
    }
    return body == "COMMIT" + terminator + "\nSET TERM ; " + terminator + "\n";
}

bool IsBackupIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 31)
        return false;
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$") == std::string_view::npos;
}

// It goes into the restore's statements: a name, nothing else, in any case.
bool IsCharacterSetName(std::string_view name)
{
    return IsBackupIdentifier(platform::AsciiUpperCase(name));
}

// Firebird takes "utf8" for UTF8, and so does restore, but one spelling is
// written.
std::string CanonicalCharacterSetName(std::string_view name)
{
    return platform::AsciiUpperCase(name);
}

std::string Hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}
