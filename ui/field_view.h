// SPDX-License-Identifier: MIT
// The core's View carried out on the window's line edits and indicator labels, and what those
// tell assistive technology.
#pragma once

#include "core/view.h"

#include <QPixmap>

#include <array>
#include <optional>

class QLabel;

namespace millcalc::ui {

class QuantityEdit;

// What one edit changed, as the core carried it out through the View.
struct EditRecord
{
    Field field = Field::D;
    // The fields whose text the edit changed: the edited field's cleaning and the derived values.
    std::array<bool, kFieldCount> rewritten {};
    // The picture the edit showed beside each quantity of a pair it left non-zero; none beside a 0,
    // and none at all when the edit edited nothing.
    std::array<std::optional<Picture>, kIndicatorCount> pictures {};
};

class FieldView : public View
{
public:
    FieldView(std::array<QuantityEdit*, kFieldCount> fields, std::array<QLabel*, kIndicatorCount> indicators);

    FieldState ReadField(Field field) override;
    void SetFieldText(Field field, const std::u16string& text) override;
    void SetFieldCaret(Field field, std::size_t position) override;
    void SetIndicator(Indicator indicator, Picture picture) override;

    // Around each run of the core's edit: the record starts empty, and once the edit is done each
    // field's description tells assistive technology its unit and, beside a non-zero quantity,
    // whether it was typed or derived, as its indicator shows.
    void startEdit(Field field);
    const EditRecord& finishEdit();

private:
    QuantityEdit* edit(Field field) const { return m_fields[indexOf(field)]; }
    const QPixmap& picture(Picture picture);

    std::array<QuantityEdit*, kFieldCount> m_fields;
    std::array<QLabel*, kIndicatorCount> m_indicators;
    // What each indicator shows, so that a refresh that changes nothing repaints nothing.
    std::array<std::optional<Picture>, kIndicatorCount> m_shown;
    // Whether each quantity of a pair is non-zero, as the edits have shown it.
    std::array<bool, kIndicatorCount> m_nonZero {};
    EditRecord m_edit;
    // ImAuto and ImManual: loaded on first use, since the window opens with every indicator empty.
    QPixmap ImAuto;
    QPixmap ImManual;
};

} // namespace millcalc::ui
