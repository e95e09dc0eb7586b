// SPDX-License-Identifier: MIT
// The window's font: Tahoma when there is one, else the system's sans, sized so every caption fits.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace millcalc::ui {

inline constexpr qreal kWindowPointSize = 8.25;
inline constexpr qreal kCreditPointSize = 6.75;
// Fitting gives up a quarter point at a time, down to this size at the least.
inline constexpr qreal kFontStep = 0.25;
inline constexpr qreal kSmallestPointSize = 5;

// A text and the box it must fit in, in logical pixels.
struct FittedText
{
    QString text;
    QSize box;
};

// Tahoma if it can be registered from the file named at build time or the system knows it; the
// system's general font otherwise. Looked up once per application.
QString windowFontFamily();

// The window's family at the size the layout was drawn for, before any fitting.
QFont windowFont();

// The one walk down the sizes: from the largest, a quarter point smaller at a time down to
// kSmallestPointSize, the first size at which the font fits by the rule given; none if none does.
std::optional<qreal> largestFittingSize(QFont font, qreal largest, const std::function<bool(const QFont&)>& fits);

// The font at the wanted size, or a quarter point smaller at a time until every text fits its box
// (a wider fallback font keeps the layout and gives up size instead); the smallest size when none
// fits.
QFont fittedFont(const QString& family, qreal wantedPointSize, const QList<FittedText>& texts);

// Whether a text fits its box in the font, as fittedFont asks it; the window's tests ask it too.
bool fits(const QFont& font, const FittedText& text);

} // namespace millcalc::ui
