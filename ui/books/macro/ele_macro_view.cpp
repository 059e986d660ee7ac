/*
 * Shows the recorder list as rows and turns clicks, menu commands and file choices into calls on
 * the list model. One set of child controls is shared by all rows: placeControls moves it to the
 * current row and loads that row's values, with placing_ set so that the handlers don't write them
 * back. After a change to the model, refresh brings the top row, controls, scroll bar and drawing
 * up to date; showCurrent comes before it when the current row must be scrolled into view.
 * openStore ties the list to a file, which is written at quit, before an enclosing window is
 * deleted, or in the destructor.
 */
#include "ui/books/macro/ele_macro_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/text/cp932_convert.h"
#include "platform/controls/control_id.h"
#include "recorder/recorder_file.h"
#include "recorder/recorder_store.h"
#include "ui/books/book_page.h"
#include "ui/books/macro/macro_images.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/panel/files/list_file_notice.h"

namespace {

// One push button's horizontal place, picture and kind. The id also chooses its slot in buttons_,
// so it must stay within 506 to 519.
struct MacroControlPlace {
    int id;
    int x, width;
    int image;
    bool checkable;
};
// y is the row's top + 20 for every button.
constexpr MacroControlPlace kMacroControlPlaces[] = {
    {CEleMacroView::kExpand, 25, 29, 600, false},
    {CEleMacroView::kKey, 55, 29, 601, false},
    {CEleMacroView::kStopRecorder, 145, 22, 593, false},
    {CEleMacroView::kRecordRecorder, 168, 22, 594, true},
    {CEleMacroView::kPlayRecorder, 191, 22, 595, true},
    {CEleMacroView::kReconfigure, 25, 44, 602, false},
    {CEleMacroView::kMessageEdit, 71, 44, 603, false},
    {CEleMacroView::kMessageOn, 122, 22, 599, true},
    {CEleMacroView::kStopStep, 145, 22, 597, false},
    {CEleMacroView::kRecordStep, 168, 22, 594, true},
    {CEleMacroView::kPlayStep, 191, 22, 596, true},
};

constexpr char kMacroFileFilter[] = "ﾚｺｰﾀﾞ(*.VQM *.vqm)";

// A name that can't be converted from CP932 is read as UTF-8 instead, so the row still gets a
// text.
QString macroUtf8Name(const std::string& cp932) {
    const std::optional<std::string> utf8 = utf8FromCp932Text(cp932);
    return QString::fromStdString(utf8.value_or(cp932));
}

// A step of a collapsed recorder has no row to carry the controls (playback and recording make
// each step current in turn): its recorder's row becomes current instead, so the controls, the
// highlight and the editing commands stay on what the user sees.
void macroCurrentOnItsRow(MacroBookList& list) {
    const MacroBookList::Row own{list.current.recorder, -1};
    // A negative number means that the row isn't shown. If the recorder has no row either, the
    // current position is left alone.
    if (list.current.step >= 0 && list.numberOf(list.current) < 0 && list.numberOf(own) >= 0)
        list.current = own;
}

}  // namespace

CEleMacroView::CEleMacroView(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kListId, QString::fromUtf8("ﾚｺｰﾀﾞﾌﾞｯｸ"));
    setMouseTracking(false);
    makeControls();
    // repaint draws at once, while the update inside refresh waits for the event loop, so a step
    // made current in the middle of a run is seen immediately.
    list_.currentShown = [this] {
        showCurrent();
        refresh();
        repaint();
    };
    // An empty answer means cancelled. The default suffix turns a typed "take" into "take.VQM".
    chooseFile = [this](bool save, const QString& title, const QString& start) {
        QFileDialog dialog(this, title, start, QString::fromUtf8(kMacroFileFilter));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("VQM"));
        // "*.VQM" matches without regard to case.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    };
    refresh();
}

CEleMacroView::~CEleMacroView() {
    // No message here: the windows around the list are being torn down.
    if (store_ && !storeWritten_) store_->save(list_.recorders);
}

// Installed on the application, so it sees the events of other objects too and acts only when the
// one about to be deleted is an ancestor of this list. The search starts at the parent: deletion
// of the list itself is left to the destructor. The event is passed on, so the deletion still
// takes place.
bool CEleMacroView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DeferredDelete && store_ && !storeWritten_)
        for (const QObject* up = parent(); up; up = up->parent())
            if (up == watched) {
                // Still whole: the window around the list is deleted only after this returns.
                writeStore();
                break;
            }
    return QWidget::eventFilter(watched, event);
}

