// The document's file commands.
#include "document/commands/doc_file_commands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "document/commands/command_answer.h"
#include "document/commands/record_step.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/pinsel/engine.h"

namespace {

enum : int32_t {
    kFileCodeClose = 102,
    kFileCodeSave = 103,
    kFileCodeSaveAs = 104,
    kFileCodeSaveCopy = 105,
    kFileCodeLayerSave = 108,
};
enum : uint32_t { kCmdLayerSave = 33003, kCmdSelectionSave = 33005 };

// What a save command writes.
enum class SaveWhat { document, copy, layer, selection };

// The path a block names; none for a block shorter than the path block, one without a NUL, or
// an empty one.
std::optional<std::string> fileCommandPathOf(std::span<const uint8_t> block) {
    if (block.size() < kRecordedTextBlockSize) return std::nullopt;
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    if (end == block.end() || end == block.begin()) return std::nullopt;
    return std::string(block.begin(), end);
}

void fileCommandStop(const std::string& text) {
    if (auto* show = docHost().showStop) show(text, kSaveTitle);
}

JQ::FBitmap* currentLayerOf(CZudDoc& doc) {
    JQ::FBitmap* folder = doc.state.folder;
    const int32_t index = doc.state.currentLayer;
    if (!doc.state.image || !folder || index < 0 || index >= folder->childCount()) return nullptr;
    return folder->child(index);
}

// The painting engine when it works on this document.
JQ::Pinsel::Engine* engineOnDocument(CZudDoc& doc) {
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    if (!engine || !doc.state.root || engine->root() != doc.state.root.get()) return nullptr;
    return engine;
}

bool hasSelectionContent(CZudDoc& doc) {
    JQ::Pinsel::Engine* engine = engineOnDocument(doc);
    return engine && engine->takeSelectionContent(&doc.state, true, false, false) != nullptr;
}

// Writes what the command saves; false after a failure that was shown. Only a save of the
// document itself takes the path and clears the modified flag.
bool writeFileCommand(CZudDoc& doc, SaveWhat what, const std::string& path) {
    try {
        switch (what) {
            case SaveWhat::document:
                return doc.OnSaveDocument(path);
            case SaveWhat::copy:
                doc.saveTo(path);
                return true;
            case SaveWhat::layer: {
                JQ::FBitmap* layer = currentLayerOf(doc);
                if (!layer) return false;
                doc.saveNodeTo(path, *layer, doc.state.getWidth(), doc.state.getHeight());
                return true;
            }
            case SaveWhat::selection: {
                JQ::Pinsel::Engine* engine = engineOnDocument(doc);
                std::unique_ptr<JQ::FBitmap> content(
                    engine ? engine->takeSelectionContent(&doc.state, false, false, false)
                           : nullptr);
                if (!content) return false;
                // The cut-out is written from its own corner.
                content->offset = {0, 0};
                doc.saveNodeTo(path, *content, content->width, content->height);
                return true;
            }
        }
    } catch (const iXERR& e) {
        if (e.xmsg()) fileCommandStop(e.xmsg());
    } catch (const JQ::Err&) {
    }
    return false;
}

SavePart partOf(SaveWhat what) {
    switch (what) {
        case SaveWhat::layer:
            return SavePart::layer;
        case SaveWhat::selection:
            return SavePart::selection;
        default:
            return SavePart::document;
    }
}

// The worker of a save under a path: asks for it with the dialog, else takes it from the block;
// a path over the document's own file that would keep less is asked about first. Records the
// step with its path (recordCode 0: not recorded) and hands the path back in the block when
// asked to store.
int saveUnderPath(CZudDoc& doc, SaveWhat what, int32_t recordId, bool showDialog, bool store,
                  std::span<uint8_t> block) {
    std::string path;
    if (showDialog) {
        path = doc.chooseSavePath(partOf(what));
        if (path.empty()) return kCommandCancelled;
    } else {
        std::optional<std::string> given = fileCommandPathOf(block);
        if (!given) return kCommandNotApplicable;
        path = *given;
    }
    const bool overOwnFile = what != SaveWhat::document && isOwnFile(doc, path);
    if (!writeFileCommand(doc, what, path)) return kCommandCancelled;
    // The document's file now holds less than the document: 上書き保存 has work again.
    if (overOwnFile) doc.SetModifiedFlag(true);
    if (store && block.size() >= kRecordedTextBlockSize && path.size() < block.size()) {
        std::fill(block.begin(), block.end(), uint8_t{0});
        std::memcpy(block.data(), path.data(), path.size());
    }
    if (recordId != 0) doc.recordMenuCommandText(recordId, path);
    return kCommandDone;
}

// Save under the document's own path (Save As when it has none and the dialog may show); an
// unchanged document's file stays as it is. Only the user's command asks before a save that
// keeps less than the document holds.
int saveDocument(CZudDoc& doc, bool showDialog, bool ask) {
    const std::string ownPath = doc.GetPathName();
    bool saved = false;
    if (showDialog) {
        saved = doc.saveOverOwnFile(ask);
    } else {
        if (ownPath.empty()) return kCommandNotApplicable;
        saved = !doc.needsSave() || writeFileCommand(doc, SaveWhat::document, ownPath);
    }
    if (!saved) return kCommandCancelled;
    // A save that went on as 名前を付けて保存 (no file yet, the user's answer, a format that
    // cannot be written) is recorded as that, with its file: played back, a plain save would
    // write over whatever file the document then has.
    if (doc.GetPathName() != ownPath)
        doc.recordMenuCommandText(kCmdFileSaveAs, doc.GetPathName());
    else
        recordCommandStep(kCmdFileSave);
    return kCommandDone;
}

}  // namespace

