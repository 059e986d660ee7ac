/*
 * Builds the layer trees the program works with, recognises their layouts, converts one layout to
 * another and draws a tree to a device context. createRootTree makes the common skeleton, and the
 * document builders hang their pixel layers under its first group, found by dataGroupOf.
 * writeZarvoDesign builds, classifyTree recognises and convertDesignTree takes apart the same
 * nested shape, so a change to it must be made in all three. A node belongs to a unique_ptr until
 * it is appended; from then on its parent holds it and the code here keeps plain pointers or
 * references. Builders report library errors as null through nullOnLibraryError.
 */
#include "app/tree/tree_builders.h"

#include <string>

#include "app/env/bitmap_tree_files.h"
#include "app/shell_seams.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/wdc/wdc.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

constexpr int32_t kZarvoWidth = 640;
constexpr int32_t kZarvoHeight = 480;
constexpr int32_t kZarvoLayers = 6;

std::unique_ptr<JQ::FBitmapGroup> namedGroup(int32_t w, int32_t h, const char* name) {
    auto group = std::make_unique<JQ::FBitmapGroup>(w, h, 1);
    group->name = JQ::String(name);
    return group;
}

bool isGroupNamed(JQ::FBitmap* node, const char* name) {
    // The null check lets callers pass the result of child() directly; the name must match
    // exactly, case included.
    return node && node->kind() == JQ::kindGroup && std::string(node->name.c_str()) == name;
}

bool isRgbLayer(JQ::FBitmap* node) {
    return node && node->kind() == JQ::kindRGB;
}

// The count must match exactly, and a null child fails the test like a child of another kind.
bool holdsOnlyRgbLayers(JQ::FBitmap* group, int32_t count) {
    if (!group || group->kind() != JQ::kindGroup || group->childCount() != count) return false;
    for (JQ::FBitmap* child : group->children())
        if (!isRgbLayer(child)) return false;
    return true;
}

// Opacity plane and mask of a new pixel layer.
void giveCompanions(JQ::FBitmap& layer, bool withOpacity, bool withMask, int32_t bits) {
    // The fills are the two ends of the 16-bit range, 0 for opacity and 0xFFFF for the mask, and
    // are given in that range for 8-bit layers too.
    if (withOpacity) layer.newOpeque(0, bits);
    if (withMask) layer.newMask(0xFFFF, bits);
}

