#pragma once
// Entry point for a Qt Test executable: temporary home first, then the application
// with the same identity as the program, then the test object.
#include "testhome.h"
#include "platform/system/apppath.h"

#include <QApplication>
#include <QtTest>

#define TESVARAN_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                      \
    {                                                                    \
        TestSupport::prepareEnvironment();                               \
        AppPaths::PrepareApplicationAttributes();                        \
        QApplication app(argc, argv);                                    \
        AppPaths::SetApplicationIdentity();                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        TestObject tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&tc, argc, argv);                            \
    }
