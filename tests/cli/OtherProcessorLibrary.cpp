/*
 * Fills in a bare ELF header in memory and writes it as the whole file.
 */
#include "tests/cli/OtherProcessorLibrary.h"

#include "tests/fixtures/FileContents.h"

#include <string>

void WriteOtherProcessorLibrary(const std::filesystem::path& path)
{
    std::string header(64, '\0');
    // The literal is split because the E would otherwise extend the hex escape.
    header.replace(0, 4,
                   "\x7f"
                   "ELF");
    header[4] = 1;   // 32-bit
    header[5] = 1;   // little-endian
    header[6] = 1;   // version
    // From here on, low bytes of wider little-endian fields; the zero fill supplies the rest.
    header[16] = 3;  // a shared object
    header[18] = 3;  // the i386 processor
    header[20] = 1;
    WriteFile(path, header);
}
