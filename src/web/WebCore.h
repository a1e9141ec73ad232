// The core's interface for the web page, the only C++ that knows the page
// exists. Every check, message and report line comes from the core; the
// page's script does layout and events only. Each call returns JSON text,
// valid until the next call.
//
// Texts come in as bytes with their length (the page copies them onto the
// heap): a NUL byte is a byte like any other, and nothing is copied onto the
// stack. No call lets an exception out: a failure that is not one of the
// replies below is {"error": why}.
#pragma once

#include <cstddef>

extern "C" {

// A key typed into an entry field: {"pass": "." } with the character the
// field takes (a comma becomes a full stop), or {"pass": "", "beep": true,
// "caption": "Warning", "message": "INPUT ERROR\n\nEnter numeric data only."}.
const char* torquel_entry_key(const char* key, std::size_t size);

// An entry field's text after an edit: {"text": ...} cut to six characters,
// with the length warning when it had to be cut.
const char* torquel_entry_text(const char* text, std::size_t size);

// Compute with the six entry texts (rows 1 to 6, separated by line feeds),
// the notes (lines separated by line feeds) and the results text as it stands
// (CR LF line ends): {"accepted": true, "report": the text to append to the
// results, CR LF line ends, "saved_inputs": the
// saved-inputs text} or {"accepted": false, "caption", "message", "focus":
// the 1-based row whose field takes the focus}; a run-time error gives
// {"accepted": false, "caption": "Torquel", "message": ..., "focus": 0}.
const char* torquel_compute(const char* entries, std::size_t entriesSize, const char* notes,
                            std::size_t notesSize, const char* results, std::size_t resultsSize);

// Compare outputs: the page hands over each SEM output file it was given
// (read locally; nothing leaves the browser). torquel_outputs_clear forgets
// them; torquel_outputs_add reads one file's text: {"read": what was read
// from each output in it, as torquel-cli show prints it} or {"error": why
// nothing could be}. `fileSize` is the file's size in bytes: a file past the
// readers' limit is refused without its text (the page then passes none);
// torquel_outputs_compare compares every output added, sorted as a chain
// (two outputs: one comparison), `sameData` when the user says that data
// files of different names hold one data set: {"text": the comparisons as a
// person reads them (torquel-cli chain --format report), "failed": true
// when a comparison failed, and the paper's invariance table as
// "table_text", "table_html" (what Copy table puts on the clipboard),
// "table_markdown", "table_latex" and "table_csv" (as torquel-cli chain
// writes them), each empty where there is no table, "table_advice" (empty,
// or what to do with a table wider than a portrait page), and "models": the
// table's models in its order, one name a line, and "references": the
// model each is tested against (its name, or empty for the first), one a
// line}. torquel_outputs_references sets the model each model is tested
// against for the comparisons that follow, one "MORE<tab>LESS" a line (none:
// each against the one before it); the outputs' clearing forgets them.
const char* torquel_outputs_clear();
const char* torquel_outputs_add(const char* name, std::size_t nameSize, const char* text,
                                std::size_t textSize, double fileSize);
const char* torquel_outputs_compare(int sameData);
const char* torquel_outputs_references(const char* text, std::size_t textSize);

// The texts the page shows: its title, the results' title, the description,
// the notes caption and the row captions, and the largest output file read
// (bytes; the page reads no larger file).
const char* torquel_texts();

} // extern "C"
