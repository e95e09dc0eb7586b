// SPDX-License-Identifier: MIT
// main() for the window's QtTest suites: headless unless the caller chose a platform, and set up as
// the program sets itself up.
#pragma once

#include "ui/accessibility.h"
#include "ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace millcalc::support {

// A modal box blocks the test that opened it until someone closes it. A test that expects one
// closes it within a few milliseconds; one still up at two ticks in a row was not expected: it
// fails the running test and is closed, so the suite goes on instead of hanging until its timeout.
class ModalWatchdog : public QObject
{
public:
    ModalWatchdog()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
        m_timer.start(200);
    }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal != m_seen) {
            m_seen = modal;
            return;
        }
        m_seen = nullptr;
        const QByteArray message = "an unexpected modal box stayed open: \"" + modal->windowTitle().toUtf8() + '"';
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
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
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace millcalc::support
