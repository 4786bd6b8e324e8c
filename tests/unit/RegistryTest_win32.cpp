// The current user's registry read through the Windows API, from values this
// test stores itself, byte for byte, in a registry of its own.
#include "platform/Registry.h"

#include "tests/fixtures/PrivateUserRegistry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::RegistryKey;
using platform::RegistryValueType;

// Written without a leading "\", the form in which the values are stored; the tests put one in
// front where they open the key that way.
const char* const kKeyPath = "Software\\EmptyTrigger Probe";

TEST(Registry, ValuesComeBackAsStoredLessOnlyTheNulThatEndsAString)
{
    using namespace std::string_literals;
    // With its NUL this makes 5001 bytes, so a reader that starts with a smaller buffer has to
    // fetch the value again in full.
    const std::string longText(5000, 'x');
    // The s suffix keeps NUL bytes that a plain literal would lose when converted: "\0"s is one
    // byte and "a\0b\0\0"s is five. Strings lose one ending NUL if there is one, and "%APPDATA%"
    // comes back unexpanded. Types reported as Other keep their zero bytes, since those are data.
    const struct {
        const char* name;
        DWORD type;
        std::string stored;
        RegistryValueType expectedType;
        std::string expectedData;
    } cases[] = {
        {"string", REG_SZ, "C:\\Data\\d.ini\0"s, RegistryValueType::String, "C:\\Data\\d.ini"},
        {"expandable string", REG_EXPAND_SZ, "%APPDATA%\\d.ini\0"s, RegistryValueType::ExpandString,
         "%APPDATA%\\d.ini"},
        {"empty string", REG_SZ, "\0"s, RegistryValueType::String, ""},
        {"string of no bytes at all", REG_SZ, "", RegistryValueType::String, ""},
        {"string stored without its NUL", REG_SZ, "C:\\d.ini", RegistryValueType::String, "C:\\d.ini"},
        {"string in the ANSI code page", REG_SZ, "C:\\Caf\xE9\0"s, RegistryValueType::String, "C:\\Caf\xE9"},
        {"string longer than a first guess", REG_SZ, longText + '\0', RegistryValueType::String, longText},
        {"number", REG_DWORD, "\x01\x02\x03\x00"s, RegistryValueType::Other, "\x01\x02\x03\x00"s},
        {"number zero", REG_DWORD, "\0\0\0\0"s, RegistryValueType::Other, "\0\0\0\0"s},
        {"binary ending in a zero byte", REG_BINARY, "ab\0"s, RegistryValueType::Other, "ab\0"s},
        {"several strings", REG_MULTI_SZ, "a\0b\0\0"s, RegistryValueType::Other, "a\0b\0\0"s},
    };
    // Declared before the key is opened, so it is destroyed after it.
    PrivateUserRegistry registry;
    for (const auto& c : cases)
        registry.SetBytes(kKeyPath, c.name, c.type, c.stored);
    const auto key = RegistryKey::OpenCurrentUser(std::string("\\") + kKeyPath);
    ASSERT_TRUE(key);
    for (const auto& c : cases) {
        const auto value = key->Value(c.name);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->type, c.expectedType) << c.name;
        // Comparing as std::string includes the length, so four zero bytes do not pass for an
        // empty value.
        EXPECT_EQ(value->data, c.expectedData) << c.name;
    }
}

TEST(Registry, AMissingKeyOrValueIsNone)
{
    PrivateUserRegistry registry;
    // Storing one value makes the key exist, so the lookup of "absent" below fails for want of the
    // value, not of the key.
    registry.SetValue(kKeyPath, "present", PrivateUserRegistry::Type::String, "x");
    EXPECT_FALSE(RegistryKey::OpenCurrentUser("\\Software\\EmptyTrigger Absent"));
    // The parent key exists, but opening must not settle for it when the last part of the path is
    // missing.
    EXPECT_FALSE(RegistryKey::OpenCurrentUser(std::string("\\") + kKeyPath + "\\Deeper"));

    // The path is read from the current user's root with or without its
    // leading "\".
    for (const std::string& path : {std::string("\\") + kKeyPath, std::string(kKeyPath)}) {
        const auto key = RegistryKey::OpenCurrentUser(path);
        ASSERT_TRUE(key) << path;
        EXPECT_FALSE(key->Value("absent")) << path;
        ASSERT_TRUE(key->Value("PRESENT")) << path;  // names are matched without regard to case
        EXPECT_EQ(key->Value("PRESENT")->data, "x");
    }
}

}  // namespace
