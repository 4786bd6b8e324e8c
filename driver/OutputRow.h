#pragma once

#include <ibase.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace interbase {

// The output columns of a prepared statement: the descriptor the client
// describes them in, and the buffers it fetches each row into.
class OutputRow {
public:
    OutputRow();

    OutputRow(const OutputRow&) = delete;
    OutputRow& operator=(const OutputRow&) = delete;

    XSQLDA* Descriptor() { return descriptor_; }

    // After the client has described the columns: true when the descriptor
    // had to grow to hold them all, so that they must be described again.
    bool Grow();
    // Gives every described column a buffer to fetch into. Throws
    // DriverError for a description no column can have (more columns than
    // room, a negative length, one too short for the column's type).
    void Bind();

    std::int32_t Count() const { return static_cast<std::int32_t>(columns_.size()); }
    // The column's alias, which is its own name when the statement gives none.
    const std::string& Name(std::int32_t index) const;
    bool IsNull(std::int32_t index) const;
    // The value in the current row as text. CHAR, VARCHAR and the integer
    // types (with their decimal scale) have one, and a BLOB its contents as
    // `readBlob` reads them by the BLOB's id (empty for a null BLOB); other
    // types (floating point, date and time, BOOLEAN) give an empty text, as
    // nothing that uses this driver reads them. Trailing blanks of a CHAR
    // value are dropped when `trimChar` is set. Valid until the column's text
    // is asked again. Throws DriverError for a VARCHAR whose fetched length
    // does not fit its column.
    const std::string& Text(std::int32_t index, bool trimChar,
                            const std::function<std::string(const ISC_QUAD&)>& readBlob);

private:
    struct Column {
        std::unique_ptr<char[]> data;
        ISC_SHORT indicator = 0;
        std::string name;
        std::string text;
    };

    void Allocate(short capacity);
    // Throws DriverError for an index the statement has no column for.
    std::size_t Checked(std::int32_t index) const;

    std::vector<std::max_align_t> storage_;
    XSQLDA* descriptor_ = nullptr;
    // Sized once by Bind: the descriptor points into these.
    std::vector<Column> columns_;
};

}  // namespace interbase
