/*
 * Lets the hue dialogs edit an adjustment layer's filter while its window is open. Each editor is
 * built with a snapshot of the filter's parameters and the window record derived from it. apply
 * compares an incoming record with that opening record, keeps the stored parameter where a field
 * still matches, converts the others and invalidates the layer. runEditor hands the dialog its
 * record through runAdjustmentWindow, and a Cancel brings the snapshot back. Layer and filter are
 * held by reference and must outlive the editor.
 */
#include "filters/hue/hue_adjustment_editors.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "engine/bitmap/values/fcolor_value.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "filters/common/rounded_scale.h"
#include "filters/hue/hls_colour.h"
#include "filters/hue/hue_record_limits.h"
#include "filters/run/filter_window.h"

namespace {

// The window's record for the run; the Filter-menu command's own record comes back afterwards.
template <class Command, class Params>
int runAdjustmentWindow(Command& editor, const Params& record,
                        const std::function<void()>& cancel) {
    // Set up without the stored block and without storing: the Filter menu's block stays.
    editor.resetFlags(false);
    // The static record is shared with the Filter-menu command, so it is lent to the window for
    // the run and put back before the answer is looked at.
    const Params menuRecord = Command::staticRecord();
    Command::staticRecord() = record;
    const int answer = runFilterWindow(Command::kTemplate, editor);
    Command::staticRecord() = menuRecord;
    // Every answer other than OK counts as Cancel.
    if (answer == kFilterWindowOk) return 1;
    cancel();
    return 2;
}

std::optional<JQ::FColorValue> adjustmentColourOf(const JQ::FBitmap* source) {
    const auto* solid = dynamic_cast<const JQ::FBitmapSimpleColor*>(source);
    if (!solid) return std::nullopt;
    // A colour layer read from a document keeps its colour in its channel values alone (its
    // colour record reads as white), and those are what the filter replaces with.
    const JQ::PixVec& v = solid->channelValues;
    // A CMYK colour, or a layer without exactly three channel values, falls back to the colour
    // record.
    if (v.size() == 3 && solid->color.model != JQ::FColorValue::modelCmyk)
        return JQ::FColorValue(JQ::FColor16(v.get(0), v.get(1), v.get(2), 0xFFFF));
    return solid->color;
}

// A colour layer's colour as 24 bits of its high bytes; black when absent.
uint32_t adjustmentColorRef(const JQ::FBitmap* source) {
    const std::optional<JQ::FColorValue> c = adjustmentColourOf(source);
    if (!c) return 0;
    return uint32_t(c->rgb.red >> 8) | uint32_t(c->rgb.green >> 8) << 8 |
           uint32_t(c->rgb.blue >> 8) << 16;
}

std::unique_ptr<JQ::FBitmap> adjustmentSolidOfHls(int32_t h, int32_t s, int32_t l) {
    const uint32_t rgb = hlsToColorRef(h, s, l);
    // Multiplying by 257 repeats the byte, 0x80 becoming 0x8080, so 255 reaches 65535 and the high
    // byte read by adjustmentColorRef is the same again.
    const auto wide = [rgb](int shift) { return uint16_t((rgb >> shift & 0xFF) * 257); };
    return std::make_unique<JQ::FBitmapSimpleColor>(
        JQ::FColor16(wide(0), wide(8), wide(16), 0xFFFF));
}

}  // namespace

UZudColorChangeHueAja::UZudColorChangeHueAja(JQ::FBitmapFilterPixBlk& layer,
                                             JQ::Pinsel::FilterReplace& filter)
    : layer_(layer), filter_(filter) {
    // The two colour layers are not copied here; setColour moves each one aside when it is first
    // replaced.
    saved_.value = filter_.value;
    saved_.tolerance = filter_.tolerance;
    saved_.mode = filter_.mode;
    opening_ = recordFromFilter();
}

HueReplaceParams UZudColorChangeHueAja::recordFromFilter() const {
    HueReplaceParams r;
    // The slots are crossed: the window's source colour sits in the filter's second and its target
    // colour in first.
    const std::array<int32_t, 3> source = colorRefToHls(adjustmentColorRef(filter_.second.get()));
    const std::array<int32_t, 3> target = colorRefToHls(adjustmentColorRef(filter_.first.get()));
    r.sourceHue = source[0];
    r.sourceSaturation = source[1];
    r.sourceLightness = source[2];
    r.targetHue = target[0];
    r.targetSaturation = target[1];
    r.targetLightness = target[2];
    r.tolerance = scaleRounded(filter_.value, 200, 65535);
    r.method = filter_.mode >= 0 && filter_.mode <= 2 ? filter_.mode : 0;
    r.preview = 0;
    return limitHueReplace(r);
}

