// SPDX-License-Identifier: MIT
// A user at the form: a sequence of edits through ApplyEdit, with the model's state and its view
// calls checked after every step against what the rules say, computed here (reference.h).
//
// Input: one edit per line. Byte 0 picks the field (D, N, V for Vs, Z for Fz, S, F; any other byte
// modulo 6); byte 1 the action ('=' replace the text, '+' insert at the caret, '<' delete before
// the caret as many units as the rest of the line has, at least one, '.' change nothing, as an
// arrow key or Tab; any other byte modulo 4); byte 2 the caret the key release leaves (see
// caretFrom; '$' is where the action leaves it); the rest of the line is the text.
#include "checks.h"
#include "core/cutting_data.h"
#include "input_decoding.h"
#include "reference.h"
#include "support/recording_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace millcalc;
using namespace millcalc::fuzz;
using millcalc::support::RecordingView;
using millcalc::support::ViewCall;

namespace {

Field fieldFrom(unsigned char byte)
{
    static constexpr std::string_view letters = "DNVZSF"; // in the order of kFields
    const std::size_t at = letters.find(static_cast<char>(byte));
    return kFields[at != std::string_view::npos ? at : byte % kFields.size()];
}

char actionFrom(unsigned char byte)
{
    static constexpr std::string_view actions = "=+<.";
    return actions.find(static_cast<char>(byte)) != std::string_view::npos ? static_cast<char>(byte)
                                                                           : actions[byte % actions.size()];
}

// Does to the field what the user did before releasing the key.
void act(FieldState& state, std::string_view line)
{
    const char action = actionFrom(static_cast<unsigned char>(line.size() > 1 ? line[1] : '.'));
    const auto caret = static_cast<unsigned char>(line.size() > 2 ? line[2] : '$');
    const std::u16string text = decodeText(line.substr(std::min<std::size_t>(3, line.size())));
    const std::size_t at = std::min(state.caret, state.text.size());
    std::size_t natural = state.caret;
    switch (action) {
    case '=':
        state.text = text;
        natural = text.size();
        break;
    case '+':
        state.text.insert(at, text);
        natural = at + text.size();
        break;
    case '<':
        natural = at - std::min(at, std::max<std::size_t>(1, text.size()));
        state.text.erase(natural, at - natural);
        break;
    default:
        break;
    }
    state.caret = caretFrom(caret, state.text.size(), natural);
}

// The picture an indicator must show: auto beside the derived member of its pair.
Picture pictureFor(const CuttingData& data, Indicator indicator)
{
    const bool derived = indicator == Indicator::Vs ? data.VsAuto
        : indicator == Indicator::S                 ? !data.VsAuto
        : indicator == Indicator::Fz                ? data.FzAuto
                                                    : !data.FzAuto;
    return derived ? Picture::Auto : Picture::Manual;
}

bool isSpeedPair(Field field)
{
    return field == Field::Vs || field == Field::S;
}

bool isFeedPair(Field field)
{
    return field == Field::Fz || field == Field::F;
}

// Which fields an edit of a field may derive.
bool mayDerive(Field edited, Field field)
{
    switch (edited) {
    case Field::D:
        return isSpeedPair(field) || isFeedPair(field);
    case Field::N:
        return isFeedPair(field);
    case Field::Vs:
        return field == Field::S || isFeedPair(field);
    case Field::S:
        return field == Field::Vs || isFeedPair(field);
    case Field::Fz:
        return field == Field::F;
    case Field::F:
        break;
    }
    return field == Field::Fz;
}

class Session
{
public:
    void step(std::string_view line)
    {
        const Field field = fieldFrom(line.empty() ? 0 : static_cast<unsigned char>(line[0]));
        act(m_view.state(field), line);
        const FieldState typed = m_view.state(field);
        const std::u16string cleanText = reference::cleaned(typed.text);
        const FieldState cleaned {cleanText, std::min(typed.caret, cleanText.size())};
        const CuttingData before = m_model.data();
        const auto picturesBefore = m_view.indicators;
        // A release that leaves, once cleaned, the text the field held when the calculator last
        // read or wrote it edits nothing.
        const bool edits = cleaned.text != m_known[indexOf(field)];
        // Keeps the log to one step, so a long session does not grow it.
        m_view.calls.clear();

        m_model.ApplyEdit(field);

        const CuttingData& after = m_model.data();
        checkCalls(field, typed, cleaned, edits, after);
        if (edits) {
            m_known[indexOf(field)] = cleaned.text;
            require(after.quantity(field) == reference::stored(reference::read(cleaned.text)),
                    "an edited quantity is what its cleaned text reads");
            checkFlags(field, after);
        } else {
            require(after == before, "a release that edits nothing changes no value and no flag");
        }
        for (const Field each : kFields) {
            const float value = after.quantity(each);
            require(std::isfinite(value) && !std::signbit(value), "every stored value is finite and not negative");
        }
        for (const Indicator indicator : kIndicators) {
            const auto shown = m_view.indicators[indexOf(indicator)];
            if (after.quantity(fieldOf(indicator)) != 0) {
                require(shown == pictureFor(after, indicator), "an indicator shows what its pair's flag says");
            } else {
                require(shown == picturesBefore[indexOf(indicator)],
                        "an indicator of a zero quantity keeps its picture");
            }
        }
        checkRelations(after);
    }

private:
    // ReadField of the edited field; SetFieldText and SetFieldCaret only when cleaning changed the
    // text (writing it back would collapse a selection); ReadField again; and only for an edit, the
    // derived texts, speed pair before feed pair, then the indicators in their fixed order.
    void checkCalls(Field field, const FieldState& typed, const FieldState& cleaned, bool edits,
                    const CuttingData& after)
    {
        const auto& calls = m_view.calls;
        const bool cleans = cleaned.text != typed.text;
        std::size_t i = cleans ? 4 : 2;
        require(calls.size() >= i, "an edit reads, cleans and re-reads its field");
        const ViewCall read {.kind = ViewCall::Kind::ReadField, .field = field};
        require(calls[0] == read, "an edit first reads its field");
        if (cleans) {
            require(calls[1] == ViewCall {.kind = ViewCall::Kind::SetFieldText, .field = field, .text = cleaned.text},
                    "then writes back the cleaned text");
            require(calls[2] ==
                        ViewCall {.kind = ViewCall::Kind::SetFieldCaret, .field = field, .position = cleaned.caret},
                    "then puts the caret back");
        }
        require(calls[i - 1] == read, "then reads the field again");
        require(edits || calls.size() == i, "a release that edits nothing writes nothing more");
        bool speedWritten = false;
        bool feedWritten = false;
        for (; i < calls.size() && calls[i].kind == ViewCall::Kind::SetFieldText; ++i) {
            const Field derived = calls[i].field;
            require(mayDerive(field, derived), "only the fields an edit feeds are derived");
            require(!feedWritten && (!speedWritten || isFeedPair(derived)),
                    "each pair is derived at most once, the speed pair first");
            (isSpeedPair(derived) ? speedWritten : feedWritten) = true;
            std::u16string& known = m_known[indexOf(derived)];
            if (calls[i].text.empty()) {
                require(after.quantity(derived) == 0, "an emptied field's quantity is 0");
                require(!known.empty(), "a field is emptied only when it holds a text");
            } else {
                require(isDisplayText(calls[i].text), "a derived text is a well-formed number");
                require(reference::read(calls[i].text) == reference::displayedValue(after.quantity(derived)),
                        "a derived text is the stored value cut to three decimals, to seven digits");
            }
            known = calls[i].text;
        }
        std::optional<std::size_t> lastIndicator;
        for (; i < calls.size(); ++i) {
            require(calls[i].kind == ViewCall::Kind::SetIndicator, "the indicators come last");
            require(!lastIndicator || indexOf(calls[i].indicator) > *lastIndicator,
                    "each indicator is set once, in order");
            lastIndicator = indexOf(calls[i].indicator);
        }
    }

