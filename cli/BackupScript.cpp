#include "cli/BackupScript.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/Crc32.h"
#include "platform/FailureTexts.h"
#include "platform/RegularFile.h"
#include "removal/RemovalList.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace {

constexpr std::string_view kTitle =
    "-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before";
constexpr std::string_view kVersionLine = "-- emptytrigger: backup 2";
// The first format, whose unrecoverable lines carry no checksum.
constexpr std::string_view kFirstVersionLine = "-- emptytrigger: backup 1";
constexpr std::string_view kCharacterSet = "-- emptytrigger: character set ";
constexpr std::string_view kAutoDdlOff = "SET AUTODDL OFF;";
constexpr std::string_view kBegin = "-- emptytrigger: begin ";
constexpr std::string_view kEnd = "-- emptytrigger: end ";
constexpr std::string_view kUnrecoverable = "-- emptytrigger: unrecoverable ";
constexpr std::string_view kSetTerm = "SET TERM ";
// What the words of the marker lines are made of: numbers, catalog names,
// checksums.
constexpr std::string_view kMarkerWordCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_$abcdef ";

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

// The canonical spelling of a character set's name: Firebird takes "utf8"
// for UTF8, and so does restore, but one spelling is written.
std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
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

// It goes into the restore's statements: a name, nothing else, in any case.
bool IsCharacterSetName(std::string_view name)
{
    return IsIdentifier(UpperCase(name));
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

std::string FirstFormatUnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger)
{
    return std::string(kUnrecoverable) + UnrecoverableWords(number, table, trigger) + "\n";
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

// Reads the statements back out of an entry's body (in its LF form), as
// BackupEntry lays them out; false for anything else.
bool ParseBody(std::string_view body, BackupItem& item)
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

// Line-end conversions: every LF to CR LF, or only those without a CR
// before them, as different tools convert.
std::string EveryLfAsCrLf(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string BareLfAsCrLf(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

// The text with every CR LF taken back to LF: the exact inverse of
// EveryLfAsCrLf.
std::string LfForm(std::string_view text)
{
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    }
    return lf;
}

// The statements with CR LF line ends in what came from the catalog: from
// the source on (after the create statement's first line), and in the
// description.
std::string WithCrLfFrom(const std::string& statement, std::size_t from)
{
    return statement.substr(0, from) + EveryLfAsCrLf(std::string_view(statement).substr(from));
}

// The reading of one backup file's text, front to back.
class BackupReader {
public:
    BackupReader(std::string_view text, const std::string& path) : text_(text), path_(path) {}

    Backup Read()
    {
        if (!ReadHeader())
            return backup_;
        while (at_ < text_.size()) {
            const Line line = LineAt(at_);
            if (!line.ended) {
                // Nothing but the CR of a blank line's CR LF is no entry.
                if (line.text.empty())
                    break;
                if (!IsCutMarkerLine(line.text))
                    Damaged(at_, CliTexts::kNotAnEntry);
                backup_.incompleteEntryIgnored = true;
                break;
            }
            if (line.text.empty()) {
                at_ += eol_.size();
            } else if (line.text.starts_with(kBegin)) {
                if (!ReadEntry(line.text)) {
                    backup_.incompleteEntryIgnored = true;
                    break;
                }
            } else if (line.text.starts_with(kUnrecoverable)) {
                ReadUnrecoverable(line.text);
            } else {
                Damaged(at_, CliTexts::kNotAnEntry);
            }
        }
        return backup_;
    }

private:
    struct Line {
        std::string_view text;  // without its line end
        bool ended;             // false: the file ends in it
    };

    Line LineAt(std::size_t at) const
    {
        const std::size_t end = text_.find(eol_, at);
        if (end != std::string_view::npos)
            return {text_.substr(at, end - at), true};
        std::string_view rest = text_.substr(at);
        // Cut between the CR and the LF of a converted line end.
        if (Converted() && rest.ends_with('\r'))
            rest.remove_suffix(1);
        return {rest, false};
    }

    bool Converted() const { return eol_.size() == 2; }

    std::size_t LineNumber(std::size_t at) const
    {
        return 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
    }

    [[noreturn]] void Damaged(std::size_t at, std::string_view reason) const
    {
        const std::string line = std::to_string(LineNumber(at));
        if (backup_.items.empty())
            throw EDamagedBackup(FormatText(CliTexts::kNoReadableEntry, path_, line, std::string(reason)));
        throw EDamagedBackup(FormatText(CliTexts::kDamagedEntry, std::to_string(backup_.items.size() + 1), path_, line,
                                        std::string(reason)));
    }

    [[noreturn]] void DamagedHeader(std::size_t at) const
    {
        throw EDamagedBackup(FormatText(CliTexts::kDamagedHeader, path_, std::to_string(LineNumber(at))));
    }

    // A header cut short by the end of the file is that of a run that ended
    // before it dropped anything (the writer of the first format wrote it in
    // place): an empty backup. False then; true once it is read whole.
    bool ReadHeader()
    {
        if (text_.empty())
            return false;
        // The comments before the version line, which isql alone reads.
        for (;;) {
            const std::size_t lineEnd = text_.find('\n', at_);
            if (lineEnd == std::string_view::npos) {
                if (text_.starts_with(kTitle) || kTitle.starts_with(text_))
                    return false;
                throw EBackupError(FormatText(CliTexts::kNotABackup, path_));
            }
            std::string_view line = text_.substr(at_, lineEnd - at_);
            const bool crLf = line.ends_with('\r');
            if (crLf)
                line.remove_suffix(1);
            at_ = lineEnd + 1;
            if (line == kVersionLine || line == kFirstVersionLine) {
                firstFormat_ = line == kFirstVersionLine;
                eol_ = crLf ? "\r\n" : "\n";
                break;
            }
            if (!line.starts_with("--"))
                throw EBackupError(FormatText(CliTexts::kNotABackup, path_));
        }

        const Line set = LineAt(at_);
        const std::string_view name = set.text.substr(std::min(set.text.size(), kCharacterSet.size()));
        const bool nameFits = set.text.starts_with(kCharacterSet) && (name.empty() || IsCharacterSetName(name));
        if (!set.ended && (kCharacterSet.starts_with(set.text) || nameFits))
            return false;
        if (!set.ended || !set.text.starts_with(kCharacterSet) || !IsCharacterSetName(name))
            DamagedHeader(at_);
        backup_.characterSet = UpperCase(name);
        at_ += set.text.size() + eol_.size();

        const Line autoDdl = LineAt(at_);
        if (!autoDdl.ended && kAutoDdlOff.starts_with(autoDdl.text))
            return false;
        if (!autoDdl.ended || autoDdl.text != kAutoDdlOff)
            DamagedHeader(at_);
        at_ += autoDdl.text.size() + eol_.size();
        return true;
    }

    // The last line, cut short by the end of the file inside an entry's
    // begin line or an unrecoverable line.
    static bool IsCutMarkerLine(std::string_view line)
    {
        for (const std::string_view marker : {kBegin, kUnrecoverable}) {
            if (marker.starts_with(line))
                return true;
            if (line.starts_with(marker) &&
                line.find_first_not_of(kMarkerWordCharacters, marker.size()) == std::string_view::npos)
                return true;
        }
        return false;
    }

    // Whether the body that starts at `bodyStart` and runs to the end of the
    // file is shorter than its begin line says: an entry cut short, rather
    // than one whose end is damaged.
    bool BodyCutShort(std::size_t bodyStart, std::size_t length) const
    {
        std::string_view rest = text_.substr(bodyStart);
        if (Converted() && rest.ends_with('\r'))
            rest.remove_suffix(1);
        std::size_t lfLength = rest.size();
        if (Converted()) {
            for (std::size_t at = rest.find("\r\n"); at != std::string_view::npos; at = rest.find("\r\n", at + 2))
                --lfLength;
        }
        return lfLength < length;
    }

    // Reads the entry whose begin line starts at at_. False for one cut
    // short by the end of the file.
    bool ReadEntry(std::string_view beginLine)
    {
        const std::size_t entryStart = at_;
        BackupItem item;
        std::vector<std::string_view> words;
        std::size_t length = 0;
        if (!SplitWords(beginLine.substr(kBegin.size()), 4, words) || !ParseNumber(words[0], item.number) ||
            !IsIdentifier(words[1]) || !IsIdentifier(words[2]) || !ParseNumber(words[3], length))
            Damaged(entryStart, CliTexts::kUnreadableMarker);
        item.table = words[1];
        item.trigger = words[2];

        // The body ends with its last statement, which holds the terminator
        // that its first line sets: nothing before it can hold that.
        const std::size_t bodyStart = entryStart + beginLine.size() + eol_.size();
        const Line first = LineAt(bodyStart);
        if (!first.ended) {
            if (BodyCutShort(bodyStart, length))
                return false;
            Damaged(entryStart, CliTexts::kEndMissing);
        }
        if (!first.text.starts_with(kSetTerm) || !first.text.ends_with(" ;") ||
            first.text.size() <= kSetTerm.size() + 2)
            Damaged(entryStart, CliTexts::kNotAsWritten);
        const std::string terminator(first.text.substr(kSetTerm.size(), first.text.size() - kSetTerm.size() - 2));
        const std::string last =
            "COMMIT" + terminator + std::string(eol_) + "SET TERM ; " + terminator + std::string(eol_);
        const std::size_t lastAt = text_.find(last, bodyStart + first.text.size() + eol_.size());
        if (lastAt == std::string_view::npos) {
            if (BodyCutShort(bodyStart, length))
                return false;
            Damaged(entryStart, CliTexts::kEndMissing);
        }
        const std::size_t bodyEnd = lastAt + last.size();

        const Line end = LineAt(bodyEnd);
        if (!end.ended) {
            const std::string expected = std::string(kEnd) + std::to_string(item.number) + " ";
            const std::string_view checksum = end.text.substr(std::min(end.text.size(), expected.size()));
            if (expected.starts_with(end.text) ||
                (end.text.starts_with(expected) && checksum.size() <= 8 &&
                 checksum.find_first_not_of("0123456789abcdef") == std::string_view::npos))
                return false;
            Damaged(entryStart, CliTexts::kEndLineMismatch);
        }
        const std::size_t entryEnd = bodyEnd + end.text.size() + eol_.size();
        RecoverStatements(entryStart, text_.substr(entryStart, entryEnd - entryStart), length, item);
        backup_.items.push_back(std::move(item));
        at_ = entryEnd;
        return true;
    }

    // Fills in the item's statements from the whole entry `entry`, which
    // must be exactly what the writer makes of them (in the file's line
    // ends).
    void RecoverStatements(std::size_t entryStart, std::string_view entry, std::size_t length, BackupItem& item) const
    {
        const std::string lf = Converted() ? LfForm(entry) : std::string(entry);
        const std::size_t bodyStart = lf.find('\n') + 1;
        const std::size_t endLineStart = lf.rfind('\n', lf.size() - 2) + 1;
        const std::string_view body = std::string_view(lf).substr(bodyStart, endLineStart - bodyStart);
        if (ParseBody(body, item)) {
            for (const BackupItem& variant : Variants(item)) {
                const std::string written = BackupItemText(variant);
                const bool same =
                    Converted() ? EveryLfAsCrLf(written) == entry || BareLfAsCrLf(written) == entry : written == entry;
                if (same) {
                    item = variant;
                    return;
                }
            }
        }
        // What the entry's own framing says is wrong with it.
        const std::string_view endLine = std::string_view(lf).substr(endLineStart, lf.size() - 1 - endLineStart);
        if (body.size() != length)
            Damaged(entryStart, CliTexts::kLengthMismatch);
        if (!endLine.starts_with(std::string(kEnd) + std::to_string(item.number) + " "))
            Damaged(entryStart, CliTexts::kEndLineMismatch);
        if (endLine != std::string(kEnd) + std::to_string(item.number) + " " + Hex8(Crc32(body)))
            Damaged(entryStart, CliTexts::kChecksumMismatch);
        Damaged(entryStart, CliTexts::kNotAsWritten);
    }

    // The item as read, and, in a file converted to CR LF, with the CR LF
    // line ends that the catalog's texts may have had.
    std::vector<BackupItem> Variants(const BackupItem& item) const
    {
        std::vector<BackupItem> variants = {item};
        if (!Converted())
            return variants;
        BackupItem source = item;
        source.create = WithCrLfFrom(*item.create, item.create->find('\n') + 1);
        variants.push_back(source);
        if (item.comment) {
            BackupItem description = item;
            description.comment = WithCrLfFrom(*item.comment, 0);
            variants.push_back(description);
            description.create = source.create;
            variants.push_back(description);
        }
        return variants;
    }

    void ReadUnrecoverable(std::string_view line)
    {
        BackupItem item;
        std::vector<std::string_view> words;
        if (!SplitWords(line.substr(kUnrecoverable.size()), firstFormat_ ? 3 : 4, words) ||
            !ParseNumber(words[0], item.number) || !IsIdentifier(words[1]) || !IsIdentifier(words[2]))
            Damaged(at_, CliTexts::kUnreadableMarker);
        item.table = words[1];
        item.trigger = words[2];
        const std::string written = firstFormat_ ? FirstFormatUnrecoverableLine(item.number, item.table, item.trigger)
                                                 : UnrecoverableLine(item.number, item.table, item.trigger);
        if (std::string(line) + "\n" != written)
            Damaged(at_, CliTexts::kChecksumMismatch);
        backup_.items.push_back(std::move(item));
        at_ += line.size() + eol_.size();
    }

    std::string_view text_;
    const std::string& path_;
    std::string_view eol_ = "\n";
    bool firstFormat_ = false;
    std::size_t at_ = 0;
    Backup backup_;
};

}  // namespace

std::string BackupHeader(std::string_view database, std::string_view startedUtc, std::string_view characterSet)
{
    const std::string set = UpperCase(characterSet);
    return std::string(kTitle) +
           "\n"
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
           std::string(kCharacterSet) + set + "\n" + std::string(kAutoDdlOff) + "\n";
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

platform::DurableFile CreateBackupFile(const std::string& path, std::string_view header)
{
    try {
        return platform::DurableFile::CreateNew(path, header);
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_exists)
            throw EBackupError(FormatText(CliTexts::kBackupExists, path));
        throw EBackupError(FormatText(CliTexts::kCannotCreateBackup, path, failure.code().message()));
    }
}

}  // namespace

