#include "document/zud_doc.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "app/io/doc_io.h"
#include "app/io/library_handlers.h"
#include "app/native/file_io.h"
#include "app/native/page_setup_defaults.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "document/commands/doc_commands.h"
#include "document/commands/doc_file_commands.h"
#include "document/commands/record_step.h"
#include "document/doc_host.h"
#include "document/flattening_doc_io.h"
#include "document/layers/colour_fill.h"
#include "document/new_doc_params.h"
#include "document/new_doc_request.h"
#include "document/save_loss.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/stroke/path_record.h"
#include "engine/tree/ops/transfer.h"
#include "imgcore/core/load_notes.h"

namespace {

uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void showStop(const std::string& text, const char* title) {
    if (auto* show = docHost().showStop) show(text, title);
}

std::unique_ptr<JQ::FBitmapRoot> asRoot(std::unique_ptr<JQ::FBitmap> tree) {
    if (!tree || tree->kind() != JQ::kindRoot || classifyTree(*tree) != kLayoutDocument)
        return nullptr;
    return std::unique_ptr<JQ::FBitmapRoot>(static_cast<JQ::FBitmapRoot*>(tree.release()));
}

// The new layer's fill: white, or the dialog's background colour, in the layer's model.
JQ::PixVec backgroundFill(const NewDocSettings& s, bool cmyk) {
    if (!s.white) return layerFillOf(s.background, cmyk);
    JQ::PixVec colour;
    for (int i = 0; i < (cmyk ? 4 : 3); ++i) colour.add(cmyk ? uint16_t{0} : uint16_t{0xFFFF});
    return colour;
}

// The tree a new document gets from the dialog's values; null when none can be built.
std::unique_ptr<JQ::FBitmapRoot> buildNewTree(const NewDocSettings& s) {
    if (s.imageType == 4) return createZarvoLayout(640, 480);
    if (s.imageType < 0 || s.imageType > 3) return nullptr;
    if (s.backgroundKind < 0 || s.backgroundKind > 2) return nullptr;
    const int32_t bits = s.imageType == 1 || s.imageType == 3 ? 16 : 8;
    const bool cmyk = s.imageType >= 2;
    const bool transparent = s.backgroundKind == 2;
    std::unique_ptr<JQ::FBitmapRoot> tree =
        createStandardTree(s.width, s.height, transparent, bits, cmyk);
    if (!tree) return nullptr;
    JQ::FBitmap& layer = *dataGroupOf(*tree)->child(0);
    if (!transparent) layer.fill(backgroundFill(s, cmyk), 0);
    layer.setName(JQ::String(kNewLayerName));
    return tree;
}

// Appends a recorder step while the main frame records (needs no document).
void recordStep(int32_t commandId, const uint8_t* block, int32_t size) {
    recordCommandStep(commandId, size > 0 && block
                                     ? std::span<const uint8_t>(block, static_cast<size_t>(size))
                                     : std::span<const uint8_t>{});
}

// The new-document dialog on the settings: its block stored in the application's dialog data
// first, then the request's block; shown when the request asks. False when it was cancelled.
bool runNewDocDialog(NewDocSettings& settings) {
    NewDocumentRequest& request = newDocumentRequest();
    NewDocDialogParams params(settings);
    DialogDataList* store = docHost().dialogData ? docHost().dialogData() : nullptr;
    if (store) store->loadDialogData(params, kNewDocDialogId);
    if (request.params && request.paramSize > 0)
        params.loadParams({request.params, static_cast<size_t>(request.paramSize)});
    if (!request.showDialog) return true;
    auto* run = docHost().runNewDocDialog;
    if (!run) return true;
    if (!run(settings)) return false;
    // Confirmed: the dialog's block is remembered, and handed back when the caller asked.
    if (store) store->storeDialogData(params, kNewDocDialogId);
    if (request.storeParams && request.params && request.paramSize == params.paramSize())
        params.saveParams({request.params, static_cast<size_t>(request.paramSize)});
    return true;
}

}  // namespace

NewDocumentRequest& newDocumentRequest() {
    static NewDocumentRequest request;
    return request;
}

int32_t& currentMenuCommand() {
    static int32_t id = 0;
    return id;
}

void ensureDocumentServices() {
    ensureEngineServices();
    // Documents hold adjustment layers (the quick-mask group has one): their filters must read.
    if (!JQ::FBitmapFilterPixBlk::hasFilterReader()) JQ::Pinsel::installAdjustmentFilters();
    // Every document tree carries a path: reading it back needs the path reader.
    JQ::FStroke::installPathRecordReader();
    // Engines made from now on edit paths through the path drafter.
    JQ::Pinsel::installPathDrafter();
}

