#include "qt/results/TemplateResults.h"

#include "qt/platform/Controls.h"
#include "qt/platform/Dialogs.h"
#include "qt/platform/ErrorGuard.h"
#include "qt/platform/FileDrops.h"
#include "qt/platform/MemoView.h"
#include "qt/platform/MenuKeys.h"
#include "qt/platform/TextPrinter.h"
#include "qt/platform/TitleOnly.h"
#include "qt/platform/TopLevel.h"
#include "results/MemoText.h"
#include "runtime/TextFile.h"
#include "tables/GivenOutputs.h"
#include "tables/TableFormats.h"

#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace torquel {

namespace {

// What the window is for and how it is used, as a screen reader describes it.
constexpr const char* kResultsDescription =
    "The reports, each below the one before: they can be edited, saved with Save Output, "
    "printed from the Printer options menu (Ctrl+P the whole, Ctrl+Shift+P the selection) and "
    "cleared. Return to Worksheet goes back for the next test. Ctrl+O compares SEM output "
    "files, as do files dropped on this window.";

} // namespace

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 554;
constexpr int kMemoFontPixels = 12; // 9 points
constexpr int kPrintPoints = 8;
// The buttons' panel, as laid out: the buttons this far in from its edges,
// this far apart.
constexpr int kButtonInset = 16;
constexpr int kButtonPad = 6;
constexpr int kButtonGap = 30;

} // namespace

TfrmTemplateResults::TfrmTemplateResults(Dialogs& dialogs, TextPrinter& printer,
                                         std::function<void()> terminate)
    : dialogs_(dialogs), printer_(printer), terminate_(std::move(terminate)) {
    setObjectName(QStringLiteral("frmTemplateResults"));
    // No title-bar buttons at all: the window is left through its own buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Output"));
    MarkAsTopLevelWindow(*this);
    CreateMenu();
    CreateControls();
    // The menu bar above a client area of fixed size; the window fits them
    // where the screen has room (else the client area scrolls).
    scroller_ = MakeClientScroller(*this, *ClientArea, [this] { FitToScreen(); });
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->setMenuBar(MainMenu1);
    frame->addWidget(scroller_);
    SetTabOrder();
    ConnectHandlers();
    AcceptFileDrops(
        *this, [this](const std::vector<std::string>& files) { emit outputFilesDropped(files); });
    FormCreate();
    FitToScreen();
}

// The menu bar takes the height the layout gives it at the window's width.
// On a screen narrower than the window, the client area is narrowed to what
// the window shows of it (less the bar that scrolls it up and down), so that
// the report's left edge and each button are in view without scrolling
// sideways.
void TfrmTemplateResults::FitToScreen() {
    const int forWidth =
        MainMenu1->heightForWidth(std::max(ClientArea->width(), MainMenu1->minimumWidth()));
    const int menu = forWidth != -1 ? forWidth : MainMenu1->sizeHint().height();
    FitWindowToScreen(*this, QSize(ClientArea->width(), menu + ClientArea->height()), *scroller_);
    const int bar = scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
    const bool scrollsDown = menu + ClientArea->height() > height();
    const int shown = width() - (scrollsDown ? bar : 0);
    if (shown < ClientArea->width()) {
        NarrowClientArea(shown);
        FitWindowToScreen(*this, QSize(ClientArea->width(), menu + ClientArea->height()),
                          *scroller_);
    }
}

