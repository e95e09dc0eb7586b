// SPDX-License-Identifier: MIT
// The window's font: Tahoma when there is one, else the system's sans, sized so every caption fits.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

namespace millcalc::ui {

inline constexpr qreal kWindowPointSize = 8.25;
inline constexpr qreal kCreditPointSize = 6.75;

// A text and the box it must fit in, in logical pixels.
struct FittedText
{
    QString text;
    QSize box;
};

// Tahoma if the system knows it or it can be registered from the file named at build time; the
// system's general font otherwise.
QString windowFontFamily();

// The font at the wanted size, or a quarter point smaller at a time until every text fits its box
// (a wider fallback font keeps the layout and gives up size instead).
QFont fittedFont(const QString& family, qreal wantedPointSize, const QList<FittedText>& texts);

bool fits(const QFont& font, const FittedText& text);

} // namespace millcalc::ui
