/*
 * Provides the fallback format handler and the panels it lends to the open and save dialogs. The
 * handler hands out its member panels by slot, and from then on file notifications drive them:
 * each panel tests the kind and the flag bits of the word, then fills its labels or blanks them.
 * The preview panel also owns a bitmap and the preview object drawing on it, which must be shut
 * down before the bitmap is released. Templates and handler are installed by a static object when
 * the library loads.
 */
#include "imgcore/dialogs/default_io.h"

#include <QGroupBox>
#include <QLabel>

#include "imgcore/core/format_table.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/panel_texts.h"

namespace DEFIO {

namespace {

// The filter list ends in two NULs, the written one and the literal's own, as double-NUL lists
// require. The row of null pointers closes the table.
const ImgType_t kDefaultTypes[] = {
    {"", "\0", "すべてのﾌｧｲﾙ\0*.*\0", 10},
    {nullptr, nullptr, nullptr, 0},
};

// Works for labels and group boxes alike, since a group's caption is its title. An id that belongs
// to any other kind of widget is ignored. The text is taken as UTF-8.
void defaultSetText(const W32Window& panel, int id, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(widgetOf(panel.getDlgItem(id))))
        label->setText(QString::fromStdString(text));
    else if (auto* group = qobject_cast<QGroupBox*>(widgetOf(panel.getDlgItem(id))))
        group->setTitle(QString::fromStdString(text));
}

std::string numberText(long long v) {
    return std::to_string(v);
}

// The templates of the five panels.
const DialogControl kPreviewControls[] = {
    {CtlKind::Picture, LOADDLG::IDC_PICTURE, 0, 0, 80, 60, nullptr},
    {CtlKind::Label, -1, 0, 66, 80, 8, "画像ｻｲｽﾞ"},
    {CtlKind::Label, -1, 4, 78, 20, 8, "縦："},
    {CtlKind::Label, LOADDLG::IDC_HEIGHT, 24, 78, 30, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 56, 78, 24, 8, "Pixel"},
    {CtlKind::Label, -1, 4, 90, 20, 8, "横："},
    {CtlKind::Label, LOADDLG::IDC_WIDTH, 24, 90, 30, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 56, 90, 24, 8, "Pixel"},
    {CtlKind::Label, -1, 4, 104, 24, 8, "色数："},
    {CtlKind::Label, LOADDLG::IDC_COLOURS, 28, 104, 52, 8, ""},
};
const DialogControl kFileFactsControls[] = {
    {CtlKind::Group, -1, 0, 0, 80, 50, "ﾌｧｲﾙ情報"},
    {CtlKind::Label, -1, 4, 12, 24, 8, "ｻｲｽﾞ："},
    {CtlKind::Label, LOADDLG::IDC_FILE_SIZE, 28, 12, 50, 8, ""},
    {CtlKind::Label, -1, 4, 24, 24, 8, "日付："},
    {CtlKind::Label, LOADDLG::IDC_FILE_DATE, 28, 24, 50, 8, ""},
    {CtlKind::Label, -1, 4, 36, 24, 8, "時間："},
    {CtlKind::Label, LOADDLG::IDC_FILE_TIME, 28, 36, 50, 8, ""},
};
// The last label starts hidden; OPTDLG::onFileNotify shows it for a file whose image facts are
// missing.
const DialogControl kLoadOptionControls[] = {
    {CtlKind::Group, LOADDLG::IDC_OPTIONS_GROUP, 0, 0, 168, 50, "ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 16, 30, 8, "解像度"},
    {CtlKind::Edit, IDC_RESOLUTION, 40, 14, 30, 12, ""},
    {CtlKind::Label, -1, 74, 16, 20, 8, "dpi"},
    {CtlKind::Label, LOADDLG::IDC_NOT_SUPPORTED, 8, 32, 156, 8,
     "このファイルの形式には対応していません", CTL_HIDDEN},
};
const DialogControl kSaveOptionControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "ｵﾌﾟｼｮﾝ"},
};
const DialogControl kDocFactsControls[] = {
    {CtlKind::Group, 1001, 0, 0, 80, 95, "ﾄﾞｷｭﾒﾝﾄ情報"},
    {CtlKind::Label, -1, 4, 12, 24, 8, "形式："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_FORMAT, 28, 12, 50, 8, ""},
    {CtlKind::Label, -1, 4, 24, 24, 8, "縦："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_HEIGHT, 28, 24, 26, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 56, 24, 22, 8, "Pixel"},
    {CtlKind::Label, -1, 4, 36, 24, 8, "横："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_WIDTH, 28, 36, 26, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 56, 36, 22, 8, "Pixel"},
    {CtlKind::Label, -1, 4, 48, 30, 8, "解像度："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_RESOLUTION, 34, 48, 20, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 56, 48, 22, 8, "DPI"},
    {CtlKind::Label, -1, 4, 60, 30, 8, "ﾚｲﾔ数："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_LAYERS, 34, 60, 20, 8, "", CTL_RIGHT},
    {CtlKind::Label, -1, 4, 72, 24, 8, "ｻｲｽﾞ："},
    {CtlKind::Label, SAVEDLG::IDC_DOC_SIZE, 28, 72, 50, 8, ""},
};
const DialogTemplate kDefaultTemplates[] = {
    {"IDD_0_OPEN_XXX_PREVIEW", 80, 118, kPreviewControls},
    {"IDD_0_OPEN_XXX_IMGINFO", 80, 50, kFileFactsControls},
    {"IDD_0_OPEN_XXX_OPTIONS", 168, 50, kLoadOptionControls},
    {"IDD_0_SAVE_XXX_OPTIONS", 165, 95, kSaveOptionControls},
    {"IDD_0_SAVE_XXX_DOCINFO", 80, 95, kDocFactsControls},
};

}  // namespace

