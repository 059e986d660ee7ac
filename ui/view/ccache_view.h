#pragma once
// The display state of one image view: the zoomed caches the view draws from (one over the
// document's tree, one over a tree shown in its place such as a layer's mask) and the display
// settings, kept here so that they survive when the caches are rebuilt. Every setting reaches
// both caches. Invariant: the zoom multiplier and divisor are never both above 1.

#include <cstdint>
#include <memory>

#include "app/native/doc_file_info.h"
#include "engine/display/cache/cache_view.h"

class CCacheView {
  public:
    CCacheView();
    virtual ~CCacheView();
    CCacheView(const CCacheView&) = delete;
    CCacheView& operator=(const CCacheView&) = delete;

    // Releases the caches, then builds the main cache over the image's tree (none for null).
    bool build(JQ::FBitmap* image, bool resetOptions);
    // Unregisters and deletes both caches; resetOptions returns the rebuildable settings to
    // their defaults (snap, CMYK preview, gamut warning, previous zoom and colour stay).
    bool release(bool resetOptions);
    // A tree shown instead of the image (null: back to the image, rebuilt).
    bool setAlternateTree(JQ::FBitmap* tree);

    JQ::CacheView* current() const { return currentCache_; }
    JQ::CacheView* mainCache() const { return mainCache_.get(); }
    JQ::CacheView* alternateCache() const { return alternateCache_.get(); }
    JQ::FBitmap* mainTree() const { return mainTree_; }
    JQ::FBitmap* alternateTree() const { return alternateTree_; }

    bool setPathOverlay(bool on);  // switching on turns the stroke overlay off
    bool pathOverlay() const { return pathOverlay_; }
    bool setStrokeOverlay(bool on);  // switching on turns the path overlay off
    bool strokeOverlay() const { return strokeOverlay_; }
    bool setStrokeView(JQ::FBitmap* strokeLayer);
    JQ::FBitmap* strokeView() const { return strokeView_; }
    bool setLinkedObject(const void* object);
    const void* linkedObject() const { return linkedObject_; }
    bool setSelectionOutline(bool on);
    bool selectionOutline() const { return selectionOutline_; }
    bool setEnlargeCorrection(bool on);
    bool enlargeCorrection() const { return enlargeCorrection_; }
    bool setReduceCorrection(bool on);
    bool reduceCorrection() const { return reduceCorrection_; }
    bool setWarningColor(const ColorSpec& colour);
    const ColorSpec& warningColor() const { return warningColor_; }
    // A step below 1 is refused (false, unchanged): snapping divides by it.
    bool setGridStepX(int32_t step);
    int32_t gridStepX() const { return gridStepX_; }
    bool setGridStepY(int32_t step);
    int32_t gridStepY() const { return gridStepY_; }
    bool setGridShown(bool on);
    bool gridShown() const { return gridShown_; }
    bool setSnap(bool on);
    bool snap() const { return snap_; }
    // -1 keeps the caches' own mode.
    bool setCmykPreview(int32_t mode);
    int32_t cmykPreview() const { return cmykPreview_; }
    bool setGamutWarning(bool on);
    bool gamutWarning() const { return gamutWarning_; }

    // The main cache's scale, else the alternate's, else 1.
    double zoom() const;
    // Snaps 0.33..0.339 to 1/3 and 0.66..0.669 to 2/3, remembers the zoom it replaces.
    bool setZoom(double scale);
    // Opens reduced by an integer: scale 1/d (1 for d <= 1); the previous zoom stays.
    bool setZoomDivisor(int32_t divisor);
    int32_t getZoomMul() const { return zoomMul_; }
    int32_t getZoomDiv() const { return zoomDiv_; }
    double previousZoom() const { return previousZoom_; }

  private:
    std::unique_ptr<JQ::CacheView> makeCache(JQ::FBitmap* tree);
    void dropCache(std::unique_ptr<JQ::CacheView>& cache, JQ::FBitmap*& tree);
    void applyZoomTo(JQ::CacheView& cache, double scale);
    void recomputeFactors();
    template <typename Each>
    void forEachCache(const Each& each) {
        if (mainCache_) each(*mainCache_);
        if (alternateCache_) each(*alternateCache_);
    }

    JQ::CacheView* currentCache_ = nullptr;
    std::unique_ptr<JQ::CacheView> mainCache_;
    std::unique_ptr<JQ::CacheView> alternateCache_;
    JQ::FBitmap* mainTree_ = nullptr;       // not owned
    JQ::FBitmap* alternateTree_ = nullptr;  // not owned
    bool pathOverlay_ = false;
    const void* linkedObject_ = nullptr;  // not owned; the path the view's users draw
    bool strokeOverlay_ = false;
    JQ::FBitmap* strokeView_ = nullptr;  // not owned; the layer whose path is edited
    bool selectionOutline_ = true;
    bool enlargeCorrection_ = true;
    bool reduceCorrection_ = true;
    int32_t gridStepX_ = 16;
    int32_t gridStepY_ = 16;
    bool gridShown_ = false;
    int32_t zoomMul_ = 1;
    int32_t zoomDiv_ = 1;
    double zoom_ = 1.0;
    bool snap_ = false;
    int32_t cmykPreview_ = 0;
    bool gamutWarning_ = false;
    double previousZoom_ = -1.0;
    ColorSpec warningColor_;
};
