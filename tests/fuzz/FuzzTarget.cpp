#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

void WriteWholeFile(const char* path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    FUZZ_EXPECT(file != nullptr);
    FUZZ_EXPECT(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_EXPECT(std::fclose(file) == 0);
}

void FuzzFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}
