// SPDX-License-Identifier: MIT
#include "ui/field_view.h"

#include "ui/artwork.h"
#include "ui/layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <algorithm>

namespace millcalc::ui {

namespace {

const char16_t* describe(Picture picture)
{
    return picture == Picture::Auto ? u"вычислено" : u"введено";
}

} // namespace

FieldView::FieldView(std::array<QLineEdit*, kFieldCount> fields, std::array<QLabel*, kIndicatorCount> indicators)
    : m_fields(fields)
    , m_indicators(indicators)
{
    for (const Field field : kFields) {
        edit(field)->setAccessibleDescription(unitOf(field));
    }
}

FieldState FieldView::ReadField(Field field)
{
    const QLineEdit* line = edit(field);
    const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return {line->text().toStdU16String(), static_cast<std::size_t>(caret)};
}

void FieldView::SetFieldText(Field field, const std::u16string& text)
{
    QLineEdit* line = edit(field);
    const QString value = QString::fromStdU16String(text);
    // setText would repaint the field and wipe its undo history even when nothing changed.
    if (line->text() != value) {
        line->setText(value);
    }
}

void FieldView::SetFieldCaret(Field field, std::size_t position)
{
    QLineEdit* line = edit(field);
    const auto length = static_cast<std::size_t>(line->text().size());
    // Moving the caret also collapses any selection; a position past the end would be ignored.
    line->setCursorPosition(static_cast<int>(std::min(position, length)));
}

void FieldView::SetIndicator(Indicator indicator, Picture picture)
{
    // Every key release refreshes every indicator; only a change is worth a repaint and a
    // notification to assistive technology.
    std::optional<Picture>& shown = m_shown[indexOf(indicator)];
    if (shown == picture) {
        return;
    }
    shown = picture;
    QLabel* label = m_indicators[indexOf(indicator)];
    label->setPixmap(this->picture(picture));
    label->setAccessibleDescription(QString::fromUtf16(describe(picture)));
}

void FieldView::DescribeFields(const CuttingData& data)
{
    for (const Indicator indicator : kIndicators) {
        const Field field = fieldOf(indicator);
        const std::optional<Picture>& shown = m_shown[indexOf(indicator)];
        QString description = unitOf(field);
        if (shown && data.quantity(field) != 0) {
            description += QStringLiteral(", ") + QString::fromUtf16(describe(*shown));
        }
        // Setting the description notifies assistive technology even when nothing changed.
        QLineEdit* line = edit(field);
        if (line->accessibleDescription() != description) {
            line->setAccessibleDescription(description);
        }
    }
}

const QPixmap& FieldView::picture(Picture picture)
{
    QPixmap& held = picture == Picture::Auto ? ImAuto : ImManual;
    if (held.isNull()) {
        held = loadPicture(picture, m_indicators.front()->devicePixelRatioF());
    }
    return held;
}

} // namespace millcalc::ui
