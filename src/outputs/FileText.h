// An output file's bytes as the readers take them, line for line as the file
// holds them: UTF-8 without a byte-order mark; UTF-16 with its byte-order
// mark (R's sink on Windows, Notepad's "Unicode") as UTF-8; a Stata SMCL log
// without its markup.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

std::string ReadableText(std::string_view bytes);

} // namespace torquel
