// What a file that holds no output is, told from its bytes: the common kinds
// that people give by mistake (a PDF, a Word or spreadsheet file, an archive,
// an image, a program), UTF-16 text without its byte-order mark, which the
// readers cannot take, or binary data.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

// The kind in words ("it is a PDF document: ..."), or the empty text where
// the bytes look like text.
std::string KindOfBytes(std::string_view bytes);

// The kinds that a file's first bytes tell for certain (a PDF, an archive,
// a program, UTF-32), before the rest is read; empty for anything else.
std::string KindOfFirstBytes(std::string_view bytes);

} // namespace torquel
