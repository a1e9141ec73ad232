// Dialogs for the window tests: every box and beep is recorded, and the
// confirmation and save dialogs are answered from queued answers. A question
// with no answer queued fails the test and is answered No (or Cancel).
#pragma once

#include "qt/platform/Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torquel::test {

// Stands in for the user at the dialogs: a call returns at once, so a test queues its answers
// before the action that asks for them. Each box or question is first appended to one shared list,
// which therefore keeps the order across kinds, and is recorded even when no answer is waiting.
// Answers leave their queue from the front, one per question. Beeps are only counted, so their
// place among the boxes is not kept.
struct Shown {
    std::string kind; // "warning", "confirm", "error", "save", "save table", "references"
    std::string text; // the box's text, or the path the save dialog proposed
    std::string caption;
};

class RecordingDialogs : public Dialogs {
public:
    void Beep() override { ++beeps; }
    void Warning(const std::string& text) override {
        shown.push_back({"warning", text, "Warning"});
        // Runs before Warning returns, so a test can act while the caller is still waiting on the
        // box; the warning is already recorded by then. The check is needed because calling an
        // empty std::function throws.
        if (whileWarningOpen) {
            whileWarningOpen();
        }
    }
    bool Confirm(const std::string& text) override {
        shown.push_back({"confirm", text, "Confirm"});
        if (confirmAnswers.empty()) {
            // A failure of this test, answered No: an exception would cross Qt's slot.
            ADD_FAILURE() << "a confirmation nobody expected: " << text;
            return false;
        }
        // Copied out before the pop, which destroys the queued element.
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void ErrorBox(const std::string& caption, const std::string& text) override {
        shown.push_back({"error", text, caption});
    }
    std::optional<std::string> AskSaveFileName(const std::string& proposed) override {
        shown.push_back({"save", proposed, ""});
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "a save dialog nobody expected, proposing " << proposed;
            return std::nullopt; // Cancel
        }
        // A queued nullopt is an expected Cancel and passes; only an empty queue fails the test.
        const std::optional<std::string> answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> AskTableFileName(const std::string& proposed) override {
        shown.push_back({"save table", proposed, ""});
        // Draws on the same queue as AskSaveFileName, so a test that meets both dialogs must queue
        // the answers in the order they are asked.
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "a table's save dialog nobody expected, proposing " << proposed;
            return std::nullopt; // Cancel
        }
        const std::optional<std::string> answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<std::vector<std::string>>
    AskReferences(const std::vector<std::string>& models,
                  const std::vector<std::string>& references) override {
        std::string asked;
        for (std::size_t i = 0; i < models.size(); ++i) {
            // Models {"configural", "metric"} with references {"", "configural"} give "configural;
            // metric against configural; ". The index runs over the models, so references must be
            // at least as long.
            asked += models[i] + (references[i].empty() ? "" : " against " + references[i]) + "; ";
        }
        shown.push_back({"references", asked, ""});
        if (referenceAnswers.empty()) {
            ADD_FAILURE() << "a choice of references nobody expected: " << asked;
            return std::nullopt; // Cancel
        }
        const std::optional<std::vector<std::string>> answer = referenceAnswers.front();
        referenceAnswers.pop_front();
        return answer;
    }

    std::vector<std::string> AskOutputFileNames() override {
        shown.push_back({"open", "", ""});
        if (openAnswers.empty()) {
            ADD_FAILURE() << "an open dialog nobody expected";
            return {}; // Cancel
        }
        // An empty list queued here is a Cancel the test expects, without a failure.
        const std::vector<std::string> answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }

    std::vector<std::string> Texts(const std::string& kind) const {
        std::vector<std::string> texts;
        for (const Shown& s : shown) {
            // The whole kind must match, so asking for "save" leaves out "save table".
            if (s.kind == kind) {
                texts.push_back(s.text);
            }
        }
        return texts;
    }

    int beeps = 0;
    std::vector<Shown> shown;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::vector<std::string>> openAnswers;
    std::deque<std::optional<std::vector<std::string>>> referenceAnswers;
    std::function<void()> whileWarningOpen;
};

} // namespace torquel::test
