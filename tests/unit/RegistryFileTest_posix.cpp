// The per-user registry file that stands in for the Windows registry here:
// its own text format, where it lies, and a file that cannot be read.
#include "db/DefinitionFiles.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/NonRegularFiles.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/ProgramFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test gets a registry file of its own, named by EMPTYTRIGGER_REGISTRY.
class RegistryFileTest : public testing::Test {
protected:
    void WriteRegistry(std::string_view contents) { WriteFile(folder_.Path(), "registry.ini", contents); }

    TempDirectory folder_;
    ScopedEnvironmentVariable registry_{"EMPTYTRIGGER_REGISTRY", (folder_.Path() / "registry.ini").string()};
};

TEST_F(RegistryFileTest, SectionsAreKeysAndLinesAreTypedValues)
{
    const struct {
        const char* rule;
        std::string registry;
        std::string expected;
    } cases[] = {
        {"the data keeps every ':' after the type",
         "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:C:\\Data\\d.ini\n", "C:\\Data\\d.ini"},
        {"the later of two sections for the key",
         "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/first.ini\n"
         "[Software\\Borland\\DBExpress]\nDriver Registry File=REG_SZ:/second.ini\n",
         "/second.ini"},
    };
    for (const auto& c : cases) {
        WriteRegistry(c.registry);
        EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), c.expected) << c.rule;
    }
}

TEST_F(RegistryFileTest, AValueWithoutItsTypeTagIsOfAnotherType)
{
    for (const char* line : {"Driver Registry File=/no/type/tag.ini", "Driver Registry File=reg_sz:/d.ini"}) {
        WriteRegistry(std::string("[Software\\Borland\\DBExpress]\n") + line + "\n");
        try {
            const std::string path = LocateDefinitionFile(DefinitionFile::Drivers);
            ADD_FAILURE() << line << " gave " << path;
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message(), "Invalid data type for 'Driver Registry File'");
        }
    }
}

// Whatever stands at the registry file's path that is not a readable
// regular file of a sane size holds no keys: the lookup neither fails nor
// waits (a pipe), nor reads without end (/dev/zero).
TEST_F(RegistryFileTest, AFileThatCannotBeReadHoldsNoKeys)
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
        EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Connections), InProgramFolder("dbxconnections.ini")) << path;
        EXPECT_EQ(LocateDefinitionFile(DefinitionFile::Drivers), InProgramFolder("dbxdrivers.ini")) << path;
    }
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
