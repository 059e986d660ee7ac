// The four dialogs' own rules and runs, and the exported dialog calls.
#include <cstring>

#include "imgcore/core/img_xfer.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/string_list.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/file_patterns.h"
#include "imgcore/formats/common/jq_stdio.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The default panels of the default handler (the table's last type).
void runsDefaultPanels(const FormatTable& table, bool open, iIMGIO::DLGUI* out[4]) {
    // The table must hold at least one entry, since back() on an empty one is undefined. The
    // caller passes out zeroed, so a slot the handler leaves alone stays null.
    const FormatEntry& last = table.entries.back();
    if (open)
        last.io->loadOpt(out, last.typeIndex);
    else
        last.io->saveOpt(out, last.typeIndex);
}

// Joins the label and pattern of each type in table order and ends with an extra NUL: "A\0*.a\0"
// and "B\0*.b\0" become "A\0*.a\0B\0*.b\0\0". The runs use type_ + 1 as the position in this list,
// which fits as long as no entry before that type is skipped for want of a filter.
std::string runsFilterList(const FormatTable& table) {
    std::string list;
    for (const FormatEntry& e : table.entries) {
        const char* f = e.type ? e.type->filter : nullptr;
        if (!f) continue;
        const char* pattern = f + std::strlen(f) + 1;
        list.append(f, std::strlen(f) + 1);
        list.append(pattern, std::strlen(pattern) + 1);
    }
    list.push_back('\0');
    return list;
}

}  // namespace

// Has to come first in each run: it settles the type, the filter and the write-back pointers that
// the rest of the run reads or overrides.
void JQFileDialog::prepareRun(const ImageLIB::FileDlg& req, bool open) {
    open_ = open;
    iIMGIO::DLGUI* defaults[4] = {};
    runsDefaultPanels(table_, open, defaults);
    for (int i = 0; i < 4; ++i) slots_[i].fallback = defaults[i];
    ofn.filter = runsFilterList(table_);
    if (req.folder)
        ofn.initialDir = req.folder;
    else if (opt_)
        ofn.initialDir = opt_->folder;
    // Points into the options only when the folder came from them; a folder named by the request
    // leaves it null.
    folderDest_ = req.folder || !opt_ ? nullptr : opt_->folder;
    extDest_ = opt_ ? opt_->selExt : nullptr;
    writePosition_ = opt_ != nullptr;
    // selExt may fill all four bytes without a NUL, so the length is bounded. The "x." makes it a
    // path typeOfPath can take: "bmp" is looked up as "x.bmp".
    const std::string remembered =
        opt_ ? std::string("x.") + std::string(opt_->selExt, strnlen(opt_->selExt, 4)) : "";
    type_ = lastType_ = typeOfPath(remembered);
    if (req.info) dlgInfo_ = *req.info;
}

// Expects prepareRun to have set type_ and extDest_. Null covers a cancel, a failed run and an
// accepted run that counted no names.
ImageLIB::DLGOPT* JQFileDialog::runWithFiles(ImageLIB::FileDlg& req, ImageLIB::FileBuf& files,
                                             bool save) {
    files_ = &files;
    // Clears files_ on each way out, exceptions included, because the buffer is the caller's and
    // the dialog object outlives this call.
    struct Forget {
        ImageLIB::FileBuf*& files;
        ~Forget() { files = nullptr; }
    } forget{files_};
    maximum_ = req.maxFiles;
    if (maximum_ > 1) {
        ofn.flags |= OFN_ALLOWMULTISELECT;
        // Resized before the pointer and size are put into ofn, so that both describe the final
        // buffer. A single-name run takes the caller's buffer at the size it has.
        files.resize(fileBufferSize(maximum_));
    }
    if (files.buffer() && files.size() > 0) std::memset(files.buffer(), 0, size_t(files.size()));
    ofn.file = files.buffer();
    ofn.maxFile = files.size();
    if (req.fileName && *req.fileName) {
        // An extension in the given name outranks the remembered one: "photo.png" selects the type
        // of png, while "photo" keeps the remembered type.
        if (!pathExtension(req.fileName).empty()) {
            type_ = lastType_ = typeOfPath(req.fileName);
            extDest_ = nullptr;
        }
        // A wildcard such as "*.png" may choose the type above but is not offered as a name. The
        // buffer was zeroed and the copy stops one byte short, so the text stays terminated.
        if (!std::strpbrk(req.fileName, "*?") && ofn.file && ofn.maxFile > 0)
            std::strncpy(ofn.file, req.fileName, size_t(ofn.maxFile - 1));
    }
    // filterIndex counts from 1 and type_ from 0.
    ofn.filterIndex = type_ + 1;
    ofn.defExt = firstExtension(type_);
    if (!(save ? runSave() : runOpen())) {
        if (extendedError) showMessage(extendedError);
        // fileOk stores count_ before its checks, so a refused name followed by Cancel would
        // otherwise leave a positive count and pass for a choice.
        count_ = 0;
    }
    if (count_ <= 0) {
        if (!opt_ || !opt_->isSelection()) table_.resetRecords();
        return nullptr;
    }
    return ImgXfer::makeResult(save ? 1 : 0, opt_, table_.entries[size_t(type_)], nullptr);
}

