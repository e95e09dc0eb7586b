// SPDX-License-Identifier: MIT
// main() for the window's QtTest suites: headless unless the caller chose a platform. A run asked
// for X11 with no X server skips (exit code 77) instead of aborting in the toolkit.
#pragma once

#include <QApplication>
#include <QtTest>

#include <cstdio>

#define MILLCALC_UI_TEST_MAIN(TestClass)                                                                               \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {                                                          \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        }                                                                                                              \
        if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {                           \
            std::puts("no X display (DISPLAY is unset): skipped");                                                     \
            return 77;                                                                                                 \
        }                                                                                                              \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
