// What was read from an output, as torquel-cli show prints it: in text, each
// number with the line it came from, or as one JSON object.
#pragma once

#include "outputs/ModelOutput.h"

#include <string>

namespace torquel {

// `name` is the output as it was named (a file, with #N when it holds
// several); `index` its place among the `count` outputs of its file.
std::string OutputText(const std::string& name, std::size_t index, std::size_t count,
                       const ModelOutput& output);
std::string OutputJson(const std::string& name, std::size_t index, std::size_t count,
                       const ModelOutput& output);

} // namespace torquel
