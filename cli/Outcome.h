#pragma once

#include "cli/Command.h"
#include "cli/FailureKind.h"

#include <optional>
#include <string_view>

struct Report;

// What one shop of a fleet came to.
enum class ShopOutcome {
    Done,         // the command did its work
    NothingToDo,  // none of the listed triggers was there
    Failed,       // a failure after the database answered: its text says which
    Unreachable,  // no connection: the database could not be reached or refused the login
    Refused,      // not touched, or stopped, because a trigger could not be backed up
    NotKnown,     // a change was under way when the connection failed, or when the fleet gave up on the shop
    Interrupted,  // stopped by an interrupt (Ctrl+C) before its end
};

// "done", "nothing to do", "failed", "unreachable", "refused", "not known",
// "interrupted".
std::string_view ShopOutcomeText(ShopOutcome outcome);
// The outcome whose text is `text`; none for any other text ("started").
std::optional<ShopOutcome> ShopOutcomeNamed(std::string_view text);

// Whether the shop needs no other go: done, or nothing to do.
bool IsDone(ShopOutcome outcome);

struct ReportOutcome {
    CommandOutcome exitCode;
    ShopOutcome shop;
};

// The exit code of a command that made `report`, and what it means for a
// shop of a fleet.
ReportOutcome OutcomeOf(const Report& report);
