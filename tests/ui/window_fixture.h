// SPDX-License-Identifier: MIT
// Finds the window's controls by object name, as a user of the window would know them.
#pragma once

#include "ui/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace millcalc::support {

inline std::unique_ptr<ui::FrmMain> shownWindow()
{
    auto window = std::make_unique<ui::FrmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qWarning("the window was not exposed");
    }
    return window;
}

// Closes the window as its close button does and deletes it once it has hidden, which on Wayland
// it does only after its last frame was answered (ui/platform/window_session.h): deleting it
// shown would hide it at any moment.
inline void closeWindow(std::unique_ptr<ui::FrmMain>& window)
{
    window->close();
    if (!QTest::qWaitFor([&window] { return !window->isVisible(); })) {
        qWarning("the window did not hide");
    }
    window.reset();
}

inline QLineEdit* field(const QWidget& window, const char* name)
{
    auto* edit = window.findChild<QLineEdit*>(QLatin1String(name));
    if (edit == nullptr) {
        qFatal("no text field %s", name);
    }
    return edit;
}

inline QLabel* label(const QWidget& window, const char* name)
{
    auto* found = window.findChild<QLabel*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no label %s", name);
    }
    return found;
}

// Types into a field the way a keyboard does: a press and a release per character.
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// Presses Tab in the field that has the focus and releases it where the focus went, as a typist's
// Tab does; returns that field.
inline QLineEdit* tabOn()
{
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (next != nullptr) {
        QTest::keyRelease(next, Qt::Key_Tab);
    }
    return next;
}

} // namespace millcalc::support
