/*
 * Turns trigger definitions into an SQL script and reads such a script back into statements.
 * Writing starts with the header, then adds one framed entry or one unrecoverable line per
 * trigger, each handed to the durable file in a single call. Reading goes line by line, but passes
 * a whole entry by its stated length once the checksum and the layout of its body have been
 * checked. Both directions share the marker constants and the exact blanks and line breaks of the
 * body, so a change to one needs the same change in the other.
 */
#include "cli/BackupScript.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/Crc32.h"
#include "platform/FailureTexts.h"
#include "platform/Folder.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr std::string_view kMarker = "-- emptytrigger: ";
constexpr std::string_view kVersionLine = "-- emptytrigger: backup 1";
constexpr std::string_view kCharacterSet = "-- emptytrigger: character set ";
constexpr std::string_view kBegin = "-- emptytrigger: begin ";
constexpr std::string_view kEnd = "-- emptytrigger: end ";
constexpr std::string_view kUnrecoverable = "-- emptytrigger: unrecoverable ";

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
    // Reached only when the statements between them hold all the candidates above; then tries
    // "^1^", "^2^" and so on. The loop ends because finite statements cannot hold every number.
    for (unsigned n = 1;; ++n) {
        const std::string candidate = "^" + std::to_string(n) + "^";
        if (unused(candidate))
            return candidate;
    }
}

std::string Hex8(std::uint32_t value)
{
    // Eight digits and the closing null. The zero padding matters, since the end line is compared
    // as text: 0x1a2b gives "00001a2b".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// With no blank, quote or line break allowed, a name stays one word of a marker line and can go
// into a statement as it stands.
bool IsIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 31)
        return false;
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$") == std::string_view::npos;
}

bool ParseNumber(std::string_view text, std::size_t& value)
{
    // from_chars stops at the first character that is no digit, so the end is compared too: "37x"
    // is refused, although `value` is 37 by then.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Splits `line` at blanks into exactly `count` words.
bool SplitWords(std::string_view line, std::size_t count, std::vector<std::string_view>& words)
{
    words.clear();
    while (!line.empty()) {
        // Two blanks in a row give an empty word, which counts like the others; a single blank at
        // the end of the line adds none. The words are views into the caller's text.
        const std::size_t blank = line.find(' ');
        words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return words.size() == count;
}

// Reads the statements back out of an entry's body, exactly as BackupEntry
// laid them out; false for anything else.
bool ParseBody(std::string_view body, BackupItem& item)
{
    constexpr std::string_view kSetTerm = "SET TERM ";
    if (!body.starts_with(kSetTerm))
        return false;
    body.remove_prefix(kSetTerm.size());
    // For "SET TERM ^ ;" the search finds position 1 and the terminator is "^". Position 0 would
    // mean an empty terminator, with which each statement would end at its first line break.
    const std::size_t termEnd = body.find(" ;\n");
    if (termEnd == 0 || termEnd == std::string_view::npos)
        return false;
    const std::string terminator(body.substr(0, termEnd));
    body.remove_prefix(termEnd + 3);

    // Takes the text up to the next terminator at the end of a line and moves `body` past both.
    // Line breaks and semicolons in the source do not end it, as neither is the chosen terminator.
    auto statement = [&](std::optional<std::string>& into) {
        const std::size_t end = body.find(terminator + "\n");
        if (end == std::string_view::npos)
            return false;
        into = std::string(body.substr(0, end));
        body.remove_prefix(end + terminator.size() + 1);
        return true;
    };
    // The statement must name the trigger and table of the begin line, so that an item cannot
    // create something other than it reports. The blank after the table keeps STOCK from matching
    // a statement for STOCK_ITEM.
    if (!statement(item.create) ||
        !item.create->starts_with("CREATE TRIGGER " + item.trigger + " FOR " + item.table + " "))
        return false;
    if (body.starts_with("COMMENT ON TRIGGER ")) {
        if (!statement(item.comment) || !item.comment->starts_with("COMMENT ON TRIGGER " + item.trigger + " IS '") ||
            !item.comment->ends_with("'"))
            return false;
    }
    return body == "COMMIT" + terminator + "\nSET TERM ; " + terminator + "\n";
}

enum class EntryState { Whole, CutShort, Damaged };

// Parses the entry whose begin line starts at `at`; on success moves `at`
// past its end line.
EntryState ParseEntry(std::string_view text, std::size_t& at, BackupItem& item)
{
    const std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string_view::npos)
        return EntryState::CutShort;
    std::vector<std::string_view> words;
    std::size_t length = 0;
    if (!SplitWords(text.substr(at + kBegin.size(), lineEnd - at - kBegin.size()), 4, words) ||
        !ParseNumber(words[0], item.number) || !IsIdentifier(words[1]) || !IsIdentifier(words[2]) ||
        !ParseNumber(words[3], length))
        return EntryState::Damaged;
    item.table = words[1];
    item.trigger = words[2];

    const std::size_t bodyStart = lineEnd + 1;
    // Subtracting keeps the test right for a huge length, where adding it to bodyStart could wrap
    // around. bodyStart is at most text.size(), so the difference cannot go below zero.
    if (text.size() - bodyStart < length)
        return EntryState::CutShort;
    const std::string_view body = text.substr(bodyStart, length);
    const std::size_t endLineStart = bodyStart + length;
    const std::size_t endLineEnd = text.find('\n', endLineStart);
    if (endLineEnd == std::string_view::npos)
        return EntryState::CutShort;
    const std::string expectedEnd = std::string(kEnd) + std::to_string(item.number) + " " + Hex8(Crc32(body));
    if (text.substr(endLineStart, endLineEnd - endLineStart) != expectedEnd || !ParseBody(body, item))
        return EntryState::Damaged;
    at = endLineEnd + 1;
    return EntryState::Whole;
}

bool ParseUnrecoverable(std::string_view line, BackupItem& item)
{
    std::vector<std::string_view> words;
    if (!SplitWords(line.substr(kUnrecoverable.size()), 3, words) || !ParseNumber(words[0], item.number) ||
        !IsIdentifier(words[1]) || !IsIdentifier(words[2]))
        return false;
    // `create` stays unset, which tells this item from one that can be restored.
    item.table = words[1];
    item.trigger = words[2];
    return true;
}

}  // namespace

