/*
 * Checks the title that failure boxes show as their caption.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"

namespace {

TEST(ApplicationTitle, IsTheApplicationsTitleForThisProgram)
{
    EXPECT_EQ(Application->Title(), "window_tests");
}

}  // namespace
