// SPDX-License-Identifier: MIT
// A View that behaves like a window's line edits and logs every call, so a test can compare the
// whole sequence of calls one key release makes.
#pragma once

#include "core/view.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace millcalc::testing {

inline const char* name(Field field)
{
    static constexpr std::array names {"D", "N", "Vs", "Fz", "S", "F"};
    return names[indexOf(field)];
}

inline const char* name(Indicator indicator)
{
    static constexpr std::array names {"ImVs", "ImS", "ImFz", "ImF"};
    return names[indexOf(indicator)];
}

inline const char* name(Picture picture)
{
    return picture == Picture::Auto ? "auto" : "manual";
}

// Non-ASCII characters show as '?': enough to read a log.
inline std::string ascii(const std::u16string& text)
{
    std::string out;
    for (const char16_t ch : text) {
        out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    return out;
}

// One view call with its arguments in full, for checks that must see every UTF-16 unit.
struct ViewCall
{
    enum class Kind { ReadField, SetFieldText, SetFieldCaret, SetIndicator };

    Kind kind;
    Field field = Field::D;
    std::u16string text {};
    std::size_t position = 0;
    Indicator indicator = Indicator::Vs;
    Picture picture = Picture::Auto;
};

class RecordingView : public View
{
public:
    FieldState ReadField(Field field) override
    {
        log(std::string("ReadField ") + name(field));
        records.push_back({.kind = ViewCall::Kind::ReadField, .field = field});
        return state(field);
    }

    void SetFieldText(Field field, const std::u16string& text) override
    {
        log(std::string("SetFieldText ") + name(field) + " " + ascii(text));
        records.push_back({.kind = ViewCall::Kind::SetFieldText, .field = field, .text = text});
        // A line edit puts the caret at the end of new text.
        state(field) = {text, text.size()};
    }

    void SetFieldCaret(Field field, std::size_t position) override
    {
        log(std::string("SetFieldCaret ") + name(field) + " " + std::to_string(position));
        records.push_back({.kind = ViewCall::Kind::SetFieldCaret, .field = field, .position = position});
        state(field).caret = std::min(position, state(field).text.size());
    }

    void SetIndicator(Indicator indicator, Picture picture) override
    {
        log(std::string("SetIndicator ") + name(indicator) + " " + name(picture));
        records.push_back({.kind = ViewCall::Kind::SetIndicator, .indicator = indicator, .picture = picture});
        indicators[indexOf(indicator)] = picture;
    }

    FieldState& state(Field field) { return fields[indexOf(field)]; }

    std::optional<Picture> picture(Indicator indicator) const { return indicators[indexOf(indicator)]; }

    std::vector<std::string> calls;
    // The same calls, in the same order, with their arguments unabridged.
    std::vector<ViewCall> records;
    std::array<FieldState, kFieldCount> fields;
    std::array<std::optional<Picture>, kIndicatorCount> indicators;

private:
    void log(std::string call) { calls.push_back(std::move(call)); }
};

} // namespace millcalc::testing
