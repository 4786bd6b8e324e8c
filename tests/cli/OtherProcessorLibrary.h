#pragma once

#include <filesystem>

// Writes a file that looks like a library of the other processor to a
// 64-bit program: an ELF header of the 32-bit class for the i386 processor.
// Loading it fails; its header tells why.
void WriteOtherProcessorLibrary(const std::filesystem::path& path);
