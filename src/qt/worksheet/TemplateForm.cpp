#include "qt/worksheet/TemplateForm.h"

#include "app/Settings.h"
#include "entry/NumericEntry.h"
#include "qt/platform/Controls.h"
#include "qt/platform/Dialogs.h"
#include "qt/platform/ErrorGuard.h"
#include "qt/platform/FileDrops.h"
#include "qt/platform/KeyEvents.h"
#include "qt/platform/MemoView.h"
#include "qt/platform/TextUnits.h"
#include "qt/platform/TopLevel.h"
#include "qt/results/TemplateResults.h"
#include "runtime/TextFile.h"
#include "tables/GivenOutputs.h"
#include "tables/ReadableReport.h"
#include "tables/TableFormats.h"
#include "text/DisplayWidth.h"
#include "worksheet/Compute.h"
#include "worksheet/Report.h"
#include "worksheet/WindowedPause.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace torquel {

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 573;
constexpr int kNotesFontPixels = 12;
constexpr int kNotesMaxLength = 250;
constexpr int kNotesLow = 25;
constexpr int kNotesHigh = 70;
constexpr int kDescriptionScrollLength = 550;
constexpr int kRowPitch = 40;

using KeyPressHandler = bool (TfrmTemplate::*)(QKeyEvent*);
using KeyUpHandler = void (TfrmTemplate::*)();

std::string DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

// The notes caption must be read in full before the notes box begins; where
// the platform's UI font is wider than the old system font, it steps down.
void FitLabelFont(QLabel& label) {
    constexpr int kRoomBeforeNotes = 94;
    constexpr int kSmallestPixels = 9;
    QFont font = label.font();
    while (QFontMetrics(font).horizontalAdvance(label.text()) > kRoomBeforeNotes &&
           font.pixelSize() > kSmallestPixels) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label.setFont(font);
    label.resize(std::max(label.width(), QFontMetrics(font).horizontalAdvance(label.text()) + 1),
                 label.height());
}

// The wait cursor while the files are read and compared.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TfrmTemplate::TfrmTemplate(Dialogs& dialogs, TfrmTemplateResults& results,
                           std::function<std::string()> programFolder,
                           std::function<void()> terminate)
    : TfrmTemplate(
          dialogs, [&results]() -> TfrmTemplateResults& { return results; },
          std::move(programFolder), std::move(terminate)) {
    Results(); // there already: connected at once
}

TfrmTemplate::TfrmTemplate(Dialogs& dialogs, ResultsWindow results,
                           std::function<std::string()> programFolder,
                           std::function<void()> terminate)
    : dialogs_(dialogs), makeResults_(std::move(results)), programFolder_(std::move(programFolder)),
      terminate_(std::move(terminate)) {
    setObjectName(QStringLiteral("frmTemplate"));
    MarkAsTopLevelWindow(*this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SystemFont(false));
    setAutoFillBackground(true);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    scroller_ = MakeClientScroller(*this, *ClientArea, [this] { FitToScreen(); });
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroller_);
    SetTabOrder();
    ConnectHandlers();
    AcceptFileDrops(*this,
                    [this](const std::vector<std::string>& files) { CompareOutputs(files); });
    FormCreate();
    FitToScreen();
    PlaceCentred(*this);
}

// The client area whole where the screen has room, else as much as fits.
void TfrmTemplate::FitToScreen() {
    FitWindowToScreen(*this, ClientArea->size(), *scroller_);
}

