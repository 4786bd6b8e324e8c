#pragma once

#include <cstdint>
#include <string>

namespace interbase {

// A parameter buffer in the client's clumplet format, as isc_attach_database
// (dpb) and isc_start_multiple (tpb) take it: a version byte, then tags, each
// optionally followed by a length byte and that many bytes of value.
class ParameterBuffer {
public:
    explicit ParameterBuffer(int version);

    void AddTag(int tag);
    // Throws DriverError for a text longer than its length byte can hold.
    void AddText(int tag, const std::string& text);
    // Four bytes, least significant first, as the client reads integers.
    void AddInteger(int tag, std::int32_t value);

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace interbase