std::string BackupHeader(std::string_view database, std::string_view startedUtc, std::string_view characterSet)
{
    const std::string set(characterSet);
    // ParseBackup takes only the two marker lines near the end from this; the rest is for people
    // and isql. With AUTODDL off, isql does not commit each DDL statement by itself, so an entry's
    // trigger and comment take effect together at the entry's own COMMIT.
    return "-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before\n"
           "-- its drop was sent.\n"
           "-- Database: " +
           OneLine(database) +
           "\n"
           "-- Started: " +
           std::string(startedUtc) +
           "\n"
           "-- Put them back with\n"
           "--     emptytrigger-cli restore <this file>\n"
           "-- or run this file with isql in the character set below, so that the texts arrive unchanged:\n"
           "--     isql-fb -ch " +
           set + " -user <user> -i <this file> <database>\n" + std::string(kVersionLine) + "\n" +
           std::string(kCharacterSet) + set +
           "\n"
           "SET AUTODDL OFF;\n";
}

std::string BackupEntry(std::size_t number, const TriggerDefinition& definition)
{
    const std::string create = CreateStatement(definition);
    const std::optional<std::string> comment = CommentStatement(definition);
    // The list also holds the fixed statements, so that the terminator cannot occur in them
    // either. The view of value_or's temporary string stays valid until the call has returned.
    const std::string terminator = ChooseTerminator({create, comment.value_or(""), "COMMIT", "SET TERM ; "});

    // The first line is still ended by the default ";". The last one switches back to it and is
    // ended by the chosen terminator, so each entry finds isql in the same state.
    std::string body = "SET TERM " + terminator + " ;\n" + create + terminator + "\n";
    if (comment)
        body += *comment + terminator + "\n";
    body += "COMMIT" + terminator + "\nSET TERM ; " + terminator + "\n";

    const std::string label = std::to_string(number);
    // The length counts the bytes of `body` alone, without the begin and end lines; ParseEntry
    // computes its checksum over the same span.
    return std::string(kBegin) + label + " " + definition.table + " " + definition.name + " " +
           std::to_string(body.size()) + "\n" + body + std::string(kEnd) + label + " " + Hex8(Crc32(body)) + "\n";
}

std::string UnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger)
{
    return std::string(kUnrecoverable) + std::to_string(number) + " " + std::string(table) + " " +
           std::string(trigger) + "\n";
}

std::string DefaultBackupName(std::string_view database, std::string_view startedUtc)
{
    // The file name of "host:/path/POSDATA.FDB" or "C:\Tavlin\Data\POSDATA.GDB".
    std::string_view name = database;
    const std::size_t separator = name.find_last_of("/\\:");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    // Cuts at the first dot, so "SHOP.OLD.FDB" gives "SHOP"; a name without one stays whole.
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

namespace {

platform::DurableFile CreateBackupFile(const std::string& path)
{
    try {
        return platform::DurableFile::CreateNew(path);
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_exists)
            throw EBackupError(FormatText(CliTexts::kBackupExists, {path}));
        throw EBackupError(FormatText(CliTexts::kCannotCreateBackup, {path, failure.code().message()}));
    }
}

}  // namespace

