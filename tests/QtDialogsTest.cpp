// The program's own message boxes, save dialog and outputs dialog, as Qt
// shows them.
#include "qt/platform/QtDialogs.h"
#include "support/CaseName.h"
#include "support/Files.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torquel::test {
namespace {

TEST(MessageBoxes, AShortErrorIsShownInABoxWideEnoughForItsCaption) {
    // State: the error box of the pause. Action: show it.
    // Expected: room for the caption and the title bar's buttons beside it.
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Critical, "Torquel", "I/O error 103.", QMessageBox::Ok);
    box->show();
    const int caption = QFontMetrics(QApplication::font()).horizontalAdvance("Torquel");
    EXPECT_GE(box->width(), caption + 120);
    EXPECT_GE(box->width(), 250);
    EXPECT_EQ(box->text(), "I/O error 103.");
}

TEST(MessageBoxes, ACarriageReturnStartsANewLine) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Warning, "Warning", "INPUT ERROR\r\rEnter numeric data only.",
                       QMessageBox::Ok);
    EXPECT_EQ(box->text(), "INPUT ERROR\n\nEnter numeric data only.");
}

TEST(SaveDialog, NamesFilesByTheirNamesWithoutReadingThem) {
    // State: a file without an extension whose bytes say PNG (a stand-in for
    // /proc/kmsg, whose read never returns). Action: ask the save dialog's icon
    // provider about it. Expected: it never looks inside; the stock one does.
    const std::string folder = MakeSharedTempFolder();
    const std::string file = folder + "/noext";
    std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const QFileInfo info(QString::fromStdString(file));
    ASSERT_TRUE(QFileIconProvider().type(info).contains("PNG")) << "the fixture is sniffable";

    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(folder + "/results.txt");
#ifndef _WIN32 // Windows shows its own save dialog, which asks Qt for no icons
    ASSERT_EQ(dialog->iconProvider(), &NameOnlyIconProvider());
#endif
    EXPECT_FALSE(NameOnlyIconProvider().type(info).contains("PNG"));
    EXPECT_EQ(NameOnlyIconProvider().type(QFileInfo(QString::fromStdString(folder))), "Folder");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"*.txt"});
    std::filesystem::remove_all(folder);
}

TEST(SaveDialog, SaysWhyANameTooLongForTheFileSystemCannotBeSaved) {
    // State: the save dialog. Action: type a name of 300 characters, then a
    // short one. Expected: the name's field says why Save is greyed (its
    // tip and its description), and says nothing once the name fits.
    const std::string folder = MakeSharedTempFolder();
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(folder + "/results.txt");
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
        GTEST_SKIP() << "the system's own save dialog";
    }
    name->setText(QString(300, QLatin1Char('a')) + QStringLiteral(".txt"));
    EXPECT_TRUE(name->toolTip().startsWith(QStringLiteral("The name is 304 bytes long;")))
        << name->toolTip().toStdString();
    EXPECT_EQ(name->accessibleDescription(), name->toolTip());
    name->setText(QStringLiteral("short.txt"));
    EXPECT_TRUE(name->toolTip().isEmpty());
    std::filesystem::remove_all(folder);
}

TEST(SaveDialog, ShowsEachFilesNameSizeTypeAndDateWhole) {
    // State: a folder with a results file. Action: open the save dialog there.
    // Expected: every column at least as wide as its contents.
    const std::string folder = MakeSharedTempFolder();
    std::ofstream(folder + "/invariance tests.txt") << "report";
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(folder + "/results.txt");
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files == nullptr) {
        GTEST_SKIP() << "the system's own save dialog";
    }
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) > 0; }));
    QApplication::processEvents();
    for (int column = 0; column < files->header()->count(); ++column) {
        const QAbstractItemView* view = files; // where the size hint is public
        EXPECT_GE(files->header()->sectionSize(column), view->sizeHintForColumn(column))
            << "column " << column;
    }
    EXPECT_LE(files->header()->length(), files->viewport()->width());
    // The places beside the files ("Computer", the home folder) show whole too.
    if (const auto* places = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) {
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
    }
    dialog->reject();
    std::filesystem::remove_all(folder);
}

#ifndef _WIN32
struct FirstFolder {
    const char* says;
    const char* userDirs;      // the line of user-dirs.dirs, or none
    const char* madeFolder;    // a folder made in the home folder, or none
    const char* expectedUnder; // the expected folder, under the home folder
};