void UZudColorChangeHueAja::apply(const void* record) {
    if (!record) {
        restore();
        return;
    }
    const auto& r = *static_cast<const HueReplaceParams*>(record);
    const auto sameSource = [](const HueReplaceParams& a, const HueReplaceParams& b) {
        return a.sourceHue == b.sourceHue && a.sourceSaturation == b.sourceSaturation &&
               a.sourceLightness == b.sourceLightness;
    };
    const auto sameTarget = [](const HueReplaceParams& a, const HueReplaceParams& b) {
        return a.targetHue == b.targetHue && a.targetSaturation == b.targetSaturation &&
               a.targetLightness == b.targetLightness;
    };
    // A record equal to the opening one goes through restore, which also returns what the window
    // cannot show, such as a stored mode outside 0..2 or the float tolerance.
    if (sameSource(r, opening_) && sameTarget(r, opening_) && r.tolerance == opening_.tolerance &&
        r.method == opening_.method) {
        restore();
        return;
    }
    filter_.mode = r.method == 1 || r.method == 2 ? r.method : 0;
    // One window step spans about 328 filter units: a stored 1000 shows as 3, which would convert
    // back to 983. Reusing the saved value avoids that drift when only other fields changed.
    filter_.value =
        r.tolerance == opening_.tolerance
            ? saved_.value
            : static_cast<uint16_t>(std::clamp(scaleRounded(r.tolerance, 65535, 200), 0, 65535));
    // The window record has no field for this value, so it stays fixed until restore puts the
    // saved one back.
    filter_.tolerance = 0.005f;
    setColour(filter_.second, saved_.second, saved_.secondAside, sameSource(r, opening_),
              r.sourceHue, r.sourceSaturation, r.sourceLightness);
    setColour(filter_.first, saved_.first, saved_.firstAside, sameTarget(r, opening_), r.targetHue,
              r.targetSaturation, r.targetLightness);
    layer_.invalidateTree();
}

void UZudColorChangeHueAja::setColour(std::unique_ptr<JQ::FBitmap>& slot,
                                      std::unique_ptr<JQ::FBitmap>& saved, bool& aside,
                                      bool asOpened, int32_t h, int32_t s, int32_t l) {
    // While aside is false the slot holds the layer's own bitmap; once true, that bitmap waits in
    // saved and the slot holds a preview. The flag is needed because the original may itself be
    // null.
    if (asOpened) {
        if (aside) slot = std::move(saved);
        aside = false;
        return;
    }
    // Only the first change moves the original out; later ones replace just the preview, so saved
    // never receives a preview colour.
    if (!aside) saved = std::move(slot);
    aside = true;
    slot = adjustmentSolidOfHls(h, s, l);
}

void UZudColorChangeHueAja::restore() {
    filter_.value = saved_.value;
    filter_.tolerance = saved_.tolerance;
    filter_.mode = saved_.mode;
    // Without the flag test, a colour that was never replaced would be overwritten by an empty
    // saved pointer.
    if (saved_.firstAside) filter_.first = std::move(saved_.first);
    if (saved_.secondAside) filter_.second = std::move(saved_.second);
    saved_.firstAside = saved_.secondAside = false;
    layer_.invalidateTree();
}

int UZudColorChangeHueAja::runEditor() {
    // Cancel returns to the snapshot taken in the constructor, so the filter should not change
    // between construction and this call.
    return runAdjustmentWindow(*this, recordFromFilter(), [this] { restore(); });
}

HueShiftAdjustment::HueShiftAdjustment(JQ::FBitmapFilterPixBlk& layer,
                                       JQ::Pinsel::FilterHLS& filter, int32_t mode)
    : layer_(layer), filter_(filter), mode_(mode) {
    save();
}

// The three raw values and opening_ must be taken together, because apply pairs them to decide
// which fields changed.
void HueShiftAdjustment::save() {
    hue_ = filter_.hue;
    lightness_ = filter_.lightness;
    saturation_ = filter_.saturation;
    opening_ = recordFromFilter();
}

HueShiftParams HueShiftAdjustment::recordFromFilter() const {
    HueShiftParams r;
    r.hue = scaleRounded(filter_.hue, 1, 100);
    r.lightness = scaleRounded(filter_.lightness, 100, 65535);
    r.saturation = scaleRounded(filter_.saturation, 100, 65535);
    r.preview = 0;
    return limitHueShift(r);
}

void HueShiftAdjustment::apply(const void* record) {
    // Each apply starts again from the snapshot, so successive previews do not add up and a field
    // set back to its opening value regains its stored precision. Without a record this reset is
    // the whole job; the mode is written either way.
    filter_.mode = mode_;
    filter_.hue = hue_;
    filter_.lightness = lightness_;
    filter_.saturation = saturation_;
    if (record) {
        const auto& r = *static_cast<const HueShiftParams*>(record);
        // A stored hue of 1234 shows as 12: left at 12 it stays 1234, while 13 writes 1300.
        if (r.hue != opening_.hue) filter_.hue = scaleRounded(r.hue, 100, 1);
        if (r.lightness != opening_.lightness)
            filter_.lightness = scaleRounded(r.lightness, 65535, 100);
        if (r.saturation != opening_.saturation)
            filter_.saturation = scaleRounded(r.saturation, 65535, 100);
    }
    layer_.invalidateTree();
}

// apply without a record serves as the undo for Cancel.
int UZudColorChangeHueOneAja::runEditor() {
    return runAdjustmentWindow(*this, recordFromFilter(), [this] { apply(nullptr); });
}

// The snapshot dates from construction, so repeated runs of one editor all cancel back to that
// first state.
int UZudColorChangeHueAllAja::runEditor() {
    return runAdjustmentWindow(*this, recordFromFilter(), [this] { apply(nullptr); });
}