// The memo's panel as wide as the client area leaves it, and the buttons in
// as many rows of their panel as that width takes, spread across it in their
// order (their tab order), each as large as it was.
void TfrmTemplateResults::NarrowClientArea(int width) {
    const int margin = Panel1->x();
    const int belowButtons = ClientArea->height() - Panel2->geometry().bottom() - 1;
    Panel1->resize(std::max(width - 2 * margin, 1), Panel1->height());
    memoResults->resize(std::max(Panel1->width() - 2 * memoResults->x(), 1), memoResults->height());
    const std::array<QPushButton*, 4> buttons = {cmdSaveOutput, cmdClearResults, cmdReturn,
                                                 cmdExit};
    const QSize button = cmdSaveOutput->size();
    const int inset = kButtonInset;
    const int pad = kButtonPad;
    const int inner = Panel1->width() - 2 * inset;
    const int perRow = std::clamp((inner + kButtonGap) / (button.width() + kButtonGap), 1,
                                  static_cast<int>(buttons.size()));
    const int rows = (static_cast<int>(buttons.size()) + perRow - 1) / perRow;
    const int spread = perRow > 1 ? (inner - perRow * button.width()) / (perRow - 1) : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int row = static_cast<int>(i) / perRow;
        const int column = static_cast<int>(i) % perRow;
        buttons[i]->move(Panel2->x() + inset + column * (button.width() + spread),
                         Panel2->y() + pad + row * (button.height() + pad));
    }
    Panel2->resize(Panel1->width(), rows * (button.height() + pad) + pad);
    ClientArea->setFixedSize(width, Panel2->geometry().bottom() + 1 + belowButtons);
}

void TfrmTemplateResults::CreateMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("Printer options..."));
    File1->setObjectName(QStringLiteral("File1"));
    mnuPrint = File1->addAction(QStringLiteral("Print All"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintSelection = File1->addAction(QStringLiteral("Print Selection"));
    mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
    // Keyboard access to the two commands.
    mnuPrint->setShortcut(QKeySequence::Print);
    mnuPrintSelection->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));

    mnuOutputs = MainMenu1->addMenu(QStringLiteral("&Outputs"));
    mnuOutputs->setObjectName(QStringLiteral("mnuOutputs"));
    mnuCompareOutputs = mnuOutputs->addAction(QStringLiteral("&Compare outputs..."));
    mnuCompareOutputs->setObjectName(QStringLiteral("mnuCompareOutputs"));
    mnuCompareOutputs->setShortcut(QKeySequence::Open);
    mnuSameData = mnuOutputs->addAction(QString::fromLatin1(kSameDataChoice));
    mnuSameData->setObjectName(QStringLiteral("mnuSameData"));
    mnuSameData->setCheckable(true);
    mnuOutputs->addSeparator();
    mnuCopyTable = mnuOutputs->addAction(QStringLiteral("Copy &Table"));
    mnuCopyTable->setObjectName(QStringLiteral("mnuCopyTable"));
    mnuCopyTable->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    mnuCopyTable->setEnabled(false);
    mnuSaveTable = mnuOutputs->addAction(QStringLiteral("Save T&able..."));
    mnuSaveTable->setObjectName(QStringLiteral("mnuSaveTable"));
    mnuSaveTable->setEnabled(false);
    mnuReferences = mnuOutputs->addAction(QStringLiteral("Test A&gainst..."));
    mnuReferences->setObjectName(QStringLiteral("mnuReferences"));
    mnuReferences->setEnabled(false);
    EnterMenuBarByKeyboard(*MainMenu1);
}

void TfrmTemplateResults::CreateControls() {
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    QWidget* client = ClientArea;
    Panel1 = MakePanel(client, QFrame::Raised, "Panel1", QRect(12, 2, 765, 468));

    memoResults = MakeMemo(Panel1, "memoResults", QRect(8, 8, 749, 452), kMemoFontPixels);
    memoResults->setAccessibleName(QStringLiteral("Results"));
    // The selection stays highlighted when the memo loses the focus.
    QPalette palette = memoResults->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    memoResults->setPalette(palette);

    Panel2 = MakePanel(client, QFrame::Sunken, "Panel2", QRect(12, 482, 765, 49));

    cmdSaveOutput = MakeButton(client, "cmdSaveOutput", "Save Output", QRect(28, 488, 161, 37));
    cmdClearResults =
        MakeButton(client, "cmdClearResults", "Clear Results", QRect(220, 488, 161, 37));
    cmdReturn = MakeButton(client, "cmdReturn", "Return to Worksheet", QRect(411, 488, 161, 37));
    cmdExit = MakeButton(client, "cmdExit", "Exit", QRect(603, 488, 161, 37));
}

