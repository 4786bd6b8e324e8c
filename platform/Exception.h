#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

// A failure of the program: an exception object that carries the text the
// user is shown. Derived classes only name themselves; the class is shown
// solely by the start-up failure display, never in the failure box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // The code address that raised the failure, for the start-up failure
    // display, which names the module and the offset within it.
    const void* RaiseAddress() const noexcept { return raiseAddress_; }

private:
    std::string message_;
    const void* raiseAddress_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

class EFOpenError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFOpenError"; }
};

class ERegistryException : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ERegistryException"; }
};

// One code of a database failure, as the driver passed it on from the
// database client's status vector.
struct DatabaseStatusItem {
    enum class Kind {
        Error,   // a status code of the client, such as 335544472 (isc_login)
        System,  // an operating system's error number, after the code it explains
    };
    Kind kind = Kind::Error;
    std::int64_t code = 0;
    // For a System item, which system's number `code` is, as the client
    // names the kinds of system (the driver's DbxSystemKind: 7 Unix, 17
    // Win32, ...); 0 for an Error item.
    std::int32_t system = 0;

    bool operator==(const DatabaseStatusItem&) const = default;
};

// Failures of the connection and the query, including every failure text
// that the database driver reports. A failure the database client reported
// also carries the client's codes, in order: what tells one failure from
// another, where the text is the client's wording. A failure worded by the
// driver or the program has none.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    // Inline, so that the failure's raise address stays the code that
    // raised it.
    EDatabaseError(std::string message, std::vector<DatabaseStatusItem> status)
        : Exception(std::move(message)), status_(std::move(status))
    {
    }
    const char* ClassName() const noexcept override { return "EDatabaseError"; }

    const std::vector<DatabaseStatusItem>& Status() const noexcept { return status_; }

private:
    std::vector<DatabaseStatusItem> status_;
};
