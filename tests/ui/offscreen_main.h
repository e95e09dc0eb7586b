// SPDX-License-Identifier: MIT
// main() for the window's QtTest suites: headless unless the caller chose a platform, and set up as
// the program sets itself up.
#pragma once

#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/platform/window_session.h"
#include "window_poller.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace millcalc::support {

// A modal box blocks the test that opened it until someone closes it. A test that expects one
// closes it within a few milliseconds; one still up at two ticks in a row was not expected: it
// fails the running test and is closed, so the suite goes on instead of hanging until its timeout.
class ModalWatchdog
{
public:
    ModalWatchdog()
        : m_poller(200, [this](QDialog* modal) { check(modal); })
    {
    }

private:
    void check(QDialog* modal)
    {
        if (modal == nullptr || modal != m_seen) {
            m_seen = modal;
            return;
        }
        m_seen = nullptr;
        const QByteArray message = "an unexpected modal box stayed open: \"" + modal->windowTitle().toUtf8() + '"';
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        modal->reject();
    }

    WindowPoller<QDialog> m_poller;
    QPointer<QDialog> m_seen;
};

template<class TestClass>
int runWindowTests(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::installAccessibility();
    const ModalWatchdog watchdog;
    int status = 0;
    {
        TestClass test;
        status = QTest::qExec(&test, argc, argv);
    }
    ui::endWindowSystemSession();
    return status;
}

} // namespace millcalc::support