    // Whichever member of a pair is derived, it is its relation of the stored operands when they
    // are all present, and otherwise 0 in an empty field: no result stands that its inputs do not
    // give.
    void checkRelations(const CuttingData& d)
    {
        using namespace reference;
        if (!d.VsAuto) {
            derivedIs(
                Field::S, d.Vs != 0 && d.D != 0, d, [&] { return spindleSpeed(d.Vs, d.D); },
                "S = Vs * 1000 / (D * pi)");
        } else {
            derivedIs(
                Field::Vs, d.S != 0 && d.D != 0, d, [&] { return cuttingSpeed(d.S, d.D); }, "Vs = S * pi * D / 1000");
        }
        if (!d.FzAuto) {
            derivedIs(
                Field::F, d.S != 0 && d.N != 0 && d.Fz != 0, d, [&] { return feedPerMinute(d.S, d.N, d.Fz); },
                "F = S * N * Fz");
        } else {
            derivedIs(
                Field::Fz, d.F != 0 && d.S != 0 && d.N != 0, d, [&] { return feedPerTooth(d.F, d.S, d.N); },
                "Fz = F / (S * N)");
        }
    }

    template<class Relation>
    void derivedIs(Field field, bool operandsPresent, const CuttingData& d, Relation relation, const char* property)
    {
        if (operandsPresent) {
            require(d.quantity(field) == relation(), property);
        } else {
            require(d.quantity(field) == 0 && m_view.state(field).text.empty(),
                    "a derived member whose operands are missing is 0 in an empty field");
        }
    }

    // The member of a pair typed last is the given one.
    static void checkFlags(Field field, const CuttingData& after)
    {
        switch (field) {
        case Field::Vs:
            require(!after.VsAuto, "an edited cutting speed is the given member");
            break;
        case Field::S:
            require(after.VsAuto, "an edited spindle speed is the given member");
            break;
        case Field::Fz:
            require(!after.FzAuto, "an edited feed per tooth is the given member");
            break;
        case Field::F:
            require(after.FzAuto, "an edited feed per minute is the given member");
            break;
        default:
            break;
        }
    }

    RecordingView m_view;
    CuttingDataModel m_model {m_view};
    // The text each field held when the calculator last read or wrote it.
    std::array<std::u16string, kFieldCount> m_known;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Session session;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        session.step(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return 0;
}
