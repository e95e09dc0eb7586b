// SPDX-License-Identifier: MIT
#include "ui/platform/error_box.h"

#include <cwchar>
#include <iterator>
#include <windows.h>

namespace millcalc::ui {

namespace {

// A CBT hook on the calling thread watches windows being created and calls the reporter for a
// dialog box, from refuseErrorBoxes until allowErrorBoxes.
HHOOK hook = nullptr;
void (*reporter)() = nullptr;

// The window class of every dialog box, MessageBox's among them.
constexpr wchar_t kDialogClass[] = L"#32770";

LRESULT CALLBACK beforeWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        // Eight characters, one more than "#32770" and its null need: a longer class name is cut
        // to seven characters and so cannot compare equal.
        wchar_t name[std::size(kDialogClass) + 1] {};
        const auto window = reinterpret_cast<HWND>(wParam);
        if (GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
            std::wcscmp(name, kDialogClass) == 0) {
            reporter();
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

void refuseErrorBoxes(void (*report)())
{
    // Set before the hook, which calls it without a null check.
    reporter = report;
    hook = SetWindowsHookExW(WH_CBT, beforeWindow, nullptr, GetCurrentThreadId());
}

void allowErrorBoxes()
{
    // Null if installing failed or the hook is already removed; the call then does nothing.
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

} // namespace millcalc::ui
