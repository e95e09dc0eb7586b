// SPDX-License-Identifier: MIT
// The core's View carried out on the window's line edits and indicator labels, and what those
// tell assistive technology.
#pragma once

#include "core/cutting_data.h"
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
};

class FieldView : public View
{
public:
    FieldView(std::array<QuantityEdit*, kFieldCount> fields, std::array<QLabel*, kIndicatorCount> indicators);

    FieldState ReadField(Field field) override;
    void SetFieldText(Field field, const std::u16string& text) override;
    void SetFieldCaret(Field field, std::size_t position) override;
    void SetIndicator(Indicator indicator, Picture picture) override;

    // Around each run of the core's edit: the record starts empty and is read once the edit is done.
    void startEdit(Field field);
    const EditRecord& record() const { return m_edit; }

    // Each field's description tells assistive technology its unit and, beside a non-zero quantity
    // of a pair, whether it was typed or derived, as the data says and its indicator shows; a small
    // derived value's tooltip gives the value stored behind its truncated text.
    void describeQuantities(const CuttingData& data);

private:
    QuantityEdit* edit(Field field) const { return m_fields[indexOf(field)]; }
    const QPixmap& picture(Picture picture);

    std::array<QuantityEdit*, kFieldCount> m_fields;
    std::array<QLabel*, kIndicatorCount> m_indicators;
    // What each indicator shows, so that a refresh that changes nothing repaints nothing.
    std::array<std::optional<Picture>, kIndicatorCount> m_pictureShown;
    EditRecord m_edit;
    // ImAuto and ImManual: loaded on first use, since the window opens with every indicator empty.
    QPixmap ImAuto;
    QPixmap ImManual;
};

} // namespace millcalc::ui
