// SPDX-License-Identifier: MIT
// Windows sets none of the locale's variables: the user's display language is the choice, which
// Windows keeps apart from the regional format. Qt's list of the user's languages is not it, since
// Qt puts the format's language first (a Russian display with English formats would read English).
#include "ui/platform/message_language.h"

#include <QString>

#include <cwchar>
#include <string>
#include <windows.h>

namespace millcalc::ui {

bool russianMessages()
{
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
        return false;
    }
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
        return false;
    }
    // Names such as "uk-UA", each ended by a null, in the user's order; the first of the two
    // languages the program speaks decides.
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        const QString language = QString::fromWCharArray(name).section(u'-', 0, 0);
        if (language == QLatin1String("ru")) {
            return true;
        }
        if (language == QLatin1String("en")) {
            return false;
        }
    }
    return false;
}

} // namespace millcalc::ui
