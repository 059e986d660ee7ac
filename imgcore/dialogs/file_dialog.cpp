/*
 * Runs the open and save dialogs: a Qt file dialog sits inside a host window built from a
 * template, next to option panels that change with the file type. W32FileDialog::run builds the
 * window, waits in a local event loop and returns the names in ofn.file, or null. JQFileDialog
 * answers selection, type and folder changes by posting itself WM_USER messages, whose handlers
 * rebuild or notify the panels. OK passes through EmbeddedFileDialog::accept, where the checks run
 * in a fixed order before the loop ends.
 */
#include "imgcore/dialogs/file_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>

#include "imgcore/core/path_limits.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/string_list.h"
#include "imgcore/dialogs/embedded_file_dialog.h"
#include "imgcore/dialogs/file_patterns.h"
#include "imgcore/dialogs/hosted_dialog_keys.h"
#include "imgcore/dialogs/w32_helpers.h"
#include "imgcore/formats/common/jq_stdio.h"

namespace {

// The two templates: the standard controls at 1119, frames, the panel slots' corners and the
// places of the OK and Cancel buttons; all placeholders, hidden or disabled.
const DialogControl kOpenFileControls[] = {
    {CtlKind::Frame, 1041, 4, 4, 314, 150, nullptr},
    {CtlKind::Label, IDC_FILE_STANDARD, 28, 8, 285, 143, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1050, 8, 28, 12, 118, nullptr, CTL_HIDDEN},
    {CtlKind::Frame, 2001, 4, 157, 260, 58, nullptr},
    {CtlKind::Label, 2000, 8, 161, 80, 50, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1072, 92, 161, 168, 50, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1048, 268, 180, 50, 15, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1049, 268, 200, 50, 15, nullptr, CTL_HIDDEN},
};
const DialogControl kSaveFileControls[] = {
    {CtlKind::Frame, 1041, 4, 4, 311, 150, nullptr},
    {CtlKind::Label, IDC_FILE_STANDARD, 8, 8, 302, 143, nullptr, CTL_HIDDEN},
    {CtlKind::Frame, 2001, 4, 157, 255, 103, nullptr},
    {CtlKind::Label, 1073, 6, 161, 80, 95, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1072, 90, 161, 165, 95, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1048, 265, 226, 50, 15, nullptr, CTL_HIDDEN},
    {CtlKind::Label, 1049, 265, 245, 50, 15, nullptr, CTL_HIDDEN},
};
const DialogTemplate kFileTemplates[] = {
    {"IDD_0_OPENFILE", 322, 219, kOpenFileControls},
    {"IDD_0_SAVEFILE", 319, 264, kSaveFileControls},
};

struct FileTemplateInstaller {
    FileTemplateInstaller() {
        for (const DialogTemplate& t : kFileTemplates) registerDialogTemplate(&t);
    }
};
const FileTemplateInstaller fileTemplateInstaller;

std::function<void(JQFileDialog&)>& fileDialogDriver() {
    static std::function<void(JQFileDialog&)> d;
    return d;
}

bool fileSameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// An absolute name wins over the folder, and a separator is added where the folder lacks one: "/a"
// and "b.png" give "/a/b.png", "/a/" and "b.png" give the same, and "/x/b.png" stays as it is.
std::string fileJoin(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

bool fileExistsOnDisk(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

// ---- the embedded file dialog

void EmbeddedFileDialog::accept() {
    if (owner_->enterNamedFolder()) return;  // a folder's name goes into the folder
    if (owner_->onFileOk()) return;          // refused: the dialog stays
    if (!owner_->fillNames()) return;
    // Reads the name from ofn.file, so it has to come after fillNames has written it.
    if (!owner_->confirmOverwrite()) return;  // "no": the dialog stays
    // run reads this flag after the loop, so it is set before QDialog::accept emits finished,
    // which ends the loop. Calling QDialog::accept directly skips QFileDialog's own acceptance
    // checks.
    owner_->accepted_ = true;
    QDialog::accept();
}

void EmbeddedFileDialog::keyPressEvent(QKeyEvent* event) {
    // The numeric pad's Enter arrives with KeypadModifier; masking that out lets it count as a
    // plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !modifiers) {
        event->ignore();
        return;
    }
    QFileDialog::keyPressEvent(event);
}

// ---- W32FileDialog

W32FileDialog::W32FileDialog(const char* templateName) : W32Dialog(templateName) {
    ofn.file = ownFile_;
    ofn.maxFile = sizeof ownFile_;
}

W32FileDialog::~W32FileDialog() {
    destroyWindow();
}

char* W32FileDialog::runOpen() {
    return run(false);
}

char* W32FileDialog::runSave() {
    return run(true);
}

std::string W32FileDialog::nameFieldText() const {
    QLineEdit* e = fileDialog_ ? fileDialog_->nameEdit() : nullptr;
    return e ? e->text().toStdString() : std::string();
}

std::string W32FileDialog::folderPath() const {
    return fileDialog_ ? fileDialog_->directory().absolutePath().toStdString() : std::string();
}

void W32FileDialog::setControlText(int id, const std::string& text) {
    if (!fileDialog_) return;
    if (id == IDC_FILE_NAME) {
        if (QLineEdit* e = fileDialog_->nameEdit()) e->setText(QString::fromStdString(text));
    } else if (id == IDC_FILE_OK) {
        if (QPushButton* b = fileDialog_->okButton()) b->setText(QString::fromStdString(text));
    }
}

QWidget* W32FileDialog::standardControl(int id) const {
    if (!fileDialog_) return nullptr;
    switch (id) {
        case IDC_FILE_OK:
            return fileDialog_->okButton();
        case IDC_FILE_CANCEL:
            return fileDialog_->cancelButton();
        case IDC_FILE_NAME:
            return fileDialog_->nameEdit();
        case IDC_FILE_TYPE:
            return fileDialog_->findChild<QWidget*>(QStringLiteral("fileTypeCombo"));
        default:
            return nullptr;
    }
}

int W32FileDialog::shownType() const {
    if (!fileDialog_) return -1;
    return int(fileDialog_->nameFilters().indexOf(fileDialog_->selectedNameFilter()));
}

// Writes the chosen names to ofn.file as zero-terminated strings closed by an empty one. One name
// gives the full path; several give the folder with a trailing slash and then the names: x.png and
// y.png in /a make "/a/", "x.png", "y.png" and the end mark, 4 + 6 + 6 + 1 = 17 bytes. Without
// OFN_ALLOWMULTISELECT the first name alone is used.
bool W32FileDialog::fillNames() {
    std::string nameField = nameFieldText();
    std::string first;
    const int count = parseSpecs(nameField.c_str(), 0, &first);
    if (count <= 0 || !ofn.file || ofn.maxFile <= 0) return false;
    const std::string folder = folderPath();
    std::string out;
    if (count == 1 || !(ofn.flags & OFN_ALLOWMULTISELECT)) {
        out = fileJoin(folder, first);
        out.push_back('\0');
    } else {
        out = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        out.push_back('\0');
        for (int i = 0; i < count; ++i) {
            std::string name;
            parseSpecs(nameField.c_str(), i, &name);
            out += name;
            out.push_back('\0');
        }
    }
    out.push_back('\0');
    if (out.size() > static_cast<size_t>(ofn.maxFile) && !makeRoomForNames(out.size())) {
        // Set before reject and read by run afterwards: a nonzero code tells this end apart from a
        // plain cancel, and the buffer is then left as it was.
        extendedError = FNERR_BUFFERTOOSMALL;
        fileDialog_->reject();
        return false;
    }
    std::memcpy(ofn.file, out.data(), out.size());
    return true;
}

bool W32FileDialog::makeRoomForNames(size_t bytes) {
    // Growing is for the dialog's own two buffers. A caller that supplied a buffer would go on
    // reading the old one and miss the names.
    if (ofn.file != ownFile_ && ofn.file != largerOwnFile_.data()) return false;
    largerOwnFile_.assign(bytes, '\0');
    ofn.file = largerOwnFile_.data();
    ofn.maxFile = static_cast<int>(bytes);
    return true;
}

// Treats OK on a folder's name as a step into that folder. It applies to exactly one name and not
// under OFN_NOVALIDATE; a path that does not exist or cannot be checked answers false, and accept
// goes on with the file checks.
bool W32FileDialog::enterNamedFolder() {
    if (!fileDialog_ || (ofn.flags & OFN_NOVALIDATE)) return false;
    const std::string nameField = nameFieldText();
    std::string name;
    if (parseSpecs(nameField.c_str(), 0, &name) != 1) return false;
    const std::string path = fileJoin(folderPath(), name);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return false;
    fileDialog_->setDirectory(QString::fromStdString(path));
    setControlText(IDC_FILE_NAME, "");
    onFolderChange();
    return true;
}

bool W32FileDialog::confirmOverwrite() {
    if (!(ofn.flags & OFN_OVERWRITEPROMPT) || !ofn.file || !*ofn.file) return true;
    std::error_code ec;
    // After a choice of several files ofn.file reads as the folder, "/a/" in the example at
    // fillNames, which is no regular file, so no question is asked.
    if (!std::filesystem::is_regular_file(ofn.file, ec)) return true;
    const std::string name = std::filesystem::path(ofn.file).filename().string();
    const std::string text = name + " は既に存在します。\n上書きしますか?";
    return Notifier::current().ask(NoticeKind::Warning, ofn.title.c_str(), text.c_str(),
                                   DefaultAnswer::No);
}

// Shows the dialog and blocks until it is closed. Returns ofn.file when accept let the names
// through, and null on cancel, on a buffer that could not grow or when no window could be made.
char* W32FileDialog::run(bool save) {
    accepted_ = false;
    extendedError = 0;
    if (!createWindow(ofn.owner, nullptr)) return nullptr;
    QWidget* host = widgetOf(window());
    host->setWindowTitle(QString::fromStdString(ofn.title));
    auto* fd = new EmbeddedFileDialog(this, host);
    fileDialog_ = fd;
    fd->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save || (ofn.flags & OFN_NOVALIDATE))
        fd->setFileMode(QFileDialog::AnyFile);
    else
        fd->setFileMode((ofn.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    QStringList filters;
    // The filter holds pairs of zero-terminated strings, a label and its patterns, up to an empty
    // label. "PNG" with "*.png;*.apng" becomes "PNG (*.png *.apng)", since Qt parts patterns by
    // spaces.
    for (const char* p = ofn.filter.c_str(); *p;) {
        const char* pattern = p + std::strlen(p) + 1;
        filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(p),
                                                 QString::fromUtf8(pattern).replace(';', ' '));
        p = pattern + std::strlen(pattern) + 1;
    }
    fd->setNameFilters(filters);
    // The size the standard controls ask for, whatever the folder holds: the file lists' own
    // would follow the entries the file system has listed so far, so the dialog would open
    // at another height each time. Their least size stands in for theirs.
    const QSize standardSize(fd->sizeHint().width(), fd->minimumSizeHint().height());
    // The dialog keeps its filters with runs of spaces folded ("PNG  ﾎﾟｰﾀﾌﾞﾙ..."), and selects
    // only by its own text.
    const QStringList shown = fd->nameFilters();
    // filterIndex counts from 1, so 1 selects shown[0]; 0 or a number past the end selects nothing
    // here.
    if (ofn.filterIndex >= 1 && ofn.filterIndex <= shown.size())
        fd->selectNameFilter(shown[ofn.filterIndex - 1]);
    // A remembered folder that cannot be checked now (a loop of links, no search permission, a
    // name too long) is simply not used: the dialog starts where it would without one.
    std::error_code unusable;
    if (!ofn.initialDir.empty() && std::filesystem::is_directory(ofn.initialDir, unusable))
        fd->setDirectory(QString::fromStdString(ofn.initialDir));
    if (ofn.file && *ofn.file) fd->selectFile(QString::fromUtf8(ofn.file));

    // The standard controls take the place of 1119; what lies below moves down with them.
    const W32DlgCtl place(W32Window::clientOf(window()), IDC_FILE_STANDARD);
    // want is at least the placeholder's size, so dx and dy are not negative. With a placeholder
    // of 300 by 200 and a standard size of 420 by 330, dx is 120 and dy 130: what starts below
    // moves down 130, frame 1041 grows by both and the rest stays.
    const QSize want = standardSize.expandedTo(QSize(place.rect.width(), place.rect.height()));
    const int dy = want.height() - place.rect.height();
    const int dx = want.width() - place.rect.width();
    for (QWidget* c : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c == fd) continue;
        QRect g = c->geometry();
        if (g.top() >= place.rect.bottom)
            g.translate(0, dy);
        else if (controlId(c) == 1041)
            g.adjust(0, 0, dx, dy);
        c->setGeometry(g);
    }
    fd->setGeometry(place.rect.left, place.rect.top, want.width(), want.height());
    host->resize(host->width() + std::max(0, dx), host->height() + dy);

    QEventLoop loop;
    QObject::connect(fd, &QFileDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(fd, &QFileDialog::filterSelected, host, [this] { onTypeChange(); });
    // A click makes the row current before it selects it and puts its name in the field: the
    // selection is read once the list has done so.
    QObject::connect(
        fd, &QFileDialog::currentChanged, host, [this] { onSelChange(); }, Qt::QueuedConnection);
    QObject::connect(fd, &QFileDialog::directoryEntered, host, [this] { onFolderChange(); });
    fd->show();
    // Like the system's own file dialogs: the rest of the program waits while it is open (the
    // window was shown when it was made; modality takes effect at the next show).
    host->hide();
    host->setWindowModality(Qt::ApplicationModal);
    host->show();
    new HostedDialogKeys(*host, *fd, [fd] { return fd->okButton(); });
    onInitDone();
    loop.exec();
    char* result = accepted_ ? ofn.file : nullptr;
    // Cancel empties the buffer, which also drops a name that fillNames wrote before the overwrite
    // question was answered with no.
    if (!accepted_ && extendedError == 0 && ofn.file) ofn.file[0] = 0;
    destroyWindow();
    fileDialog_ = nullptr;
    return result;
}

// ---- JQFileDialog

void JQFileDialog::setDriver(std::function<void(JQFileDialog&)> driver) {
    fileDialogDriver() = std::move(driver);
}

JQFileDialog::JQFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt, const char* name)
    : W32FileDialog(name), table_(table), opt_(opt) {}

// The window is destroyed here and not left to the base destructor: there the object is no longer
// a JQFileDialog, and virtual calls would not reach its overrides.
JQFileDialog::~JQFileDialog() {
    destroyWindow();
}

// The pointer leads to the type's whole extension list; read as a plain string it gives the first
// one, while typeChanged searches beyond it. A type without extensions, or an index out of range,
// gives an empty string.
const char* JQFileDialog::firstExtension(int type) const {
    if (type < 0 || type >= static_cast<int>(table_.entries.size())) return "";
    const ImgType_t* t = table_.entries[size_t(type)].type;
    return t && t->ext ? t->ext : "";
}

int JQFileDialog::typeOfPath(const std::string& path) const {
    // byPath has to return a reference into table_.entries, because the index is the distance from
    // the first entry.
    return static_cast<int>(&table_.byPath(path.c_str()) - table_.entries.data());
}

// An index out of range is clamped for the entry lookup, while rec.typeIndex keeps the value
// given. The table must not be empty, or the clamp's upper bound would be -1.
FileNotify JQFileDialog::recordOf(int type) const {
    FileNotify rec;
    const FormatEntry& e =
        table_.entries[size_t(std::clamp(type, 0, int(table_.entries.size()) - 1))];
    rec.userParam = e.typeIndex;
    rec.typeIndex = type;
    rec.entry = e;
    rec.table = &table_;
    return rec;
}

int JQFileDialog::parseCurrentSpecs(std::string* first) {
    const std::string nameField = nameFieldText();
    return parseSpecs(nameField.c_str(), 0, first);
}

// Messages carry numbers, so the text for 103 and 104 waits in a queue, and onUserMessage takes
// one entry per message. Posting either of them by plain postMessage would put queue and messages
// out of step.
void JQFileDialog::postOwn(uint32_t m, WPARAM w, const std::string& text) {
    if (m == WM_USER + 103) folderQueue_.push_back(text);
    if (m == WM_USER + 104) pathQueue_.push_back(text);
    postMessage(m, w, 0);
}

// The panels receive the address of word, a parameter of this call, so they must not keep it.
// Slots without a panel or without a window are passed over.
void JQFileDialog::notifyPanels(uint32_t word, const FileNotify* rec) {
    for (const Slot& s : slots_)
        if (s.current && s.window)
            sendDlgMessage(s.window, WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&word),
                           reinterpret_cast<LPARAM>(rec));
}

