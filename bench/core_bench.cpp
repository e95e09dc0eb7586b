// SPDX-License-Identifier: MIT
// What one key release costs in the core, without any window: ApplyEdit in each field over a view
// that does nothing and over the recording fake, the display formatting, the sanitiser on a
// typed text, and the sanitiser plus ReadValue on pasted texts from 10^3 to 10^6 characters.
// The targets these are held to are checked by bench/report.py, which `./dev bench` runs on the
// JSON output.
#include "core/cutting_data.h"
#include "core/formatting.h"
#include "core/sanitiser.h"
#include "support/benchmark_check.h"
#include "support/recording_view.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <utility>

namespace {

using millcalc::CuttingDataModel;
using millcalc::Field;
using millcalc::FieldState;
using millcalc::Indicator;
using millcalc::Picture;
using millcalc::support::wrongResult;

// A window whose fields hold what the user typed and never change: the core's own cost.
class NullView : public millcalc::View
{
public:
    FieldState ReadField(Field field) override
    {
        const std::u16string& text = texts[indexOf(field)];
        return {text, text.size()};
    }
    void SetFieldText(Field field, const std::u16string&) override { written = field; }
    void SetFieldCaret(Field, std::size_t) override { }
    void SetIndicator(Indicator, Picture) override { }

    std::array<std::u16string, millcalc::kFieldCount> texts;
    // The field the core wrote last, so that a run can check it still derives.
    std::optional<Field> written;
};

struct TypedField
{
    Field field;
    const char* name;
    std::u16string text; // what the user typed there
};

// A complete set-up, typed in this order, so that every key release derives something.
const std::array<TypedField, millcalc::kFieldCount> kTyped {{
    {Field::D, "D", u"10"},
    {Field::N, "N", u"4"},
    {Field::Vs, "Vs", u"100"},
    {Field::Fz, "Fz", u"0.1"},
    {Field::S, "S", u"3200"},
    {Field::F, "F", u"1280"},
}};

template<class View>
void setText(View& view, Field field, const std::u16string& text);

template<>
void setText(NullView& view, Field field, const std::u16string& text)
{
    view.texts[indexOf(field)] = text;
}

template<>
void setText(millcalc::support::RecordingView& view, Field field, const std::u16string& text)
{
    view.state(field) = {text, text.size()};
}

void clearLog(NullView& view)
{
    view.written.reset();
}
void clearLog(millcalc::support::RecordingView& view)
{
    // Otherwise the log would grow by a dozen calls an iteration; clearing it is part of the cost.
    view.calls.clear();
}

bool derivedAnother(const NullView& view, Field edited)
{
    return view.written && *view.written != edited;
}
bool derivedAnother(const millcalc::support::RecordingView& view, Field edited)
{
    return std::any_of(view.calls.begin(), view.calls.end(), [edited](const millcalc::support::ViewCall& call) {
        return call.kind == millcalc::support::ViewCall::Kind::SetFieldText && call.field != edited;
    });
}

template<class View>
void applyEdit(benchmark::State& state, const TypedField& edited)
{
    View view;
    CuttingDataModel model(view);
    for (const TypedField& typed : kTyped) {
        if (typed.field != edited.field) {
            setText(view, typed.field, typed.text);
            model.ApplyEdit(typed.field);
        }
    }
    // A release that leaves the text the field held edits nothing, so the field alternates
    // between two texts: every release is an edit that derives.
    const std::array<std::u16string, 2> texts {edited.text, edited.text + u"5"};
    std::size_t next = 0;
    for (auto _ : state) {
        setText(view, edited.field, texts[next]);
        next ^= 1U;
        model.ApplyEdit(edited.field);
        clearLog(view);
        benchmark::ClobberMemory();
    }
    setText(view, edited.field, texts[next]);
    model.ApplyEdit(edited.field);
    if (!derivedAnother(view, edited.field)) {
        wrongResult(state, "the edit derived nothing in another field");
    }
}

void formating(benchmark::State& state, float value, const std::u16string& shown)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(millcalc::Formating(value, 3));
    }
    if (millcalc::Formating(value, 3) != shown) {
        wrongResult(state, "the value is shown otherwise");
    }
}

void checkTyped(benchmark::State& state)
{
    const std::u16string typed = u"3183,098";
    for (auto _ : state) {
        benchmark::DoNotOptimize(millcalc::CheckInputErr(typed, typed.size()));
    }
    if (millcalc::CheckInputErr(typed, typed.size()).text != u"3183.098") {
        wrongResult(state, "the comma was not made a period");
    }
}

// Text copied from somewhere else: numbers with units, Cyrillic words and punctuation, so the
// sanitiser drops about half of it and ReadValue gets a long run of digits.
std::u16string pastedText(std::size_t length)
{
    const std::u16string pattern = u"Vs = 123,45 м/мин; S 3183.098 об/мин\t";
    std::u16string text;
    text.reserve(length);
    while (text.size() < length) {
        text.append(pattern, 0, std::min(pattern.size(), length - text.size()));
    }
    return text;
}

void paste(benchmark::State& state)
{
    const std::u16string text = pastedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const FieldState cleaned = millcalc::CheckInputErr(text, text.size());
        benchmark::DoNotOptimize(millcalc::ReadValue(cleaned.text));
    }
    state.SetComplexityN(state.range(0));
    // The pattern's first number, with every later digit run on after its decimals.
    const std::u16string cleaned = millcalc::CheckInputErr(text, text.size()).text;
    if (cleaned.substr(0, 9) != u"123.45318" || cleaned.find_first_not_of(u"0123456789.") != std::u16string::npos) {
        wrongResult(state, "the pasted text was cleaned otherwise");
    }
}

void registerAll()
{
    for (const TypedField& typed : kTyped) {
        benchmark::RegisterBenchmark((std::string("ApplyEdit/no-op view/") + typed.name).c_str(),
                                     [&typed](benchmark::State& state) { applyEdit<NullView>(state, typed); });
    }
    for (const TypedField& typed : kTyped) {
        benchmark::RegisterBenchmark(
            (std::string("ApplyEdit/recording view/") + typed.name).c_str(),
            [&typed](benchmark::State& state) { applyEdit<millcalc::support::RecordingView>(state, typed); });
    }
    // A derived spindle speed, a small feed per tooth, and a value shown in exponent form.
    static const std::array<std::pair<float, std::u16string>, 3> values {{
        {3183.0989F, u"3183.098"},
        {0.1F, u"0.1"},
        {12345678.F, u"1.234568E+07"},
    }};
    for (const auto& [number, shown] : values) {
        const std::string name = "Formating/" + std::string(shown.begin(), shown.end());
        // Named copies: clang before 16 cannot capture a structured binding.
        benchmark::RegisterBenchmark(
            name.c_str(), [value = number, text = shown](benchmark::State& state) { formating(state, value, text); });
    }
    benchmark::RegisterBenchmark("CheckInputErr/typed 8 characters", checkTyped);
    benchmark::RegisterBenchmark("paste", paste)
        ->RangeMultiplier(10)
        ->Range(1000, 1000000)
        ->Unit(benchmark::kMicrosecond)
        ->Complexity(benchmark::oN);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return millcalc::support::benchmarkExitCode();
}
