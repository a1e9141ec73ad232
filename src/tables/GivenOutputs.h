// Output files a person gives at once (dropped on a window or on the page, or
// chosen in a dialog): each read, its outputs kept in order, each named by
// its file's name without its extension ("metric#2" where a file holds
// several), all compared as one chain (two: one comparison) and reported
// for a person, the files that gave no output said first.
#pragma once

#include "comparing/Chain.h"
#include "tables/InvarianceTable.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// The choice, on the page and in the windows, that says that outputs whose
// data files differ in name hold one data set.
inline constexpr const char* kSameDataChoice =
    "The data files differ in name only: they hold one data set";

class GivenOutputs {
public:
    // Reads one file's bytes, named as its holder shows it; returns what was
    // read from each of its outputs, as show prints it (named by the file). A Refusal says why the
    // file gives none (it is said in the report too).
    std::string Add(const std::string& name, std::string_view bytes);

    // A file whose bytes could not be had: its name and why; returns the
    // sentence that says so (said in the report too).
    std::string AddUnreadable(const std::string& name, const std::string& why);

    // Reads a file from disk (its path in UTF-8), named by the file's own name.
    void AddFile(const std::string& path);

    // Forgets the outputs and the references chosen.
    void Clear();

    // The model each model is tested against, as the person chose it: pairs
    // of names (the more constrained model's, its reference's) as the table
    // names the models; a model not named is tested against the one before
    // it. A name that is no model's is refused by Compare, saying so.
    void SetReferences(std::vector<std::pair<std::string, std::string>> references);

    // `sameData`: kSameDataChoice is chosen.
    std::vector<ComparisonOutcome> Compare(bool sameData) const;

    // The outcomes of Compare() as a table (InvarianceTable), the outputs
    // named as Compare names them.
    InvarianceTable Table(std::vector<ComparisonOutcome> outcomes) const;

    // The outcomes of Compare() for a person (ChainReport), the files that
    // gave no output said first.
    std::string Report(const std::vector<ComparisonOutcome>& outcomes) const;

private:
    std::vector<ChainEntry> Entries() const;

    struct GivenOutput {
        std::string name;
        std::string shown; // as the file names it ("runs.out#2"), where two share a name
        ModelOutput output;
    };
    std::deque<GivenOutput> outputs_;
    std::vector<std::string> unread_;
    std::vector<std::pair<std::string, std::string>> references_;
};

} // namespace torquel