// Fills the slots with the panels for a type. A slot takes the offered panel, else its fallback;
// on a change the old panel is destroyed before the new one is created at the slot's position,
// which onInitDone must have set. A panel that stays gets storeInfo first, and then loadInfo runs
// for it as for a new one.
void JQFileDialog::makePanels(iIMGIO::DLGUI* offered[4], iIMGIO::DLGINFO* info, int type,
                              int userParam) {
    defExt_ = firstExtension(type);
    ofn.defExt = defExt_;
    for (Slot& s : slots_) {
        iIMGIO::DLGUI* wanted = offered[&s - slots_] ? offered[&s - slots_] : s.fallback;
        if (wanted != s.current) {
            if (s.current) s.current->destroy();
            s.current = wanted;
            s.window = wanted ? wanted->create(window(), userParam) : nullptr;
            if (QWidget* w = widgetOf(s.window)) {
                w->move(s.position.x, s.position.y);
                w->raise();
                if (open_ && &s == &slots_[0]) keepPreviewBesideList(w);
            }
        } else if (s.current) {
            s.current->storeInfo();
        }
        if (info) *info = dlgInfo_;
        if (s.current) s.current->loadInfo(info, imageDesc_, userParam);
    }
    const FileNotify rec = recordOf(type);
    notifyPanels(NOTIFY_PANELS_MADE, &rec);
}

