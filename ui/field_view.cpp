// SPDX-License-Identifier: MIT
#include "ui/field_view.h"

#include "ui/artwork.h"
#include "ui/layout.h"
#include "ui/quantity_edit.h"
#include "ui/texts.h"

#include <QLabel>
#include <QString>
#include <QToolTip>

#include <algorithm>

namespace millcalc::ui {

namespace {

// A derived value below a tenth keeps fewer than three significant digits through the truncation to
// three decimals (the stored 0.00475 shows as 0.004); its tooltip gives the stored value to three,
// in the display's exponent form where that is shorter. Nothing for any other value.
QString storedValueHint(const CuttingData& data, Indicator indicator)
{
    const float value = data.quantity(fieldOf(indicator));
    if (data.pictureOf(indicator) != Picture::Auto || value <= 0 || value >= 0.1F) {
        return {};
    }
    return approximateValue(QString::number(value, 'g', 3).toUpper(), fieldOf(indicator));
}

} // namespace

FieldView::FieldView(std::array<QuantityEdit*, kFieldCount> fields, std::array<QLabel*, kIndicatorCount> indicators)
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
    QuantityEdit* line = edit(field);
    const QString value = QString::fromStdU16String(text);
    if (line->text() != value) {
        line->writeText(value);
        m_edit.rewritten[indexOf(field)] = true;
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
    // Every edit refreshes every indicator; only a change is worth a repaint and a notification to
    // assistive technology.
    std::optional<Picture>& shown = m_pictureShown[indexOf(indicator)];
    if (shown == picture) {
        return;
    }
    shown = picture;
    QLabel* label = m_indicators[indexOf(indicator)];
    label->setPixmap(this->picture(picture));
    // The words a screen reader says of the picture are what resting the mouse on it shows.
    const QString meaning = pictureMeaning(picture);
    label->setAccessibleDescription(meaning);
    label->setToolTip(meaning);
}

void FieldView::startEdit(Field field)
{
    m_edit = {};
    m_edit.field = field;
}

void FieldView::describeQuantities(const CuttingData& data)
{
    for (const Indicator indicator : kIndicators) {
        QLineEdit* line = edit(fieldOf(indicator));
        const QString hint = storedValueHint(data, indicator);
        if (line->toolTip() != hint) {
            // A tooltip on screen that says the old value would now be wrong.
            if (QToolTip::isVisible() && QToolTip::text() == line->toolTip()) {
                QToolTip::hideText();
            }
            line->setToolTip(hint);
        }
        const QString description = fieldDescription(fieldOf(indicator), data.pictureOf(indicator), hint);
        // Setting the description notifies assistive technology even when nothing changed.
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
