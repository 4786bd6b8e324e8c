#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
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

// An input read as a stream of values, little-endian; past its end every
// byte reads as zero.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    short Short() { return static_cast<short>(Byte() | Byte() << 8); }
    std::int32_t Integer()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<std::int32_t>(bits);
    }
    // Up to `length` bytes, fewer at the input's end.
    std::string Text(std::size_t length)
    {
        const std::size_t from = std::min(at_, size_);
        const std::size_t taken = std::min(length, size_ - from);
        at_ = from + taken;
        return std::string(reinterpret_cast<const char*>(data_) + from, taken);
    }
    // Copies `count` bytes into `target`; zero after the input's end.
    void Bytes(char* target, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            target[i] = static_cast<char>(Byte());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
