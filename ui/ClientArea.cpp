#include "ui/ClientArea.h"

QSize ClientArea::minimumSizeHint() const
{
    // The extent runs from the client area's origin, not from the nearest
    // control: the room to the left of and above the controls is theirs too.
    const QRect controls = childrenRect();
    if (controls.isEmpty())
        return QSize(0, 0);
    return QSize(controls.right() + 1, controls.bottom() + 1);
}
