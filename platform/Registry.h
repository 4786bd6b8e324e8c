#pragma once

#include <optional>
#include <string>

// Read-only access to the current user's registry.
//
// On Windows this is HKEY_CURRENT_USER. Elsewhere the same keys and values
// live in a per-user registry file (see RegistryFilePath), an INI file whose
// sections are key paths and whose lines are
//     Value Name=TYPE:data
// with TYPE one of REG_SZ, REG_EXPAND_SZ or any other registry type name
// (REG_DWORD, REG_BINARY, ...), so that a value of the wrong type can exist
// there as it can on Windows.
namespace platform {

enum class RegistryValueType { String, ExpandString, Other };

struct RegistryValue {
    RegistryValueType type;
    std::string data;  // as stored; an expandable string is not expanded
};

class RegistryKey {
public:
    // Opens `path` (such as "\Software\Borland\DBExpress") under the current
    // user's root for reading; nullopt when the key does not exist.
    static std::optional<RegistryKey> OpenCurrentUser(const std::string& path);

    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // nullopt when the key has no value of that name.
    std::optional<RegistryValue> Value(const std::string& name) const;

private:
    RegistryKey() = default;

    // Windows holds the open key; the registry file is read afresh at every
    // value, so there the key is only its path.
    void* handle_ = nullptr;  // HKEY
    std::string path_;
};

#ifndef _WIN32
// $EMPTYTRIGGER_REGISTRY when set, else $XDG_CONFIG_HOME/EmptyTrigger/registry.ini,
// else $HOME/.config/EmptyTrigger/registry.ini.
std::string RegistryFilePath();
#endif

}  // namespace platform
