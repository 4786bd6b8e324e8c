#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TSQLQuery;

// A copy of some columns of the row a query has open: each column's text, or
// nullopt for NULL. Once taken it depends neither on the query's column order
// nor on its cursor, which the next statement closes.
class CatalogRow {
public:
    CatalogRow() = default;
    // Copies `columns` of the query's current row; a column the result does
    // not have fails as the query's FieldByName does.
    CatalogRow(const TSQLQuery& query, const std::vector<std::string>& columns);

    // The value of a column the row was taken with; nullopt for NULL and for
    // a column it was not taken with.
    std::optional<std::string> Value(std::string_view column) const;

    void Set(std::string column, std::optional<std::string> value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> columns_;
};
