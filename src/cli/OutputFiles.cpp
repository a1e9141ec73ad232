/*
 * Finds one model output for a name such as a.out#2. ParseOutputName splits the name; Find asks
 * All for the outputs of the file and picks one by number. All remembers successes in files_ and
 * failures in problems_, both keyed by the path without its number, so a later request gets the
 * same outputs or the same message without another read. The result of Find points into files_ and
 * must not outlive the OutputFiles object.
 */
#include "cli/OutputFiles.h"

#include "research/ShownText.h"
#include "runtime/Characters.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <istream>
#include <iterator>
#include <system_error>

namespace torquel {

namespace {

// The outputs a message lists of a file that holds several.
constexpr std::size_t kListedOutputs = 20;

// Streams need not set errno when they fail, so zero is reported as a general I/O error instead of
// as success.
std::string SystemReason(int error) {
    return std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
}

// The whole text of a stream, up to the limit; false with `problem` set.
bool ReadAll(std::istream& in, std::string& text, std::string& problem) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::string block(kBlock, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last block is usually short and sets the fail state, yet its characters still count,
        // so they are appended before the loop tests the stream. Checking the limit after each
        // block of 65536 stops endless input at most one block past it.
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLargestOutputFile) {
            problem = TooLargeForAnOutput();
            return false;
        }
    }
    // End of input sets failbit too; badbit is what marks a real read error.
    if (in.bad()) {
        problem = "it could not be read: " + SystemReason(errno);
        return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& problem) {
    std::error_code error;
    // On some systems a directory opens like a file and fails only when read, so it is turned away
    // first.
    if (std::filesystem::is_directory(path, error)) {
        problem = std::make_error_code(std::errc::is_a_directory).message();
        return false;
    }
    // The size is only an early check and a hint for reserve: where it cannot be had, reading goes
    // on and ReadAll keeps the limit.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kLargestOutputFile) {
        problem = TooLargeForAnOutput();
        return false;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = SystemReason(errno);
        return false;
    }
    if (!error) {
        text.reserve(static_cast<std::size_t>(size));
    }
    return ReadAll(file, text, problem);
}

// A file as messages name it: whole, in quotes.
std::string Shown(const std::string& path) {
    return path == "-" ? "standard input" : Quoted(path, kWholeText);
}

std::string OutputList(const std::vector<ModelOutput>& outputs) {
    std::string list;
    for (std::size_t i = 0; i < outputs.size() && i < kListedOutputs; ++i) {
        list += "\n  #" + std::to_string(i + 1) + " " + OutputSummary(outputs[i]);
    }
    if (outputs.size() > kListedOutputs) {
        list += "\n  and " + std::to_string(outputs.size() - kListedOutputs) + " more";
    }
    return list;
}

} // namespace

OutputName ParseOutputName(std::string_view text) {
    OutputName name{std::string(text), 0, text == "-" ? "standard input" : std::string(text)};
    const std::size_t mark = text.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == text.size()) {
        return name;
    }
    const std::string_view digits = text.substr(mark + 1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // a.out#2 becomes path a.out with index 2. In a#b.out or a.out#0 the tail is no number from 1
    // up, so the whole text stays the path, and index 0 means none was chosen. The last # decides:
    // a file really named a#2 can be reached as a#2#1.
    if (error == std::errc() && end == digits.data() + digits.size() && index >= 1 &&
        IsAsciiDigit(digits.front())) {
        name.path = std::string(text.substr(0, mark));
        name.index = index;
    }
    return name;
}

OutputFiles::OutputFiles(std::istream& standardInput, std::filesystem::path base)
    : standardInput_(standardInput), base_(std::move(base)) {}

const std::vector<ModelOutput>* OutputFiles::All(const OutputName& name, std::string& problem) {
    // For - this lookup is essential: the first read uses up the stream, so -#1 and -#2 must share
    // its result.
    const auto known = files_.find(name.path);
    if (known != files_.end()) {
        return &known->second;
    }
    const auto failed = problems_.find(name.path);
    if (failed != problems_.end()) {
        problem = failed->second;
        return nullptr;
    }
    std::string text;
    std::string reason;
    const bool read = name.path == "-"
                          ? ReadAll(standardInput_, text, reason)
                          : ReadFile(base_.empty() || std::filesystem::path(name.path).is_absolute()
                                         ? std::filesystem::path(name.path)
                                         : base_ / name.path,
                                     text, reason);
    const std::string shown = Shown(name.path);
    if (!read) {
        problem = "cannot read " + shown + ": " + reason;
    } else {
        std::vector<ModelOutput> outputs = ReadOutputs(text);
        if (!outputs.empty()) {
            return &files_.emplace(name.path, std::move(outputs)).first->second;
        }
        problem = HoldsNoOutput(shown);
    }
    problems_.emplace(name.path, problem);
    return nullptr;
}

std::optional<FoundOutput> OutputFiles::Find(const OutputName& name, std::string& problem) {
    const std::vector<ModelOutput>* outputs = All(name, problem);
    if (!outputs) {
        return std::nullopt;
    }
    const std::string shown = Shown(name.path);
    if (name.index == 0 && outputs->size() > 1) {
        problem = shown + " holds " + std::to_string(outputs->size()) +
                  " outputs; choose one with #N (out=" + ShownText(name.path) +
                  "#1):" + OutputList(*outputs);
        return std::nullopt;
    }
    if (name.index > outputs->size()) {
        problem = shown + " holds " + std::to_string(outputs->size()) + " output" +
                  (outputs->size() == 1 ? "" : "s") + "; there is no #" +
                  std::to_string(name.index);
        return std::nullopt;
    }
    // All never returns an empty list, so without a number the lone output is #1, and index - 1 is
    // in range.
    const std::size_t index = name.index == 0 ? 1 : name.index;
    return FoundOutput{&(*outputs)[index - 1], index, outputs->size()};
}

} // namespace torquel