CZudDoc::CZudDoc() : createdTick(tickCount()), state(this) {
    ensureDocumentServices();
    state.info.setFromPageSetup(defaultPageSetup());
    bindDocCommands(*this);
    bindFileCommands(*this);
}

CZudDoc::~CZudDoc() = default;

bool CZudDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    NewDocumentRequest& request = newDocumentRequest();
    ColorSpec paper = ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF);
    PageSetupData setup = defaultPageSetup();
    std::unique_ptr<JQ::FBitmapRoot> tree;
    int32_t resolution = 72;
    int32_t bits = 8;
    bool cmyk = false;
    const bool fromPending = request.pendingTree != nullptr;
    if (fromPending) {
        tree = std::move(request.pendingTree);
        setup = request.pendingPageSetup;
        resolution = request.pendingResolution < 1 ? 72 : request.pendingResolution;
        bits = treeBitDepth(*tree) == 16 ? 16 : 8;
        cmyk = treeColorKind(*dataGroupOf(*tree)) == 3 || treeColorKind(*tree) == 3;
    } else {
        NewDocSettings settings;
        settings.resolution = setup.imageResolution;
        if (!runNewDocDialog(settings)) {
            request.result = kNewDocCancelled;
            return false;
        }
        tree = buildNewTree(settings);
        if (tree && currentMenuCommand() == kCmdFileNew) {
            std::array<uint8_t, kNewDocParamSize> block{};
            NewDocDialogParams(settings).saveParams(block);
            recordMenuCommand(kCmdFileNew, block.data(), kNewDocParamSize);
        }
        paper = settings.white ? ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF) : settings.background;
        resolution = settings.resolution < 1 ? 72 : settings.resolution;
        bits = settings.imageType == 1 || settings.imageType == 3 ? 16 : 8;
        cmyk = settings.imageType == 2 || settings.imageType == 3;
    }
    if (!tree) {
        request.result = kNewDocFailed;
        return false;
    }
    state.attachRoot(std::move(tree));
    state.info.paperColor = paper;
    state.info.setFromPageSetup(setup);
    state.info.resolution = state.resolution = resolution;
    state.info.width = state.getWidth();
    state.info.height = state.getHeight();
    state.info.bitsPerChannel = bits;
    state.info.colorMode = cmyk ? 1 : 0;
    state.activate();
    if (fromPending) SetModifiedFlag(true);
    request.result = kNewDocCreated;
    return true;
}

int CZudDoc::loadFile(const std::filesystem::path& path, FBitmapFileIO& record,
                      ImageLIB::DLGOPT* options) {
    if (!ensureImageLibrary()) return 0;
    NativeHandlerList handlers(record);
    FileIO sink(record);
    try {
        ImageLIB::DLGOPT* used =
            ImageLIB().load(path.c_str(), sink, handlers.list, true, options, false);
        if (!used) {
            // No format claims the name's extension, and the library refuses it without a word:
            // its own text, naming the file, or one given on the command line would vanish.
            showStop(path.string() + "\n" + ImageLIB::Err(IXERR_NO_TYPE).xmsg(), kLoadTitle);
            return 0;
        }
        lastLoadOptions = used;
        // The file is damaged but its format keeps what it holds: open that, and say so.
        if (ImgLoadNotes::damaged()) showStop(kDamagedFileKeptText, kLoadTitle);
        return 1;
    } catch (const iXERR& e) {
        if (e.xmsg()) showStop(e.xmsg(), kLoadTitle);
    } catch (const JQ::Err&) {
    }
    record.takeTree();
    return 0;
}