void JQFileDialog::onInitDone() {
    layout();
    const QFont font = createPointFont("ＭＳ ゴシック", 9);
    for (int id : {IDC_FILE_NAME, IDC_FILE_TYPE}) {
        if (QWidget* w = standardControl(id)) w->setFont(font);
    }
    const W32Window client = W32Window::clientOf(window());
    // Open takes 1050, 2000 and 1072 for slots 0 to 2, save takes 1072 and 1073 for slots 2 and 3,
    // and 0 marks a slot without a place. run has already moved the placeholders, so the positions
    // fit the enlarged window.
    const int placeholders[4] = {open_ ? 1050 : 0, open_ ? 2000 : 0, 1072, open_ ? 0 : 1073};
    for (int i = 0; i < 4; ++i) {
        const W32DlgCtl c(client, placeholders[i]);
        slots_[i].position = {c.rect.left, c.rect.top};
    }
    W32Window top(window());
    top.placeOnDesktop(opt_ ? opt_->viewPos() : POINT{INT32_MIN, INT32_MIN});
    postMessage(WM_USER + 100, WPARAM(type_), 0);
}

void JQFileDialog::onTypeChange() {
    const int index = shownType();
    if (index < 0 || index == lastType_) return;
    lastType_ = type_ = index;
    typeChanged(curPath_, index);
}

