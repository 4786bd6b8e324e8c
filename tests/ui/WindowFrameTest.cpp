// A window designed by its outer size, on a window system that sizes it by
// its client area.
#include <gtest/gtest.h>

#include "ui/WindowFrame.h"

namespace {

TEST(WindowFrame, ClientAreaIsTheOuterSizeLessTheFrame)
{
    struct FrameCase {
        const char* name;
        FrameMargins frame;
        int clientWidth;
        int clientHeight;
    };
    // The main window's design: an outer size of 360 x 201.
    const FrameCase cases[] = {
        {"no window manager", {0, 0, 0, 0}, 360, 201},
        {"a frame with a title bar", {4, 23, 4, 4}, 352, 174},
        {"uneven sides", {1, 30, 3, 8}, 356, 163},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Extent client = ClientExtent({360, 201}, c.frame);
        EXPECT_EQ(client.width, c.clientWidth);
        EXPECT_EQ(client.height, c.clientHeight);
    }
}

}  // namespace