void bindFileCommands(CZudDoc& doc) {
    CZudDoc* d = &doc;
    auto hasImage = [d](CCmdUI& ui) { ui.Enable(d->state.image != nullptr); };
    doc.onCommand(kCmdFileSave, [d](uint32_t) { saveDocument(*d, true, true); });
    // Greyed while there is nothing to write: the file is the document as it stands.
    doc.onUpdate(kCmdFileSave,
                 [d](CCmdUI& ui) { ui.Enable(d->state.image != nullptr && d->needsSave()); });
    doc.onCommand(kCmdFileSaveAs, [d](uint32_t) {
        saveUnderPath(*d, SaveWhat::document, kCmdFileSaveAs, true, false, {});
    });
    doc.onUpdate(kCmdFileSaveAs, hasImage);
    doc.onCommand(kCmdFileSaveCopy, [d](uint32_t) {
        saveUnderPath(*d, SaveWhat::copy, kCmdFileSaveCopy, true, false, {});
    });
    doc.onUpdate(kCmdFileSaveCopy, hasImage);
    doc.onCommand(kCmdLayerSave, [d](uint32_t) {
        saveUnderPath(*d, SaveWhat::layer, kCmdLayerSave, true, false, {});
    });
    doc.onUpdate(kCmdLayerSave, [d](CCmdUI& ui) { ui.Enable(currentLayerOf(*d) != nullptr); });
    doc.onCommand(kCmdSelectionSave,
                  [d](uint32_t) { saveUnderPath(*d, SaveWhat::selection, 0, true, false, {}); });
    doc.onUpdate(kCmdSelectionSave, [d](CCmdUI& ui) { ui.Enable(hasSelectionContent(*d)); });
}

int runFileMacroCommand(CZudDoc& doc, int32_t code, bool showDialog, bool store,
                        std::span<uint8_t> block) {
    switch (code) {
        case kFileCodeClose:
            return doc.closeFromRecorder();  // may delete the document
        case kFileCodeSave:
            return saveDocument(doc, showDialog, false);
        case kFileCodeSaveAs:
            return saveUnderPath(doc, SaveWhat::document, kCmdFileSaveAs, showDialog, store, block);
        case kFileCodeSaveCopy:
            return saveUnderPath(doc, SaveWhat::copy, kCmdFileSaveCopy, showDialog, store, block);
        case kFileCodeLayerSave:
            if (!currentLayerOf(doc)) return kCommandNotApplicable;
            return saveUnderPath(doc, SaveWhat::layer, kCmdLayerSave, showDialog, store, block);
        default:
            return kCommandNotApplicable;
    }
}
