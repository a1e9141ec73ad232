#include "tables/GivenOutputs.h"

#include "outputs/OutputFiles.h"
#include "outputs/OutputShow.h"
#include "runtime/TextFile.h"
#include "tables/ReadableReport.h"
#include "tables/TableFormats.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <filesystem>

namespace torquel {

std::string GivenOutputs::Add(const std::string& name, std::string_view bytes) {
    const std::vector<ModelOutput> outputs = ReadOutputs(bytes);
    if (outputs.empty()) {
        const std::string why = HoldsNoOutput(Quoted(name, kWholeText), bytes);
        unread_.push_back(why);
        throw Refusal(why);
    }
    std::string read;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string number =
            outputs.size() > 1 ? std::string("#").append(std::to_string(i + 1)) : std::string();
        read += i ? "\n" : "";
        read += OutputText(name + number, i + 1, outputs.size(), outputs[i]);
        outputs_.push_back(
            {ModelNameOf(name, outputs[i], i + 1, outputs.size()), name + number, outputs[i]});
    }
    return read;
}

std::string GivenOutputs::AddUnreadable(const std::string& name, const std::string& why) {
    unread_.push_back("cannot read " + Quoted(name, kWholeText) + ": " + why);
    return unread_.back();
}

void GivenOutputs::AddFile(const std::string& path) {
    const std::filesystem::path file = PathOfUtf8(path);
    const std::string name = Utf8Of(file.filename());
    std::string bytes;
    try {
        bytes = ReadOutputFile(file);
    } catch (const Refusal& unread) {
        AddUnreadable(name, unread.Why());
        return;
    }
    try {
        Add(name, bytes);
    } catch (const Refusal&) {
        // said in the report
    }
}

void GivenOutputs::Clear() {
    outputs_.clear();
    unread_.clear();
    references_.clear();
}

void GivenOutputs::SetReferences(std::vector<std::pair<std::string, std::string>> references) {
    references_ = std::move(references);
}

std::vector<ComparisonOutcome> GivenOutputs::Compare(bool sameData) const {
    ComparisonOptions options;
    options.sameData = sameData;
    options.sameDataAsked = Quoted(kSameDataChoice, kWholeText) + " chosen";
    if (outputs_.size() == 1 && !unread_.empty()) {
        // The files that gave no model are why there is nothing to compare.
        std::string why;
        for (const std::string& unread : unread_) {
            why += (why.empty() ? "" : "; ") + unread;
        }
        return {FailedOutcome("1", outputs_.front().name,
                              "row 1: " + Quoted(outputs_.front().name, kWholeText) +
                                  " is the only model given, so there is nothing to compare it "
                                  "with: " +
                                  why)};
    }
    return CompareChain(Entries(), options);
}

// Each output named as Add named it, or by its file where two would share a
// name (two invariance runs, two files of one name from two folders).
std::vector<ChainEntry> GivenOutputs::Entries() const {
    std::vector<ChainEntry> entries;
    std::vector<std::string> files;
    for (const GivenOutput& given : outputs_) {
        entries.push_back({Model{given.name, std::to_string(entries.size() + 1), {}, &given.output},
                           std::nullopt});
        files.push_back(given.shown);
    }
    NameApart(entries, files);
    for (const std::pair<std::string, std::string>& reference : references_) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const ChainEntry& e) {
            return e.model.name == reference.first;
        });
        if (found != entries.end()) {
            found->against = reference.second;
        }
    }
    NumberAsTableRows(entries, TestForm::Chosen);
    return entries;
}

InvarianceTable GivenOutputs::Table(std::vector<ComparisonOutcome> outcomes) const {
    return TableOf(Entries(), std::move(outcomes), TestForm::Chosen);
}

std::string GivenOutputs::Report(const std::vector<ComparisonOutcome>& outcomes) const {
    return ChainReport(Table(outcomes), unread_);
}

} // namespace torquel
