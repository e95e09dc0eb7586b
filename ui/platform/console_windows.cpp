// SPDX-License-Identifier: MIT
// A window program starts without a console: from cmd.exe its standard streams lead nowhere unless
// they were redirected, and the C runtime's streams then have no file to write to. The program can
// join the console of the process that started it and write there through the console's own calls.
#include "ui/platform/console.h"

#include <QFileInfo>

#include <windows.h>

namespace millcalc::ui {

namespace {

bool leadsSomewhere(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Joined once, on the first print: a window joined to a console would be ended with it.
HANDLE startingConsole()
{
    static const HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
            return INVALID_HANDLE_VALUE;
        }
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

} // namespace

void print(std::FILE* stream, const QString& text)
{
    // A file or pipe gets UTF-8, without a byte-order mark: every text arrives whole whatever the
    // code page (the ANSI code page of a Western system turns Cyrillic into question marks), as the
    // Linux build writes it in a UTF-8 locale, and a first line stays what a script matches.
    if (leadsSomewhere(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
        std::fputs(text.toUtf8().constData(), stream);
        return;
    }
    const HANDLE console = startingConsole();
    DWORD written = 0;
    if (console != INVALID_HANDLE_VALUE) {
        WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<DWORD>(text.size()),
                      &written, nullptr);
    }
}

QString usageName(const QString& firstArgument)
{
    return QFileInfo(firstArgument).completeBaseName();
}

} // namespace millcalc::ui
