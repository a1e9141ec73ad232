// Fuzzes the memo text model. The input's first segment (up to a NUL) is the
// memo's starting text, the rest are lines to add, separated by NULs.
// Invariants: adding only appends; after a closed text each add counts one
// more line and ends with CR LF; lines added to an empty memo come back as
// they went in; the CR LF round trip is lossless.
#include "results/MemoText.h"
#include "support/Require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using torquel::test::Require;

namespace {

// Enough lines to reach every state of the model; more only slow the search.
constexpr std::size_t kMostLines = 64;

std::string WithoutLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = input.find('\0', start);
        segments.push_back(input.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    // A memo's own text: LF line ends as the widget holds them, in CR LF form.
    std::string lf;
    for (char c : segments.front()) {
        if (c != '\r') {
            lf += c;
        }
    }
    std::string text = torquel::LfToCrLf(lf);
    Require(torquel::CrLfToLf(text) == lf);
    Require(text.find("\n") == std::string::npos || text.find("\r\n") != std::string::npos);

    std::string fresh;
    std::vector<std::string> added;
    for (std::size_t i = 1; i < segments.size() && i <= kMostLines; ++i) {
        const std::string line = WithoutLineBreaks(segments[i]);
        const std::string before = text;
        const bool open = torquel::MemoEndsOpen(before);
        const int count = torquel::MemoLineCount(before);
        torquel::MemoAddLine(text, line);
        Require(text.compare(0, before.size(), before) == 0);
        if (!open) {
            Require(text.ends_with("\r\n"));
            Require(torquel::MemoLineCount(text) == count + 1);
        }
        torquel::MemoAddLine(fresh, line);
        added.push_back(line);
    }
    Require(torquel::MemoLines(fresh) == added);
    Require(torquel::MemoLineCount(fresh) == static_cast<int>(added.size()));
    return 0;
}