BackupWriter::BackupWriter(const std::string& path, std::string_view database, std::string_view startedUtc,
                           std::string_view characterSet)
    : path_(path), file_(CreateBackupFile(path))
{
    Write(BackupHeader(database, startedUtc, characterSet));
}

void BackupWriter::Append(std::size_t number, const TriggerDefinition& definition)
{
    // Passes the entry on in one piece. A run has to wait for the return before it sends the
    // trigger's drop, or a crash could lose the definition.
    Write(BackupEntry(number, definition));
}

void BackupWriter::AppendUnrecoverable(std::size_t number, std::string_view table, std::string_view trigger)
{
    Write(UnrecoverableLine(number, table, trigger));
}

void BackupWriter::Write(std::string_view bytes)
{
    try {
        file_.Append(bytes);
    } catch (const std::system_error& failure) {
        throw EBackupError(FormatText(CliTexts::kCannotWriteBackup, {path_, failure.code().message()}));
    }
}

Backup ParseBackup(std::string_view text, const std::string& path)
{
    Backup backup;
    bool versionSeen = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::string_view line = text.substr(at, lineEnd == std::string_view::npos ? lineEnd : lineEnd - at);
        if (!line.starts_with(kMarker)) {
            // A last line cut short inside a marker is an entry cut short.
            if (lineEnd == std::string_view::npos && versionSeen && kMarker.starts_with(line)) {
                backup.incompleteEntryIgnored = true;
                break;
            }
            // The header's comments and settings, which isql alone reads.
            at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
            continue;
        }
        if (line == kVersionLine) {
            versionSeen = true;
            at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
            continue;
        }
        // It goes into the restore's statements: a name, nothing else.
        if (line.starts_with(kCharacterSet) && lineEnd != std::string_view::npos &&
            IsIdentifier(line.substr(kCharacterSet.size()))) {
            backup.characterSet = line.substr(kCharacterSet.size());
            at = lineEnd + 1;
            continue;
        }
        // A marker ahead of the version line ends the reading, and the test after the loop then
        // refuses the file.
        if (!versionSeen)
            break;
        BackupItem item;
        EntryState state = EntryState::Damaged;
        if (line.starts_with(kBegin)) {
            state = ParseEntry(text, at, item);
        } else if (line.starts_with(kUnrecoverable)) {
            // With no line break the trigger's name may lack its last letters and still pass as an
            // identifier.
            if (lineEnd == std::string_view::npos) {
                state = EntryState::CutShort;
            } else if (ParseUnrecoverable(line, item)) {
                state = EntryState::Whole;
                at = lineEnd + 1;
            }
        }
        if (state == EntryState::Whole) {
            backup.items.push_back(std::move(item));
            continue;
        }
        // Only the entry being written when the run ended can be incomplete;
        // a bad entry with others after it is damage, and restoring around
        // it could bring back a set of triggers that never existed together.
        const std::string_view rest = text.substr(lineEnd == std::string_view::npos ? text.size() : lineEnd);
        // `rest` begins with the line break that ends the current line, so a marker on the very
        // next line is found too. After 36 whole items the message speaks of entry 37, the place
        // in the file and not the number in the removal list.
        if (state == EntryState::Damaged &&
            (rest.find(std::string("\n") + std::string(kBegin)) != std::string_view::npos ||
             rest.find(std::string("\n") + std::string(kUnrecoverable)) != std::string_view::npos))
            throw EBackupError(FormatText(CliTexts::kDamagedEntry, {std::to_string(backup.items.size() + 1), path}));
        backup.incompleteEntryIgnored = true;
        break;
    }
    // A file that a crash left empty is the backup of a run that dropped nothing.
    if (!versionSeen && !text.empty())
        throw EBackupError(FormatText(CliTexts::kNotABackup, {path}));
    return backup;
}

Backup ReadBackup(const std::string& path)
{
    auto fail = [&](std::errc reason) {
        throw EBackupError(FormatText(CliTexts::kCannotReadBackup, {path, std::make_error_code(reason).message()}));
    };
    if (platform::IsFolder(path))
        fail(std::errc::is_a_directory);
    // The stream gives no reason for a failed open, so errno is read afterwards; clearing it first
    // keeps an older value from being reported.
    errno = 0;
    // Binary, since lengths and checksums count the bytes as written and a translated line break
    // would upset both.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        fail(errno != 0 ? static_cast<std::errc>(errno) : std::errc::no_such_file_or_directory);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        fail(std::errc::io_error);
    return ParseBackup(text, path);
}