// ---- open

JQOpenFileDialog::JQOpenFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt)
    : JQFileDialog(table, opt, "IDD_0_OPENFILE") {}

// Returning 1 keeps the dialog open. The panels are told to stop only after all names have passed,
// so a name refused as too long leaves them as they were.
int JQOpenFileDialog::fileOk(int count) {
    count_ = count;
    if (count < 0 || count > maximum_) return JQFileDialog::fileOk(count);
    const std::string field = nameFieldText();
    for (int i = 0; i < count; ++i) {
        std::string name;
        parseSpecs(field.c_str(), i, &name);
        if (refusedTooLong(name, false)) return 1;
    }
    notifyPanels(NOTIFY_STOP, nullptr);
    return 0;
}

int JQOpenFileDialog::onMakePanels(int type) {
    // type is the position in the table, e.typeIndex the number the handler is called with; the
    // two are not interchangeable.
    const FormatEntry& e = table_.entries[size_t(type)];
    iIMGIO::DLGUI* offered[4] = {};
    e.io->loadOpt(offered, e.typeIndex);
    makePanels(offered, e.info, type, e.typeIndex);
    return 1;
}

// Builds the record in stages, and the bits in word tell the panels how much of it is filled. A
// file that exists but cannot be read as an image gives NOTIFY_FILE with NOTIFY_FILE_FACTS and an
// errorText; a failed fileStat gives NOTIFY_FILE alone.
void JQOpenFileDialog::onFileNotify(int type, const std::string& path) {
    if (path.empty()) return;
    notifyPanels(NOTIFY_STOP, nullptr);
    FileNotify rec = recordOf(type);
    uint32_t word = NOTIFY_FILE;
    if (fileStat(path.c_str(), &rec.file.fileInfo)) {
        word |= NOTIFY_FILE_FACTS;
        int read = 0;
        try {
            read = rec.entry.io->readInfo(path.c_str(), rec.entry.target, &rec.readInfoOut,
                                          &rec.file, rec.userParam);
        } catch (...) {
            read = 0;  // a file its format refuses reads as nothing
        }
        // Only the lowest bit counts as success: 3 passes, 2 does not.
        if (read & 1)
            word |= NOTIFY_IMAGE_FACTS;
        else
            rec.errorText = rec.entry.io->readInfoError();
        // OK follows whether the image facts could be read. When fileStat fails, the button keeps
        // its previous state.
        if (QWidget* ok = standardControl(IDC_FILE_OK))
            ok->setEnabled((word & NOTIFY_IMAGE_FACTS) != 0);
    }
    // Written after fileStat and readInfo, which are both handed this record, so the panels get
    // the selected path whatever those calls put there.
    std::strncpy(rec.file.fileInfo.path, path.c_str(), sizeof rec.file.fileInfo.path - 1);
    notifyPanels(word, &rec);
}

ImageLIB::DLGOPT* JQOpenFileDialog::run(HWND owner, ImageLIB::FileDlg& req,
                                        ImageLIB::FileBuf& files) {
    prepareRun(req, true);
    ofn.owner = owner_ = owner;
    ofn.title = req.title ? req.title : "開く";
    ofn.flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return runWithFiles(req, files, false);
}

// ---- save

JQSaveFileDialog::JQSaveFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt)
    : JQFileDialog(table, opt, "IDD_0_SAVEFILE") {}

