// SPDX-License-Identifier: MIT
// A popup menu or a modal box runs an event loop of its own, which blocks the test that opened it
// until someone closes it. A poller looks from the event loop, at a fixed interval, for the window
// that blocks, so that a test can inspect and close it, or fail on one nobody expected.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace millcalc::support {

// Hands on, at every tick, the popup or else the modal window that is up if it is a Window, and
// nullptr otherwise.
template<class Window>
class WindowPoller : public QObject
{
public:
    WindowPoller(int intervalMs, std::function<void(Window*)> tick)
        : m_tick(std::move(tick))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* up = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                       : QApplication::activeModalWidget();
            auto* window = qobject_cast<Window*>(up);
            m_tick(window != nullptr && window->isVisible() ? window : nullptr);
        });
        m_timer.start(intervalMs);
    }

private:
    std::function<void(Window*)> m_tick;
    QTimer m_timer;
};

// Runs open, which brings a Window up now or from the event loop, calls inspect on the first one
// from inside its own event loop, and closes it unless inspect did. Says whether one came up.
template<class Window>
bool whileUp(const std::function<void()>& open, const std::function<void(Window*)>& inspect)
{
    bool seen = false;
    const WindowPoller<Window> poller(5, [&](Window* window) {
        if (window == nullptr || seen) {
            return;
        }
        seen = true;
        inspect(window);
        if (window->isVisible()) {
            window->close();
        }
    });
    open();
    return QTest::qWaitFor([&] { return seen; }, 2000);
}

} // namespace millcalc::support
