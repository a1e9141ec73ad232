#include "runtime/RunTimeError.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace torquel {

IoError::IoError(int code, const std::string& reason)
    : RunTimeError(IoErrorText(code) + (reason.empty() ? "" : ": " + reason)), code_(code) {}

IoError IoError::WithSystemWords(std::string words) const {
    IoError error = *this;
    error.systemWords_ = std::move(words);
    return error;
}

IoError IoError::OnFile(std::string file) const {
    IoError error = *this;
    error.file_ = std::move(file);
    return error;
}

std::string ErrorBoxDetail(const RunTimeError& error) {
    const auto* io = dynamic_cast<const IoError*>(&error);
    if (io == nullptr || io->File().empty()) {
        return {};
    }
    // The system's words stand in the text already where the code has none
    // of its own.
    const bool said =
        io->SystemWords().empty() || io->Text().find(io->SystemWords()) != std::string::npos;
    return "File: " + io->File() + (said ? "" : " (" + io->SystemWords() + ")");
}

FloatError::FloatError(FloatFault fault) : RunTimeError(FloatFaultText(fault)), fault_(fault) {}

std::string IoErrorText(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

std::string FloatFaultText(FloatFault fault) {
    switch (fault) {
    case FloatFault::Invalid:
        return "Invalid floating point operation";
    case FloatFault::DivisionByZero:
        return "Floating point division by zero";
    case FloatFault::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

std::string ErrorBoxText(const std::string& errorText) {
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > '.') {
        return errorText + ".";
    }
    return errorText;
}

std::string ApplicationTitle(const std::string& executableFileName) {
    std::string title = executableFileName.substr(0, executableFileName.find('.'));
    if (!title.empty()) {
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    }
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

} // namespace torquel
