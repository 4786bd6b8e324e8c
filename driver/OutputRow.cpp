#include "driver/OutputRow.h"

#include <cstring>

#include "driver/DriverError.h"

namespace interbase {

namespace {

// Copies the bytes out because a char buffer may not simply be read through a pointer to another
// type.
template <typename Integer>
Integer Read(const char* data)
{
    Integer value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// An exact numeric as the database stores it: an integer and a decimal
// scale (NUMERIC(12,2) holds 1250 for 12.50).
std::string ScaledInteger(std::int64_t value, int scale)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude,
    // 9223372036854775808, does not fit in an int64_t.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (scale > 0) {
        digits.append(static_cast<std::size_t>(scale), '0');
    } else if (scale < 0) {
        const auto decimals = static_cast<std::size_t>(-scale);
        // Pads so that a digit stands before the point: 5 with scale -2 becomes "005", then
        // "0.05". The sign goes on last, so -5 gives "-0.05".
        if (digits.size() <= decimals) {
            digits.insert(0, decimals + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

// The bytes a value of a fixed-size type takes; 0 for the others, whose
// length the description gives.
std::size_t FixedLength(int type)
{
    // Expects the type with its nullable bit already cleared; with the bit set it would match no
    // case.
    switch (type) {
    case SQL_SHORT:
        return sizeof(std::int16_t);
    case SQL_LONG:
        return sizeof(std::int32_t);
    case SQL_INT64:
        return sizeof(std::int64_t);
    case SQL_BLOB:
        return sizeof(ISC_QUAD);
    default:
        return 0;
    }
}

}  // namespace

OutputRow::OutputRow()
{
    Allocate(1);
}

void OutputRow::Allocate(short capacity)
{
    const std::size_t bytes = XSQLDA_LENGTH(capacity);
    // Rounds up to whole max_align_t elements, which gives the descriptor suitable alignment: with
    // 16-byte elements, 100 bytes take 7. Assigning also zeroes what an earlier description left.
    storage_.assign((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), std::max_align_t{});
    descriptor_ = reinterpret_cast<XSQLDA*>(storage_.data());
    descriptor_->version = SQLDA_VERSION1;
    descriptor_->sqln = capacity;
}

bool OutputRow::Grow()
{
    // `sqld` is the number of columns the statement has, `sqln` the number there is room for.
    // Three columns in a descriptor for one make it grow to three; a statement without columns has
    // 0 and fits.
    if (descriptor_->sqld <= descriptor_->sqln) {
        return false;
    }
    Allocate(descriptor_->sqld);
    return true;
}

// The counts and sizes in the descriptor come from the client. They are
// checked here, once, so that every later read of a fetched value stays
// within the buffer made for it.
void OutputRow::Bind()
{
    if (descriptor_->sqld < 0 || descriptor_->sqld > descriptor_->sqln) {
        throw DriverError("The client described more columns than it was given room for");
    }
    columns_ = std::vector<Column>(static_cast<std::size_t>(descriptor_->sqld));
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        XSQLVAR& variable = descriptor_->sqlvar[index];
        Column& column = columns_[index];
        // The lowest bit of `sqltype` only marks the column as nullable, so it is masked off
        // before comparing. An SQL_LONG column with a length of 2, for instance, is refused,
        // because Text would read 4 bytes from it.
        if (variable.sqllen < 0 || static_cast<std::size_t>(variable.sqllen) < FixedLength(variable.sqltype & ~1) ||
            variable.aliasname_length < 0 ||
            static_cast<std::size_t>(variable.aliasname_length) > sizeof variable.aliasname) {
            throw DriverError("The client described a column it cannot have");
        }
        // A VARCHAR's buffer holds its two-byte length before the text.
        const std::size_t length = static_cast<std::size_t>(variable.sqllen) +
                                   ((variable.sqltype & ~1) == SQL_VARYING ? sizeof(ISC_SHORT) : 0);
        // A VARCHAR with `sqllen` 10 gets 12 bytes. make_unique zeroes them, so a value read
        // before the first fetch is not indeterminate.
        column.data = std::make_unique<char[]>(length);
        variable.sqldata = column.data.get();
        variable.sqlind = &column.indicator;
        column.name.assign(variable.aliasname, static_cast<std::size_t>(variable.aliasname_length));
    }
}

std::size_t OutputRow::Checked(std::int32_t index) const
{
    if (index < 0 || index >= Count()) {
        throw DriverError("Column index " + std::to_string(index) + " out of range");
    }
    return static_cast<std::size_t>(index);
}

const std::string& OutputRow::Name(std::int32_t index) const
{
    return columns_[Checked(index)].name;
}

bool OutputRow::IsNull(std::int32_t index) const
{
    const std::size_t at = Checked(index);
    // The indicator counts only for a column described as nullable.
    return (descriptor_->sqlvar[at].sqltype & 1) != 0 && columns_[at].indicator < 0;
}

const std::string& OutputRow::Text(std::int32_t index, bool trimChar,
                                   const std::function<std::string(const ISC_QUAD&)>& readBlob)
{
    const std::size_t at = Checked(index);
    const XSQLVAR& variable = descriptor_->sqlvar[at];
    Column& column = columns_[at];
    const char* data = column.data.get();
    switch (variable.sqltype & ~1) {
    case SQL_TEXT:
        column.text.assign(data, static_cast<std::size_t>(variable.sqllen));
        if (trimChar) {
            column.text.erase(column.text.find_last_not_of(' ') + 1);
        }
        break;
    case SQL_VARYING: {
        // The length was fetched from the client with the text.
        const ISC_SHORT length = Read<ISC_SHORT>(data);
        if (length < 0 || length > variable.sqllen) {
            throw DriverError("The client gave a text longer than its column");
        }
        column.text.assign(data + sizeof(ISC_SHORT), static_cast<std::size_t>(length));
        break;
    }
    case SQL_SHORT:
        column.text = ScaledInteger(Read<std::int16_t>(data), variable.sqlscale);
        break;
    case SQL_LONG:
        column.text = ScaledInteger(Read<std::int32_t>(data), variable.sqlscale);
        break;
    case SQL_INT64:
        column.text = ScaledInteger(Read<std::int64_t>(data), variable.sqlscale);
        break;
    case SQL_BLOB:
        // A null BLOB has no id to read by.
        column.text = IsNull(index) ? std::string() : readBlob(Read<ISC_QUAD>(data));
        break;
    case SQL_BOOLEAN:
        // Firebird 3 and later; one byte, as isql shows it.
        column.text = data[0] != 0 ? "TRUE" : "FALSE";
        break;
    default:
        column.text.clear();
        break;
    }
    return column.text;
}

}  // namespace interbase