// Runs a builder step; the library's error becomes null.
template <typename Build>
auto nullOnLibraryError(Build build) -> decltype(build()) {
    // Only JQ::Err and std::bad_alloc become null; other exceptions pass through. The build step
    // must return a pointer type, since null is the failure value, and should hold unfinished
    // nodes in unique_ptr so that unwinding frees them.
    try {
        return build();
    } catch (const JQ::Err&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A layer of the Zarvo exports: 8-bit RGB, transparent.
std::unique_ptr<JQ::FBitmap> zarvoLayer(bool withMask) {
    return createRgbLayer(kZarvoWidth, kZarvoHeight, true, withMask, 8);
}

void appendOrThrow(JQ::FBitmap& parent, std::unique_ptr<JQ::FBitmap> child) {
    // Callers run this inside nullOnLibraryError, where the throw for a missing child ends the
    // whole build with null.
    if (!child) throw JQ::Err(JQ::errMemory);
    parent.appendChild(child.release(), true);
}

}  // namespace

std::unique_ptr<JQ::FBitmapRoot> createRoot(int32_t width, int32_t height) {
    return nullOnLibraryError([&] {
        auto root = std::make_unique<JQ::FBitmapRoot>(width, height);
        root->initDefaults();
        return root;
    });
}

std::unique_ptr<JQ::FBitmapGroup> createGroup(int32_t width, int32_t height) {
    return nullOnLibraryError([&] { return std::make_unique<JQ::FBitmapGroup>(width, height, 1); });
}

std::unique_ptr<JQ::FBitmapRoot> createRootTree(int32_t width, int32_t height) {
    return nullOnLibraryError([&]() -> std::unique_ptr<JQ::FBitmapRoot> {
        std::unique_ptr<JQ::FBitmapRoot> root = createRoot(width, height);
        if (!root) return nullptr;
        // Data must be appended first and System second: dataGroupOf takes child 0 by position,
        // and classifyTree checks both names in this order. Select is a hidden group inside
        // System, so the root itself has just two children.
        auto data = namedGroup(width, height, "Data");
        auto system = namedGroup(width, height, "System");
        auto select = namedGroup(width, height, "Select");
        select->visible = 0;
        system->appendChild(select.release(), true);
        root->appendChild(data.release(), true);
        root->appendChild(system.release(), true);
        return root;
    });
}

std::unique_ptr<JQ::FBitmap> createRgbLayer(int32_t width, int32_t height, bool withOpacity,
                                            bool withMask, int32_t bits) {
    // Other depths are refused here, before anything is allocated.
    if (bits != 8 && bits != 16) return nullptr;
    return nullOnLibraryError([&]() -> std::unique_ptr<JQ::FBitmap> {
        auto layer = std::make_unique<JQ::FBitmapRGB>(width, height, 1, bits, true);
        layer->channelColors.flag = 0;
        giveCompanions(*layer, withOpacity, withMask, bits);
        return layer;
    });
}

std::unique_ptr<JQ::FBitmap> createCmykLayer(int32_t width, int32_t height, bool withOpacity,
                                             bool withMask, int32_t bits) {
    if (bits != 8 && bits != 16) return nullptr;
    return nullOnLibraryError([&]() -> std::unique_ptr<JQ::FBitmap> {
        std::unique_ptr<JQ::FBitmap> layer(JQ::FBitmapCMYK::withPlanes(width, height, 1, bits));
        // The flag is 1 for CMYK layers and 0 for RGB layers.
        layer->channelColors.flag = 1;
        giveCompanions(*layer, withOpacity, withMask, bits);
        return layer;
    });
}

std::unique_ptr<JQ::FBitmapRoot> createStandardTree(int32_t width, int32_t height, bool transparent,
                                                    int32_t bits, bool cmyk) {
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(width, height);
    if (!root) return nullptr;
    // The single layer gets an opacity plane only when transparent is set, and no mask. An
    // unsupported bit depth shows up here as a null layer, and the finished skeleton is freed with
    // root.
    std::unique_ptr<JQ::FBitmap> layer =
        cmyk ? createCmykLayer(width, height, transparent, false, bits)
             : createRgbLayer(width, height, transparent, false, bits);
    if (!layer) return nullptr;
    return nullOnLibraryError([&]() -> std::unique_ptr<JQ::FBitmapRoot> {
        layer->setName(JQ::String(""));
        dataGroupOf(*root)->appendChild(layer.release(), true);
        // root is captured by reference, so it is not a local of the lambda and would not be moved
        // implicitly; a plain return would try to copy the unique_ptr.
        return std::move(root);
    });
}

std::unique_ptr<JQ::FBitmapRoot> createZarvoLayout(int32_t width, int32_t height) {
    static const char* const kNames[kZarvoLayers] = {"背景", "写真",  "ﾌﾚｰﾑ",
                                                     "ﾍﾟﾝ",  "文字1", "文字2"};
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(width, height);
    if (!root) return nullptr;
    for (int32_t i = 0; i < kZarvoLayers; ++i) {
        // Only the first two layers get a mask; convertDesignTree tests target.mask and so copies
        // masks just for those.
        std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(width, height, true, i < 2, 8);
        if (!layer) return nullptr;
        // The returned pointer serves only as a success flag. It is taken before release(),
        // because layer.get() is null afterwards and would look like a failure.
        if (!nullOnLibraryError([&]() -> JQ::FBitmap* {
                layer->setName(JQ::String(kNames[i]));
                JQ::FBitmap* kept = layer.get();
                dataGroupOf(*root)->appendChild(layer.release(), true);
                return kept;
            }))
            return nullptr;
    }
    return root;
}

int writeZarvoFrame(JQ::ARCBase& arc, JQ::FBitmap& tree) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRoot(kZarvoWidth, kZarvoHeight);
    std::unique_ptr<JQ::FBitmap> layer = zarvoLayer(true);
    if (!root || !layer) return 0;
    // The reference is taken before release() empties layer. The root then holds the frame and
    // must live until the save is done, though only the frame, not the root, is passed to the
    // archive.
    JQ::FBitmap& frame = *layer;
    root->appendChild(layer.release(), true);
    JQ::composeFrom(frame, JQ::kBlendNormal, tree, true);
    return saveBitmapTreeToArchive(arc, frame);
}

