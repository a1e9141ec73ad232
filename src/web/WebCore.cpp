#include "web/WebCore.h"

#include "app/Settings.h"
#include "entry/NumericEntry.h"
#include "outputs/ModelOutput.h"
#include "results/MemoText.h"
#include "runtime/Characters.h"
#include "runtime/LineEnds.h"
#include "runtime/RunTimeError.h"
#include "tables/GivenOutputs.h"
#include "tables/InvarianceTable.h"
#include "tables/ReadableReport.h"
#include "tables/TableFormats.h"
#include "text/Refusal.h"
#include "text/ShownText.h"
#include "worksheet/Compute.h"
#include "worksheet/Report.h"
#include "worksheet/SavedInputs.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

namespace {

// The caption of the entry warnings, as the windows show them.
constexpr const char* kWarningCaption = "Warning";
// The executable whose name gives the error box's caption.
constexpr const char* kExecutableName = "TORQUEL.EXE";
// The page names itself (the windows' captions name the executable).
constexpr const char* kPageTitle = "Torquel: the Satorra-Bentler scaled difference chi-square test";
constexpr const char* kResultsPageTitle = "Torquel: results";
constexpr const char* kComparePageTitle = "Torquel: outputs compared";

// What the last call returns; valid until the next.
std::string reply;

// The warning an entry check shows, kept for the reply; a carriage return
// starts a new line on the page.
class RecordedMessages : public Messages {
public:
    void Beep() override { beeped = true; }
    void Warning(const std::string& text) override { message = LineBreaksAsLf(text); }
    bool beeped = false;
    std::string message;
};

// Stops a computation that would pause for input: the page has no console,
// so its message carries the diagnostic line.
class StoppingPause : public PauseHandler {
public:
    void Pause(const std::string& diagnostic) const override {
        throw RunTimeError("The computation was stopped: " + diagnostic);
    }
};

void AddField(std::string& json, const char* name, const std::string& text) {
    json += json.size() > 1 ? ", \"" : "\"";
    json += name;
    json += "\": ";
    AppendJsonString(json, text);
}

void AddWarning(std::string& json, const RecordedMessages& messages) {
    if (!messages.message.empty()) {
        AddField(json, "caption", kWarningCaption);
        AddField(json, "message", messages.message);
    }
    json += messages.beeped ? ", \"beep\": true" : ", \"beep\": false";
}

ComputeRequest RequestOf(std::string_view entries, std::string_view notes,
                         std::string_view results) {
    ComputeRequest request;
    const std::vector<std::string_view> texts = TextLines(entries);
    for (int row = 0; row < kRowCount; ++row) {
        const std::size_t k = static_cast<std::size_t>(row);
        request.rows[k] = EntryRow{kRowCaptions[k], k < texts.size() ? std::string(texts[k]) : ""};
    }
    request.notesCaption = kNotesCaption;
    request.notesLines = MemoLines(notes);
    request.memoHasLines = MemoLineCount(results) > 0;
    request.memoEndsInText = MemoLastLineHoldsText(results);
    request.memoEndsOpen = MemoEndsOpen(results);
    return request;
}

// The outputs added for Compare outputs.
GivenOutputs givenOutputs;

// The saved-inputs text of the rows in use (the hidden rows are empty).
std::string SavedInputsTextOf(const ComputeRequest& request) {
    TemplateEntryTexts texts;
    for (std::size_t row = 0; row < request.rows.size(); ++row) {
        texts[row] = request.rows[row].text;
    }
    return SavedInputsText(texts);
}

// The reply of a call: what `body` writes into it, or, when it throws,
// {"error": why} (nothing is let out to the page's script). Each reply
// starts as one brace assigned as a character: assigned as a literal, GCC 12
// at -O3 warns of an overlap that cannot happen.
template <class Body> const char* Replied(Body body) {
    try {
        reply.assign(1, '{');
        body();
        reply += "}";
    } catch (const std::bad_alloc&) {
        reply.assign(1, '{');
        AddField(reply, "error", "There is not enough memory for this in the page.");
        reply += "}";
    } catch (const std::exception& error) {
        reply.assign(1, '{');
        AddField(reply, "error", ErrorBoxText(error.what()));
        reply += "}";
    }
    return reply.c_str();
}

std::string_view Bytes(const char* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(data, size);
}

} // namespace

} // namespace torquel

using namespace torquel;

