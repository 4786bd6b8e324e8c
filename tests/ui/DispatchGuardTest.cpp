// What becomes of whatever a handler throws: one report each, after the
// handler's clean-up, and nothing travels on.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "ui/DispatchGuard.h"

namespace {

// Something thrown that is not a std::exception, as foreign code may throw.
struct ForeignFailure {
    const char* what;
};

struct Outcome {
    std::vector<std::string> journal;  // "settled", then "reported: <text> (<class>)"
};

// Both callbacks write to the same journal, so comparing it with the expected list checks the
// order and the number of the calls as well as the text. An exception that CallGuarded let through
// would leave this function too and fail the test.
Outcome Guarded(const std::function<void()>& handler)
{
    Outcome outcome;
    CallGuarded(
        handler, [&outcome] { outcome.journal.push_back("settled"); },
        [&outcome](const std::exception& failure) {
            // The failure arrives as a std::exception reference; the cast finds out whether it is
            // the program's own Exception, which can name its class. Other standard exceptions are
            // written down as "standard".
            const auto* own = dynamic_cast<const Exception*>(&failure);
            outcome.journal.push_back(std::string("reported: ") + failure.what() + " (" +
                                      (own != nullptr ? own->ClassName() : "standard") + ")");
        });
    return outcome;
}

TEST(DispatchGuard, EachFailureIsReportedOnceAfterSettling)
{
    struct ThrowCase {
        const char* name;
        std::function<void()> handler;
        std::vector<std::string> journal;
    };
    // A handler that returns settles without a report. The number, the foreign object and the text
    // are no std::exception, so each arrives as an Exception saying "Unknown failure", and its own
    // content does not show.
    const ThrowCase cases[] = {
        {"returns", [] {}, {"settled"}},
        {"own failure", [] { throw Exception("own failure"); }, {"settled", "reported: own failure (Exception)"}},
        {"own kind", [] { throw EDatabaseError("refused"); }, {"settled", "reported: refused (EDatabaseError)"}},
        {"standard failure",
         [] { throw std::runtime_error("standard failure"); },
         {"settled", "reported: standard failure (standard)"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {"settled", "reported: std::bad_alloc (standard)"}},
        {"a number", [] { throw 42; }, {"settled", "reported: Unknown failure (Exception)"}},
        {"a foreign object",
         [] { throw ForeignFailure{"foreign"}; },
         {"settled", "reported: Unknown failure (Exception)"}},
        {"a text", [] { throw "text"; }, {"settled", "reported: Unknown failure (Exception)"}},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Guarded(c.handler).journal, c.journal);
    }
}

// The program's entry has nothing to settle.
TEST(DispatchGuard, SettlingIsOptional)
{
    int reports = 0;
    // With {} in place of the settling callback, the failure must still be reported once and must
    // not leave the call.
    CallGuarded([] { throw std::runtime_error("entry failed"); }, {}, [&reports](const std::exception&) { ++reports; });
    EXPECT_EQ(reports, 1);
}

}  // namespace
