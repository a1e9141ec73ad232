// The program's own message boxes and save dialog, as Qt shows them.
#include "qt/platform/QtDialogs.h"
#include "support/Files.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontMetrics>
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

} // namespace
} // namespace torquel::test
