// SPDX-License-Identifier: MIT
// The language of messages as gettext chooses it: the first of LC_ALL, LC_MESSAGES and LANG that is
// set names the locale; in any but the C locale, LANGUAGE's first entry comes before it.
#include "ui/platform/message_language.h"

#include <QString>
#include <QtGlobal>

namespace millcalc::ui {

bool russianMessages()
{
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty()) {
            break;
        }
    }
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX") ||
        locale.startsWith(QLatin1String("C."))) {
        return false;
    }
    const QString preferred = qEnvironmentVariable("LANGUAGE").section(u':', 0, 0);
    const QString chosen = preferred.isEmpty() ? locale : preferred;
    return chosen.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0) == QLatin1String("ru");
}

} // namespace millcalc::ui
