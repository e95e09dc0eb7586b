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
class QLineEdit;

namespace millcalc::ui {

class FieldView : public View
{
public:
    FieldView(std::array<QLineEdit*, kFieldCount> fields, std::array<QLabel*, kIndicatorCount> indicators);

    FieldState ReadField(Field field) override;
    void SetFieldText(Field field, const std::u16string& text) override;
    void SetFieldCaret(Field field, std::size_t position) override;
    void SetIndicator(Indicator indicator, Picture picture) override;

    // Tells assistive technology, in each field's description, its unit and, beside a non-zero
    // quantity, whether it was typed or derived, as its indicator shows. Called after every edit.
    void DescribeFields(const CuttingData& data);

private:
    QLineEdit* edit(Field field) const { return m_fields[indexOf(field)]; }
    const QPixmap& picture(Picture picture);

    std::array<QLineEdit*, kFieldCount> m_fields;
    std::array<QLabel*, kIndicatorCount> m_indicators;
    // What each indicator shows, so that a refresh that changes nothing repaints nothing.
    std::array<std::optional<Picture>, kIndicatorCount> m_shown;
    // ImAuto and ImManual: loaded on first use, since the window opens with every indicator empty.
    QPixmap ImAuto;
    QPixmap ImManual;
};

} // namespace millcalc::ui