extern "C" {

const char* torquel_entry_key(const char* key, std::size_t size) {
    return Replied([&] {
        RecordedMessages messages;
        const char passed =
            size == 1 ? FilterNumericKey(key[0], messages) : FilterNumericKey('\x01', messages);
        AddField(reply, "pass", passed == '\0' ? std::string() : std::string(1, passed));
        AddWarning(reply, messages);
    });
}

const char* torquel_entry_text(const char* text, std::size_t size) {
    return Replied([&] {
        const std::string entry(Bytes(text, size));
        RecordedMessages messages;
        std::size_t characters = 0;
        for (const char c : entry) {
            characters += IsUtf8Continuation(c) ? 0 : 1;
        }
        const std::string kept =
            characters > kMaxEntryLength ? LimitEntryLength(entry, messages) : entry;
        AddField(reply, "text", kept);
        AddWarning(reply, messages);
    });
}

const char* torquel_compute(const char* entries, std::size_t entriesSize, const char* notes,
                            std::size_t notesSize, const char* results, std::size_t resultsSize) {
    return Replied([&] {
        SetProgramTexts();
        const std::string resultsText(Bytes(results, resultsSize));
        const ComputeRequest request =
            RequestOf(Bytes(entries, entriesSize), Bytes(notes, notesSize), resultsText);
        RecordedMessages messages;
        try {
            const ComputeOutcome outcome = ComputeReport(request, messages, StoppingPause(), [] {});
            reply += outcome.accepted ? "\"accepted\": true" : "\"accepted\": false";
            if (outcome.accepted) {
                AddField(reply, "report",
                         MemoAddedText(MemoEndsOpen(resultsText), outcome.reportLines));
                // What a screen reader is told of it, as the windows tell it.
                AddField(reply, "summary", ReportSummary(outcome.reportLines));
                AddField(reply, "saved_inputs", SavedInputsTextOf(request));
            } else {
                AddWarning(reply, messages);
                reply += ", \"focus\": " + std::to_string(outcome.focusRow);
            }
        } catch (const RunTimeError& error) {
            reply = "{\"accepted\": false";
            AddField(reply, "caption", ApplicationTitle(kExecutableName));
            AddField(reply, "message", ErrorBoxText(error.Text()));
            reply += ", \"focus\": 0";
        }
    });
}

const char* torquel_outputs_clear() {
    return Replied([] { givenOutputs.Clear(); });
}

const char* torquel_outputs_add(const char* name, std::size_t nameSize, const char* text,
                                std::size_t textSize, double fileSize) {
    return Replied([&] {
        const std::string shown(Bytes(name, nameSize));
        if (!(fileSize <= static_cast<double>(kLargestOutputFile))) {
            AddField(reply, "error", givenOutputs.AddUnreadable(shown, TooLargeForAnOutput()));
            return;
        }
        try {
            AddField(reply, "read", givenOutputs.Add(shown, Bytes(text, textSize)));
        } catch (const Refusal& none) {
            AddField(reply, "error", none.Why());
        }
    });
}

const char* torquel_outputs_references(const char* text, std::size_t textSize) {
    return Replied([&] {
        std::vector<std::pair<std::string, std::string>> references;
        const std::string_view lines = Bytes(text, textSize);
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size());
            const std::string_view line = lines.substr(start, end - start);
            if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
                references.emplace_back(line.substr(0, tab), line.substr(tab + 1));
            }
            start = end + 1;
        }
        givenOutputs.SetReferences(std::move(references));
    });
}

const char* torquel_outputs_compare(int sameData) {
    return Replied([&] {
        const std::vector<ComparisonOutcome> outcomes = givenOutputs.Compare(sameData != 0);
        const bool failed =
            std::any_of(outcomes.begin(), outcomes.end(), [](const ComparisonOutcome& outcome) {
                return outcome.status == ComparisonStatus::Error;
            });
        const InvarianceTable table = givenOutputs.Table(outcomes);
        AddField(reply, "text", givenOutputs.Report(outcomes));
        AddField(reply, "summary", ReadableSummary(outcomes));
        reply += failed ? ", \"failed\": true" : ", \"failed\": false";
        const TableForms forms = TableFormsOf(table);
        AddField(reply, "table_text", forms.text);
        AddField(reply, "table_html", forms.html);
        AddField(reply, "table_markdown", forms.markdown);
        AddField(reply, "table_latex", forms.latex);
        AddField(reply, "table_csv", forms.csv);
        AddField(reply, "table_advice", forms.portrait ? "" : kLandscapeAdvice);
        std::string models;
        std::string references;
        for (const ModelReference& reference : ReferencesOf(table)) {
            models += reference.model + "\n";
            references += reference.against + "\n";
        }
        AddField(reply, "models", forms.text.empty() ? "" : models);
        AddField(reply, "references", forms.text.empty() ? "" : references);
    });
}

const char* torquel_texts() {
    return Replied([] {
        AddField(reply, "title", kPageTitle);
        AddField(reply, "results_title", kResultsPageTitle);
        AddField(reply, "compare_title", kComparePageTitle);
        AddField(reply, "description", kDescription);
        AddField(reply, "notes_caption", kNotesCaption);
        AddField(reply, "separator_rule", kSeparatorRule);
        reply += ", \"largest_output\": " + std::to_string(kLargestOutputFile);
        reply += ", \"captions\": [";
        for (int row = 0; row < kRowCount; ++row) {
            reply += row ? ", " : "";
            AppendJsonString(reply, kRowCaptions[static_cast<std::size_t>(row)]);
        }
        reply += "]";
    });
}

} // extern "C"
