#include <gtest/gtest.h>

#include <QApplication>

#include "mainwindow/vantor_fonts.h"

int main(int argc, char** argv) {
    // Off Windows the offscreen platform serves CTest and a listing of the tests alike. On
    // Windows the window's own platform, with its frames and the system's fonts (Wine passes
    // no QT_ variable on, so the choice is made here); -platform on the command line still wins.
#ifdef Q_OS_WIN
    constexpr char kPlatform[] = "windows";
#else
    constexpr char kPlatform[] = "offscreen";
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", kPlatform);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setFont(LayoutFont(11));
    return RUN_ALL_TESTS();
}
