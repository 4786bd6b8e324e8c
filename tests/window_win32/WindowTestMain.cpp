// The window tests run inside one application object, as the program does.
#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The tests are listed where there is no display to make the
    // application's window on.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication application(argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
