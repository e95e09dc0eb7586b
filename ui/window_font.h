// SPDX-License-Identifier: MIT
// The window's font: Tahoma when there is one, else the system's sans, sized so every caption fits.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

class QLineEdit;

namespace millcalc::ui {

inline constexpr qreal kWindowPointSize = 8.25;
inline constexpr qreal kCreditPointSize = 6.75;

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

// The font at the wanted size, or a quarter point smaller at a time until every text fits its box
// (a wider fallback font keeps the layout and gives up size instead).
QFont fittedFont(const QString& family, qreal wantedPointSize, const QList<FittedText>& texts);

bool fits(const QFont& font, const FittedText& text);

// Shows a text field's whole text: while the font it inherits would clip the text, the field draws
// it in the largest smaller size (a quarter point at a time) that fits, and back in the inherited
// font once the text fits again. A text that would not fit even at the smallest size, such as a
// long paste, stays in the inherited font and scrolls as usual.
void fitFieldText(QLineEdit& edit);

} // namespace millcalc::ui
