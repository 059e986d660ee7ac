/*
 * Holds the display options of a document view and applies them to up to two JQ::CacheView
 * objects, one over the main tree and one over an alternate tree. Setters store the option in a
 * member before passing it to the caches, so makeCache can give a cache created later the same
 * state. build and setAlternateTree create the caches and point currentCache_ at the newest;
 * release detaches both. The integer zoom factors follow the zoom and are recomputed when it or
 * the current cache changes.
 */
#include "ui/view/ccache_view.h"

#include <algorithm>

#include "app/prefs/zud_regist.h"

namespace {

// Limits a colour component to 16 bits before the narrowing cast, so 70000 becomes 65535 rather
// than wrapping to 4464, and a negative value becomes 0.
uint16_t cacheViewChannel(int32_t value) {
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
}

void cacheViewApplyWarning(JQ::CacheView& cache, const ColorSpec& colour) {
    cache.setWarningColor(cacheViewChannel(colour.red), cacheViewChannel(colour.green),
                          cacheViewChannel(colour.blue));
}

}  // namespace

CCacheView::CCacheView() : warningColor_(getRegist().cmykWarningColor) {}

CCacheView::~CCacheView() {
    release(true);
}

// The tree must not be null. The cache is registered with the tree first, then receives the stored
// options; several setters are skipped when the cache already has the value.
std::unique_ptr<JQ::CacheView> CCacheView::makeCache(JQ::FBitmap* tree) {
    auto cache = std::make_unique<JQ::CacheView>(tree);
    tree->addView(cache.get(), false);
    JQ::CacheView& c = *cache;
    c.setDrawOption(pathOverlay_);
    c.setStrokeView(strokeOverlay_ ? strokeView_ : nullptr);
    c.setShowSelection(selectionOutline_);
    if (c.smooth != enlargeCorrection_) c.setSmooth(enlargeCorrection_);
    if (c.directReduction != reduceCorrection_) c.setDirectReduction(reduceCorrection_);
    if (c.gridX != float(gridStepX_) || c.gridY != float(gridStepY_))
        c.setGridSpacing(float(gridStepX_), float(gridStepY_));
    if (c.showGrid != gridShown_) c.setShowGrid(gridShown_);
    if (c.zoomValue != zoom_) applyZoomTo(c, zoom_);
    c.setSnapToGrid(snap_);
    // Here -1 means no preview, so the new cache keeps the display transform it was created with.
    if (cmykPreview_ != -1) c.setDisplayTransform(cmykPreview_);
    c.setGamutWarning(gamutWarning_);
    cacheViewApplyWarning(c, warningColor_);
    return cache;
}

// The tree still refers to the cache through addView, so the view is removed before the cache is
// destroyed. The tree must therefore still be alive here. Both references are cleared, which makes
// a second call harmless.
void CCacheView::dropCache(std::unique_ptr<JQ::CacheView>& cache, JQ::FBitmap*& tree) {
    if (!cache) return;
    if (currentCache_ == cache.get()) currentCache_ = nullptr;
    if (tree) tree->removeView(cache.get(), false, false);
    cache.reset();
    tree = nullptr;
}

// Drops the alternate cache as well as the main one. The image is passed by value, so a caller may
// hand in mainTree_ even though release clears that member. A null image counts as success and
// leaves no cache.
bool CCacheView::build(JQ::FBitmap* image, bool resetOptions) {
    release(resetOptions);
    if (!image) return true;
    mainTree_ = image;
    // A failed build (out of memory) leaves no cache behind.
    try {
        mainCache_ = makeCache(image);
    } catch (...) {
        mainTree_ = nullptr;
        throw;
    }
    currentCache_ = mainCache_.get();
    recomputeFactors();
    return true;
}

bool CCacheView::release(bool resetOptions) {
    dropCache(mainCache_, mainTree_);
    dropCache(alternateCache_, alternateTree_);
    currentCache_ = nullptr;
    linkedObject_ = nullptr;
    strokeView_ = nullptr;
    // Snap, the CMYK preview, the gamut warning and its colour are not reset here and carry over
    // to the next build.
    if (resetOptions) {
        pathOverlay_ = strokeOverlay_ = gridShown_ = false;
        gridStepX_ = gridStepY_ = 16;
        selectionOutline_ = enlargeCorrection_ = reduceCorrection_ = true;
        zoomMul_ = zoomDiv_ = 1;
        zoom_ = 1.0;
    }
    return true;
}

bool CCacheView::setAlternateTree(JQ::FBitmap* tree) {
    dropCache(alternateCache_, alternateTree_);
    if (!tree) {
        // The main cache is built afresh, which forgets the linked object and the stroke view
        // like every release: their users hand them again.
        build(mainTree_, false);
        return true;
    }
    alternateTree_ = tree;
    try {
        alternateCache_ = makeCache(tree);
    } catch (...) {
        alternateTree_ = nullptr;
        // dropCache may have cleared currentCache_, so the view falls back to the main cache
        // before the exception goes on.
        currentCache_ = mainCache_.get();
        throw;
    }
    currentCache_ = alternateCache_.get();
    recomputeFactors();
    return true;
}

