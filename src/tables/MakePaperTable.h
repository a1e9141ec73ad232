// The paper's table of an invariance chain: its cells in a journal's
// decimals, each left open by the printed digits marked, its note.
#pragma once

#include "tables/InvarianceTable.h"
#include "tables/PaperTable.h"

namespace torquel {

// A row per model, the least constrained first; a model's step is the one
// that tests it (it is the more constrained model), and the table's
// columns give each index in the variant the invariance table chose.
PaperTable PaperTableOf(const InvarianceTable& table);

} // namespace torquel