class FirstSaveFolders : public ::testing::TestWithParam<FirstFolder> {
protected:
    void SetUp() override {
        home = MakeSharedTempFolder();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            saved.emplace_back(name, qgetenv(name));
        }
        qputenv("HOME", QByteArray::fromStdString(home));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            qputenv(name, value);
        }
        std::filesystem::remove_all(home);
    }
    std::string home;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_P(FirstSaveFolders, AreTheDocumentsFolderElseHome) {
    // State: a home folder as the row makes it. Action: open the save dialog
    // with the bare proposal. Expected: it opens in the row's folder, the name proposed.
    const FirstFolder& row = GetParam();
    if (row.userDirs != nullptr) {
        std::filesystem::create_directories(home + "/.config");
        std::ofstream(home + "/.config/user-dirs.dirs") << row.userDirs << "\n";
    }
    if (row.madeFolder != nullptr) {
        std::filesystem::create_directories(home + "/" + row.madeFolder);
    }
    const QString expected =
        QDir(QString::fromStdString(home + "/" + row.expectedUnder)).canonicalPath();
    EXPECT_EQ(QDir(FirstSaveFolder()).canonicalPath(), expected);
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog("results.txt");
    EXPECT_EQ(dialog->directory().canonicalPath(), expected);
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), "results.txt");
}

INSTANTIATE_TEST_SUITE_P(
    DocumentsOrHome, FirstSaveFolders,
    ::testing::Values(FirstFolder{"the documents folder the user named",
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", "Papers", "Papers"},
                      FirstFolder{"a named folder that is missing gives home",
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", nullptr, "."},
                      FirstFolder{"the usual Documents folder", nullptr, "Documents", "Documents"},
                      FirstFolder{"no documents folder at all gives home", nullptr, nullptr, "."}),
    CaseName());
#endif

TEST(SaveDialog, OpensWhereTheLastChosenFileLies) {
    // State: a file chosen at an earlier save. Action: open the dialog with it.
    // Expected: its folder, its name proposed.
    const std::string folder = MakeSharedTempFolder();
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(folder + "/study1.txt");
    EXPECT_EQ(dialog->directory().canonicalPath(),
              QDir(QString::fromStdString(folder)).canonicalPath());
#ifndef _WIN32 // Windows' own dialog tells its selection only once shown
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), "study1.txt");
#endif
    std::filesystem::remove_all(folder);
}

TEST(SaveDialog, FirstOpensInTheDocumentsFolder) {
    // On either system: a bare name opens where FirstSaveFolder says, which
    // on Windows is the Documents folder itself.
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog("results.txt");
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir(FirstSaveFolder()).canonicalPath());
#ifdef _WIN32
    EXPECT_EQ(
        QDir(FirstSaveFolder()).canonicalPath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).canonicalPath());
#endif
}

TEST(OutputsDialog, TakesSeveralExistingFilesWithTheOutputsFilterFirst) {
    const std::string folder = MakeSharedTempFolder();
    const std::unique_ptr<QFileDialog> dialog = MakeOutputsDialog(QString::fromStdString(folder));
    EXPECT_EQ(dialog->windowTitle(), "Compare outputs");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"SEM outputs (*.out *.txt *.log *.md *.smcl)", "All files (*)"}));
    EXPECT_EQ(dialog->directory().canonicalPath(),
              QDir(QString::fromStdString(folder)).canonicalPath());
    std::filesystem::remove_all(folder);
}

TEST(ReferencesDialog, OffersEachModelTheModelsAboveItByKeyboard) {
    // State: four models, the fourth tested against the second. Action: the
    // third's choice reached by Alt+3 and moved up by a key. Expected: each
    // choice labelled with its model (a screen reader's name for it) and
    // holding the models above it; the references chosen read back.
    const ReferencesDialog made = MakeReferencesDialog(
        {"configural", "metric", "partial", "scalar"}, {"", "configural", "metric", "metric"});
    ASSERT_EQ(made.choices.size(), 3u);
    EXPECT_EQ(made.dialog->windowTitle(), "Test Against");
    for (std::size_t i = 0; i < made.choices.size(); ++i) {
        EXPECT_EQ(made.choices[i]->count(), static_cast<int>(i) + 1);
    }
    const auto* label = qobject_cast<const QLabel*>(
        static_cast<QFormLayout*>(made.dialog->layout()->itemAt(0)->layout())
            ->labelForField(made.choices[1]));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&3. partial is tested against");
    EXPECT_EQ(label->buddy(), made.choices[1]);
    EXPECT_EQ(made.choices[2]->currentText(), "2. metric");
    EXPECT_EQ(ChosenReferences(made),
              (std::vector<std::string>{"", "configural", "metric", "metric"}));
    made.dialog->show();
    made.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(made.dialog.get()));
    QTest::keyClick(made.dialog.get(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), made.choices[1]);
    QTest::keyClick(made.choices[1], Qt::Key_Up);
    EXPECT_EQ(ChosenReferences(made),
              (std::vector<std::string>{"", "configural", "configural", "metric"}));
}

} // namespace
} // namespace torquel::test