// The path and stroke overlays exclude each other. Each setter turns the other off, and the mutual
// call ends there because it passes false.
bool CCacheView::setPathOverlay(bool on) {
    pathOverlay_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setDrawOption(on); });
    if (on && strokeOverlay_) setStrokeOverlay(false);
    return true;
}

bool CCacheView::setStrokeOverlay(bool on) {
    strokeOverlay_ = on;
    if (on) forEachCache([&](JQ::CacheView& c) { c.setStrokeView(strokeView_); });
    if (on && pathOverlay_) setPathOverlay(false);
    return true;
}

// The layer is remembered even while the overlay is off, and setStrokeOverlay hands it to the
// caches later.
bool CCacheView::setStrokeView(JQ::FBitmap* strokeLayer) {
    strokeView_ = strokeLayer;
    if (strokeOverlay_) forEachCache([&](JQ::CacheView& c) { c.setStrokeView(strokeLayer); });
    return true;
}

bool CCacheView::setLinkedObject(const void* object) {
    linkedObject_ = object;
    return true;
}

bool CCacheView::setSelectionOutline(bool on) {
    selectionOutline_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setShowSelection(on); });
    return true;
}

bool CCacheView::setEnlargeCorrection(bool on) {
    enlargeCorrection_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setSmooth(on); });
    return true;
}

bool CCacheView::setReduceCorrection(bool on) {
    reduceCorrection_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setDirectReduction(on); });
    return true;
}

bool CCacheView::setWarningColor(const ColorSpec& colour) {
    warningColor_ = colour;
    forEachCache([&](JQ::CacheView& c) { cacheViewApplyWarning(c, colour); });
    return true;
}

bool CCacheView::setGridStepX(int32_t step) {
    // Snapping divides by the step.
    if (step < 1) return false;
    gridStepX_ = step;
    forEachCache([&](JQ::CacheView& c) {
        if (c.gridX != float(step)) c.setGridSpacing(float(step), c.gridY);
    });
    return true;
}

bool CCacheView::setGridStepY(int32_t step) {
    if (step < 1) return false;
    gridStepY_ = step;
    forEachCache([&](JQ::CacheView& c) {
        if (c.gridY != float(step)) c.setGridSpacing(c.gridX, float(step));
    });
    return true;
}

bool CCacheView::setGridShown(bool on) {
    gridShown_ = on;
    forEachCache([&](JQ::CacheView& c) {
        if (c.showGrid != on) c.setShowGrid(on);
    });
    return true;
}

bool CCacheView::setSnap(bool on) {
    snap_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setSnapToGrid(on); });
    return true;
}

bool CCacheView::setCmykPreview(int32_t mode) {
    cmykPreview_ = mode;
    if (mode != -1) forEachCache([&](JQ::CacheView& c) { c.setDisplayTransform(mode); });
    return true;
}

bool CCacheView::setGamutWarning(bool on) {
    gamutWarning_ = on;
    forEachCache([&](JQ::CacheView& c) { c.setGamutWarning(on); });
    return true;
}

double CCacheView::zoom() const {
    if (mainCache_) return mainCache_->zoomValue;
    if (alternateCache_) return alternateCache_->zoomValue;
    return 1.0;
}

void CCacheView::applyZoomTo(JQ::CacheView& cache, double scale) {
    // The cache moves its zoom engine, overlays and screen maps along and starts over.
    if (cache.zoomValue != scale) cache.setZoom(scale);
}

// Whole-number factors for the zoom, which must be above zero: 0.25 gives divisor 4 and multiplier
// 1, while 2.5 gives 1 and 2. The small addition keeps a reciprocal that lands just under an
// integer from truncating one too low.
void CCacheView::recomputeFactors() {
    const double s = currentCache_ ? currentCache_->zoomValue : zoom_;
    zoomDiv_ = s >= 1.0 ? 1 : static_cast<int32_t>(1.0 / s + 0.00001);
    zoomMul_ = s > 1.0 ? static_cast<int32_t>(s) : 1;
}

bool CCacheView::setZoom(double scale) {
    if (scale >= 0.33 && scale < 0.339)
        scale = 1.0 / 3.0;
    else if (scale >= 0.66 && scale < 0.669)
        scale = 2.0 / 3.0;
    // Setting the same zoom again leaves the remembered previous zoom alone.
    if (scale != zoom_) previousZoom_ = zoom_;
    zoom_ = scale;
    if (mainCache_) applyZoomTo(*mainCache_, scale);
    if (alternateCache_) applyZoomTo(*alternateCache_, scale);
    recomputeFactors();
    return true;
}

// Zooms out by a whole divisor, so 4 gives a scale of 0.25. Unlike setZoom, it leaves
// previousZoom_ untouched and reads zoom_ back from a cache when there is one.
bool CCacheView::setZoomDivisor(int32_t divisor) {
    const double scale = divisor <= 1 ? 1.0 : 1.0 / double(divisor);
    forEachCache([&](JQ::CacheView& c) { applyZoomTo(c, scale); });
    zoomDiv_ = divisor;
    zoomMul_ = 1;
    if (mainCache_)
        zoom_ = mainCache_->zoomValue;
    else if (alternateCache_)
        zoom_ = alternateCache_->zoomValue;
    else
        zoom_ = scale;
    return true;
}
