#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// What the tab order needs to know of one control of a form.
struct TabStop {
    int tabOrder;
    // Enabled and not hidden: a control that cannot take the focus is passed
    // over when the form gives the focus to its first control.
    bool canFocus;
};

// The positions in `controls`, which lists a form's controls in the order
// they were created, in tab order: by TabOrder, and controls of equal order
// in the order they were created.
std::vector<std::size_t> TabSequence(const std::vector<TabStop>& controls);

// The position in `controls` of the first control in tab order that can take
// the focus; none when no control can.
std::optional<std::size_t> FirstInTabOrder(const std::vector<TabStop>& controls);
