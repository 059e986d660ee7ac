#pragma once
// What the main and child frames ask of the documents and views they hold without knowing their
// classes. The program installs the real calls at start-up; tests install fakes. An unset call
// answers as if nothing were there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "app/native/doc_file_info.h"
#include "recorder/macro.h"

namespace JQ {
class FBitmapRoot;
}
class CDocument;
class CView;

struct PluginMenuEntry {
    std::string name;      // UTF-8
    std::string category;  // UTF-8, empty for none
};

struct FrameLinks {
    // Views: whether it is an image view, which draws dirty display tiles for at most budget
    // milliseconds and answers the number drawn.
    bool (*isImageView)(CView& view) = nullptr;
    int32_t (*drawProgressive)(CView& view, int32_t budgetMs) = nullptr;
    // The view's zoom factor, its printing flag, and applying the zoom box's text to it.
    double (*viewZoom)(CView& view) = nullptr;
    bool (*isPreparingPrint)(CView& view) = nullptr;
    void (*applyZoomBoxText)(CView& view) = nullptr;
    // Sets the rulers' scale from the view (after the rulers were shown).
    void (*updateRulers)(CView& view) = nullptr;

    // Documents: a filter worker runs on it; the animation tick (outline phase, engine timer),
    // true while the document wants more ticks; whether it has 8 bits per channel.
    bool (*documentBusy)(CDocument& document) = nullptr;
    bool (*animateDocument)(CDocument& document) = nullptr;
    bool (*eightBitDocument)(CDocument& document) = nullptr;

    // One idle packing step of the image library (restart: a fresh start); true while work
    // remains. Unset: the library's own.
    bool (*packIdleTiles)(bool restart) = nullptr;

    // The books' idle thumbnail step, also given on every redraw tick: there a timer message
    // began a new round of idle work, so thumbnails fill without the user moving the mouse. True
    // when it drew one (more may wait).
    bool (*thumbnailStep)() = nullptr;

    // The eyedropper's live pick: the command panel's current tool id, the eyedropper's sample
    // size (false when it has no record), the active view's colour over that area under the
    // cursor, and making a colour the drawing colour.
    int32_t (*currentToolId)() = nullptr;
    bool (*eyedropperSampleSize)(int32_t& width, int32_t& height) = nullptr;
    std::optional<ColorSpec> (*sampleActiveView)(int32_t width, int32_t height) = nullptr;
    void (*setDrawingColor)(const ColorSpec& color) = nullptr;

    // The application keeps a tree for the next new document (a float dropped on the frame's
    // background); the active view then makes the document on WM_USER+103.
    void (*setPendingDocument)(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) = nullptr;

    // The variable menus' sources.
    const MacroList* (*recorders)() = nullptr;
    // UTF-8; unset: the frame's own custom tool shelf names them (tests replace it).
    std::vector<std::string> (*customToolNames)() = nullptr;
    std::vector<PluginMenuEntry> (*plugins)() = nullptr;
};

FrameLinks& frameLinks();