// Brings the typed name and the type together. With "a.png" in the field and a type whose list
// starts with "jpg" and lacks "png", the name becomes "a.jpg"; if the list is empty, the name wins
// and the type is looked up from it. Message 102 then has the panels made for the outcome.
void JQFileDialog::typeChanged(const std::string&, int type) {
    const std::string field = nameFieldText();
    if (count_ == 1 && !field.empty() && !pathExtension(field.c_str()).empty()) {
        const std::string ext = pathExtension(field.c_str());
        const char* list = firstExtension(type);
        if (*list) {
            if (!_tcszzstr(list, ext.c_str()))
                setControlText(IDC_FILE_NAME, pathSetExtension(field.c_str(), list));
        } else {
            type = typeOfPath(field);
            showType(type);
        }
    }
    type_ = type;
    postMessage(WM_USER + 102, WPARAM(type_), 0);
}

void JQFileDialog::showType(int type) {
    if (!fileDialog_) return;
    const QStringList filters = fileDialog_->nameFilters();
    if (type < 0 || type >= filters.size() || shownType() == type) return;
    // Not a change the user made: no type notification. The file dialog would put the
    // list's first extension on a typed name; the name stays as it is.
    const QSignalBlocker quiet(fileDialog_);
    const std::string field = nameFieldText();
    fileDialog_->selectNameFilter(filters[type]);
    if (nameFieldText() != field) setControlText(IDC_FILE_NAME, field);
    lastType_ = type;
}