// ---- the preview panel

namespace LOADDLG {

// The bitmap takes the picture control's pixel size at this moment. Without that control no
// preview object is made, which is why the other methods test preview_ before using it.
int PREDLG::onInit(HWND, LPARAM) {
    QWidget* picture = widgetOf(getDlgItem(IDC_PICTURE));
    if (!picture) return 1;
    bitmap_.create(picture->width(), picture->height(), 32);
    preview_ = std::make_unique<JQFilePreview>(bitmap_, picture);
    preview_->clear();
    preview_->launch();
    return 1;
}

// This panel has no options to store; it uses the call to stop preview work.
int PREDLG::onStoreInfo() {
    if (preview_) preview_->stop();
    return 1;
}

// quit and then reset end the worker, which uses the bitmap, so purge has to come last.
void PREDLG::onClosed() {
    if (preview_) preview_->quit();
    preview_.reset();  // the worker is joined before the bitmap goes
    bitmap_.purge();
}

// Handles only a full redraw of the picture control. Partial actions, other items, and calls made
// before onInit or after onClosed return without drawing.
void PREDLG::drawItem(DRAWITEMSTRUCT* di) {
    if (!di || di->CtlType != ODT_STATIC || di->CtlID != IDC_PICTURE ||
        !(di->itemAction & ODA_DRAWENTIRE) || !preview_ || bitmap_.empty())
        return;
    preview_->drawTo(*di->hDC);
}

void PREDLG::clearTexts() {
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_COLOURS}) defaultSetText(*this, id, "");
}

int PREDLG::onFileNotify(uint32_t word, const FileNotify* rec) {
    const uint32_t both = NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS;
    switch (notifyKind(word)) {
        case NOTIFY_FILE:
            // Both flags are needed: a file with file facts but no image facts has no size or
            // colours to show. It takes the other branch, as a null record does, so the previous
            // picture's work stops and its texts go.
            if (rec && (word & both) == both) {
                const PixInfo_t& p = rec->file.pixInfo;
                defaultSetText(*this, IDC_WIDTH, numberText(p.width));
                defaultSetText(*this, IDC_HEIGHT, numberText(p.height));
                defaultSetText(*this, IDC_COLOURS, previewColourText(p));
                if (preview_) preview_->request(*rec, info_);
            } else {
                if (preview_) preview_->stop();
                clearTexts();
            }
            break;
        case NOTIFY_PANELS_MADE:
            clearTexts();
            break;
        // Both kinds stop the preview but leave the texts as they are.
        case NOTIFY_STOP:
        case 6:
            if (preview_) preview_->stop();
            break;
        default:
            break;
    }
    return 1;
}

