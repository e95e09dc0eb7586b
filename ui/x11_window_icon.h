// SPDX-License-Identifier: MIT
// The animated icon written straight to the X server. Qt's setWindowIcon converts the whole icon
// again on every call (scaling, ARGB conversion) and tells every child widget about it; with the
// icon changing 50 times a second that was most of what the program did while idle. Here each
// frame's _NET_WM_ICON value is made once, and a tick only sends it.
#pragma once

#include "ui/artwork.h"

#include <QtGui/qwindowdefs.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace millcalc::ui {

class X11WindowIcon
{
public:
    // Null unless the application runs on X11 (and was built with XCB).
    static std::unique_ptr<X11WindowIcon> forApplication(const std::array<FrameImages, kIconFrameCount>& frames);

    X11WindowIcon(xcb_connection_t* connection, std::uint32_t atom,
                  const std::array<FrameImages, kIconFrameCount>& frames);

    // Gives the window the icon of frame `index` and sends the request at once: Qt would otherwise
    // hold it in its output buffer, on an idle window for a good part of a second.
    void show(WId window, std::size_t index);

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_atom;
    // Per frame: width, height and the non-premultiplied ARGB pixels, for 16 × 16 and 32 × 32.
    std::array<std::vector<std::uint32_t>, kIconFrameCount> m_values;
    // The events Qt selected on the window last shown to, read once per window.
    std::uint32_t m_window = 0;
    std::uint32_t m_eventMask = 0;
};

} // namespace millcalc::ui
