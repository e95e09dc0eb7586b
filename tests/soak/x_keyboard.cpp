// SPDX-License-Identifier: MIT
#include "soak/x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <iterator>

// Sends key events to the X server over one connection held for the object's lifetime; if
// connecting fails the pointer stays null, so open() must be true before focus() or tap().
XKeyboard::XKeyboard()
    : m_display(XOpenDisplay(nullptr))
{
}

XKeyboard::~XKeyboard()
{
    if (m_display) {
        XCloseDisplay(m_display);
    }
}

void XKeyboard::focus(unsigned long window)
{
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
}

void XKeyboard::tap(unsigned long key, std::initializer_list<unsigned long> modifiers)
{
    for (const unsigned long modifier : modifiers) {
        send(modifier, true);
    }
    send(key, true);
    send(key, false);
    // Modifiers go up in reverse: Control, Shift pressed means Shift, Control released.
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) {
        send(*m, false);
    }
    XSync(m_display, False);
}

void XKeyboard::send(unsigned long key, bool press)
{
    // XTest takes keycodes, which carry no shift level, so a capital letter needs Shift among the
    // modifiers.
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), press ? True : False, CurrentTime);
}
