// SPDX-License-Identifier: MIT
#include "ui/window_font.h"

#include "ui/font_settings.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace millcalc::ui {

namespace {

bool registerFontFile(const QString& path, const QString& family)
{
    // An empty path would pass for no file anyway, and either case leaves the choice to the family
    // lookup in windowFontFamily.
    if (path.isEmpty() || !QFile::exists(path)) {
        return false;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    // addApplicationFont gives -1 for a file it can't load; a file that loads but holds another
    // family also counts as a failure, though its fonts stay registered.
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

} // namespace

QString windowFontFamily()
{
    static const QString family = [] {
        QString tahoma = QStringLiteral("Tahoma");
        // The file first: asking the font database about a family it lacks costs a font
        // configuration lookup, and the font configuration does not list Wine's Tahoma.
        if (registerFontFile(QString::fromUtf8(kTahomaFile), tahoma) || QFontDatabase::hasFamily(tahoma)) {
            return tahoma;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont windowFont()
{
    QFont font(windowFontFamily());
    font.setPointSizeF(kWindowPointSize);
    return font;
}

bool fits(const QFont& font, const FittedText& text)
{
    const QFontMetrics metrics(font);
    // Glyphs can reach left of the origin or past the advance, so the ink is checked as well as
    // the advance. QRect::right() is left + width - 1, hence the strict comparison: in a box 40
    // wide, the last ink pixel may be 39.
    const QRect ink = metrics.boundingRect(text.text);
    return metrics.horizontalAdvance(text.text) <= text.box.width() && ink.left() >= 0 &&
        ink.right() < text.box.width() && metrics.height() <= text.box.height();
}

std::optional<qreal> largestFittingSize(QFont font, qreal largest, const std::function<bool(const QFont&)>& fits)
{
    // Quarter points are exact in binary, so from 8.25 the walk ends on exactly 5, after 14 sizes.
    // A start below 5 tries none, as with a font sized in pixels, whose pointSizeF is -1.
    for (qreal size = largest; size >= kSmallestPointSize; size -= kFontStep) {
        font.setPointSizeF(size);
        if (fits(font)) {
            return size;
        }
    }
    return std::nullopt;
}

QFont fittedFont(const QString& family, qreal wantedPointSize, const QList<FittedText>& texts)
{
    QFont font(family);
    const auto everyTextFits = [&](const QFont& sized) {
        return std::all_of(texts.begin(), texts.end(), [&](const FittedText& t) { return fits(sized, t); });
    };
    // With no texts the rule holds at once, and the wanted size stays unless it is below 5.
    font.setPointSizeF(largestFittingSize(font, wantedPointSize, everyTextFits).value_or(kSmallestPointSize));
    return font;
}

} // namespace millcalc::ui
