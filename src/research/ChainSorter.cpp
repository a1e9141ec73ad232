/*
 * Sorts the models of a chain by an external merge. Add gives each model its place and collects it
 * in memory; at the limit Spill sorts what is held and writes it out as one run. Drain sorts in
 * memory when there is no run, otherwise it spills the rest and merges the runs through a heap
 * with one record of each. Both ways order by ComesBefore, and the destructor deletes the run
 * files.
 */
#include "research/ChainSorter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <queue>
#include <string>
#include <system_error>

namespace torquel {

namespace {

// A run file's records: the place, then the model's texts, each a length
// and its bytes.
void WriteText(std::ostream& out, const std::string& text) {
    const std::uint64_t size = text.size();
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ReadText(std::istream& in, std::string& text) {
    std::uint64_t size = 0;
    if (!in.read(reinterpret_cast<char*>(&size), sizeof size)) {
        return false;
    }
    text.resize(static_cast<std::size_t>(size));
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(size)));
}

void WriteOptional(std::ostream& out, const std::optional<std::string>& text) {
    // The flag byte keeps a missing cell apart from one that holds empty text. A text follows in
    // both cases, so ReadOptional reads the same shape either way.
    out.put(text ? '\1' : '\0');
    WriteText(out, text.value_or(std::string()));
}

bool ReadOptional(std::istream& in, std::optional<std::string>& text) {
    const int given = in.get();
    std::string value;
    if (given == std::char_traits<char>::eof() || !ReadText(in, value)) {
        return false;
    }
    text = given ? std::optional<std::string>(std::move(value)) : std::nullopt;
    return true;
}

// The record has no tags: ReadEntry must take the fields in just this order.
void WriteEntry(std::ostream& out, const ChainPlace& place, const ChainModel& model) {
    out.write(reinterpret_cast<const char*>(&place), sizeof place);
    WriteText(out, model.row);
    WriteText(out, model.label);
    WriteText(out, model.unreadable);
    for (const auto& cell : model.cells) {
        WriteOptional(out, cell);
    }
    WriteOptional(out, model.out);
}

bool ReadEntry(std::istream& in, ChainPlace& place, ChainModel& model) {
    if (!in.read(reinterpret_cast<char*>(&place), sizeof place) || !ReadText(in, model.row) ||
        !ReadText(in, model.label) || !ReadText(in, model.unreadable)) {
        return false;
    }
    for (auto& cell : model.cells) {
        if (!ReadOptional(in, cell)) {
            return false;
        }
    }
    return ReadOptional(in, model.out);
}

// A fresh name for a run file in the system's temporary folder.
std::filesystem::path RunPath() {
    static std::atomic<unsigned> next{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    return std::filesystem::temp_directory_path(error) /
           ("torquel-chain-" + std::to_string(stamp) + "-" + std::to_string(next++) + ".run");
}

// One run read back a record at a time.
struct RunReader {
    std::ifstream in;
    ChainPlace place;
    ChainModel model;
    bool Next() { return ReadEntry(in, place, model); }
};

} // namespace

bool ComesBefore(const ChainPlace& a, const ChainPlace& b) {
    if (a.stretch != b.stretch) {
        return a.stretch < b.stretch;
    }
    if (a.closes != b.closes) {
        return !a.closes;
    }
    // Here both places close a stretch or neither does. Models of the same form and count fall
    // through to their arrival numbers, which are unique, so they keep their input order in the
    // merge too.
    if (!a.closes && (a.logLikelihood != b.logLikelihood || a.count != b.count)) {
        return LessConstrainedFirst(a.logLikelihood, a.count, b.logLikelihood, b.count);
    }
    return a.arrival < b.arrival;
}

// At least 1, because Spill doubles the limit after a failed write and 0 doubled would stay 0.
ChainSorter::ChainSorter(std::size_t inMemory) : inMemory_(std::max<std::size_t>(inMemory, 1)) {}

ChainSorter::~ChainSorter() {
    for (const auto& run : runs_) {
        std::error_code error;
        std::filesystem::remove(run, error);
    }
}

void ChainSorter::Add(ChainModel model) {
    const std::optional<ChainKey> key = ChainKeyOf(model);
    // A model that cannot be read takes the number of the stretch it closes, before the increment:
    // with the second of three unreadable, the stretches are 0, 0 and 1.
    ChainPlace place{stretch_, !key, key && key->logLikelihood, key ? key->count : 0.0, count_++};
    if (!key) {
        ++stretch_; // the models after it are a chain of their own
    }
    entries_.push_back({place, std::move(model)});
    if (entries_.size() >= inMemory_) {
        Spill();
    }
}

void ChainSorter::Spill() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return ComesBefore(a.place, b.place); });
    const std::filesystem::path path = RunPath();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Entry& entry : entries_) {
        WriteEntry(out, entry.place, entry.model);
    }
    // Closing flushes the last bytes, so a full disk may show only now; the test of the stream has
    // to come after it.
    out.close();
    if (!out) {
        std::error_code error;
        std::filesystem::remove(path, error);
        inMemory_ *= 2; // no room on disk: keep them, and try again later
        return;
    }
    runs_.push_back(path);
    entries_.clear();
}

void ChainSorter::Drain(const std::function<bool(const ChainModel&)>& take) {
    if (runs_.empty()) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return ComesBefore(a.place, b.place);
        });
        for (const Entry& entry : entries_) {
            if (!take(entry.model)) {
                return;
            }
        }
        return;
    }
    // Afterwards the runs hold every model, or the write failed and entries_ still has the rest.
    // With nothing left in memory the new run is empty and its reader never enters the heap.
    Spill();
    std::vector<std::unique_ptr<RunReader>> readers;
    // A priority_queue keeps its greatest element on top, so the order is reversed to bring up the
    // earliest model.
    const auto later = [](const RunReader* a, const RunReader* b) {
        return ComesBefore(b->place, a->place);
    };
    std::priority_queue<RunReader*, std::vector<RunReader*>, decltype(later)> heads(later);
    for (const auto& run : runs_) {
        readers.push_back(std::make_unique<RunReader>());
        readers.back()->in.open(run, std::ios::binary);
        if (readers.back()->Next()) {
            heads.push(readers.back().get());
        }
    }
    for (const Entry& entry : entries_) { // what could not be spilled
        auto reader = std::make_unique<RunReader>();
        reader->place = entry.place;
        reader->model = entry.model;
        heads.push(reader.get());
        readers.push_back(std::move(reader));
    }
    while (!heads.empty()) {
        RunReader* head = heads.top();
        heads.pop();
        // The model belongs to the reader and is overwritten by its next record, so `take` must
        // copy what it wants to keep.
        if (!take(head->model)) {
            return;
        }
        // A reader moves on only while it is out of the heap, since changing its place inside
        // would break the heap's order. One made from memory has no open file and ends after its
        // single model.
        if (head->in.is_open() && head->Next()) {
            heads.push(head);
        }
    }
}

} // namespace torquel