void JQFileDialog::onSelChange() {
    std::string first;
    const int count = parseCurrentSpecs(&first);
    if (count > 0) {
        const std::string path = fileJoin(curFolder_, first);
        if (fileSameText(path, curPath_)) return;
        curPath_ = path;
        std::error_code ec;
        if (std::filesystem::is_symlink(curPath_, ec)) {
            curPath_ = resolveShortcut(curPath_);
            setControlText(IDC_FILE_NAME, curPath_);
        }
    }
    selectionChanged(curPath_, count);
}

void JQFileDialog::selectionChanged(const std::string& path, int count) {
    // The count is judged when it changes, so an invalid or too large selection is reported once
    // and not again while the count stays the same.
    if (count != count_) {
        count_ = count;
        if (count < 0) return postMessage(WM_USER + 105, WPARAM(type_), FNERR_INVALIDFILENAME);
        if (count > maximum_)
            return postMessage(WM_USER + 105, WPARAM(type_), FNERR_BUFFERTOOSMALL);
    }
    if (count_ != 1 || path.empty()) return;
    std::string p = path;
    const std::string field = nameFieldText();
    // A name without an extension that matches no file gets the default one: "scan" with defExt_
    // "png" becomes "scan.png" in curPath_ and in the field. An existing file named "scan" keeps
    // its name.
    if (!field.empty() && pathExtension(p.c_str()).empty() && !fileExistsOnDisk(p) &&
        !defExt_.empty()) {
        p += "." + defExt_;
        curPath_ = p;
        setControlText(IDC_FILE_NAME, field + "." + defExt_);
    }
    if (!nameFieldText().empty()) {
        const int t = typeOfPath(p);
        if (t != type_) {
            type_ = t;
            showType(t);
            // Posted ahead of message 104 below, so the panels of the new type are made before the
            // file is announced.
            postMessage(WM_USER + 102, WPARAM(type_), 0);
        }
    }
    postOwn(WM_USER + 104, WPARAM(type_), p);
}

