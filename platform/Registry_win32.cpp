/*
 * Reads the current user's registry through the Windows API. OpenCurrentUser puts the open HKEY
 * into a RegistryKey, which owns it: a move hands it over and the destructor closes it. Value asks
 * for the data's size, reads into a buffer of that size, and turns a failure of either call into
 * nullopt.
 */
#include "platform/Registry.h"

#include <windows.h>

#include <utility>

namespace platform {

std::optional<RegistryKey> RegistryKey::OpenCurrentUser(const std::string& path)
{
    // Windows wants the subkey without a leading backslash, so "\Software\X" is opened as
    // "Software\X".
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

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_))
{
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    // The swap leaves the old key in `other`, whose destructor closes it.
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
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
        // After ERROR_MORE_DATA, size holds the length now needed, so the next pass has room.
        data.resize(size);
        status = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // The value may also have shrunk: size is now the count of bytes read.
    data.resize(size);
    const bool isString = type == REG_SZ || type == REG_EXPAND_SZ;
    // String data is stored with its terminating NUL, which is not part of
    // the text; other types are kept byte for byte.
    if (isString && !data.empty() && data.back() == '\0')
        data.pop_back();
    const RegistryValueType kind = type == REG_SZ          ? RegistryValueType::String
                                   : type == REG_EXPAND_SZ ? RegistryValueType::ExpandString
                                                           : RegistryValueType::Other;
    return RegistryValue{kind, std::move(data)};
}

}  // namespace platform
