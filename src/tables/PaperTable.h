// The invariance table as a journal prints it (APA style): one table, a row
// per model holding the model's own fit and its step (the model it is tested
// against, the difference test, the changes in fit, the decision), a number,
// a title and a note. One model of the table, written by PaperFormats as
// HTML, aligned text, Markdown and LaTeX.
#pragma once

#include <string>
#include <vector>

namespace torquel {

// A piece of a heading or a title: as it stands, in italics (p, df, N), or
// lowered (the SB of Δχ²SB).
enum class TextStyle { Plain, Italic, Subscript };
struct StyledText {
    std::string text;
    TextStyle style = TextStyle::Plain;
};
using RichText = std::vector<StyledText>;

// A cell as shown: its text in the column's decimals (".921", "121.74 (48)",
// "−.001", "< .001"), and where the printed digits leave its last shown digit
// open, the letter of the note's line that gives the range they allow.
struct PaperCell {
    std::string text;
    std::string mark; // "a", "b", ...; empty where the digits decide the cell
};

enum class CellAlign { Left, Right, Center };
struct PaperColumn {
    RichText heading; // where the column stands alone: "ΔCFI"
    CellAlign align = CellAlign::Right;
    bool step = false;  // one of the step's columns, which the first model leaves empty
    bool names = false; // the models' names, which a cell may break (numbers never)
    // A heading over this and the next columns of the same spanner ("Change
    // in fit"), and this column's heading under it ("CFI"), for the forms
    // that draw one (HTML, LaTeX); empty where none stands over it.
    std::string spanner;
    RichText under;
};

struct PaperRow {
    std::vector<PaperCell> cells; // one per column
};

// A line of the note under a mark: "a" and "The printed digits allow 39.75
// to 39.78."
struct MarkNote {
    std::string mark;
    std::string text;
};

struct PaperTable {
    std::string number = "Table 1";
    RichText title;
    std::vector<PaperColumn> columns;
    std::vector<PaperRow> rows; // least constrained model first
    RichText note;              // after "Note. "
    std::vector<MarkNote> marks;
};

} // namespace torquel
