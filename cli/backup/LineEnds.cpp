/*
 * Each conversion builds a new string in one pass, touching only CRs that stand directly before an
 * LF and copying every other byte unchanged.
 */
#include "cli/backup/LineEnds.h"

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
        // A leading LF has no byte before it and counts as bare. "a\r\nb\n" becomes "a\r\nb\r\n",
        // where EveryLfAsCrLf would double the first CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

std::string LfForm(std::string_view text)
{
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "\r\r\n" loses only its second CR, and a CR ending the text stays.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    }
    return lf;
}

std::string WithCrLfFrom(const std::string& statement, std::size_t from)
{
    return statement.substr(0, from) + EveryLfAsCrLf(std::string_view(statement).substr(from));
}
