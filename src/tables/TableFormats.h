// The invariance table's every model and step in full, as grids and as
// aligned text with each step's sentence, and the chain's report: the
// paper's table, then these, then the comparisons.
#pragma once

#include "tables/InvarianceTable.h"
#include "tables/TableForms.h"

#include <string>
#include <vector>

namespace torquel {

// The cells of the models' rows and of the steps' rows, a header first:
// every column, or the models' tests or their indices alone, and the
// changes of every index or those a paper's sentence gives (CFI, RMSEA,
// SRMR); each index's heading names its variant, or names the index alone.
enum class ModelColumns { All, Tests, Indices };
Grid ModelGrid(const InvarianceTable& table, ModelColumns columns = ModelColumns::All,
               bool variantsInHeadings = true);
Grid StepGrid(const InvarianceTable& table, bool everyChange = true,
              bool variantsInHeadings = true);

// The grids in columns of a fixed-width font that fit a window of about 100
// characters (the models' tests, then their indices, the variants said
// below them; the steps with the changes in CFI, RMSEA and SRMR), each step's
// sentence and the limits' verdicts after them; lines end in line feeds.
std::string TextTable(const InvarianceTable& table);
// The chain for a person: ReadableReport of its steps with the paper's
// table (PaperText) and then every model and step in full (TextTable)
// before them, where it has two models or more and a step.
std::string ChainReport(const InvarianceTable& table, const std::vector<std::string>& unread = {});

// The table in every form (TableForms), each empty where HasTable is not.
TableForms TableFormsOf(const InvarianceTable& table);

// The form a file's extension names (.html or .htm, .md, .tex, .csv, in
// any case); none for another.
const std::string* TableFormFor(const TableForms& forms, std::string_view path);

// The table holds something to show: two models or more and a step.
bool HasTable(const InvarianceTable& table);

} // namespace torquel
