/*
 * Collects the choices for a batch run in settings and in the two copied option sets. OnInitDialog
 * fills the controls from both, and from then on each control's handler writes its choice into
 * settings at once, with the type and format lists also updating the copies. The folder buttons
 * run a library dialog on a copy, then read the folder and type back from it. While code moves the
 * lists, filling_ is set so that their handlers do not take it for a user's choice.
 */
#include "ui/books/macro/macro_batch_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/native/zjx_io.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/controls/control_id.h"

namespace {

constexpr const char* kBatchNativeFormNames[kBatchNativeForms] = {
    "Lumicraft形式", "SKYLANCE２形式", "SKYLANCE１形式", "Zarvoﾌﾚｰﾑ形式", "Zarvoﾃﾞｻﾞｲﾝﾌｧｲﾙ形式"};
constexpr char kBatchFolderTitle[] = "ﾌｫﾙﾀﾞとﾌｧｲﾙﾀｲﾌﾟの選択";

// The library keeps its type names and folders as UTF-8.
QString batchText(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// The library's folder-and-type form with the native handler beside the built-in formats.
bool runBatchFolderDialog(bool save, QWidget* owner, ImageLIB::DLGOPT* options) {
    ImageLIB::FileDlg request;
    request.title = kBatchFolderTitle;
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    // The handler list holds a plain pointer to native, which therefore has to live until the
    // dialog has returned.
    handlers.io[handlers.count++] = &native;
    try {
        ImageLIB library;
        return save ? library.saveDlg(owner, request, handlers, true, options)
                    : library.openDlg(owner, request, handlers, true, options);
    } catch (const iXERR&) {
        // A library error ends like a cancel: the pick methods see false and leave settings
        // unchanged.
        return false;
    }
}

QComboBox* batchCombo(QWidget* parent, int id, const char* name) {
    auto* combo = new QComboBox(parent);
    platform::setControlId(*combo, id, QString::fromUtf8(name));
    return combo;
}

}  // namespace

// The two option sets are kept by reference as well as copied, so the caller's objects must
// outlive the dialog. Lists with fixed entries are filled here, those that depend on the options
// or the recorder book in OnInitDialog.
CMacroBatchDialog::CMacroBatchDialog(ImageLIB::FileDLGOPT& openOptions,
                                     ImageLIB::FileDLGOPT& saveOptions, QWidget* parent)
    : CZudDialog(kTemplateId, parent),
      openOptions_(openOptions),
      saveOptions_(saveOptions),
      openCopy_(openOptions),
      saveCopy_(saveOptions) {
    setWindowTitle(QString::fromUtf8("ﾊﾞｯﾁ処理"));
    chooseSourceFolder = [](QWidget* owner, ImageLIB::DLGOPT* options) {
        return runBatchFolderDialog(false, owner, options);
    };
    chooseOutputFolder = [](QWidget* owner, ImageLIB::DLGOPT* options) {
        return runBatchFolderDialog(true, owner, options);
    };
    auto* layout = new QVBoxLayout(this);

    auto* before = new QGroupBox(QString::fromUtf8("前処理"), this);
    auto* beforeGrid = new QGridLayout(before);
    source_ = batchCombo(before, kSourceList, "対象画像の選択");
    // The entries must stand in the order of MacroBatchSource's values, since the list index is
    // cast to that type and back.
    for (const char* name : {"ﾌｫﾙﾀﾞ内の画像ﾌｧｲﾙ", "TWAINの画像", "開いているﾄﾞｷｭﾒﾝﾄ"})
        source_->addItem(QString::fromUtf8(name));
    sourceButton_ = new QPushButton(QString::fromUtf8("ﾌｫﾙﾀﾞの選択"), before);
    platform::setControlId(*sourceButton_, kSourceFolderButton);
    sourceText_ = new QLineEdit(before);
    sourceText_->setReadOnly(true);
    platform::setControlId(*sourceText_, kSourceFolderText, QString());
    inputType_ = batchCombo(before, kInputTypeList, "ﾌｧｲﾙﾀｲﾌﾟの選択");
    ignoreOpen_ =
        new QCheckBox(QString::fromUtf8("ﾚｺｰﾀﾞに記録された 「開く」 ｺﾏﾝﾄﾞを無視する"), before);
    platform::setControlId(*ignoreOpen_, kIgnoreOpenBox);
    beforeGrid->addWidget(source_, 0, 0);
    beforeGrid->addWidget(sourceButton_, 0, 1);
    beforeGrid->addWidget(sourceText_, 1, 0, 1, 2);
    beforeGrid->addWidget(inputType_, 2, 0, 1, 2);
    beforeGrid->addWidget(ignoreOpen_, 3, 0, 1, 2);

    auto* middle = new QGroupBox(QString::fromUtf8("中処理"), this);
    auto* middleBox = new QVBoxLayout(middle);
    recorder_ = batchCombo(middle, kRecorderList, "ﾚｺｰﾀﾞの選択");
    middleBox->addWidget(recorder_);

    auto* after = new QGroupBox(QString::fromUtf8("後処理"), this);
    auto* afterGrid = new QGridLayout(after);
    save_ = batchCombo(after, kSaveList, "画像の保存");
    // Same rule as for the source list: the index is cast to MacroBatchSave.
    for (const char* name : {"しない", "保存して開いたままにする", "保存して閉じる"})
        save_->addItem(QString::fromUtf8(name));
    outputButton_ = new QPushButton(QString::fromUtf8("ﾌｫﾙﾀﾞの選択"), after);
    platform::setControlId(*outputButton_, kOutputFolderButton);
    outputText_ = new QLineEdit(after);
    outputText_->setReadOnly(true);
    platform::setControlId(*outputText_, kOutputFolderText, QString());
    outputFormat_ = batchCombo(after, kOutputFormatList, "ﾌｧｲﾙﾀｲﾌﾟの選択");
    ignoreSave_ =
        new QCheckBox(QString::fromUtf8("ﾚｺｰﾀﾞに記録された 「保存」 ｺﾏﾝﾄﾞを無視する"), after);
    platform::setControlId(*ignoreSave_, kIgnoreSaveBox);
    afterGrid->addWidget(save_, 0, 0);
    afterGrid->addWidget(outputButton_, 0, 1);
    afterGrid->addWidget(outputText_, 1, 0, 1, 2);
    afterGrid->addWidget(outputFormat_, 2, 0, 1, 2);
    afterGrid->addWidget(ignoreSave_, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    platform::setControlId(*ok, kIdOk);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(before);
    layout->addWidget(middle);
    layout->addWidget(after);
    layout->addLayout(buttons);

    // Connected after the fixed entries were added, because the first entry put into an empty list
    // already changes the index from -1 to 0.
    connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        settings.source = MacroBatchSource(index);
        enableSourceParts();
    });
    connect(inputType_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing a list reports index -1, which is no choice and must not reach settings.
        if (filling_ || index < 0) return;
        settings.inputType = index;
        if (ImageLIB::DLGOPT* options = openCopy_.blob()) options->typeIndx(index);
    });
    // Index 0 is the entry for no recorder, so a value n above 0 means recorderNames[n - 1].
    connect(recorder_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) settings.recorder = index;
    });
    connect(save_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        settings.saveMode = MacroBatchSave(index);
        enableSaveParts();
    });
    connect(outputFormat_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        settings.outputFormat = index;
        if (ImageLIB::DLGOPT* options = saveCopy_.blob()) applyOutputFormat(*options, index);
    });
    connect(ignoreOpen_, &QCheckBox::toggled, this, [this](bool on) { settings.ignoreOpen = on; });
    connect(ignoreSave_, &QCheckBox::toggled, this, [this](bool on) { settings.ignoreSave = on; });
    connect(sourceButton_, &QPushButton::clicked, this, [this] { pickSourceFolder(); });
    connect(outputButton_, &QPushButton::clicked, this, [this] { pickOutputFolder(); });
}

