#include "outputs/OutputFiles.h"

#include "outputs/FileKind.h"

#include "runtime/Characters.h"
#include "runtime/TextFile.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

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

std::string SystemReason(int error) {
    return std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
}

// The whole text of a stream, up to the limit; a Refusal says why not.
std::string ReadAll(std::istream& in, std::size_t expected = 0) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::string text;
    text.reserve(expected);
    std::string block(kBlock, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const bool first = text.empty();
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLargestOutputFile) {
            throw Refusal(TooLargeForAnOutput());
        }
        // A file that is no text is known from its first block: the rest is
        // not read (an archive, an image, a disk's worth of zeros).
        if (first && !text.empty()) {
            if (const std::string kind = KindOfFirstBytes(text); !kind.empty()) {
                throw Refusal(kind);
            }
        }
    }
    if (in.bad()) {
        throw Refusal("it could not be read: " + SystemReason(errno));
    }
    return text;
}

} // namespace

std::string ReadOutputFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        // A FIFO would wait for a writer for ever, a device give bytes for
        // ever: an output is a file (standard input is given as out=-).
        throw Refusal("it is not a regular file (it is a FIFO, a device or a socket); give the "
                      "output's file, or pipe it to standard input as out=-");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kLargestOutputFile) {
        throw Refusal(TooLargeForAnOutput());
    }
    std::ifstream file;
    OpenToRead(path, file);
    return ReadAll(file, error ? 0 : static_cast<std::size_t>(size));
}

namespace {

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

void OpenToRead(const std::filesystem::path& path, std::ifstream& file) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw Refusal(std::make_error_code(std::errc::is_a_directory).message());
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        throw Refusal(SystemReason(errno));
    }
}

std::string ModelNameOf(std::string_view path) {
    const std::string stem = Utf8Of(PathOfUtf8(path).stem());
    return stem.empty() ? std::string(path) : stem;
}

std::string ModelNameOf(std::string_view path, const ModelOutput& output, std::size_t index,
                        std::size_t count) {
    if (output.runModel) {
        return output.runModel->text;
    }
    const std::string file = ModelNameOf(path);
    return count > 1 ? file + "#" + std::to_string(index) : file;
}

OutputName ParseOutputName(std::string_view text) {
    OutputName name{std::string(text), 0, text == "-" ? "standard input" : std::string(text)};
    const std::size_t mark = text.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == text.size()) {
        return name;
    }
    const std::string_view digits = text.substr(mark + 1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error == std::errc() && end == digits.data() + digits.size() && index >= 1 &&
        IsAsciiDigit(digits.front())) {
        name.path = std::string(text.substr(0, mark));
        name.index = index;
    }
    return name;
}

OutputFiles::OutputFiles(std::istream& standardInput, std::filesystem::path base)
    : standardInput_(standardInput), base_(std::move(base)) {}

const std::vector<ModelOutput>& OutputFiles::All(const OutputName& name) {
    const auto known = files_.find(name.path);
    if (known != files_.end()) {
        return known->second;
    }
    const auto failed = problems_.find(name.path);
    if (failed != problems_.end()) {
        throw Refusal(failed->second);
    }
    const std::string shown = Shown(name.path);
    std::string problem;
    try {
        const std::string text =
            name.path == "-"
                ? ReadAll(standardInput_)
                : ReadOutputFile(base_.empty() || std::filesystem::path(name.path).is_absolute()
                                     ? std::filesystem::path(name.path)
                                     : base_ / name.path);
        std::vector<ModelOutput> outputs = ReadOutputs(text);
        if (!outputs.empty()) {
            return files_.emplace(name.path, std::move(outputs)).first->second;
        }
        problem = HoldsNoOutput(shown, text);
    } catch (const Refusal& unread) {
        problem = "cannot read " + shown + ": " + unread.Why();
    }
    problems_.emplace(name.path, problem);
    throw Refusal(problem);
}

FoundOutput OutputFiles::Find(const OutputName& name) {
    const std::vector<ModelOutput>& outputs = All(name);
    const std::string shown = Shown(name.path);
    if (name.index == 0 && outputs.size() > 1) {
        throw Refusal(shown + " holds " + std::to_string(outputs.size()) +
                      " outputs; choose one with #N (out=" + ShownText(name.path, kWholeText) +
                      "#1):" + OutputList(outputs));
    }
    if (name.index > outputs.size()) {
        throw Refusal(shown + " holds " + std::to_string(outputs.size()) + " output" +
                      (outputs.size() == 1 ? "" : "s") + "; there is no #" +
                      std::to_string(name.index));
    }
    const std::size_t index = name.index == 0 ? 1 : name.index;
    return FoundOutput{&outputs[index - 1], index, outputs.size()};
}

void OutputFiles::Forget() {
    files_.clear();
    problems_.clear();
}

} // namespace torquel
