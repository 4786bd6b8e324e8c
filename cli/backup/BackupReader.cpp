#include "cli/backup/BackupReader.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/Crc32.h"
#include "cli/backup/LineEnds.h"
#include "platform/FailureTexts.h"

#include <algorithm>
#include <charconv>

using namespace BackupMarkers;

namespace {

bool ParseNumber(std::string_view text, std::size_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Splits `line` at blanks into exactly `count` words.
bool SplitWords(std::string_view line, std::size_t count, std::vector<std::string_view>& words)
{
    words.clear();
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return words.size() == count;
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
        std::string_view value;
        if (!ReadPreamble() || !ReadMarkedLine(kCharacterSet, IsCharacterSetName, value))
            return false;
        backup_.characterSet = CanonicalCharacterSetName(value);
        if (version_ >= 3) {
            if (!ReadMarkedLine(
                    kDatabaseFile, [](std::string_view) { return true; }, value))
                return false;
            if (!value.empty())
                backup_.databaseFile = std::string(value);
            if (!ReadMarkedLine(
                    kDialect, [](std::string_view dialect) { return dialect == "1" || dialect == "3"; }, value))
                return false;
            backup_.dialect = value == "1" ? 1 : 3;
        }
        const Line autoDdl = LineAt(at_);
        if (!autoDdl.ended && kAutoDdlOff.starts_with(autoDdl.text))
            return false;
        if (!autoDdl.ended || autoDdl.text != kAutoDdlOff)
            DamagedHeader(at_);
        at_ += autoDdl.text.size() + eol_.size();
        return true;
    }

    // The comments before the version line, which isql alone reads, and the
    // version line. False for a file that ends in them.
    bool ReadPreamble()
    {
        if (text_.empty())
            return false;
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
            version_ = line == kVersionLine ? 3 : line == kSecondVersionLine ? 2 : line == kFirstVersionLine ? 1 : 0;
            if (version_ != 0) {
                eol_ = crLf ? "\r\n" : "\n";
                return true;
            }
            if (!line.starts_with("--"))
                throw EBackupError(FormatText(CliTexts::kNotABackup, path_));
        }
    }

    // A header line of `marker` and a value that `fits`, into `value`. False
    // where the file ends in it; damage where the line is anything else.
    template <typename Fits>
    bool ReadMarkedLine(std::string_view marker, Fits fits, std::string_view& value)
    {
        const Line line = LineAt(at_);
        value = line.text.substr(std::min(line.text.size(), marker.size()));
        const bool valueFits = line.text.starts_with(marker) && (value.empty() || fits(value));
        if (!line.ended && (marker.starts_with(line.text) || valueFits))
            return false;
        if (!line.ended || !line.text.starts_with(marker) || !fits(value))
            DamagedHeader(at_);
        at_ += line.text.size() + eol_.size();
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
            !IsBackupIdentifier(words[1]) || !IsBackupIdentifier(words[2]) || !ParseNumber(words[3], length))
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
        if (ReadEntryBody(body, item)) {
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
        if (!SplitWords(line.substr(kUnrecoverable.size()), version_ == 1 ? 3 : 4, words) ||
            !ParseNumber(words[0], item.number) || !IsBackupIdentifier(words[1]) || !IsBackupIdentifier(words[2]))
            Damaged(at_, CliTexts::kUnreadableMarker);
        item.table = words[1];
        item.trigger = words[2];
        const std::string written = version_ == 1 ? FirstFormatUnrecoverableLine(item.number, item.table, item.trigger)
                                                  : UnrecoverableLine(item.number, item.table, item.trigger);
        if (std::string(line) + "\n" != written)
            Damaged(at_, CliTexts::kChecksumMismatch);
        backup_.items.push_back(std::move(item));
        at_ += line.size() + eol_.size();
    }

    std::string_view text_;
    const std::string& path_;
    std::string_view eol_ = "\n";
    int version_ = 0;  // the format's, from its version line
    std::size_t at_ = 0;
    Backup backup_;
};

}  // namespace

Backup ParseBackup(std::string_view text, const std::string& path)
{
    return BackupReader(text, path).Read();
}
