// The view object: creation, coordinates, zoom and the caption.
#include "ui/view/zud_view.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/zud_doc.h"
#include "ui/panel/program/program_panel.h"

namespace {

// Truncates towards zero and saturates at the ends of int32_t, since casting a double outside that
// range is undefined. The first test is written negated so that NaN fails it too and yields the
// minimum.
int32_t zudViewTrunc(double v) {
    if (!(v > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

CZudView::CZudView(QWidget* parent) : CZudViewBase(parent) {
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    hBar_->hide();
    vBar_->hide();
    // actionTriggered comes from slider actions and is sent before the bar's value changes;
    // valueChanged comes with each change of value, including those set by code.
    connect(hBar_, &QScrollBar::actionTriggered, this, [this](int a) { onBarAction(true, a); });
    connect(vBar_, &QScrollBar::actionTriggered, this, [this](int a) { onBarAction(false, a); });
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int v) { onBarValue(true, v); });
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int v) { onBarValue(false, v); });
    // Qt does not clear the background with this attribute, so painting has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    registerFilterCommands();
    registerViewCommands();
}

CZudView::~CZudView() {
    endFilterRuns();
    if (autoScrollTimer_) killTimer(autoScrollTimer_);
    if (activationTimer_) killTimer(activationTimer_);
    if (lastActivatedView == this) lastActivatedView = nullptr;
    // The last view of a document takes the document with it; a view linked to a picture
    // without a document is the picture's only way in.
    const CDocument* doc = GetDocument();
    // This view is still in the document's list here, so a size of 1 means that it is the last.
    detachFromDocument(!doc || doc->views().size() == 1);
    tablet.close();
}

void CZudView::OnDocumentClosing() {
    // A run still going on writes into the document that goes now: it ends first.
    cancelFilterRun();
    detachFromDocument(true);
}

void CZudView::detachFromDocument(bool documentGoes) {
    // The engine must not keep pointing into a document that goes; the document's other views
    // show the same tree.
    ::getPinsel().viewLeaving(*this, documentGoes);
    // The cache unhooks itself from the tree, so it goes while the tree is still there.
    cache.build(nullptr, false);
    // A view can come through here twice, once when its document closes and again in its
    // destructor. The empty link makes the size functions return 0 and the title fall back to its
    // default from then on.
    link_ = {};
}

void CZudView::setDocumentLink(const ViewDocumentLink& link) {
    link_ = link;
}

UZudPinsel& CZudView::getPinsel() const {
    return ::getPinsel();
}

// The whole divisor at which a picture opens, from 1 to 16. A picture of 3000 by 2000 in 1000 by
// 800 has the ratios 3 and 2.5; 3 + 1 truncates to 4, so it opens at a quarter. A picture that
// fits, or a client area without size, gives 1.
int32_t CZudView::openingDivisor(int32_t width, int32_t height, int32_t cw, int32_t ch) {
    if (cw <= 0 || ch <= 0 || (width <= cw && height <= ch)) return 1;
    const double rx = double(width) / double(cw);
    const double ry = double(float(height) / float(ch));
    return std::min(16, zudViewTrunc(std::max(rx, ry) + 1.0));
}

void CZudView::initialUpdate(int32_t mdiClientWidth, int32_t mdiClientHeight) {
    cache.build(link_.image, true);
    cache.setEnlargeCorrection(getRegist().displayCorrectEnlar != 0);
    cache.setReduceCorrection(getRegist().displayCorrectReduce != 0);
    const int32_t d = openingDivisor(imageWidth(), imageHeight(), mdiClientWidth, mdiClientHeight);
    if (d > 1) cache.setZoomDivisor(d);
    tablet.open(&tabletSource, this);
    // The tool bar's box shows the zoom the view opens at; the box applying its old text to
    // this view later would otherwise undo the opening reduction.
    if (zoomShown) zoomShown(*this, cache.zoom());
    updateScrollBars();
    invalidateAll();
}

