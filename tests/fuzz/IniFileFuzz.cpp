// The INI reader over any bytes: it must not fail, and what it keeps must
// obey its own rules: names, keys and values trimmed, no line end inside a
// line, every section found again by its name, every key found again in
// its section.
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::IniFile ini = platform::IniFile::Parse(AsText(data, size));
    for (const platform::IniFile::Section& section : ini.Sections()) {
        FUZZ_EXPECT(platform::Trimmed(section.name) == section.name);
        const platform::IniFile::Section* found = ini.FindSection(section.name);
        FUZZ_EXPECT(found != nullptr && platform::EqualsIgnoringCase(found->name, section.name));
        for (const std::string& line : section.lines) {
            FUZZ_EXPECT(!line.empty() && line.front() != ';');
            FUZZ_EXPECT(line.find_first_of("\r\n") == std::string::npos);
            FUZZ_EXPECT(platform::Trimmed(line) == line);
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string_view key = std::string_view(line).substr(0, equals);
            FUZZ_EXPECT(platform::Trimmed(key) == key);
            std::string value;
            FUZZ_EXPECT(platform::FindKeyValue(section.lines, key, &value));
            FUZZ_EXPECT(platform::Trimmed(value) == value);
        }
    }
    return 0;
}
