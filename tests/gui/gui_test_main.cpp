#include <gtest/gtest.h>

#include <QApplication>

#include "mainwindow/vantor_fonts.h"

int main(int argc, char** argv) {
    // Listing the tests runs without the CTest environment; offscreen serves both.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setFont(LayoutFont(11));
    return RUN_ALL_TESTS();
}