bool CEleMacroView::writeStore() {
    if (!store_) return false;
    // Set before the save and kept even when it fails, so the event filter and the destructor,
    // which both test it, don't try again or repeat the message.
    storeWritten_ = true;
    if (store_->save(list_.recorders)) return true;
    showBookMessage(listFileNotWrittenText(store_->file()));
    return false;
}

void CEleMacroView::openStore(const std::filesystem::path& file,
                              const std::filesystem::path& defaults) {
    defaultsFile = defaults;
    store_ = std::make_unique<RecorderStore>(file, defaults);
    store_->load(list_.recorders);
    storeWritten_ = false;
    // Opening a second store must drop the earlier connection, or quitting would write twice.
    disconnect(quitWrite_);
    if (QCoreApplication* running = QCoreApplication::instance()) {
        quitWrite_ =
            connect(running, &QCoreApplication::aboutToQuit, this, [this] { writeStore(); });
        // The main window closing deletes itself later, with the books inside it.
        running->installEventFilter(this);
    }
    // A step of -1 stands for the recorder's own row, so {0, -1} is the first recorder.
    list_.current = list_.recorders.empty() ? MacroBookList::Row{} : MacroBookList::Row{0, -1};
    refresh();
}

void CEleMacroView::makeControls() {
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setGeometry(24, 3, 189, 16);
    nameEdit_->setFrame(false);
    platform::setControlId(*nameEdit_, kNameEdit, QString());
    // Recorder names are stored as CP932.
    guardCp932Field(*nameEdit_);
    // textEdited comes from typing, not from setText. Text with no CP932 form leaves the stored
    // name as it was.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (CMacro* recorder = list_.currentRecorder(); recorder && !placing_)
            if (std::optional<std::string> name = cp932FromUtf8(text.toStdString()))
                recorder->name = *name;
    });
    inMenu_ = new QCheckBox(QString::fromUtf8("ﾒﾆｭｰ"), this);
    inMenu_->setGeometry(94, 20, 48, 15);
    platform::setControlId(*inMenu_, kInMenu);
    // toggled also fires when placeControls sets the box; without the placing_ test, merely
    // showing a recorder would write to its flag.
    connect(inMenu_, &QCheckBox::toggled, this, [this](bool on) {
        if (CMacro* recorder = list_.currentRecorder(); recorder && !placing_)
            recorder->inMenu = on ? 1 : 0;
    });
    for (const MacroControlPlace& place : kMacroControlPlaces) {
        auto* button = new QPushButton(this);
        button->setCheckable(place.checkable);
        // Clicking a button leaves the keyboard focus where it was, for instance in the name
        // field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(macroControlImage(place.image));
        button->setIconSize(QSize(place.width - 4, 11));
        button->setGeometry(place.x, 20, place.width, 15);
        platform::setControlId(*button, place.id, macroControlText(place.id));
        // kExpand, 507, goes to slot 1 and kPlayStep, 519, to slot 13, the last of the 14.
        buttons_[size_t(place.id - kNameEdit)] = button;
        const int id = place.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (placing_) return;
            switch (id) {
                case kExpand:
                    if (CMacro* recorder = list_.currentRecorder()) recorder->expanded ^= 1;
                    break;
                case kKey:
                    assignKey();
                    break;
                case kStopRecorder:
                case kStopStep:
                    stopRecording();
                    if (id == kStopStep) BookPage::giveFocusBack();
                    break;
                case kRecordRecorder:
                case kRecordStep:
                    startRecording();
                    break;
                case kPlayRecorder:
                case kPlayStep:
                    playRecorder(false, false);
                    break;
                case kReconfigure:
                    reconfigureStep();
                    break;
                case kMessageEdit:
                    editMessage();
                    break;
                case kMessageOn:
                    // A step without a command can only have its message switched off, never on.
                    // The flag doesn't change during playback.
                    if (CMacroCmd* step = list_.currentStep(); step && !list_.playing())
                        step->setFlagMessage(step->command() && !step->messageOn());
                    break;
                default:
                    break;
            }
            // A checkable button flips itself when clicked; this sets it back to what the model
            // says, even if the action was refused.
            refresh();
        });
    }
}

// The edit and the check box are answered first because their slots in buttons_ stay null. Id 513
// has no control and also answers null, so callers that loop over the ids must test for it.
QWidget* CEleMacroView::control(int id) const {
    if (id == kNameEdit) return nameEdit_;
    if (id == kInMenu) return inMenu_;
    if (id < kNameEdit || id > kPlayStep) return nullptr;
    return buttons_[size_t(id - kNameEdit)];
}

