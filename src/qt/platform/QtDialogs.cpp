#include "qt/platform/QtDialogs.h"

#include "qt/platform/TopLevel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QSpacerItem>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace torquel {

namespace {

// Room beside a caption for the title bar's icon and buttons.
constexpr int kTitleBarExtras = 160;
// The models of Test Against whose labels take a digit for Alt: 2 to 9.
constexpr std::size_t kLabelledByDigit = 9;
constexpr int kSmallestBoxWidth = 260;
// The save dialog's size in average characters and lines of its font: room
// for the places beside the files and for a file's name, size, type and date.
constexpr int kSaveDialogCharacters = 112;
constexpr int kSaveDialogLines = 30;
constexpr int kSaveDialogPlacesCharacters = 18;

// A carriage return in a message starts a new line on screen.
QString OnScreen(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QWidget* Owner() {
    return QApplication::activeWindow();
}

int Run(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
        QMessageBox::StandardButtons buttons) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(icon, caption, text, buttons);
    if (buttons.testFlag(QMessageBox::Yes)) {
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    }
    return box->exec();
}

// Files are named and drawn by their names: the stock provider reads each
// file's first bytes to find its type, and a read of /proc/kmsg or of a pipe
// never returns.
class NameOnlyProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return icon(Drive);
        }
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        const QMimeType mime = mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase mimes_;
};

// Qt's own dialog (not the system's): large enough for the files' columns, of
// which the name takes the room left by the size, type and date.
void FitSaveDialogToItsColumns(QFileDialog& dialog) {
    const QFontMetrics metrics(dialog.font());
    FitDialogToScreen(dialog, QSize(metrics.averageCharWidth() * kSaveDialogCharacters,
                                    metrics.height() * kSaveDialogLines));
    const QSize size = dialog.size();
    if (auto* panes = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const int places = metrics.averageCharWidth() * kSaveDialogPlacesCharacters;
        panes->setSizes({places, size.width() - places});
    }
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

bool IsBareName(const std::string& path) {
    return path.find_first_of("/\\") == std::string::npos;
}

// The longest file name the folder's file system takes, in its bytes.
qsizetype LongestNameIn(const QString& folder) {
    constexpr qsizetype kCommonLongest = 255;
#ifndef _WIN32
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<qsizetype>(longest) : kCommonLongest;
#else
    (void)folder;
    return kCommonLongest;
#endif
}

// Qt's own save dialog greys its Save button at a name longer than the file
// system takes, without a word: the name's field says why, as a tip shown
// at once and as its description for a screen reader.
void SayWhenTheNameIsTooLong(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
        return; // the system's own dialog
    }
    QObject::connect(name, &QLineEdit::textChanged, name, [&dialog, name](const QString& text) {
        const qsizetype longest = LongestNameIn(dialog.directory().absolutePath());
        const qsizetype bytes = QFile::encodeName(QFileInfo(text).fileName()).size();
        const QString why =
            bytes <= longest
                ? QString()
                : QStringLiteral("The name is %1 bytes long; this folder's file system takes at "
                                 "most %2. Shorten it to save.")
                      .arg(bytes)
                      .arg(longest);
        name->setToolTip(why);
        name->setAccessibleDescription(why);
        if (why.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(name->mapToGlobal(QPoint(0, name->height())), why, name);
        }
    });
}

} // namespace

void QtDialogs::Beep() {
    QApplication::beep();
}

void QtDialogs::Warning(const std::string& text) {
    Run(QMessageBox::Warning, "Warning", text, QMessageBox::Ok);
}

