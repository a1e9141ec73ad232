// SEM program outputs named on the command line or in a batch file:
// out=FILE, out=FILE#N for the N-th output of a file that holds several,
// out=- for standard input. Each file is read once and kept for the run.
#pragma once

#include "research/ModelOutput.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torquel {

struct OutputName {
    std::string path;      // "-" for standard input
    std::size_t index = 0; // 1 for the first output; 0 when none is chosen
    std::string shown;     // as it was written, for messages and labels
};

// FILE or FILE#N (N a whole number from 1): the text after "out=".
OutputName ParseOutputName(std::string_view text);

// An output found, with its place in its file.
struct FoundOutput {
    const ModelOutput* output = nullptr;
    std::size_t index = 0; // 1 for the first
    std::size_t count = 0; // outputs in the file
};

class OutputFiles {
public:
    // Relative paths are taken from `base` (a batch file's folder), or the
    // working folder when it is empty.
    explicit OutputFiles(std::istream& standardInput, std::filesystem::path base = {});

    // The output named, or nothing with `problem` saying why: the file cannot
    // be read, holds no output, holds several and none is chosen (the
    // message lists them), or has no output N.
    std::optional<FoundOutput> Find(const OutputName& name, std::string& problem);

    // Every output of a file, for show; nothing with `problem` as Find.
    const std::vector<ModelOutput>* All(const OutputName& name, std::string& problem);

private:
    std::istream& standardInput_;
    std::filesystem::path base_;
    std::map<std::string, std::vector<ModelOutput>> files_;
    std::map<std::string, std::string> problems_;
};

} // namespace torquel
