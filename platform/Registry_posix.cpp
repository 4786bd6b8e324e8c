#include "platform/Registry.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <cstdlib>
#include <string_view>
#include <utility>

// Where there is no Windows registry, the current user's keys and values
// live in a registry file of their own (see RegistryFilePath).
namespace platform {
namespace {

// The file's sections are key paths written without the leading "\" of a
// registry path, as the key would be typed into a registry editor.
std::string_view SectionName(std::string_view keyPath)
{
    if (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    return keyPath;
}

// An environment variable that is set to an empty text counts as unset, as
// the XDG base directory rules have it.
const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

RegistryValue Typed(std::string_view stored)
{
    // "REG_SZ:data"; data may hold ":" itself, such as a drive letter.
    const std::size_t colon = stored.find(':');
    const std::string_view tag = colon == std::string_view::npos ? std::string_view() : stored.substr(0, colon);
    const std::string data(colon == std::string_view::npos ? stored : stored.substr(colon + 1));
    if (tag == "REG_SZ")
        return {RegistryValueType::String, data};
    if (tag == "REG_EXPAND_SZ")
        return {RegistryValueType::ExpandString, data};
    return {RegistryValueType::Other, data};
}

}  // namespace

std::string RegistryFilePath()
{
    if (const char* path = Environment("EMPTYTRIGGER_REGISTRY"))
        return path;
    if (const char* config = Environment("XDG_CONFIG_HOME"))
        return std::string(config) + "/EmptyTrigger/registry.ini";
    if (const char* home = Environment("HOME"))
        return std::string(home) + "/.config/EmptyTrigger/registry.ini";
    return std::string();
}

namespace {

// A file that cannot be read, or is too large to be one, holds no keys, as
// a registry hive that cannot be opened has none: the definition files are
// then looked for beside the program, and the failure does not keep the
// window from being made. A path that names no regular file (a folder, a
// device, a pipe) reads as an empty file and is never waited on.
IniFile ReadRegistryFile()
{
    try {
        return IniFile::Read(RegistryFilePath());
    } catch (const EFOpenError&) {
        return IniFile();
    }
}

}  // namespace

// The file is read afresh at every open and every value read, so that, as
// with the Windows registry, a change made while the program runs is seen.
std::optional<RegistryKey> RegistryKey::OpenCurrentUser(const std::string& path)
{
    if (ReadRegistryFile().FindSection(SectionName(path)) == nullptr)
        return std::nullopt;
    RegistryKey key;
    key.path_ = path;
    return key;
}

RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&& other) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept = default;

std::optional<RegistryValue> RegistryKey::Value(const std::string& name) const
{
    const IniFile file = ReadRegistryFile();
    const IniFile::Section* section = file.FindSection(SectionName(path_));
    std::string stored;
    if (section == nullptr || !FindKeyValue(section->lines, name, &stored))
        return std::nullopt;
    return Typed(stored);
}

}  // namespace platform
