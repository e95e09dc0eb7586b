// SPDX-License-Identifier: MIT
//
// The calculation core of millcalc, free of any windowing toolkit.
//
// CuttingData holds one milling set-up: the tool (D, N) and two linked pairs, cutting speed Vs and
// spindle speed S (through D), feed per tooth Fz and feed per minute F (through S and N). In each
// pair the user types one member and the other is derived; VsAuto and FzAuto remember which one is
// derived. CuttingDataModel::ApplyEdit runs on every key release in a field, and after every edit
// made there with the mouse: it cleans the field (CheckInputErr, sanitiser.h) and, if that leaves a
// text other than the one the field last held, reads its number (ReadValue, formatting.h) and
// re-derives what follows from it, writing the display text (Formating, formatting.h) and the
// auto/manual pictures through the View (view.h). A derivation whose inputs are missing empties
// its field, so no result stands that the inputs do not give.
//
// The calculator's own names (CuttingData, ApplyEdit, CalcVs, Formating, ...) are kept as the
// domain spells them; everything else follows Qt style (lowerCamelCase, m_ members).
#pragma once

#include "core/view.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

namespace millcalc {

// pi as the calculator has always used it: the double 0x400921FB54442D11, not the exact value.
inline constexpr double kPi = 3.14159265358979;
static_assert(std::bit_cast<std::uint64_t>(kPi) == 0x400921FB54442D11);

struct CuttingData
{
    float D = 0; // cutter diameter, mm
    float N = 0; // number of teeth
    float Vs = 0; // cutting speed, m/min
    bool VsAuto = false; // true: Vs is derived from S; false: S from Vs
    float S = 0; // spindle speed, rev/min
    float Fz = 0; // feed per tooth, mm
    bool FzAuto = false; // true: Fz is derived from F; false: F from Fz
    float F = 0; // feed per minute, mm/min

    // The quantity a field edits.
    float& quantity(Field field) { return this->*member(field); }
    float quantity(Field field) const { return this->*member(field); }

    // The picture beside a quantity of a pair: whether it was derived or typed; none while it is 0.
    std::optional<Picture> pictureOf(Indicator indicator) const
    {
        const Field field = fieldOf(indicator);
        if (quantity(field) == 0) {
            return std::nullopt;
        }
        // Each flag says whether the first member of its pair (Vs, Fz) is the derived one.
        const bool firstDerived = field == Field::Vs || field == Field::S ? VsAuto : FzAuto;
        const bool first = field == Field::Vs || field == Field::Fz;
        return first == firstDerived ? Picture::Auto : Picture::Manual;
    }

    bool operator==(const CuttingData&) const = default;

    static float CuttingData::* member(Field field)
    {
        // In the order of Field.
        constexpr std::array<float CuttingData::*, kFieldCount> members {
            &CuttingData::D, &CuttingData::N, &CuttingData::Vs, &CuttingData::Fz, &CuttingData::S, &CuttingData::F};
        return members[indexOf(field)];
    }
};

class CuttingDataModel
{
public:
    explicit CuttingDataModel(View& view)
        : m_view(view)
    {
    }

    const CuttingData& data() const { return m_data; }

    // One key release in a field. When the field, once cleaned, holds the text it held when the
    // model last read or wrote it, the release edited nothing and nothing else happens.
    void ApplyEdit(Field field);

    // The four derivations. When one of its inputs is 0, a derivation sets the quantity it derives
    // to 0 and empties its field instead.
    void CalcS();
    void CalcVs();
    void CalcFz();
    void CalcF();

    // Shows which member of each pair was derived, for every quantity that is non-zero
    // (CuttingData::pictureOf).
    void ShowAutoIcon();

private:
    void showDerived(Field field, float value);
    void clearDerived(Field field);
    void recalcFeed();

    View& m_view;
    CuttingData m_data;
    // The text each field held when the model last read or wrote it (empty at start). A derived
    // field showing its text keeps its full-precision value, since a release there is no edit.
    std::array<std::u16string, kFieldCount> m_knownText;
};

} // namespace millcalc
