/*
 * Turns a command-line argument such as sb=87.132,90.5,40 into a model's numbers by slicing it,
 * without copying or reading any digits. The slices are views into the argument, so a caller that
 * outlives it passes them through HoldTexts, which moves them onto one shared string.
 */
#include "comparing/Model.h"

#include "runtime/Characters.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <vector>

namespace torquel {

ModelNumbers TypedNumbers(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        throw Refusal(Quoted(argument) +
                      " is not a model: write FORM=a,b,c with FORM sb, sbc, chic or ll");
    }
    const std::string form = AsciiLower(argument.substr(0, equals));
    const auto known = std::find_if(kTypedForms.begin(), kTypedForms.end(),
                                    [&](const TypedForm& f) { return form == f.name; });
    if (known == kTypedForms.end()) {
        throw Refusal("unknown form " + Quoted(argument.substr(0, equals)) + " in " +
                      Quoted(argument) + ": choose sb, sbc, chic or ll");
    }
    std::vector<std::string_view> values;
    std::string_view rest = argument.substr(equals + 1);
    // Empty pieces are kept, so "1,,3" gives three values with an empty second, and a trailing
    // comma adds an empty last one; only the count is checked below.
    while (true) {
        const std::size_t comma = rest.find(',');
        values.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (values.size() != 3) {
        throw Refusal(Quoted(argument) + " has " + std::to_string(values.size()) +
                      (values.size() == 1 ? " value; " : " values; ") + known->name +
                      "= takes three: " + known->values);
    }
    ModelNumbers numbers;
    if (form == "sb") {
        numbers.sb = values[0], numbers.chi = values[1], numbers.df = values[2];
    } else if (form == "sbc") {
        numbers.sb = values[0], numbers.c = values[1], numbers.df = values[2];
    } else if (form == "chic") {
        numbers.chi = values[0], numbers.c = values[1], numbers.df = values[2];
    } else {
        // The lookup above leaves only ll here; a form added to kTypedForms needs its own branch,
        // or it would be stored as a log-likelihood.
        numbers.ll = values[0], numbers.c = values[1], numbers.p = values[2];
    }
    return numbers;
}

std::shared_ptr<const std::string> HoldTexts(ModelNumbers& numbers) {
    auto texts = std::make_shared<std::string>();
    const std::array<std::optional<std::string_view> ModelNumbers::*, 6> fields = {
        &ModelNumbers::sb, &ModelNumbers::chi, &ModelNumbers::c,
        &ModelNumbers::df, &ModelNumbers::ll,  &ModelNumbers::p};
    // Offsets, not views, because a later append may reallocate the string. For sb 87.132, chi
    // 90.5 and df 40 they are 0, 6, 10, 10, 12, 12.
    std::array<std::size_t, fields.size()> starts{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        starts[i] = texts->size();
        if (const auto& text = numbers.*fields[i]) {
            texts->append(*text);
        }
    }
    // Runs once the string is complete; each old view still supplies its length.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (auto& text = numbers.*fields[i]) {
            text = std::string_view(*texts).substr(starts[i], text->size());
        }
    }
    return texts;
}

} // namespace torquel
