// The paper's table written for where it goes, each from the one model:
// HTML for a word processor (the clipboard and a download), aligned text
// (the clipboard's other flavour), Markdown that pandoc makes a table of,
// and LaTeX (booktabs, the note under the table).
#pragma once

#include "tables/PaperTable.h"

#include <string>

namespace torquel {

// Paragraphs for the number and the title, a table with rules above and
// below its header and below its last row, numbers unbroken, the note.
std::string PaperHtml(const PaperTable& table);

// The same rows and columns in a fixed-width font, in two blocks (the
// models' fit, then their steps, each led by the model's name) where one is
// wider than kPaperTextColumns; the note wrapped to that width. Lines end
// in line feeds.
inline constexpr std::size_t kPaperTextColumns = 100;
std::string PaperText(const PaperTable& table);

// Pipe tables of the same blocks as the text form (one table where it fits
// kPaperTextColumns), each rule giving its columns their alignment and a
// share of the width as wide as their widest cells, so that pandoc's table
// gives every number the room it takes; italics and marks in pandoc's
// Markdown.
std::string PaperMarkdown(const PaperTable& table);

// Whether the pasted table fits a portrait page's text at 10 pt (A4 and US
// Letter with a word processor's default 2 cm margins: 481.9 pt, A4's being
// the narrower): its columns' widths estimated from Times' character widths
// (each column as wide as its widest cell, a name as its widest word, and a
// cell's padding), within a few points of LibreOffice's own layout.
inline constexpr double kPortraitTextPoints = 481.9;
double PaperWidthPoints(const PaperTable& table);
bool FitsPortrait(const PaperTable& table);

// A table environment with booktabs rules, its caption the title, at
// \small with 2 pt between columns (so that it fits A4 and US Letter at
// 10 pt with 2 cm margins, as tests/check-latex-table.sh compiles it where a
// TeX is at hand), two-line headings stacked, its note in a minipage under
// the tabular.
std::string PaperLatex(const PaperTable& table);

} // namespace torquel
