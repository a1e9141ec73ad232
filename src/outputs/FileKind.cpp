#include "outputs/FileKind.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

// How far into a file its kind is looked for.
constexpr std::size_t kLooked = 4096;

// What to give instead of a file that is no text.
constexpr std::string_view kGiveText =
    ": give the SEM program's output as text (Mplus's .out file, lavaan's printed summary, "
    "Stata's log)";

struct Signature {
    std::string_view start; // the bytes a file of the kind begins with
    std::string_view kind;
};

// Files known by their first bytes.
constexpr std::array<Signature, 15> kSignatures = {{
    {"%PDF-", "a PDF document"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "an older Microsoft Office file (a Word .doc or an "
                                         "Excel .xls)"},
    {"{\\rtf", "a rich text (RTF) document"},
    {"\x89PNG\r\n\x1A\n", "a PNG image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"GIF87a", "a GIF image"},
    {"GIF89a", "a GIF image"},
    {std::string_view("II*\0", 4), "a TIFF image"},
    {std::string_view("MM\0*", 4), "a TIFF image"},
    {"\x7F"
     "ELF",
     "a program (an ELF executable or library)"},
    {"\xCF\xFA\xED\xFE", "a program (a Mach-O executable)"},
    {"\xCA\xFE\xBA\xBE", "a program (a Mach-O executable) or a Java class"},
    {"\x1F\x8B", "a gzip-compressed file (R saves .rds and .RData files so)"},
    {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
    {"Rar!\x1A\x07", "a RAR archive"},
}};

// A zip file's kind from the names of its first entries: an Office Open XML
// or OpenDocument file is a zip.
std::string_view ZipKind(std::string_view start) {
    const auto holds = [&](std::string_view part) {
        return start.find(part) != std::string_view::npos;
    };
    if (holds("word/")) {
        return "a Word document (.docx)";
    }
    if (holds("xl/")) {
        return "a spreadsheet (.xlsx)";
    }
    if (holds("ppt/")) {
        return "a PowerPoint presentation (.pptx)";
    }
    if (holds("opendocument.text")) {
        return "an OpenDocument text (.odt)";
    }
    if (holds("opendocument.spreadsheet")) {
        return "an OpenDocument spreadsheet (.ods)";
    }
    return "a zip archive";
}

// A Windows program: "MZ" and, where its header says, the "PE" signature.
bool IsWindowsProgram(std::string_view bytes) {
    constexpr std::size_t kHeaderOffset = 0x3C;
    if (!bytes.starts_with("MZ") || bytes.size() < kHeaderOffset + 4) {
        return false;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        at |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[kHeaderOffset + i]))
              << (8 * i);
    }
    return at + 4 <= bytes.size() && bytes.substr(at, 4) == std::string_view("PE\0\0", 4);
}

// Latin text in UTF-16: nearly every byte of one parity zero, nearly none
// of the other.
bool LooksLikeUtf16(std::string_view start) {
    std::array<std::size_t, 2> zeros = {0, 0};
    for (std::size_t i = 0; i < start.size(); ++i) {
        zeros[i % 2] += start[i] == '\0' ? 1 : 0;
    }
    const std::size_t half = start.size() / 2;
    const std::size_t most = std::max(zeros[0], zeros[1]);
    const std::size_t least = std::min(zeros[0], zeros[1]);
    return start.size() >= 2 && most * 10 >= half * 9 && least * 20 <= half;
}

// Text holds no NUL and few control characters other than blanks and line ends.
bool LooksBinary(std::string_view start) {
    std::size_t controls = 0;
    for (const char c : start) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return true;
        }
        controls += byte < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' ? 1 : 0;
    }
    return controls * 10 > start.size();
}

// The kinds that a file's first bytes tell for certain: a signature, a zip
// file's entries, a Windows program, UTF-32's mark; empty for the rest.
std::string CertainKind(std::string_view bytes) {
    const std::string_view start = bytes.substr(0, kLooked);
    if (start.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        start.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return "it is UTF-32 text, which the readers do not take: save it as UTF-8, or as UTF-16 "
               "with its byte-order mark";
    }
    for (const Signature& signature : kSignatures) {
        if (start.starts_with(signature.start)) {
            return "it is " + std::string(signature.kind) + std::string(kGiveText);
        }
    }
    if (start.starts_with("PK\x03\x04")) {
        return "it is " + std::string(ZipKind(start)) + std::string(kGiveText);
    }
    if (IsWindowsProgram(bytes)) {
        return "it is a program (a Windows executable or library)" + std::string(kGiveText);
    }
    return {};
}

} // namespace

std::string KindOfBytes(std::string_view bytes) {
    if (std::string kind = CertainKind(bytes); !kind.empty()) {
        return kind;
    }
    const std::string_view start = bytes.substr(0, kLooked);
    if (LooksLikeUtf16(start)) {
        return "it looks like UTF-16 text without a byte-order mark: save it as UTF-8, or as "
               "UTF-16 with its byte-order mark";
    }
    if (LooksBinary(start)) {
        return "it is binary data, not text" + std::string(kGiveText);
    }
    return {};
}

std::string KindOfFirstBytes(std::string_view bytes) {
    return CertainKind(bytes);
}

} // namespace torquel