bool QtDialogs::Confirm(const std::string& text) {
    return Run(QMessageBox::Question, "Confirm", text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtDialogs::ErrorBox(const std::string& caption, const std::string& text) {
    Run(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

std::optional<std::string> QtDialogs::AskSaveFileName(const std::string& proposed) {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(proposed);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtDialogs::AskTableFileName(const std::string& proposed) {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(proposed);
    dialog->setWindowTitle(QStringLiteral("Save Table"));
    const QStringList filters = {QStringLiteral("HTML (*.html)"), QStringLiteral("Markdown (*.md)"),
                                 QStringLiteral("LaTeX (*.tex)"), QStringLiteral("CSV (*.csv)")};
    dialog->setNameFilters(filters);
    const QString suffix = QFileInfo(QString::fromStdString(proposed)).suffix();
    for (const QString& filter : filters) {
        if (filter.contains(QStringLiteral("*.") + suffix + QLatin1Char(')'))) {
            dialog->selectNameFilter(filter);
        }
    }
    // A name typed without an extension takes the chosen filter's.
    const auto suffixOf = [](const QString& filter) {
        return filter.section(QStringLiteral("*."), 1).chopped(1);
    };
    dialog->setDefaultSuffix(suffixOf(dialog->selectedNameFilter()));
    QObject::connect(
        dialog.get(), &QFileDialog::filterSelected, dialog.get(),
        [&dialog, suffixOf](const QString& filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst().toStdString();
}

std::vector<std::string> QtDialogs::AskOutputFileNames() {
    static QString folder = FirstSaveFolder();
    const std::unique_ptr<QFileDialog> dialog = MakeOutputsDialog(folder);
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    std::vector<std::string> files;
    for (const QString& file : dialog->selectedFiles()) {
        files.push_back(file.toStdString());
    }
    if (!files.empty()) {
        folder = QFileInfo(dialog->selectedFiles().constFirst()).absolutePath();
    }
    return files;
}

std::optional<std::vector<std::string>>
QtDialogs::AskReferences(const std::vector<std::string>& models,
                         const std::vector<std::string>& references) {
    const ReferencesDialog dialog = MakeReferencesDialog(models, references);
    if (dialog.dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return ChosenReferences(dialog);
}

int MessageBoxMinimumWidth(const QString& caption) {
    return std::max(kSmallestBoxWidth,
                    QFontMetrics(QApplication::font()).horizontalAdvance(caption) +
                        kTitleBarExtras);
}

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const std::string& caption,
                                            const std::string& text,
                                            QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, QString::fromStdString(caption), OnScreen(text),
                                             buttons, Owner());
    // QMessageBox fixes its own size from its layout, so the width goes in as
    // a spacer across the layout's last row.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box->windowTitle()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

QAbstractFileIconProvider& NameOnlyIconProvider() {
    // Never destroyed: a dialog's file model may still hold it at exit.
    static auto* provider = new NameOnlyProvider;
    return *provider;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(const std::string& proposed) {
    auto dialog = std::make_unique<QFileDialog>(Owner());
    dialog->setIconProvider(&NameOnlyIconProvider());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("*.txt"));
    // The folder and the name apart: Windows' own dialog opens in the folder
    // it is given, not in that of a path proposed as the file's name.
    const QFileInfo file(QString::fromStdString(proposed));
    dialog->setDirectory(IsBareName(proposed) ? FirstSaveFolder() : file.absolutePath());
    dialog->selectFile(file.fileName());
    FitSaveDialogToItsColumns(*dialog);
    SayWhenTheNameIsTooLong(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeOutputsDialog(const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(Owner(), QStringLiteral("Compare outputs"));
    dialog->setIconProvider(&NameOnlyIconProvider());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({QStringLiteral("SEM outputs (*.out *.txt *.log *.md *.smcl)"),
                            QStringLiteral("All files (*)")});
    dialog->setDirectory(folder);
    FitSaveDialogToItsColumns(*dialog);
    return dialog;
}

ReferencesDialog MakeReferencesDialog(const std::vector<std::string>& models,
                                      const std::vector<std::string>& references) {
    ReferencesDialog made{std::make_unique<QDialog>(Owner()), {}};
    QDialog& dialog = *made.dialog;
    dialog.setWindowTitle(QStringLiteral("Test Against"));
    auto* form = new QFormLayout;
    for (std::size_t i = 1; i < models.size(); ++i) {
        auto* choice = new QComboBox(&dialog);
        for (std::size_t j = 0; j < i; ++j) {
            choice->addItem(QString::number(j + 1) + QStringLiteral(". ") +
                                QString::fromStdString(models[j]),
                            QString::fromStdString(models[j]));
        }
        const int current =
            i < references.size() ? choice->findData(QString::fromStdString(references[i])) : -1;
        choice->setCurrentIndex(current >= 0 ? current : static_cast<int>(i) - 1);
        // The label names the choice to a screen reader; Alt and its digit
        // reach the first nine.
        const QString number = QString::number(i + 1);
        auto* label = new QLabel((i < kLabelledByDigit ? QStringLiteral("&") : QString()) + number +
                                     QStringLiteral(". ") + QString::fromStdString(models[i]) +
                                     QStringLiteral(" is tested against"),
                                 &dialog);
        label->setBuddy(choice);
        form->addRow(label, choice);
        made.choices.push_back(choice);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    return made;
}

std::vector<std::string> ChosenReferences(const ReferencesDialog& dialog) {
    std::vector<std::string> chosen{std::string()};
    for (const QComboBox* choice : dialog.choices) {
        chosen.push_back(choice->currentData().toString().toStdString());
    }
    return chosen;
}

QString FirstSaveFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace torquel
