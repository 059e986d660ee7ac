#pragma once
// The image view of a document: shows the composite through its own display cache at 1/16..16,
// scrolls with its own bars, centres an image smaller than the window, and takes mouse, pen and
// key input for the painting engine. The paint handler never renders pixels: it copies the back
// buffer and marks dirty what the buffer does not hold yet; tiles reach the buffer only through
// drawProgressive (the redraw timer), drawRegionNow (the engine during strokes) and the
// filter worker's redraw message.

#include <QImage>
#include <QRegion>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "app/print/print_layout.h"
#include "books/shell/book_shell.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/tablet/tablet_input.h"
#include "platform/tablet/qt_tablet_source.h"
#include "ui/view/ccache_view.h"
#include "ui/view/view_base.h"

class QScrollBar;
class CFilterBase;
class CZudDoc;
struct ViewFilterRun;
class DocImageState;
class UZudPinsel;
class CZudView;

namespace JQ {
class FBitmapRoot;
}

// Integer points and rectangles of the view's arithmetic (right and bottom exclusive).
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};
struct ViewRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The current layer as the caption shows it.
struct ViewCaptionLayer {
    bool exists = false;
    QString name;  // may be empty
    QString kindText;  // ",ｸﾞﾙｰﾌﾟ,", ",ｱｼﾞｬｽﾄ,", ",文字,", ",透明," or ",背景,"
    bool cmyk = false;
    bool bits8 = true;
};

// A probed colour: black (kind 1), 16-bit red, green, blue (kind 2) or 16-bit cyan, magenta,
// yellow, black inks (kind 3).
struct ViewSampledColour {
    static constexpr int32_t kBlack = 1, kRgb = 2, kCmyk = 3;
    int32_t kind = kBlack;
    std::array<uint16_t, 4> value{};
    friend bool operator==(const ViewSampledColour&, const ViewSampledColour&) = default;
};

// What the caption tells of a layer; the first that holds, in this order, names its kind.
struct ViewLayerTraits {
    bool group = false;
    bool adjustment = false;
    bool text = false;         // a layer with an attached path
    bool transparent = false;  // a layer with an opacity plane
};

// Where an image dropped at a screen point goes: a view (its scroll bars included), the MDI
// client's grey area, or nowhere (a child frame's caption or rulers, the bars, the panels).
struct ImageDropTarget {
    enum Kind { nowhere, view, mdiClient };
    Kind kind = nowhere;
    CZudView* taker = nullptr;  // for kind view
};

// What the view reads of its document: the image state, the image tree shown, the busy flag of
// a threaded filter and the resolution. The document supplies it; tests fill it directly.
struct ViewDocumentLink {
    DocImageState* state = nullptr;
    JQ::FBitmap* image = nullptr;        // the tree the cache shows (not owned)
    JQ::FBitmap* targetLayer = nullptr;  // the layer tools paint into (not owned)
    int32_t* busy = nullptr;             // non-zero while a filter worker writes the image
    // The caption's parts: the document's name and its current layer.
    std::function<QString()> name;
    std::function<ViewCaptionLayer()> layer;
    // Shows the caption as the document's title.
    std::function<void(const QString&)> setTitle;
};

class CZudView : public CZudViewBase, public BookView {
  public:
    // Message numbers the filter worker and the engine adapter send.
    static constexpr uint32_t kMsgProgress = 0x400 + 100;
    static constexpr uint32_t kMsgBusy = 0x400 + 101;
    static constexpr uint32_t kMsgDone = 0x400 + 102;
    static constexpr uint32_t kMsgNewFromFloat = 0x400 + 103;
    static constexpr double kMinZoom = 1.0 / 16.0;
    static constexpr double kMaxZoom = 16.0;

    explicit CZudView(QWidget* parent = nullptr);
    ~CZudView() override;

