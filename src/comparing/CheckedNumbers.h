// A model's numbers read from their texts and checked one by one, in the
// form they give (a typed model's, a batch row's or an output's): the
// numbers the test takes, and the two given with the precision of their
// digits for the range they leave. Every failure is a Refusal that names the
// row, the field and why (thrown, or on a batch's road returned).
#pragma once

#include "comparing/GivenNumbers.h"
#include "comparing/Model.h"
#include "runtime/RunTimeError.h"
#include "text/Refusal.h"

#include <string>
#include <string_view>

namespace torquel::comparison {

struct CheckedNumbers {
    bool logLikelihood = false;
    double scaled = 0.0;
    double normal = 0.0;
    double c = 0.0;
    double df = 0.0; // the df, or the number of free parameters
    double ll = 0.0;
    GivenModel given; // the two numbers given, with the precision of their digits
};

// A field as messages name it: its name and the model's suffix ("sb0").
struct Field {
    const char* name;
    std::string_view suffix = {};
};

// "row 3, sb0: " and "row 3, model 0: " (or "row 3: " without a suffix).
std::string Where(const std::string& row, const Field& field);
std::string ModelWhere(const std::string& row, const std::string& suffix);

// The number a field holds and, into `given` where one is asked for, the
// number as given for its digits' range (`exact`: a count or a known
// constant); a Refusal says where and why it holds none.
double Number(std::string_view text, const std::string& row, const Field& field,
              Given* given = nullptr, bool exact = false);

// The same, refused where it is not above 0.
double Positive(std::string_view text, const std::string& row, const Field& field,
                Given* given = nullptr, bool exact = false);

// The model's numbers in the form they give, read and checked; `suffix` is
// the model's in the field names ("0", "1", or none in a chain).
CheckedNumbers ReadChecked(const ModelNumbers& numbers, const std::string& row,
                           const std::string& suffix);

// The same into `into`, its common refusals (a number missing, not
// positive, not whole) returned rather than thrown, for a batch's rows; a
// text that is no number and a step that leaves a double's range are still
// thrown.
RefusalIfAny CheckNumbers(const ModelNumbers& numbers, const std::string& row,
                          const std::string& suffix, CheckedNumbers& into);

// A floating-point fault in words, as a refusal says it of a step.
std::string FaultWords(FloatFault fault);

// "sb0 x c0 (1e+308 x 10)": a step of two fields and their numbers.
std::string StepOf(const char* a, const char* op, const char* b, const std::string& suffix,
                   double x, double y);

// A step of the arithmetic; its fault is a refusal that says where and which
// step (`said()`: the row and model, the step's fields and their numbers,
// made only for a refusal).
template <class Step, class Said> auto Guarded(const Step& compute, const Said& said) {
    try {
        return compute();
    } catch (const FloatError& fault) {
        throw Refusal(said() + " " + FaultWords(fault.Fault()));
    }
}

} // namespace torquel::comparison
