// SPDX-License-Identifier: MIT
#include "ui/field_view.h"

#include "core/formatting.h"
#include "ui/artwork.h"
#include "ui/layout.h"
#include "ui/quantity_edit.h"

#include <QLabel>
#include <QString>

#include <algorithm>

namespace millcalc::ui {

namespace {

const char16_t* describe(Picture picture)
{
    return picture == Picture::Auto ? u"вычислено" : u"введено";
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
    m_edit.pictures[indexOf(indicator)] = picture;
    std::optional<Picture>& shown = m_shown[indexOf(indicator)];
    if (shown == picture) {
        return;
    }
    shown = picture;
    QLabel* label = m_indicators[indexOf(indicator)];
    label->setPixmap(this->picture(picture));
    // The words a screen reader says of the picture are what resting the mouse on it shows.
    const QString meaning = QString::fromUtf16(describe(picture));
    label->setAccessibleDescription(meaning);
    label->setToolTip(meaning);
}

void FieldView::startEdit(Field field)
{
    m_edit = {};
    m_edit.field = field;
}

const EditRecord& FieldView::finishEdit()
{
    // An edit that ran its derivations shows a picture beside every non-zero quantity of the pairs;
    // one that edited nothing shows none and changes no quantity. Showing none, an edit can still
    // have left quantities at 0 when every one of them is: those it emptied, and the edited field
    // when its text now reads 0.
    const bool showedPictures = std::any_of(m_edit.pictures.begin(), m_edit.pictures.end(),
                                            [](const std::optional<Picture>& picture) { return picture.has_value(); });
    for (const Indicator indicator : kIndicators) {
        const Field field = fieldOf(indicator);
        QLineEdit* line = edit(field);
        bool& nonZero = m_nonZero[indexOf(indicator)];
        if (showedPictures) {
            nonZero = m_edit.pictures[indexOf(indicator)].has_value();
        } else if ((m_edit.rewritten[indexOf(field)] && line->text().isEmpty()) ||
                   (field == m_edit.field && ReadValue(line->text().toStdU16String()) == 0)) {
            nonZero = false;
        }
        const std::optional<Picture>& shown = m_shown[indexOf(indicator)];
        QString description = unitOf(field);
        if (nonZero && shown) {
            description += QStringLiteral(", ") + QString::fromUtf16(describe(*shown));
        }
        // Setting the description notifies assistive technology even when nothing changed.
        if (line->accessibleDescription() != description) {
            line->setAccessibleDescription(description);
        }
    }
    return m_edit;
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
