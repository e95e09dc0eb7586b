// SPDX-License-Identifier: MIT
#include "ui/x11_window_icon.h"

#include <QGuiApplication>

#include <cstdlib>

#if defined(MILLCALC_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define MILLCALC_X11_ICON 1
#endif

namespace millcalc::ui {

namespace {

void append(std::vector<std::uint32_t>& value, const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    value.push_back(static_cast<std::uint32_t>(argb.width()));
    value.push_back(static_cast<std::uint32_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        value.insert(value.end(), row, row + argb.width());
    }
}

} // namespace

std::unique_ptr<X11WindowIcon> X11WindowIcon::forApplication(const std::array<FrameImages, kIconFrameCount>& frames)
{
#ifdef MILLCALC_X11_ICON
    // The offscreen platform answers to the X11 interface too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return nullptr;
    }
    constexpr char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (reply == nullptr) {
        return nullptr;
    }
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return std::make_unique<X11WindowIcon>(connection, atom, frames);
#else
    Q_UNUSED(frames);
    return nullptr;
#endif
}

X11WindowIcon::X11WindowIcon(xcb_connection_t* connection, std::uint32_t atom,
                             const std::array<FrameImages, kIconFrameCount>& frames)
    : m_connection(connection)
    , m_atom(atom)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        append(m_values[i], frames[i].normal);
        append(m_values[i], frames[i].doubled);
    }
}

void X11WindowIcon::show(WId window, std::size_t index)
{
#ifdef MILLCALC_X11_ICON
    const auto id = static_cast<xcb_window_t>(window);
    if (id != m_window) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr);
        if (attributes == nullptr) {
            return;
        }
        m_eventMask = attributes->your_event_mask;
        std::free(attributes);
        m_window = id;
    }
    // Qt listens for property changes on its windows, and the notice of this one would wake both
    // of its threads on every tick only to be dropped. So the window stops listening for the one
    // request, with the server grabbed so that no other client's change can fall in between.
    const std::uint32_t quiet = m_eventMask & ~std::uint32_t {XCB_EVENT_MASK_PROPERTY_CHANGE};
    const std::vector<std::uint32_t>& value = m_values[index];
    xcb_grab_server(m_connection);
    xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &quiet);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_atom, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(value.size()), value.data());
    xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &m_eventMask);
    xcb_ungrab_server(m_connection);
    xcb_flush(m_connection);
#else
    Q_UNUSED(window);
    Q_UNUSED(index);
#endif
}

} // namespace millcalc::ui