// ---- the file facts panel

int INFDLG::onFileNotify(uint32_t word, const FileNotify* rec) {
    // Without a record the labels keep their current text.
    if (!rec) return 1;
    std::string date, time;
    // The time is converted only when the file facts are flagged. If the conversion fails, the
    // size is blanked along with the date and time, so the three labels are filled or empty
    // together.
    if ((word & NOTIFY_FILE_FACTS) && fileTimeTexts(rec->file.fileInfo.timeWrite, date, time)) {
        defaultSetText(*this, IDC_FILE_SIZE, fileSizeText(rec->file.fileInfo.size));
        defaultSetText(*this, IDC_FILE_DATE, date);
        defaultSetText(*this, IDC_FILE_TIME, time);
    } else {
        for (int id : {IDC_FILE_SIZE, IDC_FILE_DATE, IDC_FILE_TIME}) defaultSetText(*this, id, "");
    }
    return 1;
}

// ---- the generic open options

int OPTDLG::onInit(HWND, LPARAM) {
    resolution.attach(*this, IDC_RESOLUTION);
    return 1;
}

int OPTDLG::onLoadInfo(int) {
    showRecordResolution(resolution, info_);
    return 1;
}

// The value goes to the record's own resolution field, not to a format-specific option byte, and
// is narrowed to 16 bits.
int OPTDLG::onStoreInfo() {
    if (info_) info_->resolution = static_cast<uint16_t>(resolution.getValue());
    return 1;
}

int OPTDLG::onFileNotify(uint32_t word, const FileNotify* rec) {
    if (!rec) return 1;
    JQDLGCtl notSupported;
    notSupported.bind(*this, IDC_NOT_SUPPORTED);
    // True for a file that was found but whose image facts could not be had: file facts set, image
    // facts clear. Other notification kinds never count as unreadable, so they hide the message
    // again.
    const bool unreadable = notifyKind(word) == NOTIFY_FILE && (word & NOTIFY_FILE_FACTS) &&
                            !(word & NOTIFY_IMAGE_FACTS);
    if (unreadable) {
        notSupported.show();
        defaultSetText(*this, IDC_OPTIONS_GROUP, "ｵﾌﾟｼｮﾝ");
        // Returns early so that the resolution field is not filled from image facts that are
        // missing.
        return 1;
    }
    notSupported.hide();
    // Either the type or its name may be null, and the title is then just the bare word for
    // options. A type named BMP gives "BMPｵﾌﾟｼｮﾝ".
    const char* shortName = rec->entry.type && rec->entry.type->name ? rec->entry.type->name : "";
    defaultSetText(*this, IDC_OPTIONS_GROUP, std::string(shortName) + "ｵﾌﾟｼｮﾝ");
    showFileResolution(resolution, rec->file.pixInfo);
    return 1;
}

}  // namespace LOADDLG

// ---- the document facts of a save