    // --- document ---
    void setDocumentLink(const ViewDocumentLink& link);
    // The link to a document: its state, root, current layer, busy flag and caption parts.
    static ViewDocumentLink linkOf(CZudDoc& doc);
    void OnInitialUpdate() override;
    void OnDocumentClosing() override;
    void OnActivateView(bool activate) override;
    const ViewDocumentLink& documentLink() const { return link_; }
    DocImageState* getDocState() const { return link_.state; }
    JQ::FBitmap* getImage() const { return link_.image; }
    UZudPinsel& getPinsel() const;
    // Records a command step (with its dialog's parameter block) while the main frame records.
    void recordMacroStep(uint32_t commandId, std::span<const uint8_t> block = {});
    CCacheView cache;
    TabletInput tablet;
    JQ::QtTabletSource tabletSource;

    // Attaches the cache, picks the opening divisor for the MDI client's size (0 x 0: none),
    // opens the tablet and sets up the bars.
    void initialUpdate(int32_t mdiClientWidth, int32_t mdiClientHeight);
    // The opening divisor: min(16, trunc(max(w / cw, h / ch) + 1)) when the image is larger.
    static int32_t openingDivisor(int32_t width, int32_t height, int32_t clientWidth,
                                  int32_t clientHeight);
    void setActive(bool active);
    bool isActiveView() const { return isActive; }
    bool preparingPrint() const { return isPreparingPrint; }
    // Idle time for the painting engine while the pointer (global point) is outside this view,
    // no filter runs and the engine is quiet, so the current tool can react to the pointer having
    // left; answers whether the engine got it.
    bool idleEngineOutside(QPoint globalCursor);

    // --- coordinates (client = logical: the centring offset is not included) ---
    ViewPoint docToClient(ViewPoint p) const;
    ViewPoint scaleToZoom(ViewPoint size) const;
    ViewRect docRectToClient(const ViewRect& r, bool roundUp) const;
    ViewPoint clientToDoc(ViewPoint p) const;
    TmpPoint clientToDocF(ViewPoint p) const;
    ViewPoint clientSizeToDoc(ViewPoint size) const;
    ViewRect clientRectToDoc(const ViewRect& r, bool roundUp) const;
    // Device (widget) point to logical: adds the centring offset.
    ViewPoint deviceToLogical(ViewPoint device) const;
    // The centring offset: negative half the room left when the zoomed image is smaller.
    ViewPoint centringOffset() const;
    ViewPoint scrollOrigin() const { return scrollOrigin_; }
    ViewPoint scrollStep() const { return scrollStep_; }
    int32_t clientWidth() const;
    int32_t clientHeight() const;
    int32_t imageWidth() const;
    int32_t imageHeight() const;
    // The zoomed image size, 64-bit so that 16 x a large image cannot overflow.
    int64_t zoomedWidth() const;
    int64_t zoomedHeight() const;

    // --- zoom ---
    double zoomFactor() const { return cache.zoom(); }
    void applyZoom(double z);
    void zoomToRect(ViewRect docRect);
    void zoomStepAt(ViewPoint docPoint, bool up);
    void setZoomKeepCentre(double z);
    void resetZoom();
    // A percentage as typed in the zoom box; 5..1600 only, the current one changes nothing.
    void applyZoomBoxText(const QString& text);

    // --- scrolling ---
    void scrollToDocPoint(int32_t x, int32_t y);
    void scrollToPosition(int32_t px, int32_t py);
    void updateScrollBars();
    // Scroll codes: 0 line up, 1 line down, 2 page up, 3 page down, 4/5 thumb, 6 top, 7 bottom.
    void onHScroll(int32_t code, int32_t thumb);
    void onVScroll(int32_t code, int32_t thumb);
    bool horizontalBarShown() const;
    bool verticalBarShown() const;
    int32_t horizontalLimit() const;  // the bar's scroll limit, 0 when hidden
    int32_t verticalLimit() const;
    QScrollBar* horizontalBar() const { return hBar_; }
    QScrollBar* verticalBar() const { return vBar_; }

