/*
 * Reads picture files through the image library without opening them as documents. The dialog part
 * remembers folder, name, title and the chosen paths, and fileAt reads from the last choice. A
 * load gives the library a record and a sink built on it, then takes the finished layer tree out
 * of the record. Errors thrown as iXERR are caught here and become null or 0, shown to the user
 * unless the caller of load asked for silence.
 */
#include "document/bmp_file_load_io.h"

#include <filesystem>

#include "app/env/program_folder.h"
#include "app/io/device_sinks.h"
#include "app/io/library_handlers.h"
#include "app/native/file_io.h"
#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/tree/ops/transfer.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/twain/twain_lib.h"

namespace {

constexpr size_t kLoadPathLimit = 260;
constexpr size_t kLoadTitleLimit = 255;

void showLoadStop(const char* text, const char* title) {
    // Without a text or a host callback nothing is shown; the caller's return value still reports
    // the failure.
    if (!text) return;
    if (auto* show = docHost().showStop) show(text, title);
}

void* ownerWindow() {
    return docHost().mainWindow ? docHost().mainWindow() : nullptr;
}

CZudDoc* activeDocument() {
    return docHost().activeDocument ? docHost().activeDocument() : nullptr;
}

// Runs a library load into the record; the library's error leaves as iXERR.
void loadThroughLibrary(const std::string& path, FBitmapFileIO& record, iPIXIO& sink) {
    if (!ensureImageLibrary()) throw ImageLIB::Err(IXERR_PROGRAM);
    NativeHandlerList handlers(record);
    ImageLIB().load(path.c_str(), sink, handlers.list, true, nullptr, false);
}

}  // namespace

CBmpFileLoadIo::CBmpFileLoadIo(CZudDoc* document)
    : document_(document), folder_(getProgramFolder().string()) {}

CBmpFileLoadIo::~CBmpFileLoadIo() = default;

void CBmpFileLoadIo::setFlags(int32_t flags) {
    if (flags > 0) flags_ = flags;
}

void CBmpFileLoadIo::setTitle(const std::string& title) {
    title_ = title.empty() || title.size() > kLoadTitleLimit ? kOpenTitle : title;
}

void CBmpFileLoadIo::setInitialPath(const std::string& path) {
    // A path of 259 bytes is still split, one of 260 is not: "C:/pics/a.png" gives the folder
    // "C:/pics" and the name "a.png".
    if (path.empty() || path.size() >= kLoadPathLimit) {
        folder_ = getProgramFolder().string();
        fileName_.clear();
        return;
    }
    const std::filesystem::path p(path);
    folder_ = p.parent_path().string();
    fileName_ = p.filename().string();
}

int32_t CBmpFileLoadIo::runOpenDialog(const char* fileName) {
    if (!ensureImageLibrary()) return 0;
    ImageLIB::FileDlg request;
    request.maxFiles = flags_ > 1 ? flags_ : 2;  // several names may be chosen
    request.title = title_.c_str();
    request.folder = folder_.c_str();
    // The request holds bare pointers, so this copy has to live until the dialog returns. A null
    // argument falls back to the name from setInitialPath.
    const std::string name = fileName ? std::string(fileName) : fileName_;
    request.fileName = name.c_str();
    FBitmapFileIO record;
    NativeHandlerList handlers(record);
    // Cleared before the dialog, so that after a cancel or an error fileAt answers empty instead
    // of an earlier choice.
    chosen_ = 0;
    try {
        if (!ImageLIB().openDlg(ownerWindow(), request, files_, handlers.list, true, nullptr))
            return 0;
    } catch (const iXERR& e) {
        showLoadStop(e.xmsg(), kLoadTitle);
        return 0;
    }
    chosen_ = files_.num();
    if (chosen_ > 0) folder_ = std::filesystem::path(fileAt(0)).parent_path().string();
    return chosen_;
}

std::string CBmpFileLoadIo::fileAt(int32_t index) {
    if (index < 0 || index >= chosen_) return {};
    const char* path = files_[index];
    return path ? std::string(path) : std::string();
}

std::unique_ptr<JQ::FBitmap> CBmpFileLoadIo::load(const std::string& path, bool showMessage) {
    ensureDocumentServices();
    FBitmapFileIO record;
    // The document given at construction wins over the active one; with neither, the record keeps
    // the paper colour it was built with.
    if (CZudDoc* doc = document_ ? document_ : activeDocument())
        record.info.paperColor = doc->state.info.paperColor;
    FileIO sink(record);
    try {
        loadThroughLibrary(path, record, sink);
    } catch (const iXERR& e) {
        if (showMessage) showLoadStop(e.xmsg(), kLoadTitle);
        return nullptr;
    }
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    if (!tree) return nullptr;
    // Expects a root, a group and a layer. For "sky.v2.png" the layer is named "sky.v2", as stem
    // drops only the last extension; a tree of another shape is returned without renaming.
    JQ::FBitmap* group = tree->childCount() > 0 ? tree->child(0) : nullptr;
    if (group && group->childCount() > 0 && group->child(0))
        group->child(0)->setName(JQ::String(std::filesystem::path(path).stem().string().c_str()));
    return tree;
}

bool pickBitmapFile(std::string& path) {
    CBmpFileLoadIo loader(activeDocument());
    loader.setFlags(1);
    loader.setTitle(kBitmapLoadTitle);
    if (loader.runOpenDialog() == 0) return false;
    // Only the first choice is used, though the dialog accepts more. After a cancel, path keeps
    // its old value.
    path = loader.fileAt(0);
    return !path.empty();
}

std::unique_ptr<JQ::FBitmap> loadImageAsRgb(const std::string& path) {
    CBmpFileLoadIo loader(activeDocument());
    std::unique_ptr<JQ::FBitmap> tree = loader.load(path, false);
    // An unreadable file gives null without a message, while a layer that cannot be created throws
    // JQ::Err, so callers must be ready for both.
    if (!tree) return nullptr;
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(tree->width, tree->height, true, false, 8);
    if (!layer) throw JQ::Err(JQ::errMemory);
    JQ::transferFrom(*layer, JQ::kBlendNormal, *tree, {}, true, false, 0, nullptr);
    return layer;
}

// Unlike load, this shows the error unconditionally and passes no paper colour to the record.
std::unique_ptr<JQ::FBitmap> loadIconImage(const std::string& path) {
    ensureDocumentServices();
    FBitmapFileIO record;
    IconIO sink(record);
    try {
        loadThroughLibrary(path, record, sink);
    } catch (const iXERR& e) {
        showLoadStop(e.xmsg(), kIconLoadTitle);
        return nullptr;
    }
    return record.takeTree();
}

int selectTwainSource() {
    try {
        // Lives only inside the try block, so its destructor has already run when the handler
        // shows the message.
        TwainLIB twain(nullptr);
        twain.setAppName(ownerWindow(), 256, "Corvane", "Lumicraft");
        twain.select(ownerWindow());
    } catch (const iXERR& e) {
        showLoadStop(e.xmsg(), kTwainSelectTitle);
        return 0;
    }
    return 1;
}