namespace SAVEDLG {

// The facts describe the document being saved, not a chosen file, so they are filled once when the
// panels are made and other notifications are ignored.
int INFDLG::onFileNotify(uint32_t word, const FileNotify*) {
    if (notifyKind(word) != NOTIFY_PANELS_MADE) return 1;
    const auto* desc = static_cast<const SaveImageDesc*>(desc_);
    std::string format;
    int bits = 0;
    // docFormat also supplies the bits per pixel used for the size below. If it fails, or there is
    // no description, every field gets a placeholder.
    if (!desc || !docFormat(desc->pix, format, bits)) {
        defaultSetText(*this, IDC_DOC_FORMAT, "RGB/CMYK");
        defaultSetText(*this, IDC_DOC_HEIGHT, "----");
        defaultSetText(*this, IDC_DOC_WIDTH, "----");
        defaultSetText(*this, IDC_DOC_RESOLUTION, "---");
        defaultSetText(*this, IDC_DOC_LAYERS, "-");
        defaultSetText(*this, IDC_DOC_SIZE, "「ﾊﾞｲﾄ数」");
        return 1;
    }
    const PixInfo_t& p = desc->pix;
    // A layer count of zero or less is shown, and counted in the size, as one layer.
    const int layers = std::max(1, desc->extra[2]);
    int64_t size = desc->extra[3];
    // Used only when the description gives no positive size. Rows are rounded up to whole bytes:
    // 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes, so 100 rows in 2 layers make 400 bytes. The
    // 64-bit casts keep large images from overflowing int.
    if (size < 1) size = int64_t{layers} * ((int64_t{bits} * p.width + 7) / 8) * p.height;
    defaultSetText(*this, IDC_DOC_FORMAT, format);
    defaultSetText(*this, IDC_DOC_HEIGHT, numberText(p.height));
    defaultSetText(*this, IDC_DOC_WIDTH, numberText(p.width));
    // There is one field for both axes, so the larger resolution is shown.
    defaultSetText(*this, IDC_DOC_RESOLUTION, numberText(std::max(p.xResolution, p.yResolution)));
    defaultSetText(*this, IDC_DOC_LAYERS, numberText(layers));
    defaultSetText(*this, IDC_DOC_SIZE, fileSizeText(size));
    return 1;
}

}  // namespace SAVEDLG

// ---- the handler

const ImgType_t* XxxIO::loadType() {
    return kDefaultTypes;
}

const ImgType_t* XxxIO::saveType() {
    return kDefaultTypes;
}

// Fills slots 0 to 2 and leaves slot 3 as the caller set it. The returned 10 is the number
// defLoadInfo passes to initHeader, so the two have to change together.
int XxxIO::loadOpt(DLGUI* panels[4], int) {
    panels[0] = &loadPreview;
    panels[1] = &loadFacts;
    panels[2] = &loadOptions;
    return 10;
}

iIMGIO::DLGINFO* XxxIO::resetLoadInfo(DLGINFO* info, int) {
    return info ? &info->setDef() : nullptr;
}

// Only the header is set up, with the load defaults flag; the size and type arguments are ignored.
// A null record gives null back.
iIMGIO::DLGINFO* XxxIO::defLoadInfo(int, DLGINFO* info, int) {
    return info ? &info->initHeader(10, DLGINFO::DEF_LOAD) : nullptr;
}

// A save has no preview or file facts, so slots 0 and 1 are left alone and the document facts take
// slot 3.
int XxxIO::saveOpt(DLGUI* panels[4], int) {
    panels[2] = &saveOptions;
    panels[3] = &saveFacts;
    return 10;
}

iIMGIO::DLGINFO* XxxIO::resetSaveInfo(DLGINFO* info, int) {
    return info ? &info->setDef() : nullptr;
}

iIMGIO::DLGINFO* XxxIO::defSaveInfo(int, DLGINFO* info, int) {
    return info ? &info->initHeader(10, DLGINFO::DEF_SAVE) : nullptr;
}

// Built on first use and kept until exit. The panels are its members, so the pointers handed out
// by loadOpt and saveOpt stay valid as long as it does.
XxxIO& defaultIO() {
    static XxxIO io;
    return io;
}

namespace {

// Registers the panels' templates and stands the handler last in every table.
struct DefaultIOInstaller {
    DefaultIOInstaller() {
        for (const DialogTemplate& t : kDefaultTemplates) registerDialogTemplate(&t);
        setDefaultImgHandler(&defaultIO());
    }
};
const DefaultIOInstaller defaultIOInstaller;

}  // namespace

}  // namespace DEFIO
