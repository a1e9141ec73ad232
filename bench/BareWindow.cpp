// The start-up benchmark's yardstick: a bare Qt window with the kinds of
// widgets the worksheet holds (label, line edit, push button, plain-text
// box), timed the same way as the program.
#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    torquel::StartStartupClock();
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(792, 573);
    (new QLabel(QStringLiteral("Satorra-Bentler chi square for the MORE constrained model:"),
                &window))
        ->setGeometry(106, 28, 495, 16);
    (new QLineEdit(&window))->setGeometry(608, 24, 56, 24);
    (new QPushButton(QStringLiteral("Compute"), &window))->setGeometry(28, 506, 165, 37);
    auto* text = new QPlainTextEdit(&window);
    text->setGeometry(12, 7, 768, 94);
    text->setPlainText(QStringLiteral("This program implements a method."));
    window.show();
    torquel::ReportFirstEventLoopPass();
    return app.exec();
}