void TfrmTemplate::CreateControls() {
    DescripFld = new QPlainTextEdit(ClientArea);
    DescripFld->setObjectName(QStringLiteral("DescripFld"));
    DescripFld->setGeometry(12, 7, 768, 94);
    DescripFld->setReadOnly(true);
    DescripFld->setFocusPolicy(Qt::ClickFocus);
    DescripFld->setBackgroundRole(QPalette::Button);
    QPalette descriptionPalette = DescripFld->palette();
    descriptionPalette.setColor(QPalette::Base, descriptionPalette.color(QPalette::Button));
    DescripFld->setPalette(descriptionPalette);
    DescripFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Where the description rule will put it, so the text is laid out once.
    DescripFld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel3 = MakePanel(ClientArea, QFrame::Raised, "Panel3", QRect(12, 106, 768, 33));
    lblComments = new QLabel(Panel3);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setGeometry(6, 8, 89, 16);
    lblComments->setFont(SystemFont(true));

    Panel1 = MakePanel(ClientArea, QFrame::Raised, "Panel1", QRect(12, 143, 768, 346));
    CreateRows();

    memoComments =
        MakeMemo(ClientArea, "memoComments", QRect(112, 110, 666, kNotesLow), kNotesFontPixels);
    memoComments->setProperty(kPasteLimitProperty, kNotesMaxLength);
    memoComments->raise(); // grows down over the top of the rows' panel

    pan1 = MakePanel(ClientArea, QFrame::Sunken, "pan1", QRect(12, 500, 768, 49));
    cmdCompute = MakeButton(ClientArea, "cmdCompute", "Compute", QRect(28, 506, 165, 37));
    btnclearData = MakeButton(ClientArea, "btnclearData", "Clear Data ", QRect(220, 506, 161, 37));
    btnclearData->setAccessibleName(QStringLiteral("Clear Data")); // the caption keeps its blank
    ExitBtn = MakeButton(ClientArea, "ExitBtn", "Exit", QRect(603, 506, 161, 37));

    actCompareOutputs = new QAction(QStringLiteral("Compare outputs..."), this);
    actCompareOutputs->setObjectName(QStringLiteral("actCompareOutputs"));
    actCompareOutputs->setShortcut(QKeySequence::Open);
    addAction(actCompareOutputs);
    setAccessibleDescription(
        QStringLiteral("Ctrl+O compares SEM output files (Mplus, lavaan or Stata), as do files "
                       "dropped on this window: the report is read from the files."));
}

void TfrmTemplate::CreateRows() {
    std::array<QLineEdit**, kTemplateRowCount> fields = {&txtInput1, &txtInput2, &txtInput3,
                                                         &txtInput4, &txtInput5, &txtInput6,
                                                         &txtInput7, &txtinput8};
    const std::array<const char*, kTemplateRowCount> names = {"txtInput1", "txtInput2", "txtInput3",
                                                              "txtInput4", "txtInput5", "txtInput6",
                                                              "txtInput7", "txtinput8"};
    for (int k = 0; k < kTemplateRowCount; ++k) {
        QLabel* label = new QLabel(Panel1);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        label->setGeometry(106, 28 + kRowPitch * k, 495, 16);
        Labels[k] = label;
        QLineEdit* field = new QLineEdit(Panel1);
        field->setObjectName(QString::fromLatin1(names[k]));
        field->setGeometry(608, 24 + kRowPitch * k, 56, 24);
        if (k == 0) {
            field->setFont(SystemFont(true));
            FitFontToText(*field, QStringLiteral("0123456789.-"),
                          static_cast<int>(kMaxEntryLength));
        } else { // the same field again: the same fitted font and margins
            field->setFont(txtInput1->font());
            field->setTextMargins(txtInput1->textMargins());
        }
        UsePaperColours(*field);
        field->installEventFilter(this);
        label->setBuddy(field);
        *fields[k] = field;
    }
}

