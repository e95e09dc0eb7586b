// SPDX-License-Identifier: MIT
//
// FrmMain, the calculator's only window.
//
// The window is built in code from the geometry table in layout.h. It owns the CuttingData (through
// the core's CuttingDataModel) and carries the core's View out on its line edits and indicator
// labels (FieldView, field_view.h). Every key release in a field, and every edit made there with
// the mouse, runs ApplyEdit for that field; the icon animation (icon_animation.h) and the feedback
// box behind the credit label (feedback_box.h) are units of their own.
//
// The calculator's own names (FrmMain, CuttingData, ApplyEdit, strD, ImVs, IconFrame) are kept as
// the domain spells them; everything else follows Qt style.
#pragma once

#include "core/cutting_data.h"
#include "ui/field_view.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace millcalc::ui {
class Announcer;
class IconAnimation;
} // namespace millcalc::ui

namespace millcalc::ui {

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    const CuttingData& data() const { return m_model->data(); }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitFonts();
    // ApplyEdit, then what it changed told to assistive technology.
    void applyEdit(Field field);
    void textEdited(Field field);

    std::array<QLineEdit*, kFieldCount> m_fields {};
    // A key was pressed in the field and its release, which runs the edit, is still to come.
    std::array<bool, kFieldCount> m_keyDown {};
    // An edit made without a key is queued to run once the widget has finished making it.
    std::array<bool, kFieldCount> m_editQueued {};
    std::array<QLabel*, kIndicatorCount> m_indicators {};
    std::unique_ptr<FieldView> m_view;
    std::unique_ptr<CuttingDataModel> m_model;
    QLabel* m_logo = nullptr;
    IconAnimation* m_animation = nullptr;
    Announcer* m_announcer = nullptr;
    bool m_shown = false;
};

} // namespace millcalc::ui
