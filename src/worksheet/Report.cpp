#include "worksheet/Report.h"

#include "app/BuildInfo.h"
#include "app/Settings.h"
#include "runtime/Characters.h"
#include "runtime/Format.h"
#include "runtime/LineEnds.h"

namespace torquel {

namespace {

const std::vector<std::string> kCitationHeader = {
    " If using this computer program to obtain results for a research article please cite the "
    "following",
    " paper which describes its development:",
    " The Torquel developers (2026). Torquel: a calculator for the Satorra-Bentler scaled",
    " difference chi-square test, version " TORQUEL_VERSION_SHORT
    " [Computer program and program manual].",
    "",
    " The paper developing the statistical method should also be cited: ",
    " Satorra, A. & Bentler, P. M. (2001). A scaled difference chi-square test statistic for "
    "moment",
    " structure analysis. Psychometrika, 66, 507-514.",
    "",
};

const std::vector<std::string> kNegativeWarning = {
    "",
    " WARNING: If both models have very poor fit then the Sattorra & Bentler test can",
    " generate NEGATIVE scaled difference statistics; obviously when this occurs a significance",
    " test can not be performed. This is not normally a problem as one would rarely wish to",
    " to test for a difference when both models are clearly highly misspecified.",
};

constexpr const char* kNotesIndent = "               "; // 15 blanks

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpaceOrControl(text[first])) {
        ++first;
    }
    while (last > first && IsSpaceOrControl(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// The notes under their caption, each further line indented, then a line of
// one blank; nothing without notes.
void AppendNotes(std::vector<std::string>& lines, const std::string& caption,
                 const std::vector<std::string>& notes) {
    if (notes.empty()) {
        return;
    }
    lines.push_back(" " + caption + " " + notes.front());
    for (std::size_t i = 1; i < notes.size(); ++i) {
        lines.push_back(kNotesIndent + notes[i]);
    }
    lines.emplace_back(" ");
}

std::vector<std::string> OpeningLines(const ReportOpening& opening) {
    std::vector<std::string> lines;
    if (opening.memoHasLines) {
        // The rule stands below a blank line, after a report (whose last
        // line is empty) and after text typed below it alike; typed text
        // without a line break after it is ended first (an empty line added
        // to an open text only ends its line).
        if (opening.memoEndsInText) {
            if (opening.memoEndsOpen) {
                lines.emplace_back("");
            }
            lines.emplace_back("");
        }
        lines.emplace_back(kSeparatorRule);
    }
    lines.emplace_back("");
    lines.push_back(opening.programTitle);
    lines.emplace_back("");
    Append(lines, kCitationHeader);
    AppendNotes(lines, opening.notesCaption, opening.notesLines);
    return lines;
}

} // namespace

std::string ReportSummary(const std::vector<std::string>& lines) {
    std::string summary;
    bool outputs = false;
    for (const std::string& line : lines) {
        const std::string trimmed = Trim(line);
        if (outputs && !trimmed.empty()) {
            summary += (summary.empty() ? "" : "; ") + trimmed;
        }
        outputs = outputs || trimmed == "OUTPUTS:";
    }
    return summary;
}

std::string FormatInputLine(const std::string& caption, const std::string& entryText) {
    std::string name = Trim(caption);
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        name.resize(colon);
    }
    return " " + name + "= " + entryText;
}

std::vector<std::string> BuildReportLines(const ReportInput& input) {
    std::vector<std::string> lines = OpeningLines(input);
    lines.emplace_back(" INPUTS:");
    for (const EntryRow& row : input.rows) {
        lines.push_back(FormatInputLine(row.caption, row.text));
    }
    lines.emplace_back("");
    lines.emplace_back("");
    lines.emplace_back(" OUTPUTS:");
    const ScaledDifferenceResult& r = input.result;
    const std::string& sep = input.decimalSeparator;
    lines.push_back(
        " Satorra-Bentler Scaled Difference = " + FormatFixed(r.ScaledDifference, 3, 4, sep) +
        "  df = " + FormatFixed(r.DifferenceDf, 2, 0, sep));
    if (r.HasProbability) {
        lines.push_back(" Chi Square probability = " + FormatFixed(r.Probability, 2, 6, sep));
        lines.emplace_back("");
    } else {
        Append(lines, kNegativeWarning);
    }
    return lines;
}

std::vector<std::string> BuildOutputsReportLines(const ReportOpening& opening,
                                                 const std::string& comparison) {
    std::vector<std::string> lines = OpeningLines(opening);
    for (const std::string_view line : TextLines(comparison)) {
        lines.emplace_back(line);
    }
    lines.emplace_back("");
    return lines;
}

} // namespace torquel
