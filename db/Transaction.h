#pragma once

#include "platform/Exception.h"

class TSQLConnection;

// A commit whose outcome nobody can tell: the attachment was lost while the
// commit was under way, and the server may have committed before its answer
// was lost.
class ECommitOutcomeUnknown : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    const char* ClassName() const noexcept override { return "ECommitOutcomeUnknown"; }
};

// A transaction of the caller's on a connection, begun when it is made and
// rolled back when it ends unless it was committed: whatever leaves its
// scope early, a failure or a stop, leaves nothing half done. It never
// reaches a connection whose attachment was lost: the server ended that
// transaction itself, rolling it back.
class Transaction {
public:
    Transaction(TSQLConnection& connection, bool readOnly);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits. A commit the database refuses is rolled back before the
    // refusal goes on; a commit during which the attachment was lost throws
    // ECommitOutcomeUnknown with the client's text.
    void Commit();

    // Rolls back now, for a caller that must know it happened: false when
    // the attachment is gone or the rollback failed (the server then rolls
    // it back itself, unless a commit was on its way). Nothing, and true,
    // when it ended already.
    bool RollBack() noexcept;

private:
    TSQLConnection& connection_;
    bool ended_ = false;
};