    // --- drawing ---
    int32_t drawProgressive(int32_t budget, bool force);
    int32_t drawRegionNow(const ViewRect& docRect, int32_t budget);
    const QImage& backBuffer() const { return backBuffer_; }
    // What the back buffer holds (device pixels).
    const QRegion& heldRegion() const { return held_; }
    // Renders a rectangle of the image (source, image pixels) stretched onto dest of the
    // painter's device; false without memory for the bitmap or while no image is attached.
    bool drawImageToDevice(QPainter& target, const ViewRect& dest, const ViewRect& source,
                           bool printing);
    // The 24-bit bitmap of the source size drawImageToDevice renders; false when its size does
    // not fit the address space or the allocation fails.
    static bool allocateRenderBitmap(int64_t width, int64_t height, QImage& out);

    // true takes the cache off the image (its tree is being replaced); false attaches it to
    // the document's current tree and starts over at the top left.
    void setCacheDetached(bool detached);
    void refreshAfterImageChange();
    // A tree shown in place of the image (a hidden layer's mask while its channel is chosen);
    // null shows the image again. The whole window draws again.
    void showAlternateTree(JQ::FBitmap* tree);
    // The document's path that the view's users draw (the path book's, else the first one).
    void linkPath(JQ::FStroke::Basis* path) { cache.setLinkedObject(path); }
    // The path the path book made current: the view draws it, and with the path tool current
    // the engine's path drafter edits it.
    void setActivePath(JQ::FStroke::Basis* path);

    // Display settings the preferences and tools push into the view.
    void setEnlargeCorrection(bool on) { cache.setEnlargeCorrection(on); }
    void setReduceCorrection(bool on) { cache.setReduceCorrection(on); }
    void setWarningColor(const ColorSpec& colour) { cache.setWarningColor(colour); }
    // Refused while printing is being prepared.
    void setPathOverlay(bool on);
    void setStrokeOverlay(bool on);
    // A display setting of the cache changed (grid, outline, preview): the window draws again.
    void displaySettingsChanged();

    // --- pixel probes for the colour pickers ---
    // The composite's colour at a screen point as 0x00BBGGRR; 0 outside the client area.
    uint32_t colourAtScreenPoint(QPoint screen) const;
    // The average of the opaque pixels of a w x h block centred on the screen point's document
    // pixel: RGB, or CMYK when only ink sums are non-zero; false, with black, outside the client
    // area or when no sum is non-zero.
    bool averageColourAtScreenPoint(QPoint screen, ViewSampledColour& colour, int32_t w,
                                    int32_t h) const;

    // --- caption and rulers ---
    QString updateTitle();
    static QString buildCaption(const QString& name, const ViewCaptionLayer& layer, double zoom);
    static ViewLayerTraits layerTraits(const JQ::FBitmap& layer);
    // ",ｸﾞﾙｰﾌﾟ,", ",ｱｼﾞｬｽﾄ,", ",文字,", ",透明," or ",背景,".
    static QString captionKindText(const ViewLayerTraits& traits);

