#include "db/DefinitionFiles.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/ProgramPath.h"
#include "platform/Registry.h"

namespace {

// The registered path, or empty when the key, the value or its data is
// missing. A value of a type that holds no path is the user's mistake and is
// reported rather than passed over.
std::string RegisteredPath(const char* valueName)
{
    const auto key = platform::RegistryKey::OpenCurrentUser(kRegistryKeyPath);
    if (!key)
        return std::string();
    const auto value = key->Value(valueName);
    if (!value || value->data.empty())
        return std::string();
    if (value->type == platform::RegistryValueType::Other)
        throw ERegistryException(FormatText(FailureTexts::kInvalidRegistryDataType, valueName));
    // Taken as stored: an expandable string keeps its %VARIABLE% references.
    return value->data;
}

}  // namespace

std::string LocateDefinitionFile(DefinitionFile file)
{
    return LocateDefinitionFileAndSource(file).path;
}

DefinitionFileLocation LocateDefinitionFileAndSource(DefinitionFile file)
{
    const bool connections = file == DefinitionFile::Connections;
    DefinitionFileLocation location{RegisteredPath(connections ? kConnectionRegistryValue : kDriverRegistryValue),
                                    true};
    if (location.path.empty())
        location = {platform::ProgramFolder() + platform::kPathSeparator +
                        (connections ? kConnectionsFileName : kDriversFileName),
                    false};
    return location;
}
