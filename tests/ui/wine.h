// SPDX-License-Identifier: MIT
// Whether a Windows build of a test runs under Wine rather than on Windows, for the few facts in
// which the two differ (their fonts measure differently). Only Wine's ntdll exports its version.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace millcalc::support {

inline bool runsUnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace millcalc::support
