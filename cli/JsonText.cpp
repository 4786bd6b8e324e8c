#include "cli/JsonText.h"

#include "platform/CodePage.h"
#include "platform/Text.h"

#include <cstdio>

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : platform::ToUtf8(text)) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

namespace {

// Reads JSON from a line, one token at a time; every read fails (false) at
// anything unexpected, and the caller gives up on the line.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool Take(char expected)
    {
        SkipBlanks();
        if (at_ >= text_.size() || text_[at_] != expected)
            return false;
        ++at_;
        return true;
    }
    bool Peek(char expected)
    {
        SkipBlanks();
        return at_ < text_.size() && text_[at_] == expected;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return at_ == text_.size();
    }

    bool String(std::string& value)
    {
        if (!Take('"'))
            return false;
        value.clear();
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at_ >= text_.size())
                return false;
            const char escape = text_[at_++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                value += escape;
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'b':
                value += '\b';
                break;
            case 'f':
                value += '\f';
                break;
            case 'u':
                if (!CodePoint(value))
                    return false;
                break;
            default:
                return false;
            }
        }
        return false;
    }

    // A number or a literal, kept as written.
    bool Bare(std::string& value)
    {
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ' ')
            ++at_;
        value = std::string(text_.substr(start, at_ - start));
        return !value.empty();
    }

private:
    void SkipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }

    // Four hexadecimal digits after "\u", as UTF-8; a surrogate pair is
    // joined, a lone surrogate refused.
    bool CodePoint(std::string& value)
    {
        unsigned unit = 0;
        if (!Hex4(unit))
            return false;
        unsigned point = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            unsigned low = 0;
            if (text_.substr(at_, 2) != "\\u")
                return false;
            at_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        platform::AppendUtf8(value, point);
        return true;
    }

    bool Hex4(unsigned& unit)
    {
        if (at_ + 4 > text_.size())
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> ParseFlatJsonObject(std::string_view line)
{
    JsonReader reader(line);
    std::map<std::string, std::string> object;
    if (!reader.Take('{'))
        return std::nullopt;
    if (!reader.Take('}')) {
        do {
            std::string key;
            std::string value;
            if (!reader.String(key) || !reader.Take(':'))
                return std::nullopt;
            if (reader.Peek('"') ? !reader.String(value) : !reader.Bare(value))
                return std::nullopt;
            object[key] = value;
        } while (reader.Take(','));
        if (!reader.Take('}'))
            return std::nullopt;
    }
    if (!reader.AtEnd())
        return std::nullopt;
    return object;
}