bool CMacroBatchDialog::loadParams(const uint8_t* block, int32_t size) {
    // Just a block of exactly kBlockSize bytes is accepted; with any other size, or a null block,
    // settings stays as it is.
    if (!block || size != MacroBatchSettings::kBlockSize) return false;
    return settings.loadBlock(std::span<const uint8_t>(block, size_t(size)));
}

bool CMacroBatchDialog::saveParams(uint8_t* block, int32_t size) {
    if (!block || size != MacroBatchSettings::kBlockSize) return false;
    return settings.saveBlock(std::span<uint8_t>(block, size_t(size)));
}

// The result is dereferenced without a test, so the id must belong to a control the constructor
// made.
QWidget& CMacroBatchDialog::widget(ControlId id) const {
    return *findChild<QWidget*>(QString::number(int(id)));
}

// Works for the ids of the lists alone; a button's or check box's id finds no QComboBox, and
// widget() is the one to use there.
QComboBox& CMacroBatchDialog::control(ControlId id) const {
    return *findChild<QComboBox*>(QString::number(int(id)));
}

// With five native forms, format 7 becomes type 3, while format 3 becomes type 0 with save mode 3.
// pickOutputFolder does the reverse, so the two must change together.
void CMacroBatchDialog::applyOutputFormat(ImageLIB::DLGOPT& saveOptions, int32_t format) {
    if (format >= kBatchNativeForms) {
        saveOptions.typeIndx(format - (kBatchNativeForms - 1));
        return;
    }
    saveOptions.typeIndx(0);
    iIMGIO::DLGINFO* native = saveOptions.dlgInfo("zjx");
    // The save mode is written just when the native record exists and is large enough to hold it;
    // otherwise the type alone is set.
    if (native && native->size >= kZjxSaveOptionSize) setZjxSaveMode(*native, format);
}

