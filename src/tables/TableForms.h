// The invariance table in every form a front end offers: the paper's table
// as aligned text and HTML (the clipboard's two flavours), Markdown and
// LaTeX, and every model and step in full as CSV; each empty where there is
// no table.
#pragma once

#include <string>

namespace torquel {

struct TableForms {
    std::string text, html, markdown, latex, csv;
};

} // namespace torquel