    // --- floats dropped on the view (zud_view_drop.cpp) ---
    // Centres the bitmap on the document point under the client centre and makes it the only
    // float of the engine's current target, as one undo step.
    void placeFloatAtCentre(std::unique_ptr<JQ::FBitmap> bitmap);
    // An image dropped on this view: placed from (0, 0) as a float at the centre of a document
    // made current, and the view's child frame brought to the front.
    void acceptDroppedImage(std::unique_ptr<JQ::FBitmap> image);
    // The window an image dropped at the global point reaches.
    static ImageDropTarget dropTargetAt(QPoint global);
    // A new document of the image's size whose one layer, "新規ﾚｲﾔ" in "Data", holds the image
    // from (0, 0), at 72 dots per inch; false when none was made (the image goes either way).
    static bool openDocumentOfImage(std::unique_ptr<JQ::FBitmap> image);
    // The image goes to the view under the global point as its float, or on the grey MDI area
    // becomes a new document; anywhere else it is deleted. Answers where it went (nowhere also
    // when no document could be made of it).
    static ImageDropTarget::Kind dropImageAtPoint(QPoint global,
                                                  std::unique_ptr<JQ::FBitmap> image);
    // Shows the zoom in the main tool bar's zoom box; the frame installs it.
    static inline std::function<void(CZudView&, double)> zoomShown;
    // The worker's acknowledgement of a progress message (the main frame's event), and the
    // application's new document from the pending tree; installed by their owners.
    static inline std::function<void()> acknowledgeProgress;
    static inline std::function<void()> newDocumentFromPending;
    // Shows the engine's readouts in the status bar of the view's main frame after a pointer
    // event; installed with the view's links.
    static inline std::function<void(CZudView&)> readoutsChanged;
    // The view whose activation delay ended last.
    static inline const CZudView* lastActivatedView = nullptr;
    // The child frame's rulers (when shown) take unit, corner, zoom and resolution.
    void updateRulers();

    // --- filter commands (zud_view_filter.cpp) ---
    // The runner: colours, target, the dialog, the recorder step and the undo step (at once,
    // or at the worker's end message when the run still goes on); null does nothing.
    void runFilter(std::unique_ptr<CFilterBase> command);
    // Stores the flag as the busy flag of the view's document.
    void setBusy(int flag);
    // 33401 (Ctrl+G): the last confirmed filter command again; off until a run was confirmed.
    void onFilterRepeat();
    // The generic Filter-menu command: the id as current, its command object, the runner.
    void onFilterCommand(int32_t id);
    // A recorded filter step on the recorder's command (colours, target and block given): 1 when
    // it ran or still runs (the document stays busy until its end), 0 when its dialog was
    // cancelled, 2 when the view has no document or the document is busy.
    int runFilterFromMacro(CFilterBase& command, bool showDialog, bool writeBack,
                           std::vector<uint8_t>& params);
    // A run still going on for this view on the worker ends as Esc ends it (the layer goes
    // back), waited for without running the event loop; the busy flag and the menus come back.
    void cancelFilterRun();

    // --- printing (zud_view_print.cpp) ---
    // A print job of the document's page setup: 1 printed to the end, 0 stopped before the job
    // started (file name or paper question cancelled), 2 nothing printed, or the job failed or
    // was cancelled.
    int printDocument(bool showDialog);
    // Draws the visible part of the image within the clip in strips; false when the user
    // cancelled. lastSourceRow carries where the previous strip's source ended (-1 at first).
    bool printImageStrips(QPainter& printer, const print_layout::Rect& clip,
                          const print_layout::Rect& image, const print_layout::Rect& source,
                          const print_layout::Rect& visibleDestination,
                          const print_layout::Rect& visibleSource, int32_t& lastSourceRow);
    // The page setup the view prints: the document's, or the application's default record
    // with the image's size; held to the sheet's ranges.
    PageSetupData printPageSetup() const;
    // While the print preview holds the frame the view's own commands are greyed (the preview
    // is what the user works with); the document's still answer, except its page setup.
    bool OnCmdMsg(uint32_t id, CCmdUI* ui) override;

    // --- input (zud_view_input.cpp) ---
    void updateCursor();
    // The text tool's click: a resolution below 1 is taken as 72.
    static int32_t textResolution(int32_t documentResolution);
    void placeTextAt(int32_t docX, int32_t docY);
    int32_t temporaryTool() const { return temporaryTool_; }
    bool handDragging() const { return handDragging_; }
    bool autoScrollArmed() const { return autoScrollArmed_; }
    bool activationPending() const { return activationPending_; }
    // Auto-scroll step: the cursor's distance outside the client area in bar units.
    void autoScrollTick(ViewPoint cursor);
    // Keys to the engine's codes.
    static int32_t engineKeyCode(int qtKey);

