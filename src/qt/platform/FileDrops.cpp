#include "qt/platform/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace torquel {

namespace {

// Takes the drag events of the widgets it watches that carry local files.
class FileDropFilter : public QObject {
public:
    FileDropFilter(QObject* parent, std::function<void(const std::vector<std::string>&)> dropped)
        : QObject(parent), dropped_(std::move(dropped)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        auto* drag = static_cast<QDropEvent*>(event);
        const std::vector<std::string> files = DroppedFiles(*drag->mimeData());
        if (files.empty()) {
            return false; // the control's own drop (text into a field)
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (event->type() == QEvent::Drop) {
            dropped_(files);
        }
        return true;
    }

private:
    std::function<void(const std::vector<std::string>&)> dropped_;
};

} // namespace

std::vector<std::string> DroppedFiles(const QMimeData& data) {
    std::vector<std::string> files;
    if (!data.hasUrls()) {
        return files;
    }
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            files.push_back(url.toLocalFile().toStdString());
        }
    }
    return files;
}

void AcceptFileDrops(QWidget& window,
                     std::function<void(const std::vector<std::string>&)> dropped) {
    auto* filter = new FileDropFilter(&window, std::move(dropped));
    window.setAcceptDrops(true);
    window.installEventFilter(filter);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        control->installEventFilter(filter);
    }
}

} // namespace torquel
