// SPDX-License-Identifier: MIT
// Real key events through the X server's XTest extension. Kept apart from Qt code because Xlib's
// headers define macros (KeyRelease, None, ...) that clash with Qt's names.
#pragma once

#include <initializer_list>

class XKeyboard
{
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool open() const { return m_display != nullptr; }
    void focus(unsigned long window);
    // Presses the modifiers, taps the key (a keysym), releases the modifiers, and waits until the
    // server has taken the events.
    void tap(unsigned long key, std::initializer_list<unsigned long> modifiers);

private:
    void send(unsigned long key, bool press);

    struct _XDisplay* m_display;
};