// Fits a single name to the new type. With the extensions "jpg" and "jpeg", "a.bmp" becomes
// "a.jpg", "a.jpeg" stays, and "a" becomes "a.jpg". A type without extensions cannot rename, so a
// name that has one switches the type list back to its own type.
void JQSaveFileDialog::typeChanged(const std::string&, int type) {
    const std::string field = nameFieldText();
    if (count_ == 1 && !field.empty()) {
        std::string name = field;
        const std::string ext = pathExtension(field.c_str());
        const char* list = firstExtension(type);
        if (!ext.empty()) {
            if (*list && !_tcszzstr(list, ext.c_str()))
                name = pathSetExtension(field.c_str(), list);
            else if (!*list)
                showType(type = typeOfPath(field));
        } else if (*list) {
            name = field + "." + list;
        }
        if (name != field) {
            // The remembered path takes the same extension, so that it keeps matching the field.
            curPath_ = pathSetExtension(curPath_.c_str(), pathExtension(name.c_str()).c_str());
            setControlText(IDC_FILE_NAME, name);
        }
    }
    // Stored only now because the name may have replaced type above; the posted message must carry
    // the final one.
    type_ = type;
    postMessage(WM_USER + 102, WPARAM(type_), 0);
}

// The order matters: the default extension is added first, so that the length check and the type
// lookup see the name as it will be saved.
int JQSaveFileDialog::fileOk(int count) {
    count_ = count;
    if (count < 0 || count > maximum_) return JQFileDialog::fileOk(count);
    std::string first;
    parseCurrentSpecs(&first);
    if (pathExtension(first.c_str()).empty() && !defExt_.empty()) {
        // With defExt_ "png", "photo" becomes "photo.png" in the field as well.
        first += "." + defExt_;
        setControlText(IDC_FILE_NAME, first);
    }
    if (pathExtension(first.c_str()).empty()) {
        // Posted instead of shown here, so the refusal returns to the file dialog before the
        // message is handled.
        postMessage(WM_USER + 105, WPARAM(type_), MSG_NO_EXTENSION);
        return 1;
    }
    if (refusedTooLong(first, true)) return 1;
    // The typed extension decides the format, not the type list, which is made to follow.
    // runWithFiles later builds the result from this type_.
    type_ = typeOfPath(first);
    showType(type_);
    // An extension no type claims, as in "photo.xyz", falls to the table's last type; the default
    // entry is refused as a format to save in.
    if (table_.isDefault(table_.entries[size_t(type_)])) {
        postMessage(WM_USER + 105, WPARAM(type_), MSG_WRONG_EXTENSION);
        return 1;
    }
    return 0;
}

int JQSaveFileDialog::onMakePanels(int type) {
    const FormatEntry& e = table_.entries[size_t(type)];
    iIMGIO::DLGUI* offered[4] = {};
    e.io->saveOpt(offered, e.typeIndex);
    makePanels(offered, e.info, type, e.typeIndex);
    return 1;
}

ImageLIB::DLGOPT* JQSaveFileDialog::run(HWND owner, ImageLIB::FileDlg& req,
                                        ImageLIB::FileBuf& files) {
    prepareRun(req, false);
    ofn.owner = owner_ = owner;
    ofn.title = req.title ? req.title : "保存";
    ofn.flags |= OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (req.image) {
        // Copied into the dialog so that imageDesc_ points at a member and not at the request's
        // record.
        image_ = *req.image;
        imageDesc_ = &image_;
    }
    return runWithFiles(req, files, true);
}

// ---- the setup forms

namespace {
// Fills the name field of forms that ask for no file; onSelChange compares against it to recognise
// that nothing was selected.
constexpr const char* kPlaceholderName = "　";
}

// Does without runWithFiles, as there is no caller's buffer: the placeholder goes into ownFile_,
// and success is a plain bool. The base class depends on the template parameter, so inherited
// members need this->.
template <class Dialog>
bool JQSetupFileDialog<Dialog>::run(HWND owner, ImageLIB::FileDlg& req) {
    const bool open = std::is_same_v<Dialog, JQOpenFileDialog>;
    this->prepareRun(req, open);
    this->ofn.owner = this->owner_ = owner;
    this->ofn.title = req.title ? req.title : "フォルダとオプションの設定";
    this->ofn.flags |= OFN_NOVALIDATE | OFN_HIDEREADONLY;
    if (!open && req.image) {
        this->image_ = *req.image;
        this->imageDesc_ = &this->image_;
    }
    this->maximum_ = 1;
    std::strncpy(this->ownFile_, kPlaceholderName, sizeof this->ownFile_ - 1);
    this->ofn.file = this->ownFile_;
    this->ofn.maxFile = sizeof this->ownFile_;
    this->ofn.filterIndex = this->type_ + 1;
    this->ofn.defExt = this->firstExtension(this->type_);
    const bool ok = (open ? this->runOpen() : this->runSave()) != nullptr;
    if (!ok && (!this->opt_ || !this->opt_->isSelection())) this->table_.resetRecords();
    return ok;
}

