// SPDX-License-Identifier: MIT
#include "ui/look.h"

#include <iterator>

namespace millcalc::ui {

namespace {

struct RoleColour
{
    QPalette::ColorRole role;
    QColor enabled;
    QColor disabled;
};

// Qt 6.6 added a role for the accent colour (what styles draw checked and current controls in).
// Where this Qt has it, it is the selection's colour, as on the palettes that predate it.
template<typename Palette>
concept HasAccentRole = requires { Palette::Accent; };

template<typename Palette>
void setAccent(Palette& palette, const QColor& enabled, const QColor& disabled)
{
    if constexpr (HasAccentRole<Palette>) {
        palette.setColor(Palette::Active, Palette::Accent, enabled);
        palette.setColor(Palette::Inactive, Palette::Accent, enabled);
        palette.setColor(Palette::Disabled, Palette::Accent, disabled);
    }
}

} // namespace

QPalette fixedPalette()
{
    const QColor window = kWindowColour;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QColor selection(0, 0, 128);
    const RoleColour colours[] = {
        {QPalette::Window, window, window},
        {QPalette::WindowText, black, grey},
        {QPalette::Base, white, window},
        {QPalette::AlternateBase, QColor(232, 232, 232), window},
        {QPalette::Text, black, grey},
        {QPalette::PlaceholderText, grey, grey},
        {QPalette::Button, window, window},
        {QPalette::ButtonText, black, grey},
        {QPalette::BrightText, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(227, 227, 227), QColor(227, 227, 227)},
        {QPalette::Mid, QColor(160, 160, 160), QColor(160, 160, 160)},
        {QPalette::Dark, grey, grey},
        {QPalette::Shadow, QColor(64, 64, 64), QColor(64, 64, 64)},
        {QPalette::Highlight, selection, grey},
        {QPalette::HighlightedText, white, white},
        {QPalette::ToolTipBase, QColor(255, 255, 225), QColor(255, 255, 225)},
        {QPalette::ToolTipText, black, black},
        {QPalette::Link, QColor(0, 0, 255), grey},
        {QPalette::LinkVisited, QColor(128, 0, 128), grey},
    };
    static_assert(std::size(colours) + (HasAccentRole<QPalette> ? 1 : 0) == QPalette::NColorRoles - 1,
                  "every colour role but NoRole");

    QPalette palette;
    for (const RoleColour& colour : colours) {
        // Inactive as active: a window in the background keeps its colours, selection included.
        palette.setColor(QPalette::Active, colour.role, colour.enabled);
        palette.setColor(QPalette::Inactive, colour.role, colour.enabled);
        palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
    }
    setAccent(palette, selection, grey);
    return palette;
}

} // namespace millcalc::ui
