/*
 * Keeps one document's node tree together with what depends on it: the pointers to its data,
 * selection and quick-mask groups, the current layer and channel, and the undo steps that swap
 * trees. A new tree enters through attachRoot or setRootWithUndo, which build a fresh quick-mask
 * group, or through swapRoot, which finds the group the tree already has. selectLayer turns the
 * current layer and channel into the painting engine's target and display root, and the code that
 * changes the tree, folder or quick mask ends up there to refresh them. Books, views and the panel
 * are reached only through the hooks in docHost(), each tested before its call, so the state also
 * works where none are installed.
 */
#include "document/zud_doc_image_state.h"

#include <utility>

#include "app/prefs/zud_regist.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_group.h"

namespace {

constexpr uint16_t kQuickMaskOpacity = 0xC000;
// The tools whose path drafter a layer choice steers: the path tool edits the path book's path,
// the path-text tool a text layer's own path.
constexpr int32_t kPathTool = 2616, kTextPathTool = 2740;

// The state the book box shows, so that destroying another document leaves it alone.
ZudDocImageState* gStateInBooks = nullptr;

// The state is noted even without an installed hook, because the destructor compares itself with
// it to decide whether the books must be emptied.
void showInBooks(ZudDocImageState* state) {
    gStateInBooks = state;
    if (auto* show = docHost().showInBooks) show(state);
}

void tellViews(ZudDocImageState& state, DocViewEvent event) {
    if (auto* tell = docHost().tellViews) tell(state, event);
}

JQ::Pinsel::Engine* paintingEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

// The preferences' quick-mask colour in the colour layer's own model.
void fillWithQuickMaskColour(JQ::FBitmap& layer) {
    // One value is added per plane, in the layer's own plane order. A negative CMYK component
    // becomes 0, since the cast to 16 bits alone would turn -1 into 65535.
    const ColorSpec& c = getRegist().quickMaskColor;
    JQ::PixVec colour;
    if (layer.kind() == JQ::kindCMYK) {
        for (int32_t v : {c.cyan, c.magenta, c.yellow, c.black})
            colour.add(static_cast<uint16_t>(v < 0 ? 0 : v));
    } else {
        for (int32_t v : {c.red, c.green, c.blue}) colour.add(static_cast<uint16_t>(v));
    }
    layer.fill(colour, 0);
}

// The layer a channel request addresses: its plane, its mask or itself.
JQ::FBitmap* targetOfChannel(JQ::FBitmap& layer, int32_t channel, int32_t maskChannel) {
    // The mask channel is 5 for a CMYK layer and 4 for others, so channels 1 to 4 or 1 to 3 mean
    // planes 0 to 3 or 0 to 2. Channel 0 is the layer itself, except that a filter layer is
    // addressed by its plane 0. The mask may be null here; selectLayer rules that out beforehand.
    if (channel == maskChannel) return layer.mask;
    if (channel > 0) return layer.plane(channel - 1);
    if (layer.kind() == JQ::kindFilter) return layer.plane(0);
    return &layer;
}

}  // namespace

// The one set of hooks for the whole program, built at the first call. As a static object it
// starts zeroed, so a hook nobody installed reads as null.
DocHost& docHost() {
    static DocHost host;
    return host;
}

ZudDocImageState::ZudDocImageState(CZudDoc* owner) : document(owner) {}

// Everything that still points at this state or its tree is cut loose before the members go: the
// books, the listener, the engine and the undo records, which hold a pointer to this state.
ZudDocImageState::~ZudDocImageState() {
    if (gStateInBooks == this) showInBooks(nullptr);
    if (auto* forget = docHost().forgetInBooks) forget(*this);
    if (root) {
        root->removeListener(&stat);
        JQ::Pinsel::Engine* engine = paintingEngine();
        auto inTree = [&](JQ::FBitmap* node) {
            // A node belongs to this tree when it is the root or names it as its root. One match
            // clears both engine pointers; an engine working on another document's tree is left
            // alone.
            return node && (node == root.get() || node->root == root.get());
        };
        if (engine && (inTree(engine->displayRoot) || inTree(engine->target))) {
            engine->displayRoot = nullptr;
            engine->target = nullptr;
        }
    }
    undo.clear();
}

