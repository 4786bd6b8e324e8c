#include "db/Transaction.h"

#include "db/SqlConnection.h"

Transaction::Transaction(TSQLConnection& connection, bool readOnly) : connection_(connection)
{
    connection_.StartTransaction(readOnly);
}

Transaction::~Transaction()
{
    RollBack();
}

void Transaction::Commit()
{
    try {
        connection_.Commit();
        ended_ = true;
    } catch (const EDatabaseError& failure) {
        // The connection closes itself when the driver shows the attachment
        // gone, and a rollback fails where it is gone unnoticed: either way
        // the commit's fate is the server's, and unknown here.
        if (!RollBack())
            throw ECommitOutcomeUnknown(failure.Message());
        throw;
    }
}

bool Transaction::RollBack() noexcept
{
    if (ended_)
        return true;
    ended_ = true;
    if (!connection_.Connected())
        return false;
    try {
        connection_.Rollback();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
