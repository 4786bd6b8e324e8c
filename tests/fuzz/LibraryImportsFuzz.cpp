// The reading of a library file's import list (a Windows library's import
// directory, an ELF library's dynamic segment) over any bytes: it reads
// nothing outside the file (the sanitizer sees to that, the input being the
// whole file), answers only for the two formats, and every name it gives
// is one the file holds, NUL-ended, within the bounds a file name keeps,
// each library once.
#include "platform/LibraryImports.h"
#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>

namespace {

bool SaneName(const std::string& name)
{
    return !name.empty() && name.size() <= 4096 && std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file = AsText(data, size);
    const std::optional<platform::LibraryImports> imports = platform::ReadLibraryImports(file);
    if (!imports)
        return 0;
    const bool windows = file.substr(0, 2) == "MZ";
    FUZZ_EXPECT(windows || file.substr(0, 4) == "\x7F"
                                                "ELF");
    FUZZ_EXPECT(imports->libraries.size() <= 4096);
    for (std::size_t i = 0; i < imports->libraries.size(); ++i) {
        const std::string& library = imports->libraries[i];
        FUZZ_EXPECT(SaneName(library));
        FUZZ_EXPECT(file.find(library + '\0') != std::string_view::npos);
        for (std::size_t j = 0; j < i; ++j)
            FUZZ_EXPECT(imports->libraries[j] != library);
    }
    FUZZ_EXPECT(!windows || imports->searchFolders.empty());
    for (const std::string& folder : imports->searchFolders) {
        FUZZ_EXPECT(SaneName(folder) && folder.find(':') == std::string::npos);
        FUZZ_EXPECT(file.find(folder) != std::string_view::npos);
    }
    return 0;
}