// Builds the nested six-layer tree, copies the first children of the given tree into its layers in
// order, and saves it from the root down. Returns 0 if the tree cannot be built, otherwise the
// result of the save.
int writeZarvoDesign(JQ::ARCBase& arc, JQ::FBitmap& tree) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRoot(kZarvoWidth, kZarvoHeight);
    if (!root) return 0;
    JQ::FBitmap* layers[kZarvoLayers] = {};
    const bool built = nullOnLibraryError([&]() -> JQ::FBitmap* {
        auto first = createGroup(kZarvoWidth, kZarvoHeight);
        auto second = createGroup(kZarvoWidth, kZarvoHeight);
        auto third = createGroup(kZarvoWidth, kZarvoHeight);
        auto inner = createGroup(kZarvoWidth, kZarvoHeight);
        if (!first || !second || !third || !inner) return nullptr;
        // Parent of each layer by index: 0 goes to first, 1 to second, 2 and 3 to third, 4 and 5
        // to inner.
        JQ::FBitmap* groups[kZarvoLayers] = {first.get(), second.get(), third.get(),
                                             third.get(), inner.get(),  inner.get()};
        for (int32_t i = 0; i < kZarvoLayers; ++i) {
            std::unique_ptr<JQ::FBitmap> layer = zarvoLayer(i < 2);
            if (!layer) return nullptr;
            // These plain pointers stay valid after the moves below, since appending changes only
            // who holds the layer.
            layers[i] = layer.get();
            appendOrThrow(*groups[i], std::move(layer));
        }
        // inner is appended after layers 2 and 3, which makes it child 2 of third, the place where
        // classifyTree and convertDesignTree look for it.
        appendOrThrow(*third, std::move(inner));
        appendOrThrow(*root, std::move(first));
        appendOrThrow(*root, std::move(second));
        appendOrThrow(*root, std::move(third));
        return root.get();
    });
    if (!built) return 0;
    // A tree with four children fills layers 0 to 3 and leaves the last two as created; children
    // beyond the sixth are ignored.
    const int32_t count = std::min(tree.childCount(), kZarvoLayers);
    for (int32_t i = 0; i < count; ++i)
        if (JQ::FBitmap* child = tree.child(i))
            JQ::transferFrom(*layers[i], JQ::kBlendNormal, *child, {}, true, false, 0, nullptr);
    return saveBitmapTreeToArchive(arc, *root);
}

std::unique_ptr<JQ::FBitmapRoot> convertDesignTree(JQ::FBitmap& design) {
    // This check is what makes the unchecked child() chains below valid: the design layout
    // guarantees each group and layer they reach.
    if (classifyTree(design) != kLayoutDesign) return nullptr;
    std::unique_ptr<JQ::FBitmapRoot> zarvo = createZarvoLayout(kZarvoWidth, kZarvoHeight);
    if (!zarvo) return nullptr;
    JQ::FBitmap& third = *design.child(2);
    // Flattens the nested groups into the order of the layers under Data, so sources[i] belongs to
    // data.child(i). It is the same order in which writeZarvoDesign fills its groups.
    JQ::FBitmap* sources[kZarvoLayers] = {
        design.child(0)->child(0), design.child(1)->child(0), third.child(0), third.child(1),
        third.child(2)->child(0),  third.child(2)->child(1)};
    JQ::FBitmap& data = *dataGroupOf(*zarvo);
    return nullOnLibraryError([&]() -> std::unique_ptr<JQ::FBitmapRoot> {
        for (int32_t i = 0; i < kZarvoLayers; ++i) {
            JQ::FBitmap& source = *sources[i];
            JQ::FBitmap& target = *data.child(i);
            // The mask is copied on its own, so it must not cut the layer's pixels.
            JQ::FBitmap* mask = source.mask;
            const uint8_t maskShown = mask ? mask->visible : 0;
            if (mask) mask->setVisible(false);
            JQ::transferFrom(target, JQ::kBlendNormal, source, {}, true, false, 0, nullptr);
            if (mask) {
                mask->setVisible(maskShown != 0);
                if (target.mask) {
                    // The mask borrows the layer's offset so that it lands in the target where the
                    // layer's pixels did, and is shown while it serves as a source itself. Both
                    // settings are put back afterwards, as the design tree belongs to the caller.
                    const IntPoint kept = mask->offset;
                    mask->setOffset(source.offset, false);
                    const uint8_t shown = mask->visible;
                    mask->setVisible(true);
                    JQ::transferFrom(*target.mask, JQ::kBlendNormal, *mask, {}, false, false, 0,
                                     nullptr);
                    mask->setVisible(shown != 0);
                    mask->setOffset(kept, false);
                }
            }
        }
        return std::move(zarvo);
    });
}

// Depth of the first layer, searched depth first, whose plane 0 is 8 or 16 bits; -1 if there is
// none. A tree that mixes depths therefore reports the one met first: a group holding a 16-bit and
// then an 8-bit layer gives 16.
int32_t treeBitDepth(JQ::FBitmap& tree) {
    const int32_t kind = tree.kind();
    if (kind == JQ::kindRGB || kind == JQ::kindCMYK || kind == JQ::kindFilter) {
        JQ::FBitmap* plane = tree.planeCount() > 0 ? tree.plane(0) : nullptr;
        if (plane && plane->kind() == JQ::kind16Bit) return 16;
        if (plane && plane->kind() == JQ::kind8Bit) return 8;
        return -1;
    }
    if (kind != JQ::kindRoot && kind != JQ::kindGroup) return -1;
    for (JQ::FBitmap* child : tree.children())
        if (child)
            if (int32_t bits = treeBitDepth(*child); bits > 0) return bits;
    return -1;
}

