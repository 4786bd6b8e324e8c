#pragma once

#include <string>

// Where the connection definitions file and the driver definitions file lie.
enum class DefinitionFile { Connections, Drivers };

inline constexpr const char* kRegistryKeyPath = "\\Software\\Borland\\DBExpress";
inline constexpr const char* kConnectionRegistryValue = "Connection Registry File";
inline constexpr const char* kDriverRegistryValue = "Driver Registry File";
inline constexpr const char* kConnectionsFileName = "dbxconnections.ini";
inline constexpr const char* kDriversFileName = "dbxdrivers.ini";

// The file's path: the registry value when the key opens and the value is a
// non-empty string (taken as stored, nothing expanded), else the program's
// folder and the default file name. A value of another type raises
// ERegistryException "Invalid data type for '<value name>'".
std::string LocateDefinitionFile(DefinitionFile file);

// The same, and whether the registry named it, for a technician who asks
// which file is used and why.
struct DefinitionFileLocation {
    std::string path;
    bool registered = false;
};
DefinitionFileLocation LocateDefinitionFileAndSource(DefinitionFile file);