void CZudView::setActive(bool active) {
    isActive = active;
    if (active) {
        if (link_.state) link_.state->activate();
        bindEngine();
        // The engine's calls into "the document's view" reach the window the user works in.
        takeInput();
        // A key release may have gone to another window while this one was inactive.
        UZudPinsel& engine = ::getPinsel();
        // Only Shift and Control are dropped, and not while an aid is pending, because that one
        // still runs with the modifiers it has.
        if (!engine.pendingAid())
            engine.modifiers &= uint8_t(~(JQ::Pinsel::modShift | JQ::Pinsel::modControl));
        tablet.open(&tabletSource, this);
        // The flag keeps repeated activations from starting a second timer while the first is
        // still due; a view that was already the last activated one needs none.
        if (lastActivatedView != this && !activationPending_) {
            activationPending_ = true;
            activationTimer_ = startTimer(10);
        }
    }
    // Outside the branch, so the caption is refreshed on deactivation too.
    updateTitle();
}

int32_t CZudView::imageWidth() const {
    return link_.image ? link_.image->width : 0;
}
int32_t CZudView::imageHeight() const {
    return link_.image ? link_.image->height : 0;
}
// 64 bits, because a wide picture at a high zoom can pass the range of int32_t.
int64_t CZudView::zoomedWidth() const {
    return int64_t(double(imageWidth()) * zoomFactor());
}
int64_t CZudView::zoomedHeight() const {
    return int64_t(double(imageHeight()) * zoomFactor());
}

int32_t CZudView::clientWidth() const {
    // isVisibleTo counts a bar that will appear together with the view; before the window is shown
    // isVisible alone would be false and the width too large by the bar.
    return std::max(0,
                    width() - (vBar_->isVisible() || vBar_->isVisibleTo(this) ? barExtent() : 0));
}
int32_t CZudView::clientHeight() const {
    return std::max(0,
                    height() - (hBar_->isVisible() || hBar_->isVisibleTo(this) ? barExtent() : 0));
}

// --- coordinates ---

ViewPoint CZudView::centringOffset() const {
    // Zero or negative on each axis. A picture 400 wide at this zoom in a client area of 1000
    // gives (400 - 1000) / 2 = -300; a picture larger than the area gives 0, and scrolling takes
    // over.
    const int64_t rx = zoomedWidth() - clientWidth();
    const int64_t ry = zoomedHeight() - clientHeight();
    return {rx <= 0 ? int32_t(rx / 2) : 0, ry <= 0 ? int32_t(ry / 2) : 0};
}

ViewPoint CZudView::deviceToLogical(ViewPoint device) const {
    const ViewPoint o = centringOffset();
    // Adding the offset makes the picture's edge the origin: with -300, device x 300 becomes 0.
    return {device.x + o.x, device.y + o.y};
}

ViewPoint CZudView::docToClient(ViewPoint p) const {
    const double z = zoomFactor();
    // The scroll origin is in zoomed pixels, so it is subtracted after scaling. The result is
    // logical: the centring offset is not in it, and callers that need device points subtract that
    // themselves.
    return {zudViewTrunc(z * p.x) - scrollOrigin_.x, zudViewTrunc(z * p.y) - scrollOrigin_.y};
}

ViewPoint CZudView::scaleToZoom(ViewPoint size) const {
    const double z = zoomFactor();
    return {zudViewTrunc(z * size.x), zudViewTrunc(z * size.y)};
}

ViewRect CZudView::docRectToClient(const ViewRect& r, bool roundUp) const {
    const double z = zoomFactor();
    // Adding 0.99 before truncating rounds up without moving whole numbers: 10.3 becomes 11 and
    // 10.0 stays 10. Fractions below 0.01 are dropped.
    const double up = roundUp ? 0.99 : 0.0;
    return {zudViewTrunc(z * r.left + up) - scrollOrigin_.x,
            zudViewTrunc(z * r.top + up) - scrollOrigin_.y,
            zudViewTrunc(z * r.right + up) - scrollOrigin_.x,
            zudViewTrunc(z * r.bottom + up) - scrollOrigin_.y};
}

