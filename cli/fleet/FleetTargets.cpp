#include "cli/fleet/FleetTargets.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

template <typename... Values>
[[noreturn]] void Refuse(TextWithSlots<sizeof...(Values)> format, const Values&... values)
{
    throw EUsageError(FormatText(format, values...));
}

bool IsPlain(char c, bool dashAllowed)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           (dashAllowed && c == '-');
}

}  // namespace

std::vector<FleetShop> ReadFleetTargets(const std::string& path, const std::vector<std::string>& only)
{
    std::optional<platform::IniFile> file;
    try {
        file = platform::IniFile::ReadExisting(path);
    } catch (const Exception& failure) {
        Refuse(CliTexts::kTargetsUnreadable, path, failure.Message());
    }
    if (!file)
        Refuse(CliTexts::kTargetsMissing, path);
    if (file->Sections().empty())
        Refuse(CliTexts::kTargetsWithoutShops, path);

    std::vector<FleetShop> shops;
    std::set<std::string> seen;
    std::set<std::string> stems;
    std::map<std::string, std::string> passwordVariables;  // to the shop that has it
    for (const platform::IniFile::Section& section : file->Sections()) {
        if (!seen.insert(platform::AsciiUpperCase(section.name)).second)
            Refuse(CliTexts::kTargetsDuplicateShop, section.name, path);
        // The backups of two shops must not meet in one file name, on a
        // file system that ignores case either.
        if (!stems.insert(platform::AsciiUpperCase(ShopFileStem(section.name))).second)
            Refuse(CliTexts::kTargetsShopNamesMeet, section.name, path);
        // Nor their passwords in one variable: one shop's would go to the
        // other's server.
        const std::string variable = ShopPasswordVariable(section.name);
        if (const auto [other, added] = passwordVariables.emplace(variable, section.name); !added)
            Refuse(CliTexts::kTargetsPasswordVariablesMeet, section.name, path, variable, other->second);
        std::string database;
        if (!platform::FindKeyValue(section.lines, "Database", &database) || platform::Trimmed(database).empty())
            Refuse(CliTexts::kTargetsShopWithoutDatabase, section.name, path);
        shops.push_back(FleetShop{section.name, section.lines, platform::TrimmedText(database)});
    }
    if (only.empty())
        return shops;
    for (const std::string& name : only) {
        if (!seen.contains(platform::AsciiUpperCase(name)))
            Refuse(CliTexts::kTargetsNoSuchShop, name, path);
    }
    std::erase_if(shops, [&](const FleetShop& shop) {
        return std::none_of(only.begin(), only.end(),
                            [&](const std::string& name) { return platform::EqualsIgnoringCase(name, shop.name); });
    });
    return shops;
}

std::string ShopFileStem(const std::string& shop)
{
    std::string stem = shop;
    for (char& c : stem) {
        if (!IsPlain(c, true))
            c = '_';
    }
    return stem;
}

std::string ShopPasswordVariable(const std::string& shop)
{
    std::string name = platform::AsciiUpperCase(shop);
    for (char& c : name) {
        if (!IsPlain(c, false))
            c = '_';
    }
    return "EMPTYTRIGGER_PASSWORD_" + name;
}

std::vector<std::string> ShopPasswordVariables(const std::string& name)
{
    return {ShopPasswordVariable(name), "EMPTYTRIGGER_PASSWORD"};
}
