// What one output says of one model, checked against itself: each fit index
// within what it can be, and the numbers that other printed numbers imply
// (a scaling factor and the two statistics it relates, AIC and the
// log-likelihood with its free parameters, a total and its groups), within
// their printed digits. A file that fails is damaged (cut, joined, changed
// or its blocks out of place) and is refused, naming the lines.
#pragma once

#include "outputs/ModelOutput.h"

namespace torquel {

// Sets the output's refusal where it contradicts itself and has none yet.
void RefuseContradictions(ModelOutput& output);

// Why two printings of one number disagree: "'24' (line 12) and '25' (line
// 12), printed as the df of one test, disagree beyond their printed digits:
// the file is damaged".
std::string Disagreeing(const PrintedNumber& a, const PrintedNumber& b, const std::string& what);

} // namespace torquel
