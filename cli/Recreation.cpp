#include "cli/Recreation.h"

#include "cli/CliTexts.h"
#include "cli/TriggerDefinition.h"
#include "platform/FailureTexts.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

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

namespace {

// The longest statement that reaches the server: the client's limit and the
// server's.
std::size_t StatementLimit(const RecreationTarget& target)
{
    return std::min(target.server.can.statementBytes, target.client.can.statementBytes);
}

// The one block, where it can carry the texts: each fits EXECUTE
// STATEMENT, and the block fits a statement.
std::optional<std::string> FittingBlock(const std::string& create, const std::optional<std::string>& comment,
                                        const std::string& characterSet, const RecreationTarget& target)
{
    const interbase::ServerCapabilities& can = target.server.can;
    if (!can.executeBlock || create.size() > can.executeStatementBytes ||
        comment.value_or("").size() > can.executeStatementBytes)
        return std::nullopt;
    std::string block = RecreationBlock(create, comment, characterSet);
    if (block.size() > StatementLimit(target))
        return std::nullopt;
    return block;
}

}  // namespace

std::optional<NotRecreatable> WhyNotRecreatable(const std::string& trigger, const std::string& table,
                                                const std::string& create, const std::optional<std::string>& comment,
                                                const RecreationTarget& target, bool splitAllowed)
{
    const std::string server = target.server.serverGeneration.Name();
    const std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    if (!target.server.can.multiEventTriggers && !splitAllowed && parts && parts->events.size() > 1)
        return NotRecreatable{FormatText(CliTexts::kMultiEventNotRecreatable, trigger, table, server), true};
    // The character set does not change the length of a block's literals.
    if (FittingBlock(create, comment, "UTF8", target))
        return std::nullopt;
    const std::size_t longest = std::max(create.size(), comment.value_or("").size());
    if (longest > StatementLimit(target))
        return NotRecreatable{FormatText(CliTexts::kTooLongToRecreate, trigger, table, std::to_string(longest), server,
                                         target.client.generation.Name(), std::to_string(StatementLimit(target))),
                              false};
    if (target.DialectsDiffer())
        return NotRecreatable{
            FormatText(CliTexts::kOtherDialectToRecreate, trigger, table, std::to_string(target.server.sqlDialect),
                       std::to_string(target.connectionDialect), std::to_string(target.server.sqlDialect)),
            false};
    return std::nullopt;
}

std::optional<NotRecreatable> WhyNotRecreatable(const TriggerDefinition& definition, const RecreationTarget& target,
                                                bool splitAllowed)
{
    return WhyNotRecreatable(definition.name, definition.table, CreateStatement(definition),
                             CommentStatement(definition), target, splitAllowed);
}

// A client and a server from Firebird 3.0 on take statements of 10 MB, far
// beyond any trigger; older ones, and servers without triggers on several
// events, are where a trigger can be refused.
bool MayRefuseUnrecreatable(const RecreationTarget& target, bool splitAllowed)
{
    constexpr std::size_t kLongerThanAnyTrigger = 10 * 1024 * 1024;
    return (!splitAllowed && !target.server.can.multiEventTriggers) || StatementLimit(target) < kLongerThanAnyTrigger ||
           target.server.can.executeStatementBytes < kLongerThanAnyTrigger;
}

namespace {

// The create statement as the server can take it: a server before
// Firebird 4.0 has no SQL SECURITY, and the clause is left out.
std::string CreateFor(const std::string& create, const interbase::ServerCapabilities& can, Recreation& recreation)
{
    std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    if (can.sqlSecurity || !parts || parts->sqlSecurity.empty())
        return create;
    recreation.sqlSecurityLeftOut = parts->sqlSecurity;
    parts->sqlSecurity.clear();
    return CreateStatementOf(*parts);
}

}  // namespace

Recreation RecreationFor(const std::string& entryCreate, const std::optional<std::string>& comment,
                         const std::string& characterSet, const RecreationTarget& target)
{
    const interbase::ServerCapabilities& can = target.server.can;
    Recreation recreation;
    const std::string create = CreateFor(entryCreate, can, recreation);
    if (std::optional<std::string> block = FittingBlock(create, comment, characterSet, target)) {
        recreation.statements.push_back(std::move(*block));
        return recreation;
    }
    recreation.ownTransaction = true;
    const std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    if (parts && parts->events.size() > 1 && !can.multiEventTriggers)
        recreation.statements = SplitCreateStatements(*parts, recreation.splitInto);
    else
        recreation.statements.push_back(create);
    if (comment && can.commentOn)
        recreation.statements.push_back(*comment);
    recreation.descriptionLeftOut = comment && !can.commentOn;
    return recreation;
}
