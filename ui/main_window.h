// SPDX-License-Identifier: MIT
//
// FrmMain, the calculator's only window.
//
// The window is built in code from the geometry table in layout.h. It owns the CuttingData (through
// the core's CuttingDataModel) and carries the core's View out on its line edits and indicator
// labels (FieldView, field_view.h). Each field (QuantityEdit, quantity_edit.h) says when an edit of
// it is to be applied, and the window runs ApplyEdit for that field; the icon animation (icon_animation.h) and the
// feedback box behind the credit label (feedback_box.h) are units of their own.
//
// The calculator's own names (FrmMain, CuttingData, ApplyEdit, strD, ImVs, IconFrame) are kept as
// the domain spells them; everything else follows Qt style.
#pragma once

#include "core/cutting_data.h"
#include "ui/field_view.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace millcalc::ui {
class Announcer;
class CreditLabel;
class IconAnimation;
class QuantityEdit;
} // namespace millcalc::ui

namespace millcalc::ui {

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The calculator's data, for the window's tests and benchmarks to check what the edits did.
    const CuttingData& data() const { return m_model->data(); }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fitFonts();
    // ApplyEdit, then what it changed told to assistive technology.
    void applyEdit(Field field);

    std::array<QuantityEdit*, kFieldCount> m_fields {};
    std::array<QLabel*, kIndicatorCount> m_indicators {};
    std::unique_ptr<FieldView> m_view;
    std::unique_ptr<CuttingDataModel> m_model;
    CreditLabel* m_logo = nullptr;
    IconAnimation* m_animation = nullptr;
    Announcer* m_announcer = nullptr;
    // The window has been shown once: its fonts are fitted and its icon's frames loaded.
    bool m_shownOnce = false;
    // Where a window may hide only after its last frame was answered (ui/platform/window_session.h),
    // a close waits for that answer.
    enum class Closing : std::uint8_t { No, Waiting, Answered };
    Closing m_closing = Closing::No;
};

} // namespace millcalc::ui