void TfrmTemplate::SetTabOrder() {
    QWidget* previous = txtInput1;
    for (QWidget* next : {static_cast<QWidget*>(txtInput2), static_cast<QWidget*>(txtInput3),
                          static_cast<QWidget*>(txtInput4), static_cast<QWidget*>(txtInput5),
                          static_cast<QWidget*>(txtInput6), static_cast<QWidget*>(memoComments),
                          static_cast<QWidget*>(cmdCompute), static_cast<QWidget*>(btnclearData),
                          static_cast<QWidget*>(ExitBtn)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    txtInput1->setFocus();
}

TfrmTemplateResults& TfrmTemplate::Results() {
    if (frmTemplateResults_ == nullptr) {
        frmTemplateResults_ = &makeResults_();
        TfrmTemplateResults* results = frmTemplateResults_;
        connect(results, &TfrmTemplateResults::returnRequested, this, &TfrmTemplate::ShowAgain);
        connect(results, &TfrmTemplateResults::compareOutputsRequested, this,
                &TfrmTemplate::actCompareOutputsClick);
        connect(results, &TfrmTemplateResults::outputFilesDropped, this,
                &TfrmTemplate::CompareOutputs);
        connect(results, &TfrmTemplateResults::sameDataToggled, this,
                &TfrmTemplate::CompareOutputsAgain);
        connect(results, &TfrmTemplateResults::referencesRequested, this,
                &TfrmTemplate::ChooseReferences);
    }
    return *frmTemplateResults_;
}

void TfrmTemplate::ConnectHandlers() {
    connect(cmdCompute, &QPushButton::clicked, this, &TfrmTemplate::cmdComputeClick);
    connect(btnclearData, &QPushButton::clicked, this, &TfrmTemplate::btnclearDataClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TfrmTemplate::ExitBtnClick);
    connect(actCompareOutputs, &QAction::triggered, this, &TfrmTemplate::actCompareOutputsClick);
    connect(DescripFld, &QPlainTextEdit::textChanged, this, &TfrmTemplate::DescripFldChange);
    connect(memoComments->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { notesChangeEnd_ = position + added; });
    connect(memoComments, &QPlainTextEdit::textChanged, this, &TfrmTemplate::LimitNotesLength);
    memoComments->installEventFilter(this);
}

std::array<QLineEdit*, kTemplateRowCount> TfrmTemplate::Entries() const {
    return {txtInput1, txtInput2, txtInput3, txtInput4, txtInput5, txtInput6, txtInput7, txtinput8};
}

std::string TfrmTemplate::SavedInputsFile() const {
    return SavedInputsPath(programFolder_(), DataFileName);
}

void TfrmTemplate::FormCreate() {
    memoComments->clear();
    for (QLineEdit* field : Entries()) {
        field->clear();
    }
    setWindowTitle(QString::fromStdString(ProgramTitle));
    DescripFld->setPlainText(QString::fromLatin1(kDescription));
    lblComments->setText(QString::fromStdString(kNotesCaption));
    FitLabelFont(*lblComments);
    const auto fields = Entries();
    for (int k = 0; k < kTemplateRowCount; ++k) {
        Labels[k]->setText(QString::fromLatin1(kRowCaptions[k]));
        fields[k]->setAccessibleName(Labels[k]->text());
    }
    memoComments->setAccessibleName(lblComments->text());
    DescripFld->setAccessibleName(QStringLiteral("Description"));
    InputCount = kRowCount;
    RestoredInputCount = 0;
    MatrixEnabled = false;
    GridEnabled = false;
    LoadPreviousData();
}

void TfrmTemplate::LoadPreviousData() {
    RunGuarded(dialogs_, [this] { LookAtSavedInputs(SavedInputsFile()); });
    const auto fields = Entries();
    for (int k = 0; k < kTemplateRowCount; ++k) {
        const bool shown = k < InputCount;
        Labels[k]->setVisible(shown);
        fields[k]->setVisible(shown);
        if (!shown) {
            // Kept, but outside the window, so that a screen reader's tree
            // holds only the rows in use.
            Labels[k]->setParent(&unusedRows_);
            fields[k]->setParent(&unusedRows_);
        }
    }
}

void TfrmTemplate::SaveCurrentData() {
    TemplateEntryTexts texts;
    const auto fields = Entries();
    for (int k = 0; k < kTemplateRowCount; ++k) {
        texts[k] = fields[k]->text().toStdString();
    }
    WriteSavedInputs(SavedInputsFile(), texts);
}

void TfrmTemplate::DescripFldChange() {
    const bool scrolls = DescripFld->toPlainText().length() > kDescriptionScrollLength;
    DescripFld->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmTemplate::FormShow() {
    raise();
    activateWindow();
}

void TfrmTemplate::closeEvent(QCloseEvent* event) {
    // The main window: closing it ends the program at once.
    event->accept();
    terminate_();
}

EntryRows TfrmTemplate::ReadRows() const {
    EntryRows rows;
    const auto fields = Entries();
    for (int k = 0; k < kRowCount; ++k) {
        rows[k] = EntryRow{Labels[k]->text().toStdString(), fields[k]->text().toStdString()};
    }
    return rows;
}

void TfrmTemplate::cmdComputeClick() {
    RunGuarded(dialogs_, [this] {
        ComputeRequest request;
        request.rows = ReadRows();
        request.notesCaption = lblComments->text().toStdString();
        request.notesLines = VisualLines(*memoComments);
        request.memoHasLines = Results().HasLines();
        request.memoEndsInText = Results().EndsInText();
        request.memoEndsOpen = Results().EndsOpen();
        request.decimalSeparator = DecimalSeparator();
        const ComputeOutcome outcome =
            ComputeReport(request, dialogs_, NoConsolePause(), [this] { SaveCurrentData(); });
        if (!outcome.accepted) {
            Entries()[outcome.focusRow - 1]->setFocus();
            return;
        }
        ShowReport(outcome.reportLines, ReportSummary(outcome.reportLines));
    });
}

// The results window takes this one's place (where this one is shown) and
// the report is appended to its memo.
void TfrmTemplate::ShowReport(const std::vector<std::string>& lines, const std::string& summary,
                              bool fromItsStart) {
    if (!Results().isVisible()) {
        focusBeforeResults_ = focusWidget();
        ReplaceWindow(*this, Results());
    }
    // In front, also after files dropped from another program's window.
    Results().raise();
    Results().activateWindow();
    Results().setWindowTitle(QStringLiteral("Results viewer: ") +
                             QString::fromStdString(ProgramTitle));
    if (fromItsStart) {
        Results().AppendLinesShownFromTheirStart(lines);
    } else {
        Results().AppendLines(lines);
    }
    Results().AnnounceReport(summary);
}

void TfrmTemplate::actCompareOutputsClick() {
    RunGuarded(dialogs_, [this] {
        const std::vector<std::string> files = dialogs_.AskOutputFileNames();
        if (!files.empty()) {
            CompareOutputs(files);
        }
    });
}

// New files: each model tested against the one before it.
void TfrmTemplate::CompareOutputs(const std::vector<std::string>& files) {
    references_.clear();
    CompareWithReferences(files);
}

void TfrmTemplate::CompareWithReferences(const std::vector<std::string>& files) {
    RunGuarded(dialogs_, [&] {
        lastOutputFiles_ = files;
        std::string comparison;
        std::string summary;
        TableForms table;
        {
            const WaitCursor reading;
            GivenOutputs given;
            for (const std::string& file : files) {
                given.AddFile(file);
            }
            given.SetReferences(references_);
            const std::vector<ComparisonOutcome> outcomes =
                given.Compare(Results().SameDataChosen());
            // Laid out to the memo: its tables fit, its sentences go on
            // under their own indent rather than at the memo's margin.
            comparison = WrappedToWidth(given.Report(outcomes), Results().MemoColumns());
            summary = ReadableSummary(outcomes);
            const InvarianceTable compared = given.Table(outcomes);
            table = TableFormsOf(compared);
            KeepModels(compared);
        }
        Results().SetTable(table);
        Results().OfferReferences(!table.text.empty() && lastModels_.size() >= 3);
        ReportOpening opening;
        opening.memoHasLines = Results().HasLines();
        opening.memoEndsInText = Results().EndsInText();
        opening.memoEndsOpen = Results().EndsOpen();
        opening.programTitle = ProgramTitle;
        opening.notesCaption = lblComments->text().toStdString();
        opening.notesLines = VisualLines(*memoComments);
        ShowReport(BuildOutputsReportLines(opening, comparison), summary, true);
    });
}

// The table's models in its order and the one each is tested against,
// for Test Against.
void TfrmTemplate::KeepModels(const InvarianceTable& table) {
    lastModels_.clear();
    lastReferences_.clear();
    for (const ModelReference& reference : ReferencesOf(table)) {
        lastModels_.push_back(reference.model);
        lastReferences_.push_back(reference.against);
    }
}

// The same files again, once the user says (or no longer says) that their
// data files hold one data set; the references chosen kept.
void TfrmTemplate::CompareOutputsAgain() {
    if (!lastOutputFiles_.empty()) {
        CompareWithReferences(std::vector<std::string>(lastOutputFiles_));
    }
}

// Test Against...: each model's reference as the user chooses it, and the
// same files compared again with them.
void TfrmTemplate::ChooseReferences() {
    RunGuarded(dialogs_, [this] {
        if (lastModels_.size() < 3 || lastOutputFiles_.empty()) {
            return;
        }
        const std::optional<std::vector<std::string>> chosen =
            dialogs_.AskReferences(lastModels_, lastReferences_);
        if (!chosen) {
            return;
        }
        references_.clear();
        for (std::size_t i = 1; i < lastModels_.size() && i < chosen->size(); ++i) {
            references_.emplace_back(lastModels_[i], (*chosen)[i]);
        }
        CompareWithReferences(std::vector<std::string>(lastOutputFiles_));
    });
}

// "Return to Worksheet": this window comes back in the results window's place.
// The focus is where it was when the results window took this one's place
// (a window system may move it on from a window hidden meanwhile).
void TfrmTemplate::ShowAgain() {
    ReplaceWindow(Results(), *this);
    if (focusBeforeResults_) {
        focusBeforeResults_->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmTemplate::btnclearDataClick() {
    for (QLineEdit* field : Entries()) {
        field->clear();
    }
    memoComments->clear();
    DeleteFileIfExists(SavedInputsFile());
    txtInput1->setFocus();
}

void TfrmTemplate::ExitBtnClick() {
    if (dialogs_.Confirm("Exit from program?")) {
        terminate_();
    }
}

bool TfrmTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memoComments) {
        return HandleNotesEvent(event);
    }
    return HandleEntryKey(watched, event);
}

bool TfrmTemplate::HandleEntryKey(QObject* watched, QEvent* event) {
    static constexpr std::array<KeyPressHandler, kTemplateRowCount> kPress = {
        &TfrmTemplate::txtInput1KeyPress, &TfrmTemplate::txtInput2KeyPress,
        &TfrmTemplate::txtInput3KeyPress, &TfrmTemplate::txtInput4KeyPress,
        &TfrmTemplate::txtInput5KeyPress, &TfrmTemplate::txtInput6KeyPress,
        &TfrmTemplate::txtInput7KeyPress, &TfrmTemplate::txtinput8KeyPress};
    static constexpr std::array<KeyUpHandler, kTemplateRowCount> kUp = {
        &TfrmTemplate::txtInput1KeyUp, &TfrmTemplate::txtInput2KeyUp, &TfrmTemplate::txtInput3KeyUp,
        &TfrmTemplate::txtInput4KeyUp, &TfrmTemplate::txtInput5KeyUp, &TfrmTemplate::txtInput6KeyUp,
        &TfrmTemplate::txtInput7KeyUp, &TfrmTemplate::txtinput8KeyUp};
    const auto fields = Entries();
    const auto found = std::find(fields.begin(), fields.end(), watched);
    if (found == fields.end()) {
        return false;
    }
    const auto k = static_cast<std::size_t>(found - fields.begin());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool consumed = false;
        RunGuarded(dialogs_, [&] { consumed = (this->*kPress[k])(key); });
        return consumed;
    }
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        RunGuarded(dialogs_, [&] { (this->*kUp[k])(); });
    }
    return false;
}

bool TfrmTemplate::EntryKeyPress(QLineEdit& field, QKeyEvent* key) {
    const std::optional<char> typed = TypedCharacter(*key);
    if (!typed) {
        return false;
    }
    const char passed = FilterNumericKey(*typed, dialogs_);
    if (passed == '\0') {
        return true;
    }
    if (passed != *typed) {
        field.insert(QString(QLatin1Char(passed)));
        return true;
    }
    return false;
}

void TfrmTemplate::EntryKeyUp(QLineEdit& field) {
    if (field.text().length() > static_cast<int>(kMaxEntryLength)) {
        const std::string limited = LimitEntryLength(field.text().toStdString(), dialogs_);
        field.setText(QString::fromStdString(limited));
        field.selectAll();
    }
}

bool TfrmTemplate::HandleNotesEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        memoCommentsEnter();
        break;
    case QEvent::FocusOut:
        memoCommentsExit();
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            memoCommentsKeyUp(static_cast<QKeyEvent*>(event)->key());
        }
        break;
    default:
        break;
    }
    return false;
}

