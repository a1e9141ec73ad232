// One model of a comparison or a chain, however it came: typed in one of the
// forms, a batch row's cells, or read from an SEM program's output. Every
// command (compare, chain, batch) and the web page take this one type.
//
// Forms of a typed model (the numbers given decide the form):
//   sb, chi, df  the scaled and the normal chi square with the df;
//   sb, c, df    the scaled chi square with its scaling correction factor
//                (normal chi square = sb x c);
//   chi, c, df   the normal chi square with its scaling correction factor;
//   ll, c, p     the log-likelihood with its scaling correction factor and
//                the number of free parameters.
// Every number given carries the precision of its digits (87.132 is
// 87.132 +/- 0.0005); dfs and numbers of parameters are counts, exact.
#pragma once

#include "outputs/ModelOutput.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torquel {

// A model's numbers as given, each text as typed or printed; absent ones
// are empty. The texts are views: into a batch row's cells, an output (whose
// holder keeps it), a typed argument or a constant, which must outlive them
// (HoldTexts keeps them beyond).
struct ModelNumbers {
    std::optional<std::string_view> sb, chi, c, df, ll, p;
    bool factorIsExact = false; // c is known, not printed (1 for a test without scaling)

    bool Any() const { return sb || chi || c || df || ll || p; }
};

// Copies the numbers' texts into one string and points their views there;
// whoever keeps the numbers keeps the string with them.
std::shared_ptr<const std::string> HoldTexts(ModelNumbers& numbers);

struct Model {
    std::string name;     // how messages and labels name it: the argument, file or row label
    std::string row;      // where it came from in a file ("3"), for a chain's rows
    ModelNumbers numbers; // typed numbers, when it has no output
    const ModelOutput* output = nullptr; // the output it was read from (its holder keeps it)
};

// The typed forms on a command line, FORM=a,b,c, and what each takes.
struct TypedForm {
    const char* name;
    const char* values;
};
inline constexpr std::array<TypedForm, 4> kTypedForms = {
    {{"sb", "SB,CHI,DF"}, {"sbc", "SB,C,DF"}, {"chic", "CHI,C,DF"}, {"ll", "LL,C,P"}}};

// FORM=a,b,c (FORM one of kTypedForms, in any case) as a model's numbers,
// views into the argument; a Refusal says why the argument is not one.
ModelNumbers TypedNumbers(std::string_view argument);

} // namespace torquel
