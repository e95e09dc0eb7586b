// SPDX-License-Identifier: MIT
// A View that behaves like a window's line edits and logs every call, so a test can compare the
// whole sequence of calls one key release makes.
#pragma once

#include "core/view.h"
#include "support/ascii.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace millcalc::support {

inline const char* name(Field field)
{
    static constexpr std::array<const char*, kFieldCount> names {"D", "N", "Vs", "Fz", "S", "F"};
    return names[indexOf(field)];
}

inline const char* name(Indicator indicator)
{
    static constexpr std::array<const char*, kIndicatorCount> names {"ImVs", "ImS", "ImFz", "ImF"};
    return names[indexOf(indicator)];
}

inline const char* name(Picture picture)
{
    return picture == Picture::Auto ? "auto" : "manual";
}

// One view call with its arguments in full; the members a kind does not use keep their defaults.
struct ViewCall
{
    enum class Kind { ReadField, SetFieldText, SetFieldCaret, SetIndicator };

    Kind kind;
    Field field = Field::D;
    std::u16string text {};
    std::size_t position = 0;
    Indicator indicator = Indicator::Vs;
    Picture picture = Picture::Auto;

    bool operator==(const ViewCall&) const = default;
};

// The call as a line of a log, "SetFieldText S 3183.098" or "SetIndicator ImS auto": a test compares
// rows(view.calls) with ElementsAre, and a failure shows readable rows.
inline std::string row(const ViewCall& call)
{
    switch (call.kind) {
    case ViewCall::Kind::ReadField:
        return std::string("ReadField ") + name(call.field);
    case ViewCall::Kind::SetFieldText:
        return std::string("SetFieldText ") + name(call.field) + " " + ascii(call.text);
    case ViewCall::Kind::SetFieldCaret:
        return std::string("SetFieldCaret ") + name(call.field) + " " + std::to_string(call.position);
    case ViewCall::Kind::SetIndicator:
        break;
    }
    return std::string("SetIndicator ") + name(call.indicator) + " " + name(call.picture);
}

inline std::vector<std::string> rows(const std::vector<ViewCall>& calls)
{
    std::vector<std::string> lines;
    lines.reserve(calls.size());
    std::transform(calls.begin(), calls.end(), std::back_inserter(lines),
                   [](const ViewCall& call) { return row(call); });
    return lines;
}

class RecordingView : public View
{
public:
    FieldState ReadField(Field field) override
    {
        calls.push_back({.kind = ViewCall::Kind::ReadField, .field = field});
        return state(field);
    }

    void SetFieldText(Field field, const std::u16string& text) override
    {
        calls.push_back({.kind = ViewCall::Kind::SetFieldText, .field = field, .text = text});
        // A line edit puts the caret at the end of new text.
        state(field) = {text, text.size()};
    }

    void SetFieldCaret(Field field, std::size_t position) override
    {
        calls.push_back({.kind = ViewCall::Kind::SetFieldCaret, .field = field, .position = position});
        state(field).caret = std::min(position, state(field).text.size());
    }

    void SetIndicator(Indicator indicator, Picture picture) override
    {
        calls.push_back({.kind = ViewCall::Kind::SetIndicator, .indicator = indicator, .picture = picture});
        indicators[indexOf(indicator)] = picture;
    }

    FieldState& state(Field field) { return fields[indexOf(field)]; }

    std::optional<Picture> picture(Indicator indicator) const { return indicators[indexOf(indicator)]; }

    std::vector<ViewCall> calls;
    std::array<FieldState, kFieldCount> fields;
    std::array<std::optional<Picture>, kIndicatorCount> indicators;
};

} // namespace millcalc::support