// Counts whole rows only: a height of 100 gives 2. The minimum of 1 matters to showCurrent, whose
// loop would otherwise scroll the current row out at the top.
int32_t CEleMacroView::pageRows() const {
    return std::max(height() / kRowHeight, 1);
}

void CEleMacroView::setTopRow(int32_t row) {
    // The last row may be scrolled up to the top. The inner max keeps the upper bound at 0 for an
    // empty list, since clamp needs ordered bounds.
    topRow_ = std::clamp(row, 0, std::max(list_.rowCount() - 1, 0));
    refresh();
}

// Scrolls no further than needed: with 3 rows to a page and top row 0, current row 5 makes the top
// row 3. It changes only topRow_, so a refresh must follow.
void CEleMacroView::showCurrent() {
    macroCurrentOnItsRow(list_);
    const int32_t number = list_.numberOf(list_.current);
    if (number < 0) return;
    if (number < topRow_) topRow_ = number;
    while (number >= topRow_ + pageRows()) ++topRow_;
}

void CEleMacroView::refresh() {
    // The current row and the top row are settled first, because placeControls computes its
    // positions from both.
    macroCurrentOnItsRow(list_);
    topRow_ = std::clamp(topRow_, 0, std::max(list_.rowCount() - 1, 0));
    placeControls();
    if (scrollChanged) scrollChanged();
    update();
}

// Only the current row carries controls; their states follow idle, recording and playing.
void CEleMacroView::placeControls() {
    // Held until the end of the method, so that setting the check boxes below isn't taken for user
    // input.
    placing_ = true;
    const int32_t number = list_.numberOf(list_.current);
    const bool shown = number >= topRow_ && number < topRow_ + pageRows() && number >= 0;
    const bool stepRow = list_.current.step >= 0;
    // With top row 2, row 4 starts at y 74, which puts its name field at 77 and its buttons at 94.
    const int y = (number - topRow_) * kRowHeight;
    const MacroBookState state = list_.state();
    const bool idle = state == MacroBookState::idle;
    const bool recording = state == MacroBookState::recording;
    const bool playing = state == MacroBookState::playing;
    for (int id = kNameEdit; id <= kPlayStep; ++id) {
        QWidget* widget = control(id);
        if (!widget) continue;
        // Ids from 514 up belong to step rows and the lower ones to recorder rows, so only one set
        // is ever shown.
        const bool ofStep = id >= kReconfigure;
        widget->setVisible(shown && ofStep == stepRow);
        if (widget->isVisible()) widget->move(widget->x(), y + (id == kNameEdit ? 3 : 20));
    }
    // Both sets follow the state, so the other set is right once its row becomes current.
    for (const bool ofStep : {false, true}) {
        auto* record = static_cast<QPushButton*>(control(ofStep ? kRecordStep : kRecordRecorder));
        auto* play = static_cast<QPushButton*>(control(ofStep ? kPlayStep : kPlayRecorder));
        record->setEnabled(!playing);
        record->setChecked(recording);
        record->setIcon(macroControlImage(recording ? 605 : 594));
        // Recording can be stopped from either kind of row, playback only from a recorder row.
        control(ofStep ? kStopStep : kStopRecorder)->setEnabled(recording || (playing && !ofStep));
        play->setEnabled(idle);
        play->setChecked(playing);
    }
    for (int id : {kReconfigure, kMessageEdit, kMessageOn}) control(id)->setEnabled(idle);
    if (CMacro* recorder = list_.currentRecorder()) {
        const QString name = macroUtf8Name(recorder->name);
        // setText moves the cursor to the end and clears the undo history, so it is skipped while
        // the text already matches; otherwise a refresh would disturb typing in the middle of a
        // name.
        if (nameEdit_->text() != name) nameEdit_->setText(name);
        inMenu_->setChecked(recorder->inMenu != 0);
    }
    if (CMacroCmd* step = list_.currentStep())
        static_cast<QPushButton*>(control(kMessageOn))->setChecked(step->messageOn());
    placing_ = false;
}

int CEleMacroView::appendCommand(std::unique_ptr<CMacroCmd> step) {
    return list_.appendCommand(std::move(step));
}

int CEleMacroView::playRecorder(bool ignoreOpen, bool ignoreSave) {
    const int answer = list_.playRecorder(ignoreOpen, ignoreSave);
    refresh();
    BookPage::giveFocusBack();
    return answer;
}

