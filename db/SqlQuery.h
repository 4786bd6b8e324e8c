#pragma once

#include <memory>
#include <string>
#include <vector>

class SqlStatement;
class TSQLConnection;

// A column of the query's current row.
struct TField {
    bool IsNull;  // also true when the result has no row
    std::string AsString;
};

// The query object: a statement text of lines, at most one prepared
// statement for it and at most one open result with at most its first row.
class TSQLQuery {
public:
    TSQLQuery(TSQLConnection& connection, std::string name = "SQLQuery1");
    // Closes the query and discards its statement.
    ~TSQLQuery();

    TSQLQuery(const TSQLQuery&) = delete;
    TSQLQuery& operator=(const TSQLQuery&) = delete;

    // Ends the open result, if any. The connection stays open.
    void Close();
    // Both close an open result and discard the prepared statement first.
    void ClearText();
    void AddLine(const std::string& line);
    // What reaches the database: every line followed by CR LF.
    std::string StatementText() const;

    // For a statement with rows: opens the connection if needed, prepares,
    // executes and fetches the first row, if any.
    void Open();
    // For a statement without rows: opens the connection if needed, prepares, executes.
    void ExecSQL();

    bool Active() const { return active_; }

    // The column of that name; raises "<name>: Field '<column>' not found".
    TField FieldByName(const std::string& column) const;

private:
    void DiscardStatement();
    void PrepareStatement();

    TSQLConnection& connection_;
    std::string name_;
    std::vector<std::string> lines_;
    std::unique_ptr<SqlStatement> statement_;
    bool active_ = false;
    bool hasRow_ = false;
};