ViewPoint CZudView::clientToDoc(ViewPoint p) const {
    const double z = zoomFactor();
    // The inverse of docToClient, with the scroll added before dividing: at zoom 2 and scroll 100,
    // client x 50 is document x 75. It expects logical points, with the centring offset already
    // added.
    return {zudViewTrunc((p.x + scrollOrigin_.x) / z), zudViewTrunc((p.y + scrollOrigin_.y) / z)};
}

TmpPoint CZudView::clientToDocF(ViewPoint p) const {
    const double z = zoomFactor();
    // Keeps the fraction, so at high zoom positions inside one document pixel stay apart.
    return {float((p.x + scrollOrigin_.x) / z), float((p.y + scrollOrigin_.y) / z)};
}

ViewPoint CZudView::clientSizeToDoc(ViewPoint size) const {
    const double z = zoomFactor();
    // A size has no position, so no scroll origin enters. It rounds up so that a partly covered
    // pixel counts: 101 at zoom 2 gives 50.5 and becomes 51.
    return {zudViewTrunc(size.x / z + 0.99), zudViewTrunc(size.y / z + 0.99)};
}

ViewRect CZudView::clientRectToDoc(const ViewRect& r, bool roundUp) const {
    const double z = zoomFactor();
    const double up = roundUp ? 0.99 : 0.0;
    return {zudViewTrunc((r.left + scrollOrigin_.x) / z + up),
            zudViewTrunc((r.top + scrollOrigin_.y) / z + up),
            zudViewTrunc((r.right + scrollOrigin_.x) / z + up),
            zudViewTrunc((r.bottom + scrollOrigin_.y) / z + up)};
}

BookPoint CZudView::screenPointOf(float x, float y) const {
    const ViewPoint c = docToClient({zudViewTrunc(x), zudViewTrunc(y)});
    // mapToGlobal wants device points, so the centring offset that deviceToLogical adds is taken
    // off again.
    const ViewPoint o = centringOffset();
    const QPoint global = mapToGlobal(QPoint(c.x - o.x, c.y - o.y));
    return {global.x(), global.y()};
}

// --- zoom ---

void CZudView::applyZoom(double z) {
    cache.setZoom(z);
    // The box is given the zoom the cache reports after the change, not the requested z.
    if (zoomShown) zoomShown(*this, cache.zoom());
    invalidateAll();
    updateScrollBars();
}

void CZudView::zoomToRect(ViewRect r) {
    // A drag may run in any direction, so the corners are put in order before the tests and the
    // clamping, which rely on it.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    const int32_t w = imageWidth();
    const int32_t h = imageHeight();
    if (r.left > w || r.top > h || r.right < 0 || r.bottom < 0) return;
    r.left = std::clamp(r.left, 0, w);
    r.right = std::clamp(r.right, 0, w);
    r.top = std::clamp(r.top, 0, h);
    r.bottom = std::clamp(r.bottom, 0, h);
    // The smaller factor shows the whole rectangle: 200 by 100 in 800 by 600 gives 4 and 6, so 4.
    // A rectangle without width makes the first factor infinite and the height decides; without
    // either side the clamp below ends at kMaxZoom. The negated test after it also catches NaN.
    const double fx = double(clientWidth()) / double(r.right - r.left);
    const double fy = double(float(clientHeight()) / float(r.bottom - r.top));
    double factor = std::min(fx, fy);
    if (!(factor > 0))
        factor = 1.0;
    else
        factor = std::clamp(factor, kMinZoom, kMaxZoom);
    applyZoom(factor);
    // Taken after applyZoom, because half the client area in document pixels depends on the new
    // zoom. At zoom 4 an 800 wide area has a half of 100, so centre 500 scrolls to 400.
    const ViewPoint half = clientSizeToDoc({clientWidth() / 2, clientHeight() / 2});
    scrollToDocPoint((r.left + r.right) / 2 - half.x, (r.top + r.bottom) / 2 - half.y);
}

void CZudView::zoomToRect(float left, float top, float right, float bottom) {
    zoomToRect(
        ViewRect{zudViewTrunc(left), zudViewTrunc(top), zudViewTrunc(right), zudViewTrunc(bottom)});
}

