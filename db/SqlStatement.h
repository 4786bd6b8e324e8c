#pragma once

#include "driver/DriverApi.h"

#include <optional>
#include <string>
#include <string_view>

class TSQLConnection;
struct DriverSession;

// One statement prepared by the driver on a connection. It is owned by the
// query; the connection keeps track of it so that closing the connection can
// discard it first. Every driver failure becomes an EDatabaseError carrying
// the driver's text; one that shows the attachment gone closes the
// connection, which discards this statement too.
class SqlStatement {
public:
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False once the connection closed under the statement (at its
    // destruction, or when the attachment was lost); it is then good for
    // nothing but being destroyed.
    bool Alive() const { return handle_ != nullptr; }

    // Executes the prepared statement; true when it produced a result set.
    bool Execute();
    // Fetches the next row of the result; false at its end.
    bool Fetch();
    // Ends the result set; the driver commits its transaction.
    void CloseCursor();

    // The index of the result column of that name (without regard to case), or -1.
    int ColumnIndex(std::string_view name) const;
    bool IsNull(int column) const;
    std::string Text(int column) const;
    // The text of the column of that name; nullopt for NULL, and for a
    // column the result does not have.
    std::optional<std::string> ValueOf(std::string_view name) const;

private:
    friend class TSQLConnection;
    SqlStatement(TSQLConnection& connection, DriverSession& session, DbxStatement* handle);

    // Frees the driver's statement and forgets the connection; called when
    // the connection closes under it.
    void Discard() noexcept;
    const DbxDriverApi& Api() const;

    TSQLConnection* connection_;
    DriverSession* session_;
    DbxStatement* handle_;
};
