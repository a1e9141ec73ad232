#include "comparing/Outcome.h"

namespace torquel {

ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message) {
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    out.status = ComparisonStatus::Error;
    out.message = message;
    return out;
}

void AddNote(ComparisonOutcome& out, const std::string& sentence) {
    out.notes.push_back(sentence);
}

namespace {

std::string Joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& sentence : sentences) {
        text += (text.empty() ? "" : "; ") + sentence;
    }
    return text;
}

} // namespace

std::string ComparisonOutcome::Note() const {
    return Joined(notes);
}

std::string ComparisonOutcome::Read() const {
    return Joined(reads);
}

const char* StatusName(ComparisonStatus status) {
    switch (status) {
    case ComparisonStatus::Ok:
        return "ok";
    case ComparisonStatus::NegativeStatistic:
        return "negative statistic";
    case ComparisonStatus::Error:
        break;
    }
    return "error";
}

} // namespace torquel
