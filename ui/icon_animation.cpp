// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include "ui/window_system.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#ifdef MILLCALC_WAYLAND_TOPLEVEL_ICON
#include <cstring>
#include <wayland-client.h>
#endif

namespace millcalc::ui {

namespace {

#ifdef MILLCALC_WAYLAND_TOPLEVEL_ICON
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
bool compositorOffers(const char* interface)
{
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    wl_display* display = wayland != nullptr ? wayland->display() : nullptr;
    if (display == nullptr) {
        return false;
    }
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
#endif

// Whether the window system Qt runs on shows a window's own icon anywhere. X11 window managers and
// panels (XWayland's too) do. Native Wayland has had no request for it before xdg-toplevel-icon-v1,
// which Qt sends from 6.10 on where the compositor offers it; without it only Qt's own title bar
// would draw a frame now and then, not worth 50 wake-ups a second.
bool windowIconIsShown()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return true;
    }
#ifdef MILLCALC_WAYLAND_TOPLEVEL_ICON
    return compositorOffers("xdg_toplevel_icon_manager_v1");
#else
    return false;
#endif
}

} // namespace

IconAnimation::IconAnimation(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    Timer.setInterval(kIntervalMs);
    connect(&Timer, &QTimer::timeout, this, &IconAnimation::tick);
    if (windowIconIsShown()) {
        Timer.start();
    }
}

void IconAnimation::loadFrames()
{
    if (!Image1.front().isNull()) {
        return;
    }
    // Only the 32-pixel picture: the window system sends the icon at every size it holds, and of
    // the sizes that stay sharp on a panel at 200 % this is the one the desktop redraws cheapest
    // (./dev bench, "what the desktop pays").
    const std::array<QImage, kIconFrameCount> frames = loadIconFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Image1[i] = QIcon(QPixmap::fromImage(frames[i]));
    }
    if (!Timer.isActive()) {
        m_window->setWindowIcon(Image1.front());
    }
}

void IconAnimation::tick()
{
    // A window that was never shown has not loaded its frames yet.
    loadFrames();
    m_window->setWindowIcon(Image1[IconFrame]);
    flushWindowSystem();
    IconFrame = static_cast<std::uint16_t>((IconFrame + 1) % kIconFrameCount);
}

} // namespace millcalc::ui