void TfrmTemplate::memoCommentsEnter() {
    if (VisualLines(*memoComments).size() > 1) {
        memoComments->resize(memoComments->width(), kNotesHigh);
    }
}

void TfrmTemplate::memoCommentsExit() {
    memoComments->resize(memoComments->width(), kNotesLow);
}

void TfrmTemplate::memoCommentsKeyUp(int key) {
    if (VisualLines(*memoComments).size() > 1 || key == Qt::Key_Return || key == Qt::Key_Enter) {
        memoComments->resize(memoComments->width(), kNotesHigh);
    }
}

// The notes box takes at most 250 characters as a user sees them (an emoji,
// a flag or a letter with its accent is one), typed or pasted: whatever goes
// past the limit is cut, whole characters at a time, from the end of the text
// just inserted.
void TfrmTemplate::LimitNotesLength() {
    const std::vector<int> bounds = CharacterBounds(memoComments->toPlainText());
    const int excess = static_cast<int>(bounds.size()) - 1 - kNotesMaxLength;
    if (excess <= 0) {
        return;
    }
    // The last character boundary at or before the end of the insertion.
    const auto endBound = std::upper_bound(bounds.begin(), bounds.end(), notesChangeEnd_) - 1;
    const auto startBound = endBound - std::min<std::ptrdiff_t>(excess, endBound - bounds.begin());
    QTextCursor cursor(memoComments->document());
    cursor.setPosition(*startBound);
    cursor.setPosition(*endBound, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace torquel
