#pragma once
// The application object's request for a new document (File > New, and commands that make a
// document from a tree they built) and the id of the menu command running now.

#include <cstdint>
#include <memory>

#include "app/native/page_setup_data.h"
#include "engine/tree/root/fbitmap_root.h"

// Results of a new-document request.
enum NewDocResult : int32_t { kNewDocCancelled = 0, kNewDocCreated = 1, kNewDocFailed = 2 };

struct NewDocumentRequest {
    bool showDialog = true;
    bool storeParams = false;
    uint8_t* params = nullptr;  // the 80-byte dialog block, not owned
    int32_t paramSize = 0;
    // A tree another command hands to the next new document (taken by it), with its settings.
    std::unique_ptr<JQ::FBitmapRoot> pendingTree;
    int32_t pendingResolution = 72;
    PageSetupData pendingPageSetup;
    int32_t result = kNewDocCancelled;
};
NewDocumentRequest& newDocumentRequest();

// Menu command ids under which the document's lifecycle runs.
enum DocCommandId : int32_t {
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileClose = 57602,
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdFileSaveCopy = 57611,
    kCmdRevert = 33001,
    kCmdLayerLoad = 33002,
};
// The command whose worker runs now (0: none); framework calls nested inside read it.
int32_t& currentMenuCommand();
