// SPDX-License-Identifier: MIT
// A program started from a terminal writes to it already.
#include "ui/platform/console.h"

namespace millcalc::ui {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QString usageName(const QString& firstArgument)
{
    return firstArgument;
}

} // namespace millcalc::ui
