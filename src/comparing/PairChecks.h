// The checks of two models before they are compared: each output usable,
// two outputs of one run's kind (one program, estimator family and latent
// classes, the same observations, groups and data file), the models' order,
// and the form both give. Each failure is a Refusal that says why.
#pragma once

#include "comparing/CheckedNumbers.h"
#include "comparing/Outcome.h"

#include <string>

namespace torquel::comparison {

// An output that its reader refused is refused, naming it.
void CheckUsable(const Model& model, const std::string& row);

// The two outputs come from one program and estimator and the same data.
void CheckSameRun(const Model& more, const Model& less, const std::string& row,
                  const ComparisonOptions& options);

// A model is not compared with itself: one output given as both models.
void CheckNotItself(const Model& more, const Model& less, const std::string& row);

// A saturated more constrained model (0 df) against a less constrained one
// with df: the order is what is wrong, before any number of the pair is
// checked (a saturated model's chi square must be 0).
void CheckSaturatedOrder(const ModelNumbers& a, const ModelNumbers& b, const Model& more,
                         const Model& less, const std::string& row);

// A typed model against an output: an ML output (the ordinary test) takes
// no typed model with a scaling factor other than 1; both models need the
// same estimator.
void CheckTypedAgainstOutput(const CheckedNumbers& a, const CheckedNumbers& b, const Model& more,
                             const Model& less, const std::string& row);

// The models' order: more df (fewer free parameters) in the more constrained
// model, then a worse fit; the refusal returned (a batch's rows are often
// out of order).
RefusalIfAny OrderRefusal(const CheckedNumbers& a, const CheckedNumbers& b, const Model& more,
                          const Model& less, const std::string& row);

// The form both models give: chi square where both can, else log-likelihood;
// the log-likelihood form alone when asked for.
bool UsesLogLikelihood(const Model& more, const Model& less, const std::string& row, TestForm form);

// Data files whose names differ, taken as one data set as asked: said in a note.
void AddDataFileNote(ComparisonOutcome& out, const Model& more, const Model& less,
                     const std::string& asked);

} // namespace torquel::comparison
