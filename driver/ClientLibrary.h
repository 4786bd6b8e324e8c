#pragma once

#include <ibase.h>

#include <memory>
#include <string>

#include "driver/DriverError.h"
#include "driver/Generation.h"
#include "platform/SharedLibrary.h"

namespace interbase {

// The client library, loaded at run time by the file name the connection
// hands over ("VendorLib"), so that which client serves the driver stays a
// setting. The driver reaches the client only through the calls resolved
// here; ibase.h serves for types and constants alone.
//
// It requires only the calls that every client since InterBase 6 exports.
// The later ones are optional, and what needs them asks whether they are
// there. After construction nothing in it changes, so connections on
// several threads share it.
class ClientLibrary {
public:
    // Throws DriverError when the file cannot be loaded or lacks a required
    // call.
    explicit ClientLibrary(const std::string& fileName);

    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    // The client's own text for a failed call: every message of the status
    // vector as fb_interpret (or, before Firebird 2.0, isc_interprete)
    // yields it, in order, each trimmed of the line ends and blanks it ends
    // in, joined by "\n" (the client's tools print each message on a line
    // of its own); a message of blanks alone is left out. Empty when the
    // vector holds no message.
    std::string Message(const ISC_STATUS* status) const;
    // The failure a failed call's status vector stands for: its message,
    // its codes (ReadStatusItems), and whether it shows the attachment
    // gone.
    DriverError Failure(const ISC_STATUS* status) const;

    // Calls `call` with a fresh status vector before `args`; a failure
    // becomes the DriverError that Failure makes of it.
    template <typename Call, typename... Args>
    void Check(Call call, Args... args) const
    {
        ISC_STATUS_ARRAY status{};
        if (call(status, args...) != 0) {
            throw Failure(status);
        }
    }

    // For clean-up where a failure has no one left to be reported to.
    template <typename Call, typename... Args>
    static void Attempt(Call call, Args... args)
    {
        ISC_STATUS_ARRAY status{};
        call(status, args...);
    }

    decltype(&isc_attach_database) attachDatabase = nullptr;
    decltype(&isc_detach_database) detachDatabase = nullptr;
    decltype(&isc_start_multiple) startMultiple = nullptr;
    decltype(&isc_commit_transaction) commitTransaction = nullptr;
    decltype(&isc_commit_retaining) commitRetaining = nullptr;
    decltype(&isc_rollback_transaction) rollbackTransaction = nullptr;
    decltype(&isc_dsql_allocate_statement) dsqlAllocateStatement = nullptr;
    decltype(&isc_dsql_prepare) dsqlPrepare = nullptr;
    decltype(&isc_dsql_describe) dsqlDescribe = nullptr;
    decltype(&isc_dsql_sql_info) dsqlSqlInfo = nullptr;
    decltype(&isc_dsql_execute) dsqlExecute = nullptr;
    decltype(&isc_dsql_fetch) dsqlFetch = nullptr;
    decltype(&isc_dsql_free_statement) dsqlFreeStatement = nullptr;
    decltype(&isc_open_blob2) openBlob2 = nullptr;
    decltype(&isc_get_segment) getSegment = nullptr;
    decltype(&isc_close_blob) closeBlob = nullptr;
    // Optional: every client has it, but only information requests need it.
    decltype(&isc_database_info) databaseInfo = nullptr;
    // Firebird 2.5 and later; nullptr before.
    decltype(&fb_cancel_operation) cancelOperation = nullptr;

    // The file the client was loaded from; empty when the system cannot tell.
    const std::string& Path() const { return path_; }
    // isc_get_client_version's text (Firebird 1.5, InterBase 7 and later);
    // empty for a client without the call.
    const std::string& VersionText() const { return versionText_; }
    const Generation& ClientGeneration() const { return generation_; }
    // ClientGeneration().Name(), kept for the driver's callers.
    const std::string& GenerationName() const { return generationName_; }

private:
    template <typename Function>
    void Resolve(Function& function, const char* name);
    template <typename Function>
    void ResolveOptional(Function& function, const char* name);
    void ReadVersion();

    std::unique_ptr<platform::SharedLibrary> library_;
    // Firebird 2.0 and later. Without it, the older call that takes no room;
    // its type is spelled out, since ibase.h marks the call as deprecated.
    decltype(&fb_interpret) interpret_ = nullptr;
    ISC_LONG(ISC_EXPORT* interpretUnbounded_)(ISC_SCHAR*, ISC_STATUS**) = nullptr;
    std::string path_;
    std::string versionText_;
    Generation generation_;
    std::string generationName_;
};

}  // namespace interbase