void JQFileDialog::onFolderChange() {
    const std::string folder = folderPath();
    // One change can lead here more than once, through the signal, enterNamedFolder, chooseFolder
    // or onStart; the comparison drops the repeats. curFolder_ is then the base for the paths in
    // onSelChange.
    if (folder.empty() || fileSameText(folder, curFolder_)) return;
    curFolder_ = folder;
    folderChanged(folder);
}

void JQFileDialog::folderChanged(const std::string& folder) {
    postOwn(WM_USER + 103, WPARAM(type_), folder);
}

void JQFileDialog::onFolderNotify(int type, const std::string& folder) {
    if (folder.empty()) return;
    // The stop goes out first and carries no record, so a panel has to accept a null pointer, as
    // the EPS panel does.
    notifyPanels(NOTIFY_STOP, nullptr);
    FileNotify rec = recordOf(type);
    std::strncpy(rec.file.fileInfo.path, folder.c_str(), sizeof rec.file.fileInfo.path - 1);
    notifyPanels(NOTIFY_FOLDER, &rec);
}

void JQFileDialog::onFileNotify(int type, const std::string& path) {
    if (path.empty()) return;
    notifyPanels(NOTIFY_STOP, nullptr);
    FileNotify rec = recordOf(type);
    std::strncpy(rec.file.fileInfo.path, path.c_str(), sizeof rec.file.fileInfo.path - 1);
    // Both fact bits are set, so a panel such as the EPS one does not take the file for refused.
    notifyPanels(NOTIFY_FILE | NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS, &rec);
}