void ZudDocImageState::detachFromBooks() {
    showInBooks(nullptr);
    if (auto* forget = docHost().forgetInBooks) forget(*this);
}

// Builds group > colour layer, whose mask is a group holding the plane and, above it, the
// inverting filter. quickMaskPlane walks the same nesting by index, so the plane must stay the
// first child of the mask group. Bits code 2 gives 16 bits, any other 8. Null when a part cannot
// be made; the parts already made are freed.
std::unique_ptr<JQ::FBitmap> ZudDocImageState::buildQuickMaskGroup(int32_t width, int32_t height,
                                                                   bool cmyk, int32_t bitsCode) {
    const int32_t bits = bitsCode == 2 ? 16 : 8;
    std::unique_ptr<JQ::FBitmap> group = createGroup(width, height);
    std::unique_ptr<JQ::FBitmap> layer = cmyk ? createCmykLayer(width, height, false, false, bits)
                                              : createRgbLayer(width, height, false, false, bits);
    std::unique_ptr<JQ::FBitmap> maskGroup = createGroup(width, height);
    std::unique_ptr<JQ::FBitmap> plane(JQ::FBitmap::createPlane(width, height, 1, bits, nullptr));
    if (!group || !layer || !maskGroup || !plane) return nullptr;
    fillWithQuickMaskColour(*layer);
    layer->setOpacity(kQuickMaskOpacity);
    layer->setVisible(false);
    // The mask shows the inverse of the plane: where the plane is 0xFFFF (selected) the colour
    // layer is hidden.
    auto negative = std::make_unique<JQ::FBitmapFilterPixBlk>(width, height, 1);
    negative->setFilter(
        new JQ::Pinsel::AdjustmentFilter(std::make_unique<JQ::Pinsel::FilterNega>()), true);
    negative->notify(JQ::evPlanesChanged, negative.get());
    // From here each release() hands the node to its new parent, so the unique pointers no longer
    // own it.
    maskGroup->appendChild(plane.release(), false);
    maskGroup->appendChild(negative.release(), false);
    layer->setMask(maskGroup.release(), false);
    group->appendChild(layer.release(), false);
    return group;
}

// Null at any missing level, which happens for a tree without a system group; callers must test
// the result.
JQ::FBitmap* ZudDocImageState::quickMaskPlane() const {
    if (!quickMaskGroup || quickMaskGroup->childCount() == 0) return nullptr;
    JQ::FBitmap* layer = quickMaskGroup->child(0);
    if (!layer || !layer->mask || layer->mask->childCount() == 0) return nullptr;
    return layer->mask->child(0);
}

// Expects the data group and, as the root's child 1, a system group whose child 0 is the selection
// group. The quick-mask group becomes child 1 of the system group, the place where swapRoot looks
// for it later. Without a system group the document simply has no quick mask.
void ZudDocImageState::takeTree(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t bitsCode,
                                bool cmyk) {
    root = std::move(tree);
    image = folder = dataGroupOf(*root);
    JQ::FBitmap* system = root->childCount() > 1 ? root->child(1) : nullptr;
    selectGroup = system && system->childCount() > 0 ? system->child(0) : nullptr;
    quickMaskGroup = nullptr;
    quickMaskBitmap = nullptr;
    if (!system) return;
    // A quick-mask group that came with a file is never kept.
    while (system->childCount() > 1) {
        // Removing only detaches the node, so it is deleted here. The index stays 1 because the
        // later children move down.
        JQ::FBitmap* stale = system->child(1);
        system->removeChild(1, true);
        delete stale;
    }
    std::unique_ptr<JQ::FBitmap> group =
        buildQuickMaskGroup(root->width, root->height, cmyk, bitsCode);
    if (group) {
        quickMaskGroup = group.get();
        quickMaskBitmap = group->child(0);
        system->appendChild(group.release(), true);
    }
    system->setVisible(true);
    if (selectGroup) selectGroup->setVisible(false);
}

