#include "db/DefinitionFiles.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/ProgramPath.h"
#include "platform/Registry.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/SpecialFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/WriteFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::string ProgramFolderOfThisTest()
{
    return std::filesystem::canonical(UNIT_TESTS_FILE).parent_path().string();
}

// Each test gets a registry file of its own, named by EMPTYTRIGGER_REGISTRY.
class DefinitionFilesTest : public testing::Test {
protected:
    void WriteRegistry(std::string_view contents) { WriteFile(folder_.Path(), "registry.ini", contents); }

    TempDirectory folder_;
    ScopedEnvironmentVariable registry_{"EMPTYTRIGGER_REGISTRY", (folder_.Path() / "registry.ini").string()};
};

TEST_F(DefinitionFilesTest, UsesTheRegisteredPathOrElseTheProgramFolder)
{
    const std::string connectionsDefault = ProgramFolderOfThisTest() + "/dbxconnections.ini";
    const std::string driversDefault = ProgramFolderOfThisTest() + "/dbxdrivers.ini";
    const struct {
        const char* situation;
        std::optional<std::string> registry;  // nullopt: no registry file at all
        DefinitionFile file;
        std::string expected;
    } cases[] = {
        {"no registry file", std::nullopt, DefinitionFile::Connections, connectionsDefault},
        {"no registry file", std::nullopt, DefinitionFile::Drivers, driversDefault},
        {"key missing", "[Software\\Other]\nDriver Registry File=REG_SZ:/x.ini\n", DefinitionFile::Drivers,
         driversDefault},
        {"value missing", "[Software\\Borland\\DBExpress]\nConnection Registry File=REG_SZ:/c.ini\n",
         DefinitionFile::Drivers, driversDefault},
        {"string value empty", "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:\n",
         DefinitionFile::Drivers, driversDefault},
        {"value of another type but empty", "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_BINARY:\n",
         DefinitionFile::Drivers, driversDefault},
        {"string value", "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/etc/dbx/drivers.ini\n",
         DefinitionFile::Drivers, "/etc/dbx/drivers.ini"},
        {"the data keeps every ':' after the type",
         "[Software\\Borland\\DBExpress]\nConnection Registry File=REG_SZ:C:\\Data\\c.ini\n",
         DefinitionFile::Connections, "C:\\Data\\c.ini"},
        {"expandable string, not expanded",
         "[Software\\Borland\\DBExpress]\nConnection Registry File=REG_EXPAND_SZ:$HOME/%APPDATA%/c.ini\n",
         DefinitionFile::Connections, "$HOME/%APPDATA%/c.ini"},
        {"key and value names in another case", "[SOFTWARE\\borland\\DbExpress]\ndriver registry file=REG_SZ:/d.ini\n",
         DefinitionFile::Drivers, "/d.ini"},
        {"the later of two sections for the key",
         "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/first.ini\n"
         "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/second.ini\n",
         DefinitionFile::Drivers, "/second.ini"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder_.Path() / "registry.ini");
        if (c.registry)
            WriteRegistry(*c.registry);
        EXPECT_EQ(LocateDefinitionFile(c.file), c.expected) << c.situation;
    }
}

TEST_F(DefinitionFilesTest, AValueOfAnotherTypeRaisesERegistryExceptionNamingTheValue)
{
    const struct {
        std::string registry;
        DefinitionFile file;
        const char* expected;
    } cases[] = {
        {"[Software\\Borland\\DBExpress]\nDriver Registry File=REG_DWORD:1\n", DefinitionFile::Drivers,
         "Invalid data type for 'Driver Registry File'"},
        {"[Software\\Borland\\DBExpress]\nDriver Registry File=/no/type/tag.ini\n", DefinitionFile::Drivers,
         "Invalid data type for 'Driver Registry File'"},
        {"[Software\\Borland\\DBExpress]\nConnection Registry File=reg_sz:/c.ini\n", DefinitionFile::Connections,
         "Invalid data type for 'Connection Registry File'"},
    };
    for (const auto& c : cases) {
        WriteRegistry(c.registry);
        try {
            const std::string path = LocateDefinitionFile(c.file);
            ADD_FAILURE() << c.registry << " gave " << path;
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message(), c.expected);
        }
    }
}

// Whatever stands at the registry file's path that is not a readable
// regular file of a sane size holds no keys: the lookup neither fails nor
// waits (a pipe), nor reads without end (/dev/zero).
TEST_F(DefinitionFilesTest, ARegistryFileThatCannotBeReadHoldsNoKeys)
{
    std::filesystem::create_directory(folder_.Path() / "folder");
    const std::string paths[] = {
        (folder_.Path() / "folder").string(),
        MakeFifo(folder_.Path(), "pipe"),
        "/dev/zero",
        MakeLinkLoop(folder_.Path(), "loop"),
        MakeSparseFile(folder_.Path(), "huge", platform::IniFile::kMaxFileSize + 1),
    };
    for (const std::string& path : paths) {
        ScopedEnvironmentVariable registry("EMPTYTRIGGER_REGISTRY", path);
        EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Connections), ProgramFolderOfThisTest() + "/dbxconnections.ini")
            << path;
        EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), ProgramFolderOfThisTest() + "/dbxdrivers.ini") << path;
    }
}

TEST_F(DefinitionFilesTest, TheRegistryFileIsReadAfreshAtEveryLookup)
{
    WriteRegistry("[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/before.ini\n");
    EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), "/before.ini");
    WriteRegistry("[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/after.ini\n");
    EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), "/after.ini");
}

TEST(RegistryFilePath, FallsBackFromTheOverrideToXdgConfigHomeToHome)
{
    const struct {
        std::optional<std::string> registryFile;  // nullopt: not set at all
        std::optional<std::string> xdgConfigHome;
        std::string expected;
    } cases[] = {
        {"/r/registry.ini", "/xdg", "/r/registry.ini"},
        {std::nullopt, "/xdg", "/xdg/EmptyTrigger/registry.ini"},
        {"", "", "/home/u/.config/EmptyTrigger/registry.ini"},  // empty counts as unset
    };
    ScopedEnvironmentVariable home("HOME", "/home/u");
    for (const auto& c : cases) {
        ScopedEnvironmentVariable registryFile("EMPTYTRIGGER_REGISTRY", c.registryFile);
        ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(platform::RegistryFilePath(), c.expected);
    }
}

}  // namespace
