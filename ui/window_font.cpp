// SPDX-License-Identifier: MIT
#include "ui/window_font.h"

#include "ui/font_settings.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>

namespace millcalc::ui {

namespace {

constexpr qreal kStep = 0.25;
constexpr qreal kSmallestPointSize = 5;

bool registerFontFile(const QString& path, const QString& family)
{
    if (path.isEmpty() || !QFile::exists(path)) {
        return false;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

// The width QLineEdit leaves its text: the contents less the text margins and its own margin of
// two pixels on either side.
int textRoom(const QLineEdit& edit)
{
    constexpr int kLineEditMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * kLineEditMargin;
}

// As QLineEdit decides whether to scroll: the text and the caret's pixel within the room.
bool fitsField(const QFont& font, const QString& text, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= room;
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
    const QRect ink = metrics.boundingRect(text.text);
    return metrics.horizontalAdvance(text.text) <= text.box.width() && ink.left() >= 0 &&
        ink.right() < text.box.width() && metrics.height() <= text.box.height();
}

QFont fittedFont(const QString& family, qreal wantedPointSize, const QList<FittedText>& texts)
{
    QFont font(family);
    for (qreal size = wantedPointSize; size >= kSmallestPointSize; size -= kStep) {
        font.setPointSizeF(size);
        if (std::all_of(texts.begin(), texts.end(), [&](const FittedText& t) { return fits(font, t); })) {
            return font;
        }
    }
    return font;
}

void fitFieldText(QLineEdit& edit)
{
    const QString text = edit.text();
    const QFont inherited = edit.parentWidget()->font();
    const int room = textRoom(edit);
    std::optional<qreal> fitted;
    // Every character takes at least a pixel: a longer text fits at no size, and is not measured.
    if (text.size() <= room && !fitsField(inherited, text, room)) {
        QFont smaller = inherited;
        for (qreal size = inherited.pointSizeF() - kStep; size >= kSmallestPointSize; size -= kStep) {
            smaller.setPointSizeF(size);
            if (fitsField(smaller, text, room)) {
                fitted = size;
                break;
            }
        }
    }

    const bool shrunk = edit.testAttribute(Qt::WA_SetFont);
    if (!fitted) {
        if (shrunk) {
            edit.setFont(QFont());
        }
        return;
    }
    if (!shrunk || edit.font().pointSizeF() != *fitted) {
        // Only the size: family and the rest still come from the window.
        QFont font;
        font.setPointSizeF(*fitted);
        edit.setFont(font);
    }
}

} // namespace millcalc::ui
