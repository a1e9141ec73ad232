// The invariance table in every form a front end offers: the paper's table
// as aligned text and HTML (the clipboard's two flavours), Markdown and
// LaTeX, and every model and step in full as CSV; each empty where there is
// no table.
#pragma once

#include <string>

namespace torquel {

struct TableForms {
    std::string text, html, markdown, latex, csv;
    bool portrait = true; // the pasted table fits a portrait page (FitsPortrait)
};

// What a front end says where the table is wider than a portrait page.
inline constexpr const char* kLandscapeAdvice =
    "The table is wider than a portrait page's text (A4 or US Letter at 10 pt): set the page "
    "where it goes to landscape.";

} // namespace torquel