int JQFileDialog::onFileOk() {
    return fileOk(parseCurrentSpecs(nullptr));
}

// Answers 1 to keep the dialog open, after posting the message to show. A count of 0 passes here
// and is stopped by fillNames.
int JQFileDialog::fileOk(int count) {
    count_ = count;
    if (count < 0) return postMessage(WM_USER + 105, WPARAM(type_), FNERR_INVALIDFILENAME), 1;
    if (count > maximum_) return postMessage(WM_USER + 105, WPARAM(type_), FNERR_BUFFERTOOSMALL), 1;
    return 0;
}

// The panels are made before the folder is announced, as notifyPanels reaches just the slots that
// are filled. The driver is queued on the window, so it runs after this method has returned.
void JQFileDialog::onStart(int type) {
    if (QWidget* name = standardControl(IDC_FILE_NAME)) name->setFocus();
    onMakePanels(type);
    onFolderChange();
    if (fileDialogDriver()) {
        QMetaObject::invokeMethod(
            widgetOf(window()), [this] { fileDialogDriver()(*this); }, Qt::QueuedConnection);
    }
}

// Writes back what is to be remembered. It does not look at accepted_, so a cancel does not keep
// folder, extension or position from being stored.
int JQFileDialog::onFinish(int type) {
    lastType_ = type;
    // The remembered folder is a fixed field of the options record: a longer folder is left
    // out, never cut into the name of another folder.
    if (folderDest_ && curFolder_.size() < size_t(MAX_PATH_BYTES)) {
        std::memset(folderDest_, 0, MAX_PATH_BYTES);
        std::strncpy(folderDest_, curFolder_.c_str(), MAX_PATH_BYTES - 1);
    }
    if (extDest_)
        storeRememberedExtension(*reinterpret_cast<char(*)[4]>(extDest_), firstExtension(type));
    if (writePosition_ && opt_) opt_->viewPos(W32Window(window()).position());
    return 1;
}

void JQFileDialog::onDestroy() {
    onFinish(type_);
}

LRESULT JQFileDialog::onUserMessage(uint32_t m, WPARAM w, LPARAM l) {
    const int type = static_cast<int>(w);
    switch (m - WM_USER) {
        case 100:
            onStart(type);
            return 0;
        case 101:
            return onFinish(type);
        case 102:
            return onMakePanels(type);
        case 103: {
            if (folderQueue_.empty()) return 0;
            // Copied and popped before the handler runs, so the queue is already in step if the
            // handler posts more.
            const std::string folder = folderQueue_.front();
            folderQueue_.pop_front();
            onFolderNotify(type, folder);
            return 0;
        }
        case 104: {
            if (pathQueue_.empty()) return 0;
            const std::string path = pathQueue_.front();
            pathQueue_.pop_front();
            onFileNotify(type, path);
            return 0;
        }
        case 105:
            return showMessage(static_cast<int>(l));
        default:
            return 0;
    }
}

