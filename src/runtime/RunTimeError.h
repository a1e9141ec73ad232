// Run-time errors: the one exception family that the windows' top-level guard
// catches and shows in the error box. The program's own entry checks never
// raise these; they come from file input/output, printing and floating-point
// faults.
#pragma once

#include <stdexcept>
#include <string>

namespace torquel {

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const std::string& text) : std::runtime_error(text) {}
    std::string Text() const { return what(); }
};

// An input/output error, identified by its code; its text comes from the code,
// followed by the system's reason where the code has no text of its own.
class IoError : public RunTimeError {
public:
    explicit IoError(int code, const std::string& reason = "");
    int Code() const { return code_; }

    // The system's own words for the failure ("Read-only file system") and
    // the file it was on, where they are known: the error box says them
    // below the error's text.
    const std::string& SystemWords() const { return systemWords_; }
    const std::string& File() const { return file_; }
    IoError WithSystemWords(std::string words) const;
    IoError OnFile(std::string file) const;

private:
    int code_;
    std::string systemWords_;
    std::string file_;
};

// Runs `step`, an operation on `file`: an I/O error it raises names the file.
template <class Step> void OnFile(const std::string& file, Step&& step) {
    try {
        step();
    } catch (const IoError& error) {
        throw error.OnFile(file);
    }
}

enum class FloatFault { Invalid, DivisionByZero, Overflow };

class FloatError : public RunTimeError {
public:
    explicit FloatError(FloatFault fault);
    FloatFault Fault() const { return fault_; }

private:
    FloatFault fault_;
};

// A fault of the printing layer, carrying its text.
class PrintError : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

// "File not found" for 2, ..., "I/O error N" for a code without a text of its own.
std::string IoErrorText(int code);

std::string FloatFaultText(FloatFault fault);

// Codes for system errors that have no code of their own start here, above
// every named code: kSystemErrorBase + errno.
inline constexpr int kSystemErrorBase = 1000;

// The error box's text: the error's text with a full stop added when its last
// character's code lies above that of the full stop.
std::string ErrorBoxText(const std::string& errorText);

// What the windows' error box says below an error's text: the file and the
// system's words for an I/O error that knows them ("File:
// /home/ann/results.txt (Read-only file system)"); empty otherwise.
std::string ErrorBoxDetail(const RunTimeError& error);

// The error box's caption from the executable's file name: the name up to its
// first full stop, every letter after the first in lower case. The first
// letter is written in upper case, so that the lower-case file names of Linux
// give the same caption as "TORQUEL.EXE": "Torquel".
std::string ApplicationTitle(const std::string& executableFileName);

} // namespace torquel
