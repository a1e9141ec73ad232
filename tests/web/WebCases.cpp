// Runs cases through the web page's core interface and prints each reply,
// built natively and for the web: the two outputs must be the same bytes.
// Input lines: "key<TAB>K" for a key, "text<TAB>T" for an entry text, or
// "compute<TAB>E1<TAB>...<TAB>E6<TAB>NOTES" (a "|" in NOTES starts a line).
#include "web/WebCore.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == '\t') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t first, std::size_t count,
                   char separator) {
    std::string text;
    for (std::size_t i = first; i < first + count && i < parts.size(); ++i) {
        text += (i > first ? std::string(1, separator) : std::string()) + parts[i];
    }
    return text;
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "key" && f.size() == 2) {
            std::cout << torquel_entry_key(f[1].data(), f[1].size()) << '\n';
        } else if (f[0] == "text" && f.size() == 2) {
            std::cout << torquel_entry_text(f[1].data(), f[1].size()) << '\n';
        } else if (f[0] == "compute" && f.size() == 8) {
            std::string notes = f[7];
            for (char& c : notes) {
                c = c == '|' ? '\n' : c;
            }
            const std::string entries = Joined(f, 1, 6, '\n');
            std::cout << torquel_compute(entries.data(), entries.size(), notes.data(), notes.size(),
                                         nullptr, 0)
                      << '\n';
        } else {
            std::cout << "bad case: " << line << '\n';
        }
    }
    std::cout << torquel_texts() << '\n';
    return 0;
}
