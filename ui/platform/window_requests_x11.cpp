// SPDX-License-Identifier: MIT
// On X11 Qt queues its requests and sends them when it next reads events from the server. An idle
// window has none to read, so a changed icon could sit in the queue for a good part of a second
// (tests/ui/window_requests_test.cpp shows whether the Qt in use still does that). And Qt writes a
// window's WM_NAME in the locale's encoding, which in the C locale mangles a Russian title.
#include "ui/platform/window_requests.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace millcalc::ui {

namespace {

// Asked of the platform Qt runs on: Wayland has no X11 interface, offscreen one without a
// connection.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The byte of a Cyrillic letter in the right half of ISO 8859-5, or 0.
char cyrillicByte(char32_t c)
{
    const bool inSet = (c >= 0x401 && c <= 0x40C) || (c >= 0x40E && c <= 0x44F) || (c >= 0x451 && c <= 0x45C) ||
        c == 0x45E || c == 0x45F;
    return inSet ? static_cast<char>(c - 0x360) : '\0';
}

// The text as COMPOUND_TEXT, the encoding the ICCCM gives a title any locale can read: ASCII as it
// is, the rest of Latin-1 and the Cyrillic letters in the right halves of ISO 8859-1 and ISO 8859-5,
// each designated as it is needed, and any other character in a UTF-8 segment.
QByteArray compoundText(const QString& text)
{
    enum class Right : std::uint8_t { Latin1, Cyrillic, Unknown };
    // The initial state: ASCII on the left, Latin-1 on the right.
    Right right = Right::Latin1;
    bool utf8 = false;
    QByteArray out;
    for (const char32_t c : text.toUcs4()) {
        const char cyrillic = cyrillicByte(c);
        const bool latin1 = c >= 0xA0 && c <= 0xFF;
        const bool other = c >= 0x80 && !latin1 && cyrillic == '\0';
        if (utf8 && !other) {
            // Back to the ISO 2022 designations, which are given again before their next use.
            out += "\x1b%@";
            utf8 = false;
            right = Right::Unknown;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (latin1) {
            if (right != Right::Latin1) {
                out += "\x1b-A";
                right = Right::Latin1;
            }
            out += static_cast<char>(c);
        } else if (cyrillic != '\0') {
            if (right != Right::Cyrillic) {
                out += "\x1b-L";
                right = Right::Cyrillic;
            }
            out += cyrillic;
        } else {
            if (!utf8) {
                out += "\x1b%G";
                utf8 = true;
            }
            out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    if (utf8) {
        out += "\x1b%@";
    }
    return out;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

// Writes WM_NAME again after Qt: as a window is shown (Qt writes its title as it makes the native
// window) and as its title changes.
class TitleWriter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && widget->windowHandle() != nullptr &&
                widget->windowHandle()->handle() != nullptr) {
                write(*widget->windowHandle());
            }
        }
        return false;
    }

private:
    void write(const QWindow& window)
    {
        xcb_connection_t* connection = x11Connection();
        if (connection == nullptr) {
            return;
        }
        if (m_compoundText == XCB_ATOM_NONE) {
            m_compoundText = internAtom(connection, "COMPOUND_TEXT");
        }
        if (m_compoundText == XCB_ATOM_NONE) {
            return;
        }
        const QByteArray title = compoundText(window.title());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                            XCB_ATOM_WM_NAME, m_compoundText, 8, static_cast<uint32_t>(title.size()),
                            title.constData());
    }

    xcb_atom_t m_compoundText = XCB_ATOM_NONE;
};

} // namespace

void flushWindowSystem()
{
    if (xcb_connection_t* connection = x11Connection()) {
        xcb_flush(connection);
    }
}

void keepTitlesReadableInAnyLocale()
{
    if (x11Connection() != nullptr) {
        qApp->installEventFilter(new TitleWriter(qApp));
    }
}

} // namespace millcalc::ui
