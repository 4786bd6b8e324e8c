#include "platform/Registry.h"

#include <string_view>
#include <utility>

#ifdef _WIN32

#include <windows.h>

namespace platform {

std::optional<RegistryKey> RegistryKey::OpenCurrentUser(const std::string& path)
{
    const std::string subKey = !path.empty() && path.front() == '\\' ? path.substr(1) : path;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryKey key;
    key.handle_ = handle;
    return key;
}

RegistryKey::~RegistryKey()
{
    if (handle_ != nullptr)
        RegCloseKey(static_cast<HKEY>(handle_));
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    std::swap(handle_, other.handle_);
    return *this;
}

std::optional<RegistryValue> RegistryKey::Value(const std::string& name) const
{
    const HKEY key = static_cast<HKEY>(handle_);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string data;
    LONG status;
    do {  // the value may grow between asking for its size and reading it
        data.resize(size);
        status = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    // String data is stored with its terminating NUL.
    if (!data.empty() && data.back() == '\0')
        data.pop_back();
    const RegistryValueType kind = type == REG_SZ          ? RegistryValueType::String
                                   : type == REG_EXPAND_SZ ? RegistryValueType::ExpandString
                                                           : RegistryValueType::Other;
    return RegistryValue{kind, std::move(data)};
}

}  // namespace platform

#else  // the per-user registry file

#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <cstdlib>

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

// A file that cannot be read holds no keys, as a registry hive that cannot
// be opened has none: the definition files are then looked for beside the
// program, and the failure does not keep the window from being made.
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

#endif
