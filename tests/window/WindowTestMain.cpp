// The window tests run inside one application object, as the program does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "ui/Application.h"

int main(int argc, char** argv)
{
    // ctest runs the tests on the offscreen platform; listing them at build
    // time runs the binary outside ctest's environment, and needs one too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->Initialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
