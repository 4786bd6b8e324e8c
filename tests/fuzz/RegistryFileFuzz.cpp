// The registry file (where there is no Windows registry) with any content:
// looking up where the definition files are must give a path or the one
// failure the lookup knows, "Invalid data type for '<value>'", and nothing
// else. The file is written afresh for every input, as a user might edit it.
#include <string>

#include "db/DefinitionFiles.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// The registry file, in a folder of its own made once per process and
// removed at its end.
const std::string& RegistryFile()
{
    static const TempDirectory folder;
    static const std::string path = (folder.Path() / "registry.ini").string();
    static const ScopedEnvironmentVariable registry("EMPTYTRIGGER_REGISTRY", path);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFile(RegistryFile(), AsText(data, size));
    for (const DefinitionFile file : {DefinitionFile::Connections, DefinitionFile::Drivers}) {
        const char* valueName = file == DefinitionFile::Connections ? kConnectionRegistryValue : kDriverRegistryValue;
        try {
            FUZZ_EXPECT(!LocateDefinitionFile(file).empty());
        } catch (const ERegistryException& failure) {
            FUZZ_EXPECT(failure.Message() == "Invalid data type for '" + std::string(valueName) + "'");
        }
    }
    if (const auto key = platform::RegistryKey::OpenCurrentUser(kRegistryKeyPath))
        key->Value(kConnectionRegistryValue);
    return 0;
}
