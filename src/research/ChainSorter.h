// The models of a chain put in chain order with flat memory: held in memory
// up to a limit, beyond it in sorted runs in temporary files, merged as they
// are read back.
#pragma once

#include "research/Comparison.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace torquel {

// Where a model goes in its chain: each stretch between models that cannot
// be read is a chain of its own, sorted least constrained first; a model
// that cannot be read closes its stretch.
struct ChainPlace {
    std::uint64_t stretch = 0;
    bool closes = false; // cannot be read: it ends the stretch
    bool logLikelihood = false;
    double count = 0.0;        // df, or free parameters
    std::uint64_t arrival = 0; // input order, for a stable sort
};

bool ComesBefore(const ChainPlace& a, const ChainPlace& b);

// Models held in memory before a sorted run is written out.
inline constexpr std::size_t kChainModelsInMemory = 16384;

class ChainSorter {
public:
    explicit ChainSorter(std::size_t inMemory = kChainModelsInMemory);
    ~ChainSorter();
    ChainSorter(const ChainSorter&) = delete;
    ChainSorter& operator=(const ChainSorter&) = delete;

    // The next model in input order. A run that cannot be written to a
    // temporary file stays in memory.
    void Add(ChainModel model);
    std::uint64_t Count() const { return count_; }

    // Gives every model in chain order, until `take` returns false.
    void Drain(const std::function<bool(const ChainModel&)>& take);

private:
    struct Entry {
        ChainPlace place;
        ChainModel model;
    };
    void Spill();

    std::size_t inMemory_;
    std::vector<Entry> entries_;
    std::vector<std::filesystem::path> runs_;
    std::uint64_t count_ = 0;
    std::uint64_t stretch_ = 0;
};

} // namespace torquel