void CZudView::zoomStepAt(ViewPoint p, bool up) {
    // p is a document point, so it stays valid across the change of zoom and can be brought to the
    // centre afterwards.
    applyZoom(getCommandPanel().nextZoomFactor(zoomFactor(), up));
    const ViewPoint half = clientSizeToDoc({clientWidth() / 2, clientHeight() / 2});
    scrollToDocPoint(p.x - half.x, p.y - half.y);
}

void CZudView::zoomStep(bool in, float x, float y) {
    zoomStepAt({zudViewTrunc(x), zudViewTrunc(y)}, in);
}

void CZudView::setZoomKeepCentre(double z) {
    // The offset turns the client corners into logical ones, so a centred picture keeps its own
    // middle. The visible part must be measured before applyZoom and the half size after it, since
    // each belongs to its own zoom.
    const ViewPoint o = centringOffset();
    const ViewRect before =
        clientRectToDoc({o.x, o.y, o.x + clientWidth(), o.y + clientHeight()}, true);
    applyZoom(z);
    const ViewPoint half = clientSizeToDoc({clientWidth() / 2, clientHeight() / 2});
    scrollToDocPoint((before.left + before.right) / 2 - half.x,
                     (before.top + before.bottom) / 2 - half.y);
}

void CZudView::resetZoom() {
    applyZoom(1.0);
    scrollToDocPoint(0, 0);
}

void CZudView::applyZoomBoxText(const QString& text) {
    bool ok = false;
    const double p = text.trimmed().toDouble(&ok);
    // Text that is no plain number, or lies outside 5 to 1600 percent, is ignored and the zoom
    // stays.
    if (!ok || p < 5 || p > 1600) return;
    const double z = zoomFactor();
    // Compared in whole percent: a zoom of 1/3 counts as 33, so entering 33 does not replace it
    // with 0.33 and move the view.
    if (double(zudViewTrunc(z * 100)) / 100.0 != p / 100.0) setZoomKeepCentre(p / 100.0);
}

void CZudView::displaySettingsChanged() {
    invalidateAll();
}

// --- caption ---

QString CZudView::buildCaption(const QString& name, const ViewCaptionLayer& layer, double zoom) {
    QString caption = name;
    if (!layer.exists) return caption;
    // A layer at half size reads like "name (layer,背景,50%,RGB,16)"; the commas around the kind
    // come from layer.kindText.
    return caption + QStringLiteral(" (") + layer.name + layer.kindText +
           QString::asprintf("%d%%", zudViewTrunc(zoom * 100)) +
           (layer.cmyk ? QStringLiteral(",CMYK,") : QStringLiteral(",RGB,")) +
           (layer.bits8 ? QStringLiteral("8)") : QStringLiteral("16)"));
}

ViewLayerTraits CZudView::layerTraits(const JQ::FBitmap& layer) {
    ViewLayerTraits t;
    t.group = layer.kind() == JQ::kindGroup;
    t.adjustment = layer.kind() == JQ::kindFilter;
    t.text = layer.path != nullptr;
    t.transparent = layer.opequePlane != nullptr;
    return t;
}

QString CZudView::captionKindText(const ViewLayerTraits& traits) {
    // The traits are set independently and several can hold at once, so the order decides: a text
    // layer with an opacity plane is shown as text, and only a layer with none of them as
    // background.
    if (traits.group) return QStringLiteral(",ｸﾞﾙｰﾌﾟ,");
    if (traits.adjustment) return QStringLiteral(",ｱｼﾞｬｽﾄ,");
    if (traits.text) return QStringLiteral(",文字,");
    if (traits.transparent) return QStringLiteral(",透明,");
    return QStringLiteral(",背景,");
}

QString CZudView::updateTitle() {
    // Each callback of the link may be empty, as after detaching; the caption is still built from
    // defaults and returned even when nobody takes the title.
    const QString name = link_.name ? link_.name() : QStringLiteral("名称未設定1");
    const QString caption =
        buildCaption(name, link_.layer ? link_.layer() : ViewCaptionLayer{}, zoomFactor());
    if (link_.setTitle) link_.setTitle(caption);
    return caption;
}
