#include "web/WebCore.h"

#include "app/Settings.h"
#include "entry/NumericEntry.h"
#include "research/ModelOutput.h"
#include "research/OutcomeWriter.h"
#include "research/OutputComparison.h"
#include "research/OutputShow.h"
#include "research/ShownText.h"
#include "results/MemoText.h"
#include "runtime/Characters.h"
#include "runtime/RunTimeError.h"
#include "worksheet/Compute.h"
#include "worksheet/Report.h"
#include "worksheet/SavedInputs.h"

#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace torquel {

namespace {

// The caption of the entry warnings, as the windows show them.
constexpr const char* kWarningCaption = "Warning";
// The executable whose name gives the error box's caption.
constexpr const char* kExecutableName = "TORQUEL.EXE";

// What the last call returns; valid until the next.
std::string reply;

// The warning an entry check shows, kept for the reply; a carriage return
// starts a new line on the page.
class RecordedMessages : public Messages {
public:
    void Beep() override { beeped = true; }
    void Warning(const std::string& text) override {
        message = text;
        for (char& c : message) {
            c = c == '\r' ? '\n' : c;
        }
    }
    bool beeped = false;
    std::string message;
};

// Stops a computation that would pause for input: the page has no console.
class StoppingPause : public PauseHandler {
public:
    void Pause(const std::string&) const override {
        throw RunTimeError("The computation was stopped");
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

std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *p;
        }
    }
    lines.push_back(line);
    return lines;
}

ComputeRequest RequestOf(const char* entries, const char* notes, bool resultsHaveLines) {
    ComputeRequest request;
    const std::vector<std::string> texts = SplitLines(entries);
    for (int row = 0; row < kRowCount; ++row) {
        const std::size_t k = static_cast<std::size_t>(row);
        request.rows[k] = EntryRow{kRowCaptions[k], k < texts.size() ? texts[k] : ""};
    }
    request.notesCaption = kNotesCaption;
    request.notesLines = MemoLines(notes);
    request.memoHasLines = resultsHaveLines;
    return request;
}

// The outputs added for Compare outputs, each with the name it is shown by.
struct AddedOutput {
    std::string name;
    ModelOutput output;
};
std::deque<AddedOutput> addedOutputs;

// The saved-inputs text of the rows in use (the hidden rows are empty).
std::string SavedInputsTextOf(const ComputeRequest& request) {
    TemplateEntryTexts texts;
    for (std::size_t row = 0; row < request.rows.size(); ++row) {
        texts[row] = request.rows[row].text;
    }
    return SavedInputsText(texts);
}

} // namespace

} // namespace torquel

using namespace torquel;

extern "C" {

const char* torquel_entry_key(const char* key) {
    RecordedMessages messages;
    const char passed = key[0] != '\0' && key[1] == '\0' ? FilterNumericKey(key[0], messages)
                                                         : FilterNumericKey('\x01', messages);
    reply = "{";
    AddField(reply, "pass", passed == '\0' ? std::string() : std::string(1, passed));
    AddWarning(reply, messages);
    reply += "}";
    return reply.c_str();
}

const char* torquel_entry_text(const char* text) {
    RecordedMessages messages;
    std::size_t characters = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        characters += IsUtf8Continuation(*p) ? 0 : 1;
    }
    const std::string kept = characters > kMaxEntryLength ? LimitEntryLength(text, messages) : text;
    reply = "{";
    AddField(reply, "text", kept);
    AddWarning(reply, messages);
    reply += "}";
    return reply.c_str();
}

const char* torquel_compute(const char* entries, const char* notes, const char* results) {
    SetProgramTexts();
    const ComputeRequest request = RequestOf(entries, notes, MemoLineCount(results) > 0);
    RecordedMessages messages;
    reply = "{";
    try {
        const ComputeOutcome outcome = ComputeReport(request, messages, StoppingPause(), [] {});
        reply += outcome.accepted ? "\"accepted\": true" : "\"accepted\": false";
        if (outcome.accepted) {
            AddField(reply, "report", MemoAddedText(MemoEndsOpen(results), outcome.reportLines));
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
    reply += "}";
    return reply.c_str();
}

const char* torquel_outputs_clear() {
    addedOutputs.clear();
    reply = "{}";
    return reply.c_str();
}

const char* torquel_outputs_add(const char* name, const char* text) {
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    reply = "{";
    if (outputs.empty()) {
        AddField(reply, "error",
                 Quoted(name, kWholeText) +
                     " holds no Mplus or lavaan output (no 'Mplus VERSION' line, "
                     "no lavaan header such as 'lavaan 0.6.14 ended normally')");
        reply += "}";
        return reply.c_str();
    }
    std::string read;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string shown =
            outputs.size() > 1 ? std::string(name) + "#" + std::to_string(i + 1) : name;
        read += (i ? "\n" : "") + OutputText(shown, i + 1, outputs.size(), outputs[i]);
        addedOutputs.push_back({shown, outputs[i]});
    }
    AddField(reply, "read", read);
    reply += "}";
    return reply.c_str();
}

const char* torquel_outputs_compare() {
    std::vector<ModelSource> models;
    for (const AddedOutput& added : addedOutputs) {
        models.push_back({added.name, &added.output, {}, {}});
    }
    std::ostringstream text;
    OutcomeWriter writer(OutputFormat::Text, text);
    bool failed = false;
    for (const ComparisonOutcome& outcome : ChainSources(models)) {
        writer.Write(outcome);
        failed = failed || outcome.status == ComparisonStatus::Error;
    }
    reply = "{";
    AddField(reply, "text", text.str());
    reply += failed ? ", \"failed\": true}" : ", \"failed\": false}";
    return reply.c_str();
}

const char* torquel_texts() {
    SetProgramTexts();
    reply = "{";
    AddField(reply, "title", ProgramTitle);
    AddField(reply, "results_title", "Results viewer: " + ProgramTitle);
    AddField(reply, "description", kDescription);
    AddField(reply, "notes_caption", kNotesCaption);
    reply += ", \"captions\": [";
    for (int row = 0; row < kRowCount; ++row) {
        reply += row ? ", " : "";
        AppendJsonString(reply, kRowCaptions[static_cast<std::size_t>(row)]);
    }
    reply += "]}";
    return reply.c_str();
}

} // extern "C"