    // --- BookView: the engine adapter's calls into the view ---
    DocImageState* documentState() override { return link_.state; }
    const JQ::FBitmap* shownTree() const override { return link_.image; }
    void redrawFromCache(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t tileBudget) override;
    void captureMouse() override;
    void zoomStep(bool in, float x, float y) override;
    void zoomToRect(float left, float top, float right, float bottom) override;
    int32_t zoomMultiplier() const override { return cache.getZoomMul(); }
    int32_t zoomDivisor() const override { return cache.getZoomDiv(); }
    void startTextAt(int32_t x, int32_t y) override { placeTextAt(x, y); }
    BookPoint screenPointOf(float x, float y) const override;
    bool hasParentFrame() const override { return parentWidget() != nullptr; }
    // A float dragged out of another document's window onto this one (zud_view_drop.cpp).
    void dropFloat(std::unique_ptr<JQ::FBitmap> bitmap) override;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

  private:
    // Leaves the document (documentGoes: the document goes with it): what the engine holds of
    // the view and of a document that goes ends, and the engine, the cache and the links stop
    // pointing into it.
    void detachFromDocument(bool documentGoes);
    // The engine takes the event from this view (at the document point, for a pointer event).
    void takeInput();
    void takeInput(const TmpPoint& at);
    // Points the engine at this view's document: target, shown tree and root.
    void bindEngine();
    // Before a redraw: the current layer's own path is shown over the picture, and the path the
    // path tools edit shows its handles while a path tool is current.
    void followEditedPaths(JQ::CacheView& view);
    // Erases the region, draws the frame just outside the image and marks the region dirty.
    void onDraw(const QRegion& region);
    bool busy() const { return link_.busy && *link_.busy; }
    // Document rectangle (inclusive edges) of a device rectangle, grown by grow and limited to
    // the image; false when nothing of the image is left.
    bool deviceRectToDocBounds(const QRect& device, int32_t grow, ViewRect& out) const;
    int32_t drawTiles(const ViewRect& docBounds, int32_t budget);
    void invalidateAll();
    void ensureBackBuffer();
    void layoutBars(bool showH, bool showV);
    int32_t barExtent() const;
    void onBarAction(bool horizontal, int action);
    void onBarValue(bool horizontal, int value);
    // A scroll code's new bar position, limited to the bar.
    int32_t scrolledPosition(bool horizontal, int32_t code, int32_t thumb) const;
    void pressCommon(ViewPoint device, bool rightButton);
    void refreshReadouts();
    void registerFilterCommands();
    // The Edit, Select, Arrange and View menus' rows (ui/view/commands).
    void registerViewCommands();
    // The worker's progress (Esc cancels a handed-over run) and end messages.
    void onFilterProgressMessage();
    void onFilterEndMessage();
    // Cancels a running filter and frees the runner while the view is still whole.
    void endFilterRuns();

    ViewDocumentLink link_;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QImage backBuffer_;
    QRegion held_;
    bool isActive = false;
    bool isPreparingPrint = false;
    bool handDragging_ = false;
    ViewPoint pressPoint_;
    ViewPoint pressScroll_;
    bool runningFilter_ = false;
    bool autoScrollArmed_ = false;
    bool activationPending_ = false;
    int32_t temporaryTool_ = 0;
    bool inBarUpdate_ = false;
    bool settingBars_ = false;
    ViewPoint scrollOrigin_;
    ViewPoint scrollStep_{1, 1};
    int autoScrollTimer_ = 0;
    int activationTimer_ = 0;
    std::shared_ptr<ViewFilterRun> filterRun_;  // made by the first filter run

    // The command's engine context for this view's document, and the worker's relay.
    void prepareFilterRun(CFilterBase& command);
};
