// A form's tab order, and which control takes the focus first.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/TabOrder.h"

namespace {

// Controls listed in the order they were created; `canFocus` false stands
// for a disabled or hidden control.
TEST(TabOrder, ByTabOrderThenByCreationFirstThatCanTakeTheFocus)
{
    struct OrderCase {
        const char* name;
        std::vector<TabStop> controls;
        std::vector<std::size_t> sequence;
        std::optional<std::size_t> first;
    };
    const OrderCase cases[] = {
        {"none", {}, {}, std::nullopt},
        {"one", {{0, true}}, {0}, 0},
        {"created second, order 0", {{1, true}, {0, true}}, {1, 0}, 1},
        {"equal orders keep creation order", {{0, true}, {0, true}, {0, true}}, {0, 1, 2}, 0},
        {"mixed", {{2, true}, {0, true}, {2, true}, {1, true}, {0, true}}, {1, 4, 3, 0, 2}, 1},
        // Controls that cannot take the focus keep their places in the
        // chain, but the focus passes them over.
        {"lowest order cannot take the focus", {{1, true}, {0, false}}, {1, 0}, 0},
        {"created first of equal orders cannot", {{0, false}, {0, true}, {1, true}}, {0, 1, 2}, 1},
        {"no control can", {{0, false}, {1, false}}, {0, 1}, std::nullopt},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabSequence(c.controls), c.sequence);
        EXPECT_EQ(FirstInTabOrder(c.controls), c.first);
    }
}

}  // namespace
