// SPDX-License-Identifier: MIT
#include "core/cutting_data.h"

#include "core/formatting.h"
#include "core/narrowing.h"
#include "core/sanitiser.h"

namespace millcalc {

namespace {

constexpr float kOrder = 3; // decimals every derived value is shown with

} // namespace

void CuttingDataModel::ApplyEdit(Field field)
{
    const FieldState typed = m_view.ReadField(field);
    const FieldState cleaned = CheckInputErr(typed.text, typed.caret);
    // Writing back a text that cleaning left alone would collapse the user's selection, so that
    // typing over it would insert instead of replace.
    if (cleaned.text != typed.text) {
        m_view.SetFieldText(field, cleaned.text);
        m_view.SetFieldCaret(field, cleaned.caret);
    }
    std::u16string text = m_view.ReadField(field).text;
    std::u16string& known = m_knownText[indexOf(field)];
    // A release that edited nothing (the Tab that lands here, an arrow, Shift, Ctrl+C) is no edit:
    // it must not make its field the given member, nor read back a display truncated to three
    // decimals in place of the full-precision value behind it.
    if (text == known) {
        return;
    }
    known = std::move(text);
    m_data.quantity(field) = toSingle(ReadValue(known));

    switch (field) {
    case Field::D:
        if (m_data.VsAuto) {
            CalcVs();
        } else {
            CalcS();
        }
        recalcFeed();
        break;
    case Field::N:
        recalcFeed();
        break;
    case Field::Vs:
        m_data.VsAuto = false;
        CalcS();
        recalcFeed();
        break;
    case Field::S:
        // A typed spindle speed is the given member even while D is missing; otherwise a later
        // edit would derive S and overwrite what the user typed.
        m_data.VsAuto = true;
        CalcVs();
        recalcFeed();
        break;
    case Field::Fz:
        m_data.FzAuto = false;
        CalcF();
        break;
    case Field::F:
        m_data.FzAuto = true;
        CalcFz();
        break;
    }
    ShowAutoIcon();
}

void CuttingDataModel::showDerived(Field field, float value)
{
    std::u16string& known = m_knownText[indexOf(field)];
    known = Formating(value, kOrder);
    m_view.SetFieldText(field, known);
}

// A result its inputs no longer give must not stand beside them.
void CuttingDataModel::clearDerived(Field field)
{
    m_data.quantity(field) = 0;
    std::u16string& known = m_knownText[indexOf(field)];
    if (!known.empty()) {
        known.clear();
        m_view.SetFieldText(field, known);
    }
}

void CuttingDataModel::recalcFeed()
{
    if (m_data.FzAuto) {
        CalcFz();
    } else {
        CalcF();
    }
}

void CuttingDataModel::CalcS()
{
    if (m_data.Vs == 0 || m_data.D == 0) {
        clearDerived(Field::S);
        return;
    }
    m_data.VsAuto = false;
    m_data.S = toSingle((double {m_data.Vs} * 1000) / (double {m_data.D} * kPi));
    showDerived(Field::S, m_data.S);
}

void CuttingDataModel::CalcVs()
{
    if (m_data.S == 0 || m_data.D == 0) {
        clearDerived(Field::Vs);
        return;
    }
    m_data.VsAuto = true;
    m_data.Vs = toSingle(((double {m_data.S} * kPi) * double {m_data.D}) / 1000);
    showDerived(Field::Vs, m_data.Vs);
}

void CuttingDataModel::CalcFz()
{
    if (m_data.F == 0 || m_data.S == 0 || m_data.N == 0) {
        clearDerived(Field::Fz);
        return;
    }
    m_data.Fz = toSingle(double {m_data.F} / (double {m_data.S} * double {m_data.N}));
    showDerived(Field::Fz, m_data.Fz);
    m_data.FzAuto = true;
}

void CuttingDataModel::CalcF()
{
    if (m_data.S == 0 || m_data.N == 0 || m_data.Fz == 0) {
        clearDerived(Field::F);
        return;
    }
    m_data.F = toSingle((double {m_data.S} * double {m_data.N}) * double {m_data.Fz});
    showDerived(Field::F, m_data.F);
    m_data.FzAuto = false;
}

void CuttingDataModel::ShowAutoIcon()
{
    for (const Indicator indicator : kIndicators) {
        if (const std::optional<Picture> picture = m_data.pictureOf(indicator)) {
            m_view.SetIndicator(indicator, *picture);
        }
    }
}

} // namespace millcalc
