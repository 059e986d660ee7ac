#include "platform/host/w_global_env.h"

#include <xcb/xcb.h>

#include <cfenv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/host/cp932_text.h"
#include "platform/host/delayed_dib_mime_data.h"
#include "platform/host/glyph_outline.h"
#include "platform/host/text_mask.h"
#include "platform/host/virtual_keys.h"
#include "platform/host/window_system_flush.h"

namespace JQ {

namespace {

int32_t steadyMilliseconds() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

// Library text may come as UTF-8 or as CP932 bytes.
QString hostText(const char* text) {
    if (!text) return {};
    if (isUtf8(text)) return QString::fromUtf8(text);
    return QString::fromStdString(utf8FromCp932(text));
}

QByteArray bmpOf(const QImage& image) {
    QByteArray file;
    QBuffer buffer(&file);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly)) return {};
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return file;
}

// Whether the display code reads the DIB's rows as they are: 8, 16, 24 or 32 bits, plain or
// with colour masks. Other programs here write BMP files of any depth and compression (Qt
// writes a picture of few colours with 1 or 4 bits), where Windows would offer a deep DIB.
bool readableDib(std::span<const uint8_t> dib) {
    if (dib.size() < 40) return false;
    const unsigned bits = dib[14] | dib[15] << 8;
    const uint32_t compression = dib[16] | dib[17] << 8 | dib[18] << 16 | uint32_t{dib[19]} << 24;
    return (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
           (compression == 0 || compression == 3);
}

// "image/bmp" bytes of the clipboard's image: as placed when the display code reads them,
// else any image Qt can read, as the system offers every bitmap as a DIB.
QByteArray clipboardBmp(const QMimeData& data) {
    if (data.hasFormat(DelayedDibMimeData::kBmpMime)) {
        QByteArray placed = data.data(DelayedDibMimeData::kBmpMime);
        if (readableDib(dibFromBmpFile(placed))) return placed;
        const QImage decoded = QImage::fromData(placed, "BMP");
        if (!decoded.isNull()) return bmpOf(decoded);
        if (!data.hasImage()) return placed;
    }
    if (!data.hasImage()) return {};
    return bmpOf(qvariant_cast<QImage>(data.imageData()));
}

}  // namespace

WGlobalEnv::WGlobalEnv(MessageBoxes* boxes)
    : boxes_(boxes ? boxes : &qtBoxes_),
      savedExceptMask_(fegetexcept()),
      noticeQueue_(std::make_unique<QObject>()) {
    fedisableexcept(FE_ALL_EXCEPT);
    privateMime_ = QStringLiteral("application/x-FBitmap%1").arg(steadyMilliseconds());
    flagMime_ = QStringLiteral("application/x-FBitmapFlg%1").arg(steadyMilliseconds());
}

WGlobalEnv::~WGlobalEnv() {
    feenableexcept(savedExceptMask_);
}

QClipboard* WGlobalEnv::clipboard() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

namespace {
thread_local bool tellingMemoryShortage = false;
}  // namespace

void WGlobalEnv::warnMemory(int32_t level, int32_t given, int32_t total) {
    const bool was = tellingMemoryShortage;
    tellingMemoryShortage = true;
    JQGlobal::Env::warnMemory(level, given, total);
    tellingMemoryShortage = was;
}

bool WGlobalEnv::inform(const QString& title, const char* text, MessageBoxes::Buttons buttons) {
    // A box can only be shown from the user-interface thread. A memory warning of the filter
    // worker is shown there at its next turn; the worker's other notices and questions are not
    // the user's business mid-run (a question is answered no).
    if (QThread::currentThread() != noticeQueue_->thread()) {
        if (buttons != MessageBoxes::Buttons::ok || !tellingMemoryShortage) return false;
        QMetaObject::invokeMethod(
            noticeQueue_.get(),
            [this, title, shown = hostText(text)] {
                if (boxes_->hasMainWindow()) boxes_->show(title, shown, MessageBoxes::Buttons::ok);
            },
            Qt::QueuedConnection);
        return true;
    }
    if (!boxes_->hasMainWindow()) return false;
    return boxes_->show(title, hostText(text), buttons);
}

void WGlobalEnv::showInfo(const char* text) {
    inform(QGuiApplication::applicationDisplayName(), text, MessageBoxes::Buttons::ok);
}

bool WGlobalEnv::askYesNo(const char* text) {
    return inform(QGuiApplication::applicationDisplayName(), text, MessageBoxes::Buttons::yesNo);
}

void WGlobalEnv::showError(const char* text) {
    inform(QString::fromUtf8(kErrorTitle), text, MessageBoxes::Buttons::ok);
}

FBitmap* WGlobalEnv::textToMask(String text) {
    return drawTextMask(hostText(text.c_str()));
}

int32_t WGlobalEnv::clock() {
    return steadyMilliseconds();
}

