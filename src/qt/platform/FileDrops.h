// Files dropped on a window: from a file manager (Explorer, Files, Dolphin),
// wherever on the window they land, entry fields and memos included.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace torquel {

// The local files a drag carries, in its order; none for text, links to web
// pages or anything else.
std::vector<std::string> DroppedFiles(const QMimeData& data);

// `window` and every control on it take drags that carry local files (and
// only those: text dragged onto a field still goes into the field); a drop
// calls `dropped` with the files. Called once the window's controls exist.
void AcceptFileDrops(QWidget& window, std::function<void(const std::vector<std::string>&)> dropped);

} // namespace torquel
