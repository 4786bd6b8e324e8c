// The connect procedure over any pair of definition files: the connection
// definitions file and the driver definitions file are written from the
// input, and the connection opens (or fails to) against a stand-in driver
// that records nothing and reaches no database (tests/db's option-recording
// driver). Every failure must be one of the program's own (an Exception
// with a text); then a statement is tried, which the stand-in refuses, and
// the connection is destroyed.
//
// Input: the connections file, a NUL byte, the drivers file. "$DRIVER" in
// the drivers file stands for the stand-in driver's path. An input whose
// drivers file names any other library, or another entry function, is
// left out: the procedure would load and call whatever it names, which is
// what the file is for, and no part of what is explored here.
#include <dlfcn.h>

#include <optional>
#include <string>

#include "db/DefinitionFiles.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/PrivateUserRegistry.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

struct Files {
    std::string connections;
    std::string drivers;
};

// The two files, in a folder of their own, named by a registry of the
// harness's own; made once per process, removed at its end.
const Files& DefinitionFiles()
{
    static const TempDirectory folder;
    static PrivateUserRegistry registry;
    static const ScopedEnvironmentVariable noDriverLog("EMPTYTRIGGER_DRIVER_LOG", std::nullopt);
    static const Files files = [] {
        Files made{(folder.Path() / "dbxconnections.ini").string(), (folder.Path() / "dbxdrivers.ini").string()};
        const std::string key = "Software\\Borland\\DBExpress";
        registry.SetValue(key, kConnectionRegistryValue, PrivateUserRegistry::Type::String, made.connections);
        registry.SetValue(key, kDriverRegistryValue, PrivateUserRegistry::Type::String, made.drivers);
        // The stand-in stays loaded for the whole run, however often the
        // connection loads and unloads it: libFuzzer keeps reading the
        // coverage counters of every instrumented library it has seen, and
        // those of an unloaded one are gone.
        FUZZ_EXPECT(dlopen(OPTION_RECORDING_DRIVER_PATH, RTLD_NOW | RTLD_NODELETE) != nullptr);
        return made;
    }();
    return files;
}

// Whether every library and entry function the drivers file names is the
// stand-in's, as the connection reads the file.
bool NamesOnlyTheStandIn(const std::string& drivers)
{
    const platform::IniFile file = platform::IniFile::Parse(drivers);
    for (const platform::IniFile::Section& section : file.Sections()) {
        for (const std::string& line : section.lines) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string_view key = std::string_view(line).substr(0, equals);
            const std::string_view value = platform::Trimmed(std::string_view(line).substr(equals + 1));
            if (platform::EqualsIgnoringCase(key, "LibraryName") && !value.empty() &&
                value != OPTION_RECORDING_DRIVER_PATH)
                return false;
            if (platform::EqualsIgnoringCase(key, "GetDriverFunc") && !value.empty() &&
                value != "getSQLDriverINTERBASE")
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    std::string drivers(input.substr(std::min(split + 1, input.size())));
    for (std::size_t at = drivers.find("$DRIVER"); at != std::string::npos; at = drivers.find("$DRIVER", at))
        drivers.replace(at, 7, OPTION_RECORDING_DRIVER_PATH);
    if (!NamesOnlyTheStandIn(drivers))
        return -1;

    const Files& files = DefinitionFiles();
    WriteFile(files.connections, input.substr(0, split));
    WriteFile(files.drivers, drivers);

    TSQLConnection connection;
    TSQLQuery query(connection);
    try {
        connection.Open();
        FUZZ_EXPECT(connection.Connected() && connection.ParamsLoaded());
        query.AddLine("SELECT 1 FROM RDB$DATABASE");
        query.Open();
        FUZZ_EXPECT(false);  // the stand-in prepares nothing
    } catch (const Exception& failure) {
        FUZZ_EXPECT(!failure.Message().empty());
    }
    return 0;
}