// Needs a root. A tree that brings paths keeps them as they are, and the name is used only when
// there are none.
void ZudDocImageState::ensurePath(const char* name) {
    if (root->paths.count == 0) {
        auto* path = new JQ::FStroke::Basis();
        path->name = JQ::String(name);
        root->addPath(path);
    }
    tellViews(*this, DocViewEvent::linkFirstPath);
}

// For the first tree only: 0 when there is a root already or no tree is given. No undo step is
// recorded, unlike in setRootWithUndo.
int ZudDocImageState::attachRoot(std::unique_ptr<JQ::FBitmapRoot> tree) {
    if (root || !tree) return 0;
    takeTree(std::move(tree), info.bitsPerChannel == 8 ? 1 : 2, info.colorMode == 1);
    root->addListener(&stat);
    ensurePath(kNewPathName);
    info.blockVersion = 512;
    info.width = root->width;
    info.height = root->height;
    info.resolution = 72;
    info.bitsPerChannel = 8;
    info.colorMode = 0;
    showInBooks(this);
    return 1;
}

// Replaces the tree as an undoable step. A null tree answers 0 and changes nothing.
int ZudDocImageState::setRootWithUndo(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t bitsCode,
                                      bool cmyk) {
    if (!tree) return 0;
    detachFromBooks();
    // The old depth and model are read before info changes, because the undo record must carry
    // those that belong to the old tree.
    const int32_t oldCode = info.bitsPerChannel == 16 ? 2 : 1;
    const bool oldCmyk = info.colorMode == 1;
    if (root) root->removeListener(&stat);
    // The record takes over the old root, already without its listener. This must come before
    // takeTree, whose assignment to root would otherwise delete the old tree.
    undo.push(std::make_unique<UZudUndoRoot>(this, root.release(), oldCode, oldCmyk));
    takeTree(std::move(tree), oldCode, oldCmyk);
    setBitsCode(bitsCode);
    info.colorMode = cmyk ? 1 : 0;
    root->addListener(&stat);
    ensurePath(kRevertPathName);
    // The old indexes mean nothing in the new tree. They are reset before activate(), which
    // selects again whatever they hold.
    currentLayer = 0;
    currentChannel = 0;
    selectionBookEntry = -1;
    showInBooks(this);
    info.width = getWidth();
    info.height = getHeight();
    activate();
    return 1;
}

// Puts a tree in place without recording an undo step and gives the previous one to the caller.
// The views drop their caches while the old tree is still in place and attach them again only when
// the new one is fully set up. A null tree leaves the document without a root.
std::unique_ptr<JQ::FBitmapRoot> ZudDocImageState::swapRoot(std::unique_ptr<JQ::FBitmapRoot> tree,
                                                            int32_t bitsCode, bool cmyk) {
    tellViews(*this, DocViewEvent::detachCaches);
    detachFromBooks();
    if (root) root->removeListener(&stat);
    std::unique_ptr<JQ::FBitmapRoot> old = std::move(root);
    root = std::move(tree);
    image = folder = root ? dataGroupOf(*root) : nullptr;
    JQ::FBitmap* system = root && root->childCount() > 1 ? root->child(1) : nullptr;
    selectGroup = system && system->childCount() > 0 ? system->child(0) : nullptr;
    quickMaskGroup = system && system->childCount() > 1 ? system->child(1) : nullptr;
    quickMaskBitmap =
        quickMaskGroup && quickMaskGroup->childCount() > 0 ? quickMaskGroup->child(0) : nullptr;
    setBitsCode(bitsCode);
    info.colorMode = cmyk ? 1 : 0;
    if (root) {
        root->addListener(&stat);
        // The depth found in the tree overrides the code passed in: code 1 with a 16-bit tree ends
        // as 16.
        info.bitsPerChannel = treeBitDepth(*root) == 16 ? 16 : 8;
    }
    currentLayer = 0;
    currentChannel = 0;
    selectionBookEntry = -1;
    showInBooks(this);
    tellViews(*this, DocViewEvent::attachCaches);
    activate();
    return old;
}

