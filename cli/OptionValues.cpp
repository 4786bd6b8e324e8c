#include "cli/OptionValues.h"

#include "cli/CliErrors.h"

#include <charconv>
#include <string_view>

namespace {

[[noreturn]] void Refuse(const std::string& text)
{
    throw EUsageError(text);
}

}  // namespace

int WholeNumberOption(const char* option, const std::string& text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        Refuse("The option " + std::string(option) + " takes a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not " + text + ".");
    return value;
}

std::vector<std::string> NamesOption(const char* option, const std::string& text)
{
    std::vector<std::string> names;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name.empty())
            Refuse("The option " + std::string(option) + " takes section names separated by commas.");
        names.emplace_back(name);
        if (comma == std::string_view::npos)
            return names;
        rest.remove_prefix(comma + 1);
    }
}