BackupWriter::BackupWriter(const std::string& path, std::string_view database, std::string_view startedUtc,
                           std::string_view characterSet)
    : path_(path), file_(CreateBackupFile(path, BackupHeader(database, startedUtc, characterSet)))
{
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
    bool inPlace = false;
    try {
        file_.Append(bytes);
        inPlace = file_.IsStillAtItsPath();
    } catch (const std::system_error& failure) {
        throw EBackupError(FormatText(CliTexts::kCannotWriteBackup, path_, failure.code().message()));
    }
    if (!inPlace)
        throw EBackupError(FormatText(CliTexts::kBackupGone, path_));
    ++entriesWritten_;
}

Backup ParseBackup(std::string_view text, const std::string& path)
{
    return BackupReader(text, path).Read();
}

Backup ReadBackup(const std::string& path)
{
    auto refuse = [&](const std::string& reason) {
        return EBackupError(FormatText(CliTexts::kCannotReadBackup, path, reason));
    };
    std::string text;
    platform::FileKind kind = platform::FileKind::Missing;
    try {
        kind = platform::ReadRegularFile(path, kMaxBackupSize, text);
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_too_large)
            throw refuse(FormatText(CliTexts::kLargerThan, std::to_string(kMaxBackupSize / (1024 * 1024)) + " MiB"));
        throw refuse(failure.code().message());
    }
    switch (kind) {
    case platform::FileKind::Regular:
        break;
    case platform::FileKind::Missing:
        throw refuse(std::make_error_code(std::errc::no_such_file_or_directory).message());
    case platform::FileKind::Folder:
        throw refuse(std::make_error_code(std::errc::is_a_directory).message());
    case platform::FileKind::Other:
        throw refuse(std::string(CliTexts::kNotARegularFile));
    }
    return ParseBackup(text, path);
}

void RefuseUnlistedEntries(const Backup& backup, const std::string& path, bool allowUnlisted)
{
    if (allowUnlisted)
        return;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < backup.items.size(); ++i) {
        const BackupItem& item = backup.items[i];
        const auto listed = std::find_if(kRemovalList.begin(), kRemovalList.end(), [&](const RemovalEntry& entry) {
            return entry.table == item.table && entry.trigger == item.trigger;
        });
        const std::string place = std::to_string(i + 1);
        if (listed == kRemovalList.end())
            throw EUnlistedEntry(FormatText(CliTexts::kUnlistedEntry, place, path, item.trigger, item.table));
        const std::size_t number = static_cast<std::size_t>(listed - kRemovalList.begin()) + 1;
        if (item.number != number)
            throw EUnlistedEntry(FormatText(CliTexts::kMisnumberedEntry, place, path, std::to_string(item.number),
                                            item.trigger, item.table, std::to_string(number)));
        if (number <= previous)
            throw EUnlistedEntry(
                FormatText(CliTexts::kEntryOutOfOrder, place, path, std::to_string(number), std::to_string(previous)));
        previous = number;
    }
}