// Exchanges trees through raw pointers: the given root is owned here afterwards, the returned one
// by the caller. depthCode and cmyk go in describing the new tree and come out describing the old,
// so passing all three back reverses the exchange. For example, an 8-bit RGB document given code 2
// returns code 1 and cmyk false. Null or a node that is no root comes straight back with nothing
// changed.
JQ::FBitmap* ZudDocImageState::switchRoot(JQ::FBitmap* tree, int32_t& depthCode, bool& cmyk) {
    if (!tree || tree->kind() != JQ::kindRoot) return tree;
    const int32_t oldCode = info.bitsPerChannel == 16 ? 2 : 1;
    const bool oldCmyk = info.colorMode == 1;
    std::unique_ptr<JQ::FBitmapRoot> old = swapRoot(
        std::unique_ptr<JQ::FBitmapRoot>(static_cast<JQ::FBitmapRoot*>(tree)), depthCode, cmyk);
    depthCode = oldCode;
    cmyk = oldCmyk;
    return old.release();
}

void ZudDocImageState::activate() {
    showInBooks(this);
    // -1 stands for the current layer and channel, so this only aims the engine at them again.
    selectLayer(-1, -1);
    if (auto* refresh = docHost().refreshPanel)
        refresh(info.paperColor, info.bitsPerChannel, info.colorMode == 1);
}

void ZudDocImageState::setCurrentFolder(JQ::FBitmap* container) {
    folder = container;
    currentLayer = 0;
    currentChannel = 0;
    selectLayer(0, 0);
}

// Index -1 means the current layer with its current channel, whatever channel is passed. An index
// out of range falls back to the last child: 7 in a folder of 3 selects 2 with channel 0. The
// answer is false when the request had to be corrected, though a layer is still selected; quick
// mask and an empty folder answer true.
bool ZudDocImageState::selectLayer(int32_t index, int32_t channel) {
    if (index == -1) {
        index = currentLayer;
        channel = currentChannel;
    }
    JQ::Pinsel::Engine* engine = paintingEngine();
    const int32_t n = folder ? folder->childCount() : 0;
    bool valid = index >= 0 && index < n;
    if (!valid) {
        index = n - 1;
        channel = 0;
    }
    // In quick mask the engine paints on the plane whatever layer is asked for. currentLayer and
    // currentChannel stay untouched, so leaving the mode returns to the layer chosen before it.
    if (quickMask) {
        if (engine) {
            engine->target = quickMaskPlane();
            engine->displayRoot = root.get();
        }
        return true;
    }
    // Only an empty or missing folder gets here, since the fallback index is then 0 - 1 = -1. The
    // folder itself becomes the target.
    if (index < 0) {
        if (engine) {
            engine->target = folder;
            engine->displayRoot = root.get();
        }
        currentLayer = -1;
        currentChannel = 0;
        return true;
    }
    JQ::FBitmap& layer = *folder->child(index);
    const int32_t maskChannel = layer.kind() == JQ::kindCMYK ? 5 : 4;
    // The mask channel counts only when the layer has a mask: channel 4 of an RGB layer without
    // one becomes channel 0, and the call answers false.
    if (channel < 0 || channel > maskChannel || (channel == maskChannel && !layer.mask)) {
        channel = 0;
        valid = false;
    }
    currentLayer = index;
    currentChannel = channel;
    // When the mask of a hidden layer is chosen, the mask alone is displayed instead of the whole
    // tree.
    const bool overlay = channel == maskChannel && !layer.visible;
    if (engine) {
        engine->target = targetOfChannel(layer, channel, maskChannel);
        engine->displayRoot = overlay ? layer.mask : root.get();
    }
    // The views are told only when the overlay goes on or off, not at each selection.
    if ((overlay ? 1 : 0) != maskOverlay) {
        maskOverlay = overlay ? 1 : 0;
        showMaskOverlay();
    }
    followPaths(layer);
    return valid;
}

