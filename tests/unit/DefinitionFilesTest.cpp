/*
 * Checks where LocateDefinitionFile finds the connections and the drivers file. Each test fills a
 * PrivateUserRegistry first and then makes the lookup, which takes no registry as an argument, so
 * the object has to be alive during the call. A non-empty string value gives the path just as it
 * is stored, an empty or missing one gives the file in the program folder, and a non-empty value
 * of another type raises an ERegistryException.
 */
#include "db/DefinitionFiles.h"

#include "platform/Exception.h"
#include "tests/fixtures/PrivateUserRegistry.h"
#include "tests/unit/ProgramFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Type = PrivateUserRegistry::Type;

// The cases that should find a value store it under this key; one case spells it in other letter
// case and is found all the same.
const std::string kKey = "Software\\Borland\\DBExpress";

// One entry to store before the lookup; a case may list none, or several.
struct Value {
    std::string key;
    std::string name;
    Type type;
    std::string data;
};

TEST(DefinitionFiles, UseTheRegisteredPathOrElseTheProgramFolder)
{
    const std::string connectionsDefault = InProgramFolder("dbxconnections.ini");
    const std::string driversDefault = InProgramFolder("dbxdrivers.ini");
    // The two empty values show that emptiness counts before type: empty binary data falls back to
    // the program folder, although binary data with content raises an exception in the next test.
    const struct {
        const char* situation;
        std::vector<Value> registry;
        DefinitionFile file;
        std::string expected;
    } cases[] = {
        {"nothing registered", {}, DefinitionFile::Connections, connectionsDefault},
        {"nothing registered", {}, DefinitionFile::Drivers, driversDefault},
        {"key missing",
         {{"Software\\Other", "Driver Registry File", Type::String, "C:\\x.ini"}},
         DefinitionFile::Drivers,
         driversDefault},
        {"value missing",
         {{kKey, "Connection Registry File", Type::String, "C:\\c.ini"}},
         DefinitionFile::Drivers,
         driversDefault},
        {"string value empty",
         {{kKey, "Driver Registry File", Type::String, ""}},
         DefinitionFile::Drivers,
         driversDefault},
        {"value of another type but empty",
         {{kKey, "Driver Registry File", Type::Binary, ""}},
         DefinitionFile::Drivers,
         driversDefault},
        {"string value",
         {{kKey, "Driver Registry File", Type::String, "C:\\dbx\\drivers.ini"}},
         DefinitionFile::Drivers,
         "C:\\dbx\\drivers.ini"},
        {"string value of the other file",
         {{kKey, "Connection Registry File", Type::String, "C:\\c.ini"},
          {kKey, "Driver Registry File", Type::String, "C:\\d.ini"}},
         DefinitionFile::Connections,
         "C:\\c.ini"},
        {"expandable string, not expanded",
         {{kKey, "Connection Registry File", Type::ExpandString, "$HOME/%APPDATA%/c.ini"}},
         DefinitionFile::Connections,
         "$HOME/%APPDATA%/c.ini"},
        {"a byte of the upper half",
         {{kKey, "Driver Registry File", Type::String, "C:\\Caf\xE9\\d.ini"}},
         DefinitionFile::Drivers,
         "C:\\Caf\xE9\\d.ini"},
        {"key and value names in another case",
         {{"SOFTWARE\\borland\\DbExpress", "driver registry file", Type::String, "C:\\d.ini"}},
         DefinitionFile::Drivers,
         "C:\\d.ini"},
    };
    for (const auto& c : cases) {
        // A new registry for each case keeps the values of one case from answering the lookup of
        // the next.
        PrivateUserRegistry registry;
        for (const Value& value : c.registry)
            registry.SetValue(value.key, value.name, value.type, value.data);
        EXPECT_EQ(LocateDefinitionFile(c.file), c.expected) << c.situation;
    }
}

TEST(DefinitionFiles, AValueOfAnotherTypeRaisesERegistryExceptionNamingTheValue)
{
    // The stored type decides, not the content: the binary value holds the bytes of a usable path
    // and is refused even so. The lambdas capture nothing, which lets them convert to the plain
    // function pointer; kKey is reachable because it is at namespace scope.
    const struct {
        const char* situation;
        void (*store)(PrivateUserRegistry& registry);
        DefinitionFile file;
        const char* expected;
    } cases[] = {
        {"a number", [](PrivateUserRegistry& registry) { registry.SetNumber(kKey, "Driver Registry File", 1); },
         DefinitionFile::Drivers, "Invalid data type for 'Driver Registry File'"},
        {"a path stored as binary data",
         [](PrivateUserRegistry& registry) {
             registry.SetValue(kKey, "Connection Registry File", Type::Binary, "C:\\c.ini");
         },
         DefinitionFile::Connections, "Invalid data type for 'Connection Registry File'"},
    };
    for (const auto& c : cases) {
        PrivateUserRegistry registry;
        c.store(registry);
        try {
            // A lookup that returns goes on to ADD_FAILURE, so a missing exception cannot pass
            // unnoticed. An exception of an unrelated type is not caught here and ends the whole
            // test as failed.
            const std::string path = LocateDefinitionFile(c.file);
            ADD_FAILURE() << c.situation << " gave " << path;
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message(), c.expected);
        }
    }
}

// Both lookups run under the same registry object, with only the value replaced between them. A
// path remembered from the first lookup would give "C:\\before.ini" again and fail the second
// check.
TEST(DefinitionFiles, TheRegistryIsReadAfreshAtEveryLookup)
{
    PrivateUserRegistry registry;
    registry.SetValue(kKey, "Driver Registry File", Type::String, "C:\\before.ini");
    EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), "C:\\before.ini");
    registry.SetValue(kKey, "Driver Registry File", Type::String, "C:\\after.ini");
    EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), "C:\\after.ini");
}

}  // namespace