bool CZudDoc::OnOpenDocument(const std::string& path) {
    if (path.empty()) return false;
    FBitmapFileIO record;
    if (!loadFile(path, record)) return false;
    std::unique_ptr<JQ::FBitmapRoot> tree = asRoot(record.takeTree());
    if (!tree) return false;
    // The fresh quick-mask group takes the file's depth and colour mode.
    state.info.bitsPerChannel = record.info.bitsPerChannel;
    state.info.colorMode = record.info.colorMode;
    if (!state.attachRoot(std::move(tree)) || !state.image) return false;
    state.summary.copyFrom(record.summary);
    state.info = record.info;
    state.info.colorMode = record.info.colorMode == 1 ? 1 : 0;
    state.resolution = state.info.resolution;
    state.activate();
    recordMenuCommandText(currentMenuCommand(), path);
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

ImageLIB::DLGOPT* CZudDoc::saveTo(const std::filesystem::path& path,
                                  ImageLIB::DLGOPT* saveOptions) {
    if (!state.root || !state.image) throw ImageLIB::Err(IXERR_PROGRAM);
    if (!isNativeName(path))
        return saveNodeTo(path, *state.image, state.getWidth(), state.getHeight(), saveOptions);
    FBitmapFileIO record;
    record.tree = state.root.get();
    return writeRecord(path, record, saveOptions);
}

ImageLIB::DLGOPT* CZudDoc::saveNodeTo(const std::filesystem::path& path, JQ::FBitmap& node,
                                      int32_t width, int32_t height,
                                      ImageLIB::DLGOPT* saveOptions) {
    // Other formats, and a single node, get the image flattened into one layer that keeps its
    // opacity.
    std::unique_ptr<JQ::FBitmapRoot> flat = createStandardTree(
        width, height, true, state.info.bitsPerChannel, state.info.colorMode == 1);
    if (!flat) throw ImageLIB::Err(IXERR_MEMORY);
    FBitmapFileIO record;
    record.tree = flat.get();
    // The library's writers pull rows: the node is composited into the flat layer a band at a
    // time as they read. The native handler reads the tree itself, so it gets it whole.
    if (!isNativeName(path)) return writeRecord(path, record, saveOptions, &node);
    JQ::composeFrom(*dataGroupOf(*flat)->child(0), JQ::kBlendNormal, node, true);
    return writeRecord(path, record, saveOptions);
}

ImageLIB::DLGOPT* CZudDoc::writeRecord(const std::filesystem::path& path, FBitmapFileIO& record,
                                       ImageLIB::DLGOPT* saveOptions, JQ::FBitmap* flattenFrom) {
    if (!ensureImageLibrary()) throw ImageLIB::Err(IXERR_PROGRAM);
    JQ::FBitmap* tree = record.tree;
    record.info = state.info;
    record.info.resolution = state.resolution;
    record.info.width = tree ? dataGroupOf(*tree)->width : state.getWidth();
    record.info.height = tree ? dataGroupOf(*tree)->height : state.getHeight();
    record.summary.copyFrom(state.summary);
    NativeHandlerList handlers(record);
    DocIO plain(record);
    std::optional<FlatteningDocIO> flattening;
    if (flattenFrom) flattening.emplace(record, *flattenFrom);
    DocIO& source = flattening ? static_cast<DocIO&>(*flattening) : plain;
    ImageLIB::DLGOPT* used =
        ImageLIB().save(path.c_str(), source, handlers.list, true, saveOptions, false);
    // A name the save options refuse: no format writes it.
    if (!used) throw ImageLIB::Err(IXERR_NO_TYPE, kNoWritableFormatText);
    return used;
}

void CZudDoc::OnPathNameChanged() {
    // The path set the plain file name as the title: the views put their caption back.
    if (auto* tell = docHost().tellViews) tell(state, DocViewEvent::nameChanged);
}

void CZudDoc::SetModifiedFlag(bool modified) {
    if (modified)
        state.setModifiedFlag();
    else
        state.markSaved();
}

bool CZudDoc::needsSave() const {
    if (IsModified() || GetPathName().empty()) return true;
    std::error_code gone;
    return !std::filesystem::exists(GetPathName(), gone);
}

SaveLossAnswer CZudDoc::askBeforeLoss(const std::filesystem::path& path, SavePart part) const {
    auto* question = docHost().askSaveLoss;
    if (!question || !isOwnFile(*this, path)) return SaveLossAnswer::write;
    // A name no writer takes is not asked about: the save says so (and 上書き保存 goes on as
    // Save As).
    const ImageLIB::DLGOPT* writable =
        ensureImageLibrary() ? ImageLIB::defaultSaveFileDLGOPT : nullptr;
    if (!writable || !writable->verifyName(path.c_str(), false)) return SaveLossAnswer::write;
    const SaveLoss loss = saveLossOf(state, path, part);
    return loss.any() ? question(saveLossQuestion(baseName(), loss)) : SaveLossAnswer::write;
}

std::string CZudDoc::chooseSavePath(SavePart part) {
    // The user may pick the document's own file again and again: each time it is asked about.
    for (;;) {
        std::string path = CDocument::askSavePath(*this);
        if (path.empty()) return path;
        switch (askBeforeLoss(path, part)) {
            case SaveLossAnswer::write:
                // The document is written with the options the user has just set in the dialog,
                // not those of its last save.
                if (part == SavePart::document && ImageLIB::defaultSaveFileDLGOPT)
                    lastSaveOptions = ImageLIB::defaultSaveFileDLGOPT;
                return path;
            case SaveLossAnswer::saveAs:
                continue;
            case SaveLossAnswer::cancel:
                return {};
        }
    }
}

bool CZudDoc::saveAsChosenPath() {
    const std::string path = chooseSavePath();
    return !path.empty() && OnSaveDocument(path);
}

bool CZudDoc::DoFileSave() {
    return saveOverOwnFile(true);
}

bool CZudDoc::saveOverOwnFile(bool ask) {
    // Rewriting an unchanged file could only lose what the writer's options drop.
    if (!needsSave()) return true;
    switch (ask ? askBeforeLoss(GetPathName()) : SaveLossAnswer::write) {
        case SaveLossAnswer::write:
            break;
        case SaveLossAnswer::saveAs:
            return saveAsChosenPath();
        case SaveLossAnswer::cancel:
            return false;
    }
    formatNotWritable_ = false;
    if (CDocument::DoFileSave()) return true;
    // A file the library reads but cannot write (a PSD): the message said so, Save As goes on.
    if (!formatNotWritable_) return false;
    formatNotWritable_ = false;
    return saveAsChosenPath();
}

bool CZudDoc::OnSaveDocument(const std::string& path) {
    if (path.empty()) return false;
    // The document's own save options when they take this name, else the library's current.
    ImageLIB::DLGOPT* kept = lastSaveOptions.blob();
    if (kept && !kept->verifyName(path.c_str(), false)) kept = nullptr;
    try {
        lastSaveOptions = saveTo(path, kept);
    } catch (const iXERR& e) {
        if (e.xmsg()) showStop(e.xmsg(), kSaveTitle);
        formatNotWritable_ = e.xerr() == IXERR_NO_TYPE;
        return false;
    } catch (const JQ::Err&) {
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

int CZudDoc::revert() {
    if (GetPathName().empty()) return 2;
    FBitmapFileIO record;
    if (!loadFile(GetPathName(), record)) return 0;
    std::unique_ptr<JQ::FBitmapRoot> tree = asRoot(record.takeTree());
    if (!tree) return 0;
    if (auto* ask = docHost().askYesNo; ask && !ask(kRevertQuestion)) return 0;
    state.resolution = state.info.resolution = lastReadResolution();
    const int32_t bitsCode = treeBitDepth(*tree) == 16 ? 2 : 1;
    if (auto* tell = docHost().tellViews) tell(state, DocViewEvent::detachCaches);
    state.setRootWithUndo(std::move(tree), bitsCode, record.info.colorMode == 1);
    if (auto* tell = docHost().tellViews) tell(state, DocViewEvent::attachCaches);
    SetModifiedFlag(false);
    return 1;
}

void CZudDoc::OnCloseDocument() {
    if (currentMenuCommand() != 0) {
        CDocument::OnCloseDocument();
        return;
    }
    currentMenuCommand() = kCmdFileClose;
    CDocument::OnCloseDocument();  // may delete this document
    recordStep(kCmdFileClose, nullptr, 0);
    currentMenuCommand() = 0;
}

bool CZudDoc::endBusyWork() {
    const DocHost& host = docHost();
    // A stroke still held in the document ends first: what it drew is a change the save
    // question knows of, and nothing of it outlives the document.
    if (auto* adapter = dynamic_cast<UZudPinsel*>(host.engine ? host.engine() : nullptr))
        adapter->endHeldGesture(&state);
    if (!isBusy()) return true;
    const bool othersHold = busyHolds_->all > busyHolds_->workerRuns;
    const bool playing = host.recorderPlaying && host.recorderPlaying();
    if (!othersHold && !playing && host.endWorkerRuns) host.endWorkerRuns(*this);
    return !isBusy();
}

void CZudDoc::tellBusy() {
    // Only a user's close meets a hold: a recorder's own close steps take none (nor wait on one).
    if (auto* stop = docHost().showStop) stop(kDocumentBusyText, "");
}

bool CZudDoc::SaveModified() {
    if (auto* playing = docHost().recorderPlaying; playing && playing()) {
        tellBusy();
        return false;
    }
    return CDocument::SaveModified();
}

int CZudDoc::closeFromRecorder() {
    if (recordedCloseTaker && recordedCloseTaker(*this)) return kCommandDone;
    if (!endBusyWork()) {
        tellBusy();
        return kCommandCancelled;
    }
    // The playback's own close: the question, not the refusal a close meets while it plays.
    if (!CDocument::SaveModified()) return kCommandCancelled;
    OnCloseDocument();  // may delete this document
    return kCommandDone;
}

void CZudDoc::recordMenuCommand(int32_t commandId, const uint8_t* block, int32_t size) {
    recordStep(commandId, block, size);
}

int CZudDoc::runMacroCommand(int32_t code, bool showDialog, bool store, std::span<uint8_t> block) {
    return runDocMacroCommand(*this, code, showDialog, store, block);
}

void CZudDoc::recordMenuCommandText(int32_t commandId, const std::string& text) {
    if (text.empty()) return;
    // A path of the block's size or more (the system takes up to 4095 bytes) gets a block long
    // enough for it and its NUL: the step names the whole file, never a cut one.
    std::vector<uint8_t> block(std::max(kRecordedTextBlockSize, text.size() + 1), 0);
    std::memcpy(block.data(), text.data(), text.size());
    recordMenuCommand(commandId, block.data(), static_cast<int32_t>(block.size()));
}
