#include "comparing/Chain.h"

#include "runtime/RunTimeError.h"
#include "text/Refusal.h"

#include <algorithm>

namespace torquel {

namespace {

constexpr const char* kBreaks = " (the chain breaks here: no comparison across this row)";

// A model where it stands in its stretch of the chain.
struct Placed {
    const Model* model;
    ChainPlace place;
};

std::string NameOf(const Model& model) {
    return model.name.empty() ? "row " + model.row : model.name;
}

// The entry's place, or the refusal that keeps it out of the chain.
std::optional<ChainPlace> Placing(const ChainEntry& entry, TestForm form, std::string& why) {
    if (entry.unreadable) {
        why = entry.unreadable->Why();
        return std::nullopt;
    }
    try {
        return PlaceOf(entry.model, form);
    } catch (const Refusal& refusal) {
        why = refusal.Why();
    } catch (const RunTimeError& error) {
        why = "row " + entry.model.row + ": " + ErrorBoxText(error.Text());
    }
    return std::nullopt;
}

// One stretch between unreadable entries, sorted and compared neighbour by
// neighbour; false where `take` asks to stop.
bool CompareStretch(std::vector<Placed>& stretch, const ComparisonOptions& options,
                    const ChainOutcomeTaker& take) {
    std::stable_sort(stretch.begin(), stretch.end(), [](const Placed& a, const Placed& b) {
        return LessConstrainedFirst(a.place, b.place);
    });
    for (std::size_t i = 1; i < stretch.size(); ++i) {
        const Model& more = *stretch[i].model;
        const Model& less = *stretch[i - 1].model;
        ComparisonOutcome outcome =
            Compare(more, less, more.row + ">" + less.row, NameOf(more) + " vs " + NameOf(less),
                    options);
        if (!take(outcome)) {
            return false;
        }
    }
    stretch.clear();
    return true;
}

} // namespace

bool CompareChain(const std::vector<ChainEntry>& entries, const ComparisonOptions& options,
                  const ChainOutcomeTaker& take) {
    if (entries.size() < 2) {
        const std::string row = entries.empty() ? "1" : entries.front().model.row;
        ComparisonOutcome alone = FailedOutcome(
            row, entries.empty() ? "" : entries.front().model.name,
            "row " + row + ": a chain needs two models or more; there is nothing to compare");
        if (!take(alone)) {
            return false;
        }
    }
    std::vector<Placed> stretch;
    stretch.reserve(entries.size());
    for (const ChainEntry& entry : entries) {
        std::string why;
        if (const std::optional<ChainPlace> place = Placing(entry, options.form, why)) {
            stretch.push_back({&entry.model, *place});
            continue;
        }
        if (!CompareStretch(stretch, options, take)) {
            return false;
        }
        ComparisonOutcome broken = FailedOutcome(entry.model.row, entry.model.name, why + kBreaks);
        if (!take(broken)) {
            return false;
        }
    }
    return CompareStretch(stretch, options, take);
}

std::vector<ComparisonOutcome> CompareChain(const std::vector<ChainEntry>& entries,
                                            const ComparisonOptions& options) {
    std::vector<ComparisonOutcome> outcomes;
    CompareChain(entries, options, [&](ComparisonOutcome& outcome) {
        outcomes.push_back(std::move(outcome));
        return true;
    });
    return outcomes;
}

ComparisonOutcome TooLongChain(const std::string& firstRow, std::size_t models) {
    return FailedOutcome(firstRow, "",
                         "row " + firstRow + ": the chain holds " + std::to_string(models) +
                             " models, more than the " + std::to_string(kLargestChain) +
                             " a chain may hold; split it with the chain column");
}

} // namespace torquel
