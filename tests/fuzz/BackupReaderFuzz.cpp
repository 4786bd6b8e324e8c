// The backup reader over any bytes. What it reads becomes the SQL that
// restore runs, so beyond not failing (it reads the file, or refuses it
// with a backup failure):
// - every item it reads is, byte for byte, an entry of the file as the
//   writer lays it out (in one of the line ends it takes), the items in
//   file order and apart: no byte of the file becomes SQL outside its
//   entry's one statement; the comment is one statement with one literal,
//   and the character set a name;
// - for a file that reads whole (and is small enough to try it all), every
//   cut of it reads as exactly the entries wholly before the cut, or is
//   refused as no backup when the cut lies in the header: never damage,
//   never another entry;
// - every byte changed in an entry that another entry follows is damage.
#include "cli/CliErrors.h"
#include "cli/backup/BackupFile.h"
#include "cli/backup/BackupReader.h"
#include "cli/backup/ListedEntries.h"
#include "tests/fuzz/FuzzTarget.h"

#include <optional>

namespace {

// Inputs up to this size are cut at every byte and changed at every byte
// of their entries; a run reads each input that many times.
constexpr std::size_t kTriedWhole = 2048;

enum class Outcome { Read, Damaged, Refused };

Outcome Parse(std::string_view text, Backup& backup)
{
    try {
        backup = ParseBackup(text, "fuzz.sql");
        return Outcome::Read;
    } catch (const EDamagedBackup&) {
        return Outcome::Damaged;
    } catch (const EBackupError&) {
        return Outcome::Refused;
    }
}

// The line-end conversions the reader undoes: every LF to CR LF, or only
// those without a CR before them.
std::string AsCrLf(std::string_view text, bool keepCrLf)
{
    std::string converted;
    char previous = 0;
    for (const char c : text) {
        if (c == '\n' && !(keepCrLf && previous == '\r'))
            converted += '\r';
        converted += c;
        previous = c;
    }
    return converted;
}

struct Span {
    std::size_t begin;
    std::size_t end;
    bool checksummed;  // false: an unrecoverable line of the first format
};

// Where the text of `item` lies in `text`, at `from` or later, in any of the
// forms the reader takes; nullopt when it is nowhere.
std::optional<Span> Find(std::string_view text, const BackupItem& item, std::size_t from)
{
    std::vector<std::pair<std::string, bool>> forms = {{BackupItemText(item), true}};
    if (!item.create)
        forms.emplace_back("-- emptytrigger: unrecoverable " + std::to_string(item.number) + " " + item.table + " " +
                               item.trigger + "\n",
                           false);
    std::optional<Span> first;
    for (const auto& [form, checksummed] : forms) {
        for (const std::string& written : {form, AsCrLf(form, false), AsCrLf(form, true)}) {
            const std::size_t at = text.find(written, from);
            if (at != std::string_view::npos && (!first || at < first->begin))
                first = Span{at, at + written.size(), checksummed};
        }
    }
    return first;
}

bool IsName(std::string_view name)
{
    return !name.empty() && name.size() <= 31 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$") == std::string_view::npos;
}

// "COMMENT ON TRIGGER <trigger> IS '...'" holding no lone quote.
bool IsOneCommentStatement(const std::string& comment, const std::string& trigger)
{
    const std::string prefix = "COMMENT ON TRIGGER " + trigger + " IS '";
    if (!comment.starts_with(prefix) || comment.size() <= prefix.size() || comment.back() != '\'')
        return false;
    const std::string literal = comment.substr(prefix.size(), comment.size() - prefix.size() - 1);
    for (std::size_t quote = literal.find('\''); quote != std::string::npos; quote = literal.find('\'', quote + 2)) {
        if (quote + 1 == literal.size() || literal[quote + 1] != '\'')
            return false;
    }
    return true;
}

bool SameItem(const BackupItem& a, const BackupItem& b)
{
    return a.number == b.number && a.table == b.table && a.trigger == b.trigger && a.create == b.create &&
           a.comment == b.comment;
}

char Changed(char c, std::size_t at)
{
    switch (at % 3) {
    case 0:
        return static_cast<char>(c ^ 0x01);
    case 1:
        return static_cast<char>(c ^ 0x20);
    default:
        return c == '\n' ? ' ' : '\n';
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    Backup whole;
    if (Parse(text, whole) != Outcome::Read)
        return 0;

    FUZZ_EXPECT(IsName(whole.characterSet));
    std::vector<Span> spans;
    for (const BackupItem& item : whole.items) {
        FUZZ_EXPECT(IsName(item.table) && IsName(item.trigger));
        if (item.create)
            FUZZ_EXPECT(item.create->starts_with("CREATE TRIGGER " + item.trigger + " FOR " + item.table + " "));
        if (item.comment)
            FUZZ_EXPECT(item.create && IsOneCommentStatement(*item.comment, item.trigger));
        const std::optional<Span> span = Find(text, item, spans.empty() ? 0 : spans.back().end);
        FUZZ_EXPECT(span.has_value());
        spans.push_back(*span);
    }
    if (size > kTriedWhole || whole.incompleteEntryIgnored)
        return 0;

    for (std::size_t cut = 0; cut < size; ++cut) {
        Backup read;
        const Outcome outcome = Parse(text.substr(0, cut), read);
        FUZZ_EXPECT(outcome != Outcome::Damaged);
        if (outcome == Outcome::Refused) {
            FUZZ_EXPECT(spans.empty() || cut < spans.front().begin);
            continue;
        }
        std::size_t before = 0;
        while (before < spans.size() && spans[before].end <= cut)
            ++before;
        FUZZ_EXPECT(read.items.size() == before);
        for (std::size_t i = 0; i < read.items.size(); ++i)
            FUZZ_EXPECT(SameItem(read.items[i], whole.items[i]));
    }

    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
        if (!spans[i].checksummed)
            continue;
        for (std::size_t at = spans[i].begin; at < spans[i].end; ++at) {
            std::string changed(text);
            changed[at] = Changed(changed[at], at);
            Backup read;
            FUZZ_EXPECT(Parse(changed, read) == Outcome::Damaged);
        }
    }
    return 0;
}
