// The registry file (where there is no Windows registry) with any content:
// looking up where the definition files are must give a path or the one
// failure the lookup knows, "Invalid data type for '<value>'", and nothing
// else. The file is written afresh for every input, as a user might edit it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/DefinitionFiles.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

const std::string& RegistryFile()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/et-fuzz-registry-XXXXXX";
        const int fd = mkstemp(pattern);
        FUZZ_EXPECT(fd >= 0);
        setenv("EMPTYTRIGGER_REGISTRY", pattern, 1);
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteWholeFile(RegistryFile().c_str(), AsText(data, size));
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