void TfrmTemplateResults::SetTabOrder() {
    setTabOrder(memoResults, cmdSaveOutput);
    setTabOrder(cmdSaveOutput, cmdClearResults);
    setTabOrder(cmdClearResults, cmdReturn);
    setTabOrder(cmdReturn, cmdExit);
    cmdReturn->setFocus();
}

void TfrmTemplateResults::ConnectHandlers() {
    connect(cmdSaveOutput, &QPushButton::clicked, this, &TfrmTemplateResults::cmdSaveOutputClick);
    connect(cmdClearResults, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdClearResultsClick);
    connect(cmdReturn, &QPushButton::clicked, this, &TfrmTemplateResults::cmdReturnClick);
    connect(cmdExit, &QPushButton::clicked, this, &TfrmTemplateResults::cmdExitClick);
    connect(mnuPrint, &QAction::triggered, this, &TfrmTemplateResults::mnuPrintClick);
    connect(mnuPrintSelection, &QAction::triggered, this,
            &TfrmTemplateResults::mnuPrintSelectionClick);
    // Queued: the dialog it opens must not hold up whoever chose the item
    // (a screen reader's action waits for the reply).
    connect(mnuCompareOutputs, &QAction::triggered, this,
            &TfrmTemplateResults::mnuCompareOutputsClick, Qt::QueuedConnection);
    connect(mnuSameData, &QAction::triggered, this, &TfrmTemplateResults::mnuSameDataClick);
    connect(mnuCopyTable, &QAction::triggered, this, &TfrmTemplateResults::mnuCopyTableClick);
    connect(mnuSaveTable, &QAction::triggered, this, &TfrmTemplateResults::mnuSaveTableClick,
            Qt::QueuedConnection);
    connect(mnuReferences, &QAction::triggered, this, &TfrmTemplateResults::referencesRequested,
            Qt::QueuedConnection);
}

void TfrmTemplateResults::FormCreate() {
    memoResults->clear();
    setAccessibleDescription(QString::fromLatin1(kResultsDescription));
}

void TfrmTemplateResults::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    AskForTitleOnly(*this);
    FormShow();
}

// The window opens where the worksheet stood (see ReplaceWindow), which
// the worksheet took centred on the screen.
void TfrmTemplateResults::FormShow() {
    raise();
    activateWindow();
}

bool TfrmTemplateResults::EndsInText() const {
    return MemoLastLineHoldsText(*memoResults);
}

bool TfrmTemplateResults::EndsOpen() const {
    return MemoEndsOpen(*memoResults);
}

bool TfrmTemplateResults::HasLines() const {
    return MemoHasLines(*memoResults);
}

std::size_t TfrmTemplateResults::MemoColumns() const {
    return torquel::MemoColumns(*memoResults);
}

void TfrmTemplateResults::AppendLines(const std::vector<std::string>& lines) {
    MemoAddLines(*memoResults, lines);
    QTextCursor end(memoResults->document());
    end.movePosition(QTextCursor::End);
    memoResults->setTextCursor(end);
    memoResults->ensureCursorVisible();
}

void TfrmTemplateResults::AppendLinesShownFromTheirStart(const std::vector<std::string>& lines) {
    const int start = memoResults->document()->characterCount() - 1; // where they begin
    AppendLines(lines); // the view at the end: the report's start comes in at the top
    QTextCursor first(memoResults->document());
    first.setPosition(start);
    if (!first.atBlockStart()) {
        first.movePosition(QTextCursor::NextBlock); // the last line ran on: the next one is new
    }
    memoResults->setTextCursor(first);
    memoResults->ensureCursorVisible();
}

