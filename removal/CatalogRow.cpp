#include "removal/CatalogRow.h"

#include "db/SqlQuery.h"

#include <algorithm>

CatalogRow::CatalogRow(const TSQLQuery& query, const std::vector<std::string>& columns)
{
    for (const std::string& column : columns) {
        const TField field = query.FieldByName(column);
        Set(column, field.IsNull ? std::nullopt : std::optional<std::string>(field.AsString));
    }
}

std::optional<std::string> CatalogRow::Value(std::string_view column) const
{
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [&](const auto& candidate) { return candidate.first == column; });
    return found == columns_.end() ? std::nullopt : found->second;
}

void CatalogRow::Set(std::string column, std::optional<std::string> value)
{
    columns_.emplace_back(std::move(column), std::move(value));
}
