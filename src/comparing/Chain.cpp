#include "comparing/Chain.h"

#include "comparing/CheckedNumbers.h"
#include "runtime/RunTimeError.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <utility>

namespace torquel {

namespace {

constexpr const char* kBreaks = " (the chain breaks here: no comparison across this row)";

// A model where it stands in its stretch of the chain, with its numbers as
// read and checked for its place where it is a typed one (an index into the
// stretch's checked numbers, which keep their places as the models are sorted).
constexpr std::size_t kNotTyped = static_cast<std::size_t>(-1);
struct Placed {
    const ChainEntry* entry;
    ChainPlace place;
    std::size_t checked = kNotTyped;
};

// The models of one stretch between unreadable entries, and the checked
// numbers of its typed ones.
struct Stretch {
    std::vector<Placed> placed;
    std::vector<comparison::CheckedNumbers> checked;
};

std::string NameOf(const Model& model) {
    return model.name.empty() ? "row " + model.row : model.name;
}

// The entry placed in the stretch, or the refusal that keeps it out of the
// chain.
bool Placing(const ChainEntry& entry, TestForm form, Stretch& stretch, std::string& why) {
    if (entry.unreadable) {
        why = entry.unreadable->Why();
        return false;
    }
    try {
        const Model& model = entry.model;
        if (model.output) {
            stretch.placed.push_back({&entry, PlaceOf(model, form)});
            return true;
        }
        const comparison::CheckedNumbers& values =
            stretch.checked.emplace_back(comparison::ReadChecked(model.numbers, model.row, ""));
        stretch.placed.push_back({&entry, PlaceOf(values), stretch.checked.size() - 1});
        return true;
    } catch (const Refusal& refusal) {
        why = refusal.Why();
    } catch (const RunTimeError& error) {
        why = "row " + entry.model.row + ": " + ErrorBoxText(error.Text());
    }
    return false;
}

void SortPlaced(std::vector<Placed>& placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return LessConstrainedFirst(a.place, b.place);
    });
}

// The comparison of two models, row "more>less", label "more vs less".
ComparisonOutcome CompareTwo(const Model& more, const Model& less,
                             const ComparisonOptions& options) {
    return Compare(more, less, more.row + ">" + less.row, NameOf(more) + " vs " + NameOf(less),
                   options);
}

// The same for two models of a stretch, from the numbers the stretch checked
// where both are typed.
ComparisonOutcome CompareTwo(const Placed& more, const Placed& less, const Stretch& stretch,
                             const ComparisonOptions& options) {
    const Model& a = more.entry->model;
    const Model& b = less.entry->model;
    if (more.checked == kNotTyped || less.checked == kNotTyped) {
        return CompareTwo(a, b, options);
    }
    return CompareChecked(a, stretch.checked[more.checked], b, stretch.checked[less.checked],
                          a.row + ">" + b.row, NameOf(a) + " vs " + NameOf(b), options);
}

// The model an entry names as its reference, or the refusal of its step.
const Model* Reference(const ChainEntry& entry, const std::vector<ChainEntry>& entries,
                       std::string& why) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const ChainEntry& e) {
        return &e != &entry && !e.unreadable && e.model.name == entry.against;
    });
    if (found != entries.end()) {
        return &found->model;
    }
    why = "row " + entry.model.row + ": " + Quoted(NameOf(entry.model), kWholeText) +
          " is to be tested against " + Quoted(entry.against, kWholeText) +
          ", which no other model of the chain is named";
    return nullptr;
}

// One stretch between unreadable entries, sorted and compared: each model of
// the line with the one before it, each with a reference with that one;
// false where `take` asks to stop.
bool CompareStretch(Stretch& stretch, const std::vector<ChainEntry>& entries,
                    const ComparisonOptions& options, const ChainOutcomeTaker& take) {
    SortPlaced(stretch.placed);
    const Placed* before = nullptr;
    for (const Placed& placed : stretch.placed) {
        const ChainEntry& entry = *placed.entry;
        ComparisonOutcome outcome;
        if (entry.against.empty()) {
            const Placed* less = std::exchange(before, &placed);
            if (!less) {
                continue;
            }
            outcome = CompareTwo(placed, *less, stretch, options);
        } else if (std::string why; const Model* less = Reference(entry, entries, why)) {
            outcome = CompareTwo(entry.model, *less, options);
        } else {
            outcome = FailedOutcome(entry.model.row, entry.model.name, why);
        }
        if (!take(outcome)) {
            return false;
        }
    }
    stretch.placed.clear();
    stretch.checked.clear();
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
    Stretch stretch;
    stretch.placed.reserve(entries.size());
    stretch.checked.reserve(entries.size());
    for (const ChainEntry& entry : entries) {
        std::string why;
        if (Placing(entry, options.form, stretch, why)) {
            continue;
        }
        if (!CompareStretch(stretch, entries, options, take)) {
            return false;
        }
        ComparisonOutcome broken = FailedOutcome(entry.model.row, entry.model.name, why + kBreaks);
        if (!take(broken)) {
            return false;
        }
    }
    return CompareStretch(stretch, entries, options, take);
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

void NameApart(std::vector<ChainEntry>& entries, const std::vector<std::string>& apart) {
    std::vector<bool> shared(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].model.name == entries[j].model.name) {
                shared[i] = shared[j] = true;
            }
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (shared[i]) {
            entries[i].model.name = apart[i];
        }
    }
}

std::vector<std::size_t> ModelsInOrder(const std::vector<ChainEntry>& entries, TestForm form) {
    Stretch all;
    for (const ChainEntry& entry : entries) {
        std::string why;
        Placing(entry, form, all, why);
    }
    SortPlaced(all.placed);
    std::vector<std::size_t> order;
    for (const Placed& p : all.placed) {
        order.push_back(static_cast<std::size_t>(p.entry - entries.data()));
    }
    return order;
}

void NumberAsTableRows(std::vector<ChainEntry>& entries, TestForm form) {
    const std::vector<std::size_t> order = ModelsInOrder(entries, form);
    std::vector<bool> placed(entries.size(), false);
    std::size_t row = 0;
    for (const std::size_t i : order) {
        placed[i] = true;
        entries[i].model.row = std::to_string(++row);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!placed[i]) {
            entries[i].model.row = std::to_string(++row);
        }
    }
}

ComparisonOutcome TooLongChain(const std::string& firstRow, std::size_t models) {
    return FailedOutcome(firstRow, "",
                         "row " + firstRow + ": the chain holds " + std::to_string(models) +
                             " models, more than the " + std::to_string(kLargestChain) +
                             " a chain may hold; split it with the chain column");
}

} // namespace torquel
