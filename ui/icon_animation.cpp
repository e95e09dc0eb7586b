// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(MILLCALC_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define MILLCALC_FLUSH_X11 1
#endif

namespace millcalc::ui {

IconAnimation::IconAnimation(QWidget* window)
    : QObject(window)
    , m_window(window)
{
#ifdef MILLCALC_FLUSH_X11
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        m_xcb = x11->connection();
    }
#endif
    Timer.setInterval(kIntervalMs);
    connect(&Timer, &QTimer::timeout, this, &IconAnimation::tick);
    Timer.start();
}

void IconAnimation::loadFrames()
{
    if (Image1.front().isNull()) {
        Image1 = loadIconFrames();
    }
}

void IconAnimation::tick()
{
    // A window that was never shown has not loaded its frames yet.
    loadFrames();
    m_window->setWindowIcon(Image1[IconFrame]);
    flushToWindowSystem();
    IconFrame = static_cast<std::uint16_t>((IconFrame + 1) % kIconFrameCount);
}

// Qt's X11 backend keeps property changes in its output buffer until something else flushes it,
// which on an idle window happens only a few times a second; the icon must go out on every tick.
void IconAnimation::flushToWindowSystem()
{
#ifdef MILLCALC_FLUSH_X11
    if (m_xcb != nullptr) {
        xcb_flush(m_xcb);
    }
#endif
}

} // namespace millcalc::ui
