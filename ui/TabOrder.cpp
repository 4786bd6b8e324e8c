/*
 * Works on positions instead of the controls themselves, so that each result indexes the caller's
 * list.
 */
#include "ui/TabOrder.h"

#include <algorithm>
#include <numeric>

std::vector<std::size_t> TabSequence(const std::vector<TabStop>& controls)
{
    std::vector<std::size_t> sequence(controls.size());
    std::iota(sequence.begin(), sequence.end(), std::size_t{0});
    // Stability keeps creation order among equals: tab orders 1, 0, 0 give the sequence 1, 2, 0.
    std::stable_sort(sequence.begin(), sequence.end(),
                     [&controls](std::size_t a, std::size_t b) { return controls[a].tabOrder < controls[b].tabOrder; });
    return sequence;
}

std::optional<std::size_t> FirstInTabOrder(const std::vector<TabStop>& controls)
{
    // An empty list, or one without a focusable control, falls through to nullopt.
    for (std::size_t position : TabSequence(controls)) {
        if (controls[position].canFocus)
            return position;
    }
    return std::nullopt;
}
