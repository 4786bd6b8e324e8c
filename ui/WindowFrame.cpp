/*
 * Takes the frame's margins off an outer size: 800 by 600 less 8 left, 31 top, 8 right and 8
 * bottom leaves 784 by 561.
 */
#include "ui/WindowFrame.h"

Extent ClientExtent(Extent outer, const FrameMargins& frame)
{
    return {outer.width - frame.left - frame.right, outer.height - frame.top - frame.bottom};
}
