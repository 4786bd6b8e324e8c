#include "cli/Recreation.h"

#include "cli/CliTexts.h"
#include "cli/TriggerDefinition.h"
#include "platform/FailureTexts.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t kPieceBytes = 16000;
constexpr const char* kVariable = "STATEMENT_TEXT";

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Assigns `text` to the variable piece by piece, never cutting a UTF-8
// character in two (a literal must be valid in its character set on its
// own), then runs it.
std::string RunText(std::string_view text)
{
    std::string code;
    bool first = true;
    do {
        std::size_t length = std::min(kPieceBytes, text.size());
        // A UTF-8 character has at most three bytes after its first.
        for (int back = 0; back < 3 && length < text.size() && IsContinuationByte(text[length]); ++back)
            --length;
        code += std::string("  ") + kVariable + " = " + (first ? "" : std::string(kVariable) + " || ") +
                QuotedLiteral(std::string(text.substr(0, length))) + ";\n";
        text.remove_prefix(length);
        first = false;
    } while (!text.empty());
    return code + "  EXECUTE STATEMENT " + kVariable + ";\n";
}

}  // namespace

std::string RecreationBlock(const std::string& create, const std::optional<std::string>& comment,
                            const std::string& characterSet)
{
    // In the attachment's own character set, the texts reach EXECUTE
    // STATEMENT as they were written, with no conversion on the way.
    std::string block = std::string("EXECUTE BLOCK AS\nDECLARE ") + kVariable + " BLOB SUB_TYPE TEXT CHARACTER SET " +
                        characterSet + ";\nBEGIN\n" + RunText(create);
    if (comment)
        block += RunText(*comment);
    return block + "END";
}

std::optional<std::string> WhyNotRecreatable(const std::string& trigger, const std::string& table,
                                             const std::string& create, const DatabaseInformation& server,
                                             bool splitAllowed)
{
    if (server.can.multiEventTriggers || splitAllowed)
        return std::nullopt;
    const std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    if (!parts || parts->events.size() < 2)
        return std::nullopt;
    return FormatText(CliTexts::kMultiEventNotRecreatable, trigger, table, server.serverGeneration.Name());
}

Recreation RecreationFor(const std::string& create, const std::optional<std::string>& comment,
                         const std::string& characterSet, const DatabaseInformation& server)
{
    Recreation recreation;
    if (server.can.executeBlock) {
        recreation.statements.push_back(RecreationBlock(create, comment, characterSet));
        return recreation;
    }
    recreation.ownTransaction = true;
    recreation.descriptionLeftOut = comment.has_value();
    const std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    if (parts && parts->events.size() > 1 && !server.can.multiEventTriggers)
        recreation.statements = SplitCreateStatements(*parts, recreation.splitInto);
    else
        recreation.statements.push_back(create);
    return recreation;
}
