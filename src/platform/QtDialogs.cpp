#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace torquel {

namespace {

// A carriage return in a message starts a new line on screen.
QString OnScreen(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QWidget* Owner() {
    return QApplication::activeWindow();
}

} // namespace

void QtDialogs::Beep() {
    QApplication::beep();
}

void QtDialogs::Warning(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), OnScreen(text),
                    QMessageBox::Ok, Owner());
    box.exec();
}

bool QtDialogs::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), OnScreen(text),
                    QMessageBox::Yes | QMessageBox::No, Owner());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ErrorBox(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), OnScreen(text),
                    QMessageBox::Ok, Owner());
    box.exec();
}

std::optional<std::string> QtDialogs::AskSaveFileName(const std::string& proposed) {
    QFileDialog dialog(Owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.txt"));
    dialog.selectFile(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace torquel
