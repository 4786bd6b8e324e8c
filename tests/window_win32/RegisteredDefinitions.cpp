/*
 * Puts two definition files into a fresh temporary folder and points two per-user registry values
 * at them for as long as the object lives. The constructor notes in saved_ what each value held
 * before overwriting it; the destructor works from saved_ and folder_ to undo both. Objects whose
 * lifetimes overlap must therefore end in reverse order of creation.
 */
#include "tests/window_win32/RegisteredDefinitions.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>

namespace {

const char* const kKeyPath = "Software\\Borland\\DBExpress";
const char* const kConnectionsValue = "Connection Registry File";
const char* const kDriversValue = "Driver Registry File";

class Key {
public:
    Key()
    {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot open the DBExpress key");
    }
    ~Key() { RegCloseKey(key_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    operator HKEY() const { return key_; }

private:
    HKEY key_ = nullptr;
};

void SetText(HKEY key, const char* name, const std::string& text)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps each \n a single byte; the temporary stream closes the file at the end of
    // the statement.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

RegisteredDefinitions::RegisteredDefinitions(const std::string& connections, const std::string& drivers)
    : saved_{{kConnectionsValue, false, {}}, {kDriversValue, false, {}}}
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char folder[MAX_PATH];
    GetTempFileNameA(temp, "dbx", 0, folder);  // a unique name, made as a file
    // The file has to go first, since a folder cannot take a name already in use.
    DeleteFileA(folder);
    CreateDirectoryA(folder, nullptr);
    folder_ = folder;
    WriteText(folder_ + "\\dbxconnections.ini", connections);
    WriteText(folder_ + "\\dbxdrivers.ini", drivers);

    const Key key;
    for (SavedValue& value : saved_) {
        DWORD size = 0;
        value.existed = RegQueryValueExA(key, value.name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
        if (value.existed) {
            value.data.resize(size);
            RegQueryValueExA(key, value.name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data.data()), &size);
            // The size counts the terminating zero, which SetText adds again: "abc" is read as 4
            // bytes and kept as 3. A size of 0 must not wrap around.
            value.data.resize(size > 0 ? size - 1 : 0);
        }
    }
    SetText(key, kConnectionsValue, folder_ + "\\dbxconnections.ini");
    SetText(key, kDriversValue, folder_ + "\\dbxdrivers.ini");
}

RegisteredDefinitions::~RegisteredDefinitions()
{
    const Key key;
    for (const SavedValue& value : saved_) {
        if (value.existed)
            SetText(key, value.name, value.data);
        else
            RegDeleteValueA(key, value.name);
    }
    // RemoveDirectoryA removes only an empty folder, so the files go first.
    DeleteFileA((folder_ + "\\dbxconnections.ini").c_str());
    DeleteFileA((folder_ + "\\dbxdrivers.ini").c_str());
    RemoveDirectoryA(folder_.c_str());
}