bool CMacroBatchDialog::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // Has to be set before the first list is touched: clearing and refilling would otherwise
    // overwrite the remembered choices with index 0.
    filling_ = true;
    ImageLIB::DLGOPT* open = openCopy_.blob();
    ImageLIB::DLGOPT* save = saveCopy_.blob();
    source_->setCurrentIndex(int(settings.source));
    // The folder in the option set wins over the one in settings, which stays when there is no
    // set.
    if (open) settings.sourceFolder = open->pathName();
    sourceText_->setText(batchText(settings.sourceFolder.c_str()));
    inputType_->clear();
    for (int i = 0; open && i < open->typeNum(); ++i)
        inputType_->addItem(batchText(open->typeName(i)));
    // A remembered type can lie beyond the present list, and then the default is taken instead.
    if (settings.inputType >= inputType_->count())
        settings.inputType = MacroBatchSettings().inputType;
    // The default may be too large for a short list as well, hence the limit. An empty list gives
    // -1, which selects nothing.
    inputType_->setCurrentIndex(std::min(settings.inputType, inputType_->count() - 1));
    // The batch command resets the option sets' types before the dialog opens; the remembered
    // choices shown here are the ones an OK runs with.
    if (open && inputType_->count() > 0) open->typeIndx(inputType_->currentIndex());
    recorder_->clear();
    recorder_->addItem(QString::fromUtf8("なし"));
    recorder_->addItems(recorderNames);
    // The comparison is > and not >= because of the extra first entry: three names make the
    // indexes 0 to 3 valid.
    if (settings.recorder > recorderNames.size()) settings.recorder = 0;
    recorder_->setCurrentIndex(settings.recorder);
    save_->setCurrentIndex(int(settings.saveMode));
    if (save) settings.outputFolder = save->pathName();
    outputText_->setText(batchText(settings.outputFolder.c_str()));
    outputFormat_->clear();
    for (const char* name : kBatchNativeFormNames) outputFormat_->addItem(QString::fromUtf8(name));
    // Starts at 1 because type 0 is the native one, already listed as its separate forms. Type 1
    // thus lands at index kBatchNativeForms.
    for (int i = 1; save && i < save->typeNum(); ++i)
        outputFormat_->addItem(batchText(save->typeName(i)));
    if (settings.outputFormat >= outputFormat_->count())
        settings.outputFormat = MacroBatchSettings().outputFormat;
    outputFormat_->setCurrentIndex(settings.outputFormat);
    if (save) applyOutputFormat(*save, settings.outputFormat);
    ignoreOpen_->setChecked(settings.ignoreOpen);
    ignoreSave_->setChecked(settings.ignoreSave);
    filling_ = false;
    // The handlers were silent during the filling, so the enabled states are set here by hand.
    enableSourceParts();
    enableSaveParts();
    return true;
}

void CMacroBatchDialog::enableSourceParts() {
    const bool folder = settings.source == MacroBatchSource::folder;
    sourceButton_->setEnabled(folder);
    inputType_->setEnabled(folder);
    sourceText_->setEnabled(folder);
}

void CMacroBatchDialog::enableSaveParts() {
    const bool saving = settings.saveMode != MacroBatchSave::none;
    outputButton_->setEnabled(saving);
    outputFormat_->setEnabled(saving);
    outputText_->setEnabled(saving);
}

void CMacroBatchDialog::pickSourceFolder() {
    ImageLIB::DLGOPT* open = openCopy_.blob();
    if (!open) return;
    // Makes the library's dialog open on the type the list shows.
    open->typeIndx(settings.inputType);
    if (!chooseSourceFolder || !chooseSourceFolder(this, openCopy_.blob())) return;
    // The options are fetched anew after the dialog instead of relying on the pointer from before
    // it.
    open = openCopy_.blob();
    settings.sourceFolder = open->pathName();
    sourceText_->setText(batchText(settings.sourceFolder.c_str()));
    settings.inputType = open->typeIndx();
    // Both settings and the copy already hold the new type, so the list is moved with its handler
    // silenced.
    filling_ = true;
    inputType_->setCurrentIndex(settings.inputType);
    filling_ = false;
}

void CMacroBatchDialog::pickOutputFolder() {
    ImageLIB::DLGOPT* save = saveCopy_.blob();
    if (!save) return;
    applyOutputFormat(*save, settings.outputFormat);
    if (!chooseOutputFolder || !chooseOutputFolder(this, saveCopy_.blob())) return;
    save = saveCopy_.blob();
    settings.outputFolder = save->pathName();
    outputText_->setText(batchText(settings.outputFolder.c_str()));
    const int type = save->typeIndx();
    // Turns the library's type back into a list index: with five native forms, type 2 gives 2 + 4
    // = 6. For type 0 the native record's save mode is the index, and a missing record, one too
    // small or a mode out of range gives 0.
    if (type > 0) {
        settings.outputFormat = type + (kBatchNativeForms - 1);
    } else {
        const iIMGIO::DLGINFO* native = save->dlgInfo("zjx");
        const int32_t form =
            native && native->size >= kZjxSaveOptionSize ? zjxSaveMode(*native) : 0;
        settings.outputFormat = form >= 0 && form < kBatchNativeForms ? form : 0;
    }
    filling_ = true;
    outputFormat_->setCurrentIndex(settings.outputFormat);
    filling_ = false;
}

void CMacroBatchDialog::OnOK() {
    // The copies are written back before the base class's OnOK, so whatever runs from there
    // already finds the new options.
    openOptions_ = openCopy_;
    saveOptions_ = saveCopy_;
    CZudDialog::OnOK();
}