void CEleMacroView::playByKey(int32_t virtualKey, bool shift) {
    list_.playByKey(virtualKey, shift);
    refresh();
}

void CEleMacroView::playByMenuIndex(int32_t commandId) {
    list_.playByMenuIndex(commandId);
    refresh();
}

void CEleMacroView::startRecording() {
    list_.startRecording();
    refresh();
}

void CEleMacroView::stopRecording() {
    list_.stopRecording();
    refresh();
}

bool CEleMacroView::loadFile(const std::filesystem::path& path, bool replace) {
    // Read whole before the list changes: a file that fails leaves the user's list as it was.
    MacroList read;
    if (!loadRecorderFile(path, read)) {
        showBookMessage(listFileNotReadText(path));
        return false;
    }
    if (replace) list_.clear();
    for (auto& recorder : read) list_.recorders.push_back(std::move(recorder));
    // Appending keeps the current recorder if there is one; otherwise the first in the list
    // becomes current.
    if (!list_.currentRecorder() && !list_.recorders.empty()) list_.current = {0, -1};
    refresh();
    return true;
}

bool CEleMacroView::saveFile(const std::filesystem::path& path) const {
    if (saveRecorderFile(path, list_.recorders)) return true;
    showBookMessage(listFileNotWrittenText(path));
    return false;
}

// The folder is remembered as soon as a file is chosen, even if reading it then fails. A cancelled
// dialog leaves it unchanged.
bool CEleMacroView::chooseAndLoad(bool replace) {
    if (!chooseFile) return false;
    const QString title = QString::fromUtf8("ﾚｺｰﾀﾞ読み込み");
    const QString chosen = chooseFile(false, title, folder);
    if (chosen.isEmpty()) return false;
    const std::filesystem::path path(chosen.toStdString());
    folder = QString::fromStdString(path.parent_path().string());
    return loadFile(path, replace);
}

// An answer of 1 means that the command was accepted, not that something changed: a cancelled file
// dialog or a failed load or save also answers 1. Refused and unknown commands answer 0.
int CEleMacroView::runCommand(uint32_t command) {
    if (!list_.menuEnabled(command, false)) return 0;
    switch (command) {
        case kMacroNewRecorder:
            list_.newRecorder();
            break;
        case kMacroCut:
            list_.cut();
            break;
        case kMacroCopy:
            list_.copy();
            break;
        case kMacroPaste:
            list_.paste();
            break;
        case kMacroDelete:
            list_.remove();
            break;
        case kMacroDuplicate:
            list_.duplicate();
            break;
        case kMacroLoad:
            chooseAndLoad(false);
            break;
        case kMacroReplace:
            chooseAndLoad(true);
            break;
        case kMacroSave: {
            const QString chosen =
                chooseFile ? chooseFile(true, QString::fromUtf8("ﾚｺｰﾀﾞ保存"), folder) : QString();
            if (chosen.isEmpty()) break;
            const std::filesystem::path path(chosen.toStdString());
            folder = QString::fromStdString(path.parent_path().string());
            saveFile(path);
            break;
        }
        case kMacroDefaults:
            // With no defaults file set, the command just empties the list. If the file can't be
            // read, the list and the current row stay as they were.
            if (defaultsFile.empty())
                list_.clear();
            else if (loadFile(defaultsFile, true) && !list_.recorders.empty())
                list_.current = {0, -1};
            break;
        default:
            return 0;
    }
    showCurrent();
    refresh();
    return 1;
}

// Refused only during playback, so a key can be assigned while recording, unlike editMessage and
// reconfigureStep, which need the idle state. The focus goes back whether or not the dialog was
// confirmed.
void CEleMacroView::assignKey() {
    CMacro* recorder = list_.currentRecorder();
    if (!recorder || list_.playing() || !runKeyDialog) return;
    runKeyDialog(*recorder, list_.usedKeys(list_.current.recorder));
    BookPage::giveFocusBack();
}

void CEleMacroView::editMessage() {
    CMacroCmd* step = list_.currentStep();
    if (!step || list_.state() != MacroBookState::idle || !runMessageDialog) return;
    runMessageDialog(*step);
}

void CEleMacroView::reconfigureStep() {
    CMacroCmd* step = list_.currentStep();
    if (!step || list_.state() != MacroBookState::idle) return;
    step->reconfigure();
    BookPage::giveFocusBack();
}

// The height decides how many rows fit, so the current row may enter or leave the page and its
// controls must be shown or hidden again. The list isn't scrolled to follow it.
void CEleMacroView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}