namespace {

// Caps Lock as the application's key events show it. Qt reports no lock state, but on X11 each
// key event carries the server's modifier state (LockMask) from just before the key, so any key
// tells the truth; elsewhere the Caps Lock key's own presses toggle what was last known.
class CapsLockWatch : public QObject {
  public:
    bool on = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            take(*static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

  private:
    static constexpr quint32 kX11LockMask = 1u << 1;

    void take(const QKeyEvent& key) {
        const bool capsKey = key.key() == Qt::Key_CapsLock;
        const bool press = key.type() == QEvent::KeyPress;
        if (key.spontaneous() && QGuiApplication::platformName() == QLatin1String("xcb")) {
            // The server turns the lock off only at the key's release, so the release's own
            // state still shows it on: the press has already told the new state.
            if (capsKey && !press) return;
            const bool before = (key.nativeModifiers() & kX11LockMask) != 0;
            on = capsKey ? !before : before;
            return;
        }
        // A key event passes the filter once for each widget it is offered to, so a press
        // toggles only at its first sight; any other key event ends that press.
        if (!(capsKey && press)) {
            lastToggle_ = nullptr;
            return;
        }
        if (&key != lastToggle_) on = !on;
        lastToggle_ = &key;
    }

    const QKeyEvent* lastToggle_ = nullptr;
};

// The lock as the X server has it now: Caps Lock may have been turned in another program's
// window, and the next key event that would tell us may come long after a drag asks.
std::optional<bool> serverCapsLock() {
    xcb_connection_t* c = qtWindowSystemConnection();
    if (!c) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (!reply) return std::nullopt;
    const bool on = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
    std::free(reply);
    return on;
}

}  // namespace

void WGlobalEnv::watchCapsLock() {
    static CapsLockWatch watch;
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(&watch);
    setCapsLockProbe([] { return serverCapsLock().value_or(watch.on); });
}

bool WGlobalEnv::capsLock() {
    return capsLockProbe_ ? capsLockProbe_() : false;
}

int32_t WGlobalEnv::mapKey(int32_t virtualKey) {
    return libraryKeyFromVirtual(virtualKey);
}

void WGlobalEnv::setPromisedBitmapSource(std::function<FBitmap*()> source) {
    promisedBitmap_ = std::move(source);
}

QByteArray WGlobalEnv::renderBmp(FBitmap& bitmap, int32_t resolution) {
    if (!fitsClipboard(bitmap.width, bitmap.height)) {
        showInfo(kImageTooLarge);
        return {};
    }
    if (!codec_.toDib) return {};
    const std::vector<uint8_t> dib = codec_.toDib(bitmap, resolution);
    return dib.empty() ? QByteArray() : bmpFileFromDib(dib);
}

bool WGlobalEnv::clipboardPromisePending() {
    QClipboard* board = clipboard();
    const auto* own = board ? dynamic_cast<const DelayedDibMimeData*>(board->mimeData()) : nullptr;
    return own && own->promisePending();
}

bool WGlobalEnv::clipboardHasImage() {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && (data->hasFormat(DelayedDibMimeData::kBmpMime) || data->hasImage());
}

bool WGlobalEnv::copyImage(FBitmap* bitmap, int32_t resolution, void*, bool markAsOwn) {
    QClipboard* board = clipboard();
    if (!board) return false;
    auto data = std::make_unique<DelayedDibMimeData>();
    if (bitmap) {
        const QByteArray bmp = renderBmp(*bitmap, resolution);
        if (!bmp.isEmpty()) data->setRenderedDib(bmp);
    } else {
        data->promiseDib([this, resolution](DelayedDibMimeData& target) {
            renderTarget_ = &target;
            copyImage2(promisedBitmap_ ? promisedBitmap_() : nullptr, resolution);
            renderTarget_ = nullptr;
        });
    }
    if (markAsOwn) data->setData(privateMime_, QByteArray(4, '\0'));
    board->setMimeData(data.release());
    return true;
}

void WGlobalEnv::copyImage2(FBitmap* bitmap, int32_t resolution) {
    if (!bitmap) return;
    const QByteArray bmp = renderBmp(*bitmap, resolution);
    if (bmp.isEmpty()) return;
    if (renderTarget_) {
        renderTarget_->setRenderedDib(bmp);
        return;
    }
    // Outside a promise: the image joins what this program placed, or replaces a foreign one.
    QClipboard* board = clipboard();
    if (!board) return;
    auto* own = dynamic_cast<const DelayedDibMimeData*>(board->mimeData());
    if (own) {
        const_cast<DelayedDibMimeData*>(own)->setRenderedDib(bmp);
        return;
    }
    auto data = std::make_unique<DelayedDibMimeData>();
    data->setRenderedDib(bmp);
    board->setMimeData(data.release());
}

FBitmap* WGlobalEnv::pasteImage(void*) {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data || data->hasFormat(privateMime_)) return nullptr;
    const QByteArray bmp = clipboardBmp(*data);
    const auto dib = dibFromBmpFile(bmp);
    if (dib.empty() || !codec_.fromDib) return nullptr;
    return codec_.fromDib(dib);
}

bool WGlobalEnv::clipboardImageInfo(void*, int32_t* width, int32_t* height, int32_t* resolution) {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (data && !data->hasFormat(flagMime_)) {
        foreignImageValid_ = false;
        // The flag marks this clipboard content as read until another program replaces it.
        const_cast<QMimeData*>(data)->setData(flagMime_, QByteArray(1, '\0'));
        if (!data->hasFormat(privateMime_)) {
            // The DIB is a view into the file bytes, which must outlive it.
            const QByteArray bmp = clipboardBmp(*data);
            const auto dib = dibFromBmpFile(bmp);
            int32_t w = 0, h = 0, dpi = 0;
            if (!dib.empty() && codec_.dibInfo && codec_.dibInfo(dib, w, h, dpi)) {
                foreignWidth_ = w;
                foreignHeight_ = h;
                foreignResolution_ = dpi;
                foreignImageValid_ = true;
            }
        }
    }
    if (width) *width = foreignWidth_;
    if (height) *height = foreignHeight_;
    if (resolution) *resolution = foreignResolution_;
    return foreignImageValid_;
}

void WGlobalEnv::createFont(const char* face, int32_t height, bool italic, int32_t segmentLength) {
    font_.reset();
    font_ = GlyphFont::create(face, height, italic, segmentLength);
}

void WGlobalEnv::glyphOutline(uint32_t character, TmpPolyPolygon& outline, float* advance) {
    if (!font_) {
        if (advance) *advance = 0;
        return;
    }
    font_->outline(character, outline, advance);
}

}  // namespace JQ
