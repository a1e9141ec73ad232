// An output file's bytes as the readers take them, line for line as the file
// holds them: UTF-8 without a byte-order mark; UTF-16 with its byte-order
// mark (R's sink on Windows, Notepad's "Unicode") as UTF-8; a Stata SMCL log
// without its markup.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

std::string ReadableText(std::string_view bytes);

// What may be wrong with a file that holds no output, in words: UTF-16 text
// without its byte-order mark, which the readers cannot tell; else empty.
std::string EncodingHint(std::string_view bytes);

} // namespace torquel
