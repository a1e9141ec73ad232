#include "qt/platform/TextUnits.h"

#include <QTextBoundaryFinder>

namespace torquel {

std::vector<int> CharacterBounds(const QString& text) {
    std::vector<int> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Each step moves at least one code unit on, so the text's length bounds the loop.
    for (int step = 0; step < text.size(); ++step) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            break;
        }
        bounds.push_back(static_cast<int>(next));
    }
    return bounds;
}

} // namespace torquel
