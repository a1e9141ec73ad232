// The forms an output's model gives the test in: its chi-square form (the
// scaled and the normal chi square, or one of them with its factor) and its
// log-likelihood form, as its reader found them; what was read for a form,
// each number with its line.
#pragma once

#include "comparing/Model.h"

#include <optional>
#include <string>

namespace torquel::comparison {

// The chi-square form of an output's model, when it gives one (a saturated
// model's too: 0 df).
std::optional<ModelNumbers> ChiSquareNumbers(const ModelOutput& output);

// The log-likelihood form of an output's model, when it gives one (its
// reader may know that it cannot serve).
std::optional<ModelNumbers> LogLikelihoodNumbers(const ModelOutput& output);

// A model's numbers in the form chosen: typed, or from its output (none
// where the output gives no such form).
ModelNumbers NumbersFor(const Model& model, bool logLikelihood);

// A model gives the chi-square form, or the log-likelihood form.
bool Gives(const Model& model, bool logLikelihood);

// What was read from an output for the form chosen: each number as printed
// with its line, as "'metric.out' (its program and version): sb 95.628 (line 12), ...";
// empty for a typed model.
std::string ReadFrom(const Model& model, bool logLikelihood);

} // namespace torquel::comparison