// A layer's own path reaches the drafter only with the path-text tool. A layer without one clears
// the active path, except under the path tool, which works on the book's path and not on the
// layer's. A layer with a path leaves the drafter alone under other tools.
void ZudDocImageState::followPaths(JQ::FBitmap& layer) {
    JQ::Pinsel::Engine* engine = paintingEngine();
    JQ::Pinsel::Drafter* drafter = engine ? engine->drafter.get() : nullptr;
    const int32_t tool = docHost().currentToolId ? docHost().currentToolId() : 0;
    if (drafter) {
        if (layer.path) {
            if (tool == kTextPathTool) drafter->setActivePath(layer.path);
        } else if (tool != kPathTool) {
            drafter->setActivePath(nullptr);
        }
    }
    tellViews(*this, DocViewEvent::followPaths);
    // Comes after the views have been told, so the path tool takes the book's path as it stands
    // then.
    if (drafter && tool == kPathTool) drafter->setActivePath(bookPath());
}

JQ::FStroke::Basis* ZudDocImageState::bookPath() const {
    if (!root) return nullptr;
    if (root->currentPath) return root->currentPath;
    // The path book selects its first row until the user picks another.
    return root->paths.count > 0 ? root->paths[0] : nullptr;
}

void ZudDocImageState::showMaskOverlay() {
    tellViews(*this, DocViewEvent::maskOverlay);
}

void ZudDocImageState::setBitsCode(int32_t code) {
    info.bitsPerChannel = code == 2 ? 16 : 8;
}

int32_t ZudDocImageState::getWidth() const {
    return image ? image->width : 0;
}

int32_t ZudDocImageState::getHeight() const {
    return image ? image->height : 0;
}

// False when the mode is already as asked, in which case no undo step is recorded.
bool ZudDocImageState::setQuickMask(bool on) {
    if (on == isQuickMask()) return false;
    if (on)
        quickMaskOn();
    else
        quickMaskOff();
    return true;
}

// Opens or closes one undo group around the steps of a mode change. It does nothing when the
// engine is missing or is not a UZudPinsel.
void ZudDocImageState::groupQuickMaskUndo(bool open) {
    if (auto* adapter = dynamic_cast<UZudPinsel*>(paintingEngine())) adapter->groupUndo(this, open);
}

// Goes through the adapter when there is one, so that the record falls into the group opened by
// groupQuickMaskUndo; otherwise it goes straight to the ring.
void ZudDocImageState::pushQuickMaskRecord(uint8_t flag) {
    auto record = std::make_unique<UZudUndoQuickMask>(this, flag);
    if (auto* adapter = dynamic_cast<UZudPinsel*>(paintingEngine()))
        adapter->addUndo(this, std::move(record));
    else
        undo.push(std::move(record));
}

void ZudDocImageState::runSelectionAid(JQ::Pinsel::Engine& engine, JQ::Pinsel::Aid* aid) {
    // The selection belongs to the root, whatever layer is current: the action runs with the
    // root as the engine's document and no target, and the targets come back afterwards.
    struct Restore {
        JQ::Pinsel::Engine& engine;
        JQ::FBitmap* target;
        JQ::FBitmapRoot* documentRoot;
        ~Restore() {
            // Done in a destructor so that the engine gets its targets back even when the action
            // throws.
            engine.target = target;
            engine.documentRoot = documentRoot;
        }
    } restore{engine, engine.target, engine.documentRoot};
    engine.target = nullptr;
    engine.documentRoot = root.get();
    engine.runAid(aid, 0);
}

