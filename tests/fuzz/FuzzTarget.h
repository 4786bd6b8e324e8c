#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The entry libFuzzer calls with each input (scripts/fuzz.sh), and that
// ReplayMain.cpp calls with each saved input in the ordinary test run. A
// harness returns 0, or -1 for an input that is outside what it explores
// (libFuzzer then keeps it out of the corpus).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A property a harness checks on every input. A broken one stops the run
// at once, which libFuzzer reports as a crash and keeps the input.
#define FUZZ_EXPECT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFailed(#condition, __FILE__, __LINE__);                                                                \
    } while (false)

[[noreturn]] void FuzzFailed(const char* condition, const char* file, int line);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}
