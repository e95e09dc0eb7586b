// SPDX-License-Identifier: MIT
// Qt 6.4's Wayland client reads the connection in two threads of its own, one on behalf of the main
// thread: the main thread prepares a read, and that thread polls and reads for it. When the
// QApplication ends just after the main thread prepared one and before that thread took it up, the
// thread quits without ever reading or cancelling it; libwayland then holds every other reader until
// it does, and the second thread, reading the compositor's answers to the last requests, waits
// forever while the QApplication waits for that thread (a hang at exit seen about once in a hundred
// runs on a busy machine). A roundtrip made here by the main thread completes only once every
// prepared read was read, the thread's included; with no event processed afterwards, the main thread
// prepares none again, and the threads end cleanly.
//
// The second thread also answers the windows' frame callbacks: it destroys the callback, then, under
// the window's frame lock, marks the frame answered and posts the rest to the main thread. A window
// that hides destroys its callback too, in the main thread and without that lock. Where the two
// meet, libwayland aborts on the callback destroyed twice, or the thread posts for a window the main
// thread is deleting (seen about once in 800 runs of the icon suite on a busy machine). Qt delivers
// a window's update request only once its last frame was answered, from that posted rest, and asking
// for one takes the frame lock: in the update request, with the lock taken once more and nothing
// drawn, no callback is left to meet, and the window hides.
#include "ui/platform/window_session.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <cstring>
#include <wayland-client.h>

namespace millcalc::ui {

namespace {

wl_display* waylandDisplay()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return nullptr;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Before 6.5 Qt names its display only through the platform's native interface.
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
#else
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#endif
}

struct GlobalSearch
{
    const char* interface;
    bool found;
};

void globalOffered(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    auto* search = static_cast<GlobalSearch*>(data);
    search->found = search->found || std::strcmp(interface, search->interface) == 0;
}

void globalRemoved(void*, wl_registry*, uint32_t) { }

// Whether the compositor offers a global of the interface, asked on an event queue of our own so
// that nothing of Qt's queue is read here.
bool compositorOffers(wl_display* display, const char* interface)
{
    static const wl_registry_listener listener {globalOffered, globalRemoved};
    GlobalSearch search {interface, false};
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_registry_add_listener(registry, &listener, &search);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(ours);
    wl_event_queue_destroy(queue);
    return search.found;
}

// A compositor that does not show the window answers none of its frames; Qt then takes the window
// as hidden after 100 ms, and the window hides after this, as it would anyway.
constexpr int kFrameAnswerWaitMs = 500;

// Hides a window in its next update request, or once the wait is over.
class HideAfterFrame : public QObject
{
public:
    HideAfterFrame(QWindow& window, std::function<void()> hide)
        : QObject(&window)
        , m_window(window)
        , m_hide(std::move(hide))
    {
        window.installEventFilter(this);
        QTimer::singleShot(kFrameAnswerWaitMs, this, &HideAfterFrame::hideNow);
        window.requestUpdate();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::UpdateRequest) {
            return false;
        }
        // Asking again waits for the frame lock, should the event thread still hold it.
        m_window.requestUpdate();
        hideNow();
        // Not drawn: a new frame would ask for a new callback.
        return true;
    }

private:
    void hideNow()
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_window.removeEventFilter(this);
        deleteLater();
        m_hide();
    }

    QWindow& m_window;
    std::function<void()> m_hide;
    bool m_done = false;
};

} // namespace

bool hideAfterLastFrame(QWidget& window, const std::function<void()>& hide)
{
    QWindow* handle = window.windowHandle();
    if (waylandDisplay() == nullptr || handle == nullptr || !handle->isVisible()) {
        return false;
    }
    new HideAfterFrame(*handle, hide);
    return true;
}

bool windowIconIsShown()
{
    wl_display* display = waylandDisplay();
    if (display == nullptr) {
        return true;
    }
    constexpr bool kQtSendsTheIcon = QT_VERSION >= QT_VERSION_CHECK(6, 10, 0);
    return kQtSendsTheIcon && compositorOffers(display, "xdg_toplevel_icon_manager_v1");
}

void endWindowSystemSession()
{
    wl_display* display = waylandDisplay();
    if (display == nullptr) {
        return;
    }
    // The QApplication would delete these only after the roundtrip, sending requests it never
    // waits for; a window with a parent goes with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window != nullptr && window->parentWidget() == nullptr) {
            delete window.data();
        }
    }
    wl_display_roundtrip(display);
}

} // namespace millcalc::ui
