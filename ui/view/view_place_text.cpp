// The text tool's click: the dialog on the view's kept settings, then the placement.
#include "ui/view/view_place_text.h"

#include <algorithm>
#include <memory>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/commands/content_bounds.h"
#include "document/layers/layer_adding.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/tree/ops/transfer.h"
#include "tools/params/data_color_para_base.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/dialogs/text/string_prop_fonts.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

// The source sits in a function-local static, so it exists from the first call on, whichever side
// installs or asks first. It starts empty, and an empty function means that no source is
// installed.
std::function<TextColour(int32_t)>& placeTextColourSource() {
    static std::function<TextColour(int32_t)> source;
    return source;
}

JQ::PixVec placeTextPixel(const TextColour& c) {
    JQ::PixVec v;
    for (uint16_t s : c) v.add(s);
    return v;
}

// A layer "新規ﾚｲﾔ" inserted above the engine's target and made the target; false when the
// target hangs nowhere.
bool placeTextNewLayer(UZudPinsel& engine, DocImageState* doc) {
    // The engine's target decides the place. Without a target, or with one that has no parent,
    // there is no list to insert into and nothing has been changed yet.
    JQ::FBitmap* current = engine.target;
    JQ::FBitmap* parent = current ? current->parent : nullptr;
    if (!parent) return false;
    int32_t index = -1;
    for (int32_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == current) index = i;
    if (index < 0) return false;
    // In the document's own colour model and depth (a CMYK document keeps CMYK layers).
    auto* state = dynamic_cast<ZudDocImageState*>(doc);
    std::unique_ptr<JQ::FBitmap> layer =
        state ? makeDocumentLayer(*state, parent->width, parent->height, true)
              : createRgbLayer(parent->width, parent->height, true, false, 16);
    if (!layer) return false;
    layer->setName(JQ::String("新規ﾚｲﾔ"));
    JQ::FBitmap* added = layer.get();
    // The new layer goes directly above the target: a target at index 2 puts it at 3. release()
    // gives the layer up to the aid, which is why the raw pointer was taken before this line.
    engine.runAid(new JQ::Pinsel::AidTreeIns(doc, parent, layer.release(), index + 1), 0);
    if (added->parent != parent) return false;
    // The selection counts positions in the document's current folder, so index + 1 fits only when
    // that folder is the parent used here.
    if (state && state->folder == parent) state->selectLayer(index + 1, 0);
    // The caller reads engine.target again for the float, so it has to name the new layer before
    // this returns.
    engine.target = added;
    return true;
}

}  // namespace

TextColour textColourOfChoice(int32_t choice) {
    // An installed source decides for every choice. Without one the choice is ignored and colour 1
    // of the command panel is returned.
    if (const auto& source = placeTextColourSource()) return source(choice);
    JQ::FColor16 first;
    getCommandPanel().colour().color1As16(first);
    return {first.red, first.green, first.blue};
}

void setTextColourSource(std::function<TextColour(int32_t choice)> source) {
    placeTextColourSource() = std::move(source);
}

bool textColourSourceInstalled() {
    return static_cast<bool>(placeTextColourSource());
}

