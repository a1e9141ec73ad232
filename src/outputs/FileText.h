// An output file's bytes as the readers take them, line for line as the file
// holds them: UTF-8 without a byte-order mark; UTF-16 with its byte-order
// mark (R's sink on Windows, Notepad's "Unicode") as UTF-8; a Stata SMCL log
// without its markup; an HTML page (knitted, bookdown, pkgdown) as the text
// of its <pre> elements, entities decoded and markup dropped; a LaTeX
// document (knitr, Sweave) as the text of its verbatim environments; every
// other line of either left empty so that each keeps its number and no
// prose is read.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

std::string ReadableText(std::string_view bytes);

// The same without a copy where the bytes are read as they are (UTF-8 or
// ASCII text that is neither SMCL, HTML nor LaTeX): a view of them, past a UTF-8
// byte-order mark; else the text made into `made`, and a view of that.
std::string_view ReadableView(std::string_view bytes, std::string& made);

} // namespace torquel