template <class Dialog>
void JQSetupFileDialog<Dialog>::onSelChange() {
    std::string first;
    this->parseCurrentSpecs(&first);
    // Without this the placeholder would be handled as a selected file.
    if (first == kPlaceholderName) return;
    Dialog::onSelChange();
}

template <class Dialog>
int JQSetupFileDialog<Dialog>::fileOk(int) {
    // Skips the name checks of the open and save dialogs; the save one could refuse the
    // placeholder for having no extension.
    this->notifyPanels(NOTIFY_STOP, nullptr);
    return 0;
}

template <class Dialog>
int JQSetupFileDialog<Dialog>::onFinish(int) {
    // The type is the one the filter list shows at the end.
    int shown = this->type_;
    // The position of the shown filter in the list serves as the table index. type_ remains the
    // answer when there is no file dialog or the filter is not found.
    if (this->fileDialog_) {
        const int i =
            int(this->fileDialog_->nameFilters().indexOf(this->fileDialog_->selectedNameFilter()));
        if (i >= 0) shown = i;
    }
    return JQFileDialog::onFinish(shown);
}

template <class Dialog>
void JQSetupFileDialog<Dialog>::onStart(int type) {
    Dialog::onStart(type);
}

template <class Dialog>
int JQSetupFileDialog<Dialog>::layout() {
    // The result is ignored: the name field is locked and the button relabelled even if the base
    // layout gave up early.
    Dialog::layout();
    if (QWidget* name = this->standardControl(IDC_FILE_NAME)) name->setEnabled(false);
    this->setControlText(IDC_FILE_OK, "OK");
    return 0;
}

// The member templates are defined only in this source file, so other files that use these classes
// link against these instantiations.
template class JQSetupFileDialog<JQOpenFileDialog>;
template class JQSetupFileDialog<JQSaveFileDialog>;

// ---- the exported dialog calls

namespace {

// One call of a dialog kind on a private copy of the options, kept only on OK.
template <class Run>
auto runsWithCopy(int kind, ImageLIB::FileIO& io, bool builtins, ImageLIB::DLGOPT* opt, Run run) {
    // Without options from the caller, the current ones of this kind are used and, on OK, updated
    // in place.
    ImageLIB::DLGOPT* blob = opt ? opt : currentFileDLGOPT(kind).blob();
    using Result = decltype(run(std::declval<FormatTable&>(), nullptr));
    if (!blob) return Result{};
    ImageLIB::FileDLGOPT work;
    work = blob;
    if (!work.blob()) return Result{};
    // The table and the dialog work on work's blob, so work is declared first and destroyed last.
    FormatTable table(work.blob(), io, builtins, kind, true);
    Result result = run(table, work.blob());
    // Cancel leaves the original untouched. The sizes must agree because the copy overwrites the
    // blob in place and cannot enlarge it.
    if (result && work.size() == blob->size) std::memcpy(blob, work.blob(), work.size());
    return result;
}

}  // namespace

ImageLIB::DLGOPT* runFileDialog(int kind, HWND owner, ImageLIB::FileDlg& req,
                                ImageLIB::FileBuf& files, ImageLIB::FileIO& io, bool builtins,
                                ImageLIB::DLGOPT* opt) {
    ImageLIB::DLGOPT* result =
        runsWithCopy(kind, io, builtins, opt, [&](FormatTable& t, ImageLIB::DLGOPT* work) {
            // Kind 0 opens; any other value saves.
            if (kind == 0) {
                JQOpenFileDialog dlg(t, work);
                return dlg.run(owner, req, files);
            }
            JQSaveFileDialog dlg(t, work);
            return dlg.run(owner, req, files);
        });
    // The dialog, the table and the working copy are already destroyed when the messages are
    // pumped.
    return pumpMessagesKeepingResult(kind, result);
}

bool runSetupDialog(int kind, HWND owner, ImageLIB::FileDlg& req, ImageLIB::FileIO& io,
                    bool builtins, ImageLIB::DLGOPT* opt) {
    // Here the helper's result type is bool, so missing options give false, just like Cancel.
    return runsWithCopy(kind, io, builtins, opt, [&](FormatTable& t, ImageLIB::DLGOPT* work) {
        if (kind == 0) {
            JQSetupOpenFileDialog dlg(t, work);
            return dlg.run(owner, req);
        }
        JQSetupSaveFileDialog dlg(t, work);
        return dlg.run(owner, req);
    });
}