// The plane starts at 0xFFFF, which the inverting mask turns into a hidden colour layer, so
// without a selection the picture looks unchanged. A selection is composed into it and then
// released. The release and the mode record share one undo group.
void ZudDocImageState::quickMaskOn() {
    JQ::FBitmap* plane = quickMaskPlane();
    if (plane) plane->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
    if (quickMaskBitmap) fillWithQuickMaskColour(*quickMaskBitmap);
    JQ::Pinsel::Engine* engine = paintingEngine();
    std::unique_ptr<JQ::FBitmap> selection(engine ? engine->copySelectionMask() : nullptr);
    groupQuickMaskUndo(true);
    if (selection) {
        // The selection moves into the plane; releasing it is an undoable step of its own.
        if (plane) JQ::composeFrom(*plane, JQ::kBlendNormal, *selection, false);
        selection.reset();
        runSelectionAid(*engine, new JQ::Pinsel::AidSelectionOff(this, 0, false));
    } else if (plane) {
        plane->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
    }
    // Must be set before selectLayer below, which aims the engine at the plane only while the flag
    // is on.
    quickMask = 1;
    pushQuickMaskRecord(1);
    groupQuickMaskUndo(false);
    if (quickMaskBitmap) quickMaskBitmap->setVisible(true);
    selectLayer(-1, 0);
}

void ZudDocImageState::quickMaskOff() {
    // Cleared first, because selectLayer would otherwise keep the plane as target instead of
    // returning to the current layer.
    quickMask = 0;
    if (quickMaskBitmap) quickMaskBitmap->setVisible(false);
    selectLayer(-1, 0);
    // The plane, as it stands, becomes the selection.
    JQ::FBitmap* plane = quickMaskPlane();
    // The selection is a copy, so the plane stays in the tree.
    std::unique_ptr<JQ::FBitmap> selection;
    if (plane)
        selection.reset(plane->copyWithAttributes(plane->width, plane->height, plane->tag,
                                                  plane->opequePlane != nullptr));
    if (selection) {
        selection->copyPixelsFrom(*plane);
        selection->offset = plane->offset;
        // The copy is reset to 0xFFFF, the selected value, before the plane is composed onto it,
        // so where the plane contributes nothing the area counts as selected.
        selection->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
        JQ::composeFrom(*selection, JQ::kBlendNormal, *plane, false);
    }
    // The mode record comes before the selection swap, the mirror of quickMaskOn, where the
    // selection goes first.
    groupQuickMaskUndo(true);
    pushQuickMaskRecord(0);
    JQ::Pinsel::Engine* engine = paintingEngine();
    if (selection && engine)
        runSelectionAid(*engine,
                        new JQ::Pinsel::AidSelectionSwap(this, 0, false, selection.release()));
    groupQuickMaskUndo(false);
}

// The first of the document's views that the host recognises as a book view; null without a
// document, a hook or such a view.
BookView* ZudDocImageState::view() {
    auto* bookView = docHost().bookViewOf;
    if (!document || !bookView) return nullptr;
    for (CView* v : document->views())
        if (BookView* found = bookView(v)) return found;
    return nullptr;
}

void ZudDocImageState::forEachView(void (*visit)(BookView&, const void*), const void* context) {
    auto* bookView = docHost().bookViewOf;
    if (!document || !bookView) return;
    // A copy of the list, so a visit may change the document's own list during the loop. A visit
    // must not delete a view whose turn is still to come.
    const std::vector<CView*> views = document->views();
    for (CView* v : views)
        if (BookView* found = bookView(v)) visit(*found, context);
}

// The copy holds the pixels as well as the size and attributes, and replaces the one kept before.
// Null just drops the kept copy; the passed bitmap stays the caller's.
void ZudDocImageState::keepEmptyCopy(JQ::FBitmap* bitmap) {
    if (!bitmap) {
        savedSelection.reset();
        return;
    }
    savedSelection.reset(bitmap->copyWithAttributes(bitmap->width, bitmap->height, bitmap->tag,
                                                    bitmap->opequePlane != nullptr));
    if (savedSelection) savedSelection->copyPixelsFrom(*bitmap);
}