// The text is rendered once into a layer the size of its measured box, cut down to the pixels
// really drawn, and handed to the engine as a float. The result starts as "nothing", so each early
// return before the placement reports that unless noMemory was set.
TextPlaceResult placeToolText(UZudPinsel& engine, DocImageState* doc, const TextToolSettings& s,
                              uint8_t charSet, int32_t x, int32_t y, const TextColour& colour) {
    TextPlaceResult result;
    // An empty rectangle: left equals right and top equals bottom, so the click gives a point and
    // no frame to the measuring.
    const TextRasterRect anchor{x, y, x, y};
    if (!stringPropMeasure(s, charSet, anchor, result.box)) return result;
    // The box plus one pixel, in 64 bits: a long text at a large size may not fit a layer.
    const int64_t w = int64_t{result.box.right} - result.box.left + 1;
    const int64_t h = int64_t{result.box.bottom} - result.box.top + 1;
    if (w <= 0 || h <= 0) return result;
    // Dividing instead of multiplying keeps the test free of overflow. For 10000 by 10000 the
    // limit gives 67108864 / 10000 = 6710, and 10000 is above it. Passing the test also bounds
    // both sides by the limit, so the casts to 32 bits below lose nothing.
    if (w > kTextLayerMaxPixels / h) {
        result.outcome = TextPlaceOutcome::noMemory;
        return result;
    }
    try {
        std::unique_ptr<JQ::FBitmap> drawn =
            createRgbLayer(static_cast<int32_t>(w), static_cast<int32_t>(h), true, false, 16);
        if (!drawn) throw JQ::Err(JQ::errMemory);
        drawn->fill(placeTextPixel({0, 0, 0}), 0);
        // Percent becomes the 16-bit range by integer division: 100 gives 65535 and 50 gives
        // 32767. The clamp comes first, since a value above 100 would not fit the cast.
        drawn->opacity = static_cast<uint16_t>(std::clamp(s.opacity, 0, 100) * 65535 / 100);
        TextRasterRect box;
        if (!stringPropRender(s, charSet, anchor, *drawn, box)) return result;
        // The bounds are taken from the rendered text and before the fill with the caller's
        // colour. They count from the corner of the drawn layer, not from the document's.
        const DocRect bounds = computeContentBounds(*drawn);
        if (bounds.empty()) return result;
        drawn->fill(placeTextPixel(colour), 0);
        std::unique_ptr<JQ::FBitmap> part =
            createRgbLayer(bounds.width(), bounds.height(), true, false, 16);
        if (!part) throw JQ::Err(JQ::errMemory);
        // The negative offset moves the first drawn pixel to the corner of the smaller layer, so
        // the transfer copies just the bounds.
        drawn->offset = {-bounds.left, -bounds.top};
        JQ::transferFrom(*part, JQ::kBlendNormal, *drawn, {}, true, false, 0, nullptr);
        // Back to document pixels: a box starting at 200 whose first drawn column is 3 puts the
        // float at 203.
        part->offset = {result.box.left + bounds.left, result.box.top + bounds.top};
        if (s.destination == TextToolSettings::toNewLayer) {
            // The group joins the inserted layer and the float into one undo step. It is closed
            // before "made" is tested, so the return for a failed insertion does not leave it
            // open.
            engine.groupUndo(doc, true);
            const bool made = placeTextNewLayer(engine, doc);
            if (made)
                engine.runAid(new JQ::Pinsel::AidSetFloat(doc, engine.target, part.release(), 0),
                              0);
            engine.groupUndo(doc, false);
            if (!made) return result;
        } else {
            engine.runAid(new JQ::Pinsel::AidSetFloat(doc, engine.target, part.release(), 0), 0);
        }
    } catch (JQ::Err e) {
        // Any other engine error keeps the outcome "nothing", and the caller then shows no
        // message.
        if (e == JQ::errMemory) result.outcome = TextPlaceOutcome::noMemory;
        return result;
    }
    result.outcome = TextPlaceOutcome::placed;
    return result;
}

void CZudView::placeTextAt(int32_t docX, int32_t docY) {
    // One record for the whole run: the last confirmed settings come back at the next click.
    static std::unique_ptr<TextToolSettings> kept;
    static uint8_t keptCharSet = 1;
    if (!kept) kept = std::make_unique<TextToolSettings>(TextToolSettings::viewDefaults());
    StringPropDlg dialog(this);
    dialog.committed = *kept;
    dialog.committedCharSet = keptCharSet;
    dialog.setUp(true, true);
    *kept = dialog.committed;
    // The resolution follows the picture under this view at each click, not the one of the last
    // placement; without a document state it is taken as 72.
    kept->setResolution(textResolution(link_.state ? link_.state->resolution : 72));
    dialog.committed = *kept;
    if (dialog.DoModal() != StringPropDlg::kIdOk) return;
    *kept = dialog.committed;
    keptCharSet = dialog.committedCharSet;
    bindEngine();
    const TextPlaceResult placed = placeToolText(getPinsel(), link_.state, *kept, keptCharSet, docX,
                                                 docY, textColourOfChoice(kept->colorChoice));
    // Only the lack of memory is reported; text that draws no pixel ends silently.
    if (placed.outcome == TextPlaceOutcome::noMemory)
        showDialogMessage(this, QStringLiteral("作業用メモリが不足しています。"));
}