void TfrmTemplateResults::AnnounceReport(const std::string& summary) {
    const QString described = QStringLiteral("Newest report: ") + QString::fromStdString(summary) +
                              QStringLiteral(" ") + QString::fromLatin1(kResultsDescription);
    setAccessibleDescription(described);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TfrmTemplateResults::OfferReferences(bool offered) {
    mnuReferences->setEnabled(offered);
}

void TfrmTemplateResults::SetTable(const TableForms& table) {
    table_ = table;
    mnuCopyTable->setEnabled(!table.text.empty());
    mnuSaveTable->setEnabled(!table.text.empty());
}

// A word processor takes the HTML with its rows and columns; a text editor
// the columns of the report.
void TfrmTemplateResults::mnuCopyTableClick() {
    if (table_.text.empty()) {
        return;
    }
    auto* data = new QMimeData;
    data->setHtml(QString::fromStdString(table_.html));
    data->setText(QString::fromStdString(table_.text));
    QGuiApplication::clipboard()->setMimeData(data);
    if (!table_.portrait) {
        dialogs_.Warning(std::string("The table was copied. ") + kLandscapeAdvice);
    }
}

// The table in the form its file's extension names (.html, .md, .tex,
// .csv), with CR LF line ends as the results are saved; another extension
// is refused with the four it takes.
void TfrmTemplateResults::mnuSaveTableClick() {
    RunGuarded(dialogs_, [this] {
        if (table_.text.empty()) {
            return;
        }
        const std::optional<std::string> path = dialogs_.AskTableFileName(tableFileName_);
        if (!path) {
            return;
        }
        const std::string* form = TableFormFor(table_, *path);
        if (!form) {
            dialogs_.Warning("Save the table as .html, .md, .tex or .csv: the file's extension "
                             "says which.");
            return;
        }
        OnFile(*path, [&] { ReplaceFileContent(*path, LfToCrLf(*form)); });
        tableFileName_ = *path;
    });
}

bool TfrmTemplateResults::SameDataChosen() const {
    return mnuSameData->isChecked();
}

void TfrmTemplateResults::closeEvent(QCloseEvent* event) {
    // The title bar offers no way out; where a window manager offers a close
    // all the same, it returns to the worksheet as Return to Worksheet does,
    // and the report stays.
    event->ignore();
    if (isVisible()) {
        cmdReturnClick();
    }
}

void TfrmTemplateResults::cmdSaveOutputClick() {
    RunGuarded(dialogs_, [this] {
        const std::optional<std::string> path = dialogs_.AskSaveFileName(saveDialogFileName_);
        if (!path) {
            return;
        }
        OnFile(*path, [&] { ReplaceFileContent(*path, MemoText(*memoResults)); });
        saveDialogFileName_ = *path; // a file that could not be saved is not proposed again
    });
}

// The table of a report cleared away goes with it.
void TfrmTemplateResults::cmdClearResultsClick() {
    memoResults->clear();
    SetTable({});
    OfferReferences(false);
}

void TfrmTemplateResults::cmdReturnClick() {
    emit returnRequested();
}

void TfrmTemplateResults::cmdExitClick() {
    if (dialogs_.Confirm("Exit from program?")) {
        terminate_();
    }
}

// The printer font is a copy of the memo's font at 8 points; the text goes
// out as it stands, followed by one line break.
void TfrmTemplateResults::PrintText(const std::string& text) {
    printer_.SetFont(memoResults->font());
    printer_.SetFontPointSize(kPrintPoints);
    printer_.Open();
    printer_.Write(text);
    printer_.Write(std::string(kCrLf));
    printer_.Close();
}

void TfrmTemplateResults::mnuPrintClick() {
    RunGuarded(dialogs_, [this] { PrintText(MemoText(*memoResults)); });
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    RunGuarded(dialogs_, [this] {
        const QTextCursor cursor = memoResults->textCursor();
        if (cursor.selectionStart() == cursor.selectionEnd()) {
            dialogs_.Warning("You have not selected any text.");
            return;
        }
        QString selected = cursor.selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
            .replace(QChar::LineSeparator, QLatin1Char('\n'));
        PrintText(LfToCrLf(selected.toStdString()));
    });
}

void TfrmTemplateResults::mnuCompareOutputsClick() {
    emit compareOutputsRequested();
}

void TfrmTemplateResults::mnuSameDataClick() {
    emit sameDataToggled();
}

} // namespace torquel