// Grows files_ when ofn.file points to its buffer, and leaves other buffers to the base class. The
// buffer's address and size are read again after resize, which may have moved it.
bool JQFileDialog::makeRoomForNames(size_t bytes) {
    if (!files_ || ofn.file != files_->buffer()) return W32FileDialog::makeRoomForNames(bytes);
    // The field holds no more than a line edit takes: far below the buffer's int length.
    if (bytes > size_t(INT_MAX / 2)) return false;
    files_->resize(static_cast<int>(bytes));
    if (!files_->buffer()) return false;
    ofn.file = files_->buffer();
    ofn.maxFile = files_->size();
    return true;
}

// Answers true after telling the user why the joined path is refused; a null text means it passed.
// Saving and opening ask different functions.
bool JQFileDialog::refusedTooLong(const std::string& name, bool save) {
    const std::string path = fileJoin(folderPath(), name);
    const char* text = save ? unwritablePathText(path.c_str()) : unusablePathText(path.c_str());
    if (!text) return false;
    Notifier::current().show(NoticeKind::Warning, ofn.title.c_str(), text);
    return true;
}

int JQFileDialog::showMessage(int code) {
    std::string text;
    switch (code) {
        case FNERR_INVALIDFILENAME:
            text = "無効なﾌｧｲﾙ名の指定があります。";
            break;
        case FNERR_BUFFERTOOSMALL: {
            char buf[160];
            std::snprintf(buf, sizeof buf, "選択しているﾌｧｲﾙが多すぎます。\n%d個まで選択できます。",
                          maximum_);
            text = buf;
            break;
        }
        case MSG_NO_EXTENSION:
            text = "ﾌｧｲﾙ名に拡張子がありません。";
            break;
        case MSG_WRONG_EXTENSION:
            text = "ﾌｧｲﾙ名の拡張子が誤っています。";
            break;
        default:
            return 0;
    }
    Notifier::current().show(NoticeKind::Warning, ofn.title.c_str(), text.c_str());
    return 1;
}

// Driving from code.

void JQFileDialog::settle() {
    // Handlers may post further messages, so one pass may not be enough; after five the method
    // returns even if work is left.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void JQFileDialog::chooseFolder(const std::string& folder) {
    if (!fileDialog_) return;
    fileDialog_->setDirectory(QString::fromStdString(folder));
    onFolderChange();
}

void JQFileDialog::chooseType(int index) {
    if (!fileDialog_ || index < 0 || index >= fileDialog_->nameFilters().size()) return;
    fileDialog_->selectNameFilter(fileDialog_->nameFilters()[index]);
    onTypeChange();
}

void JQFileDialog::typeName(const std::string& text) {
    setControlText(IDC_FILE_NAME, text);
}

void JQFileDialog::selectName(const std::string& name) {
    if (!fileDialog_) return;
    fileDialog_->selectFile(QString::fromStdString(name));
    // The field is set as well because onSelChange reads the names from it and not from the list.
    setControlText(IDC_FILE_NAME, name);
    onSelChange();
}

void JQFileDialog::clickOk() {
    // Goes through the checks in EmbeddedFileDialog::accept, so the dialog may still be open
    // afterwards.
    if (fileDialog_) fileDialog_->accept();
}

void JQFileDialog::clickCancel() {
    if (fileDialog_) fileDialog_->reject();
}

QWidget* JQFileDialog::panelControl(int slot, int id) const {
    // A slot outside 0 to 3 stands for the standard controls of the file dialog.
    if (slot < 0 || slot > 3) return standardControl(id);
    return findControl(widgetOf(slots_[slot].window), id);
}

bool JQFileDialog::okEnabled() const {
    QWidget* ok = standardControl(IDC_FILE_OK);
    return ok && ok->isEnabled();
}
