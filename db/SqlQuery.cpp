#include "db/SqlQuery.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"

TSQLQuery::TSQLQuery(TSQLConnection& connection, std::string name) : connection_(connection), name_(std::move(name))
{
}

TSQLQuery::~TSQLQuery()
{
    try {
        Close();
    } catch (const Exception&) {
        // Ending a read-only result cannot lose anything; at destruction
        // there is nobody left to tell.
        active_ = false;
    }
    DiscardStatement();
}

void TSQLQuery::Close()
{
    if (!active_)
        return;
    active_ = false;
    hasRow_ = false;
    // A connection that closed under the query (destroyed first, or on
    // losing its attachment) has ended the result already.
    if (statement_->Alive())
        statement_->CloseCursor();
}

void TSQLQuery::DiscardStatement()
{
    statement_.reset();
}

void TSQLQuery::ClearText()
{
    if (lines_.empty())
        return;
    Close();
    DiscardStatement();
    lines_.clear();
}

void TSQLQuery::AddLine(const std::string& line)
{
    Close();
    DiscardStatement();
    lines_.push_back(line);
}

std::string TSQLQuery::StatementText() const
{
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TSQLQuery::PrepareStatement()
{
    // A statement that the connection discarded when it lost its attachment
    // is prepared again on the new one.
    if (statement_ && !statement_->Alive())
        DiscardStatement();
    connection_.Open();
    if (!statement_)
        statement_ = connection_.Prepare(StatementText());
}

void TSQLQuery::Open()
{
    Close();
    PrepareStatement();
    if (!statement_->Execute())
        throw EDatabaseError(ComponentText(name_, FailureTexts::kCursorNotReturned));
    active_ = true;
    try {
        hasRow_ = statement_->Fetch();
    } catch (const Exception&) {
        // A failed open leaves the query closed.
        try {
            Close();
        } catch (const Exception&) {
        }
        throw;
    }
}

void TSQLQuery::ExecSQL()
{
    Close();
    PrepareStatement();
    // A statement run here that yields rows anyway is ended at once, so
    // that its transaction does not stay open.
    if (statement_->Execute())
        statement_->CloseCursor();
}

TField TSQLQuery::FieldByName(const std::string& column) const
{
    const int index = active_ ? statement_->ColumnIndex(column) : -1;
    if (index < 0)
        throw EDatabaseError(ComponentText(name_, FormatText(FailureTexts::kFieldNotFound, column)));
    if (!hasRow_)
        return TField{true, {}};
    const bool isNull = statement_->IsNull(index);
    return TField{isNull, isNull ? std::string() : statement_->Text(index)};
}