int renewOpacityPlane(JQ::FBitmap* layer, uint16_t fill) {
    if (!layer) return 0;
    // The plane follows the layer's own depth; a node without a known depth (-1) gets 8 bits.
    // renewMask uses the same rule.
    layer->newOpeque(fill, treeBitDepth(*layer) == 16 ? 16 : 8);
    return 1;
}

int renewMask(JQ::FBitmap* layer, uint16_t fill) {
    if (!layer) return 0;
    layer->newMask(fill, treeBitDepth(*layer) == 16 ? 16 : 8);
    return 1;
}

std::unique_ptr<JQ::FBitmap> copyTree(JQ::FBitmap& tree) {
    return nullOnLibraryError([&] {
        const int32_t bits = treeBitDepth(tree);
        // An unknown depth is passed on as 0, because treeBitDepth reports it as -1.
        return std::unique_ptr<JQ::FBitmap>(JQ::duplicateAs(
            tree, nullptr, treeColorKind(tree), bits > 0 ? bits : 0, true, true, true, true));
    });
}

int32_t treeColorKind(JQ::FBitmap& tree) {
    // The kind follows from the number of channel colors the tree reports, not from the kind of
    // its nodes.
    return JQ::PlaneFormat::colorKind(tree.getChannelColors().size());
}

// Returns a reference to one process-wide flag, off at the start; setPrinterColorMatch writes
// through it and renderTreeToDC reads it when printing.
uint8_t& printerColorMatch() {
    static uint8_t on = 0;
    return on;
}

void setPrinterColorMatch(bool on) {
    printerColorMatch() = on ? 1 : 0;
}

bool renderTreeToDC(JQ::WDC& dc, JQ::FBitmap* tree, const BoundRect& rect, bool printing) {
    if (!tree) return false;
    // The rectangle includes its right and bottom edges: left 10 and right 109 make 100 columns. A
    // rectangle with no area counts as drawn and returns true.
    const int32_t w = rect.right - rect.left + 1;
    const int32_t h = rect.bottom - rect.top + 1;
    if (w < 1 || h < 1) return true;
    JQ::RgbTiles scratch;
    scratch.reset(0xFFFF, 0xFFFF, 0xFFFF);
    std::unique_ptr<JQ::FBitmap> sheet = createRgbLayer(w, h, false, false, 16);
    if (!sheet) return true;
    // The sheet has no opacity plane, so it is filled with white on its three channels first;
    // places the tree leaves uncovered come out white.
    JQ::PixVec white;
    white.append(3, 0xFFFF);
    sheet->fill(white, 0);
    const IntPoint kept = tree->offset;
    // Moves the tree so that the rectangle's top left corner falls on the sheet's origin: with
    // offset 5 and left 10, x becomes -5. The tree is the caller's, so the offset is restored on
    // both the normal and the throwing path.
    tree->setOffset({kept.x - rect.left, kept.y - rect.top}, false);
    try {
        JQ::composeFrom(*sheet, JQ::kBlendNormal, *tree, false);
    } catch (...) {
        tree->setOffset(kept, false);
        throw;
    }
    tree->setOffset(kept, false);
    dc.drawBitmapRegion({0, 0}, *sheet, scratch, w, h, false, 0, false,
                        printing && printerColorMatch() != 0 ? 8 : 0);
    return true;
}

// The design layout is recognised by structure alone, without names: two groups of one RGB layer,
// then a group of two RGB layers and a group of two more. The document layout goes by the names of
// its two groups and does not look inside them.
TreeLayout classifyTree(JQ::FBitmap& tree) {
    if (tree.kind() != JQ::kindRoot) return kLayoutNotRoot;
    if (tree.childCount() == 3) {
        JQ::FBitmap* third = tree.child(2);
        if (holdsOnlyRgbLayers(tree.child(0), 1) && holdsOnlyRgbLayers(tree.child(1), 1) && third &&
            third->kind() == JQ::kindGroup && third->childCount() == 3 &&
            isRgbLayer(third->child(0)) && isRgbLayer(third->child(1)) &&
            holdsOnlyRgbLayers(third->child(2), 2))
            return kLayoutDesign;
    }
    if (tree.childCount() == 2 && isGroupNamed(tree.child(0), "Data") &&
        isGroupNamed(tree.child(1), "System"))
        return kLayoutDocument;
    return kLayoutOtherRoot;
}

// Goes by position, not by name, so on a root of another layout it returns whatever child comes
// first, and null if there is none.
JQ::FBitmap* dataGroupOf(JQ::FBitmap& root) {
    return root.childCount() > 0 ? root.child(0) : nullptr;
}
