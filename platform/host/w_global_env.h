#pragma once
// The library's host environment on Qt: message boxes, the steady clock, keys, the clipboard
// image with this run's private formats, text masks and glyph outlines. One instance per
// process; it masks the floating-point exceptions for its lifetime.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "engine/bitmap/runtime/jq_global.h"
#include "platform/host/clipboard_dib.h"
#include "platform/host/message_boxes.h"

class QClipboard;

namespace JQ {

class GlyphFont;

class WGlobalEnv : public JQGlobal::Env {
  public:
    static constexpr const char* kErrorTitle = "エラー";
    static constexpr const char* kImageTooLarge =
        "画像が大きすぎるのでクリップボードに転送できません。";

    // Message boxes go to boxes (not owned; null: QMessageBox on the main window).
    // A memory warning reaches the user also when the filter worker ran short: it is shown on
    // the interface thread at its next turn.
    void warnMemory(int32_t level, int32_t given, int32_t total) override;
    explicit WGlobalEnv(MessageBoxes* boxes = nullptr);
    ~WGlobalEnv() override;
    WGlobalEnv(const WGlobalEnv&) = delete;
    WGlobalEnv& operator=(const WGlobalEnv&) = delete;

    void showInfo(const char* text) override;
    bool askYesNo(const char* text) override;
    void showError(const char* text) override;
    FBitmap* textToMask(String text) override;
    int32_t clock() override;
    bool capsLock() override;
    int32_t mapKey(int32_t virtualKey) override;
    bool clipboardHasImage() override;
    FBitmap* pasteImage(void* window) override;
    bool copyImage(FBitmap* bitmap, int32_t resolution, void* window, bool markAsOwn) override;
    void copyImage2(FBitmap* bitmap, int32_t resolution) override;
    bool clipboardImageInfo(void* window, int32_t* width, int32_t* height,
                            int32_t* resolution) override;
    void createFont(const char* face, int32_t height, bool italic, int32_t segmentLength) override;
    void glyphOutline(uint32_t character, TmpPolyPolygon& outline, float* advance) override;

    // The Qt main window that owns the message boxes of the default form.
    void setMainWindow(QWidget* window) { qtBoxes_.setMainWindow(window); }
    // Where the default form finds the main window while none was set (the program's frame).
    void setMainWindowSource(std::function<QWidget*()> source) {
        qtBoxes_.setMainWindowSource(std::move(source));
    }
    bool mainWindowSourceInstalled() const { return qtBoxes_.mainWindowSourceInstalled(); }
    void setDibCodec(const ClipboardDibCodec& codec) { codec_ = codec; }
    // Gives the bitmap a promised clipboard image is rendered from (the painting engine's
    // current copy); asked when a reader wants the image, which carries the resolution the
    // promise was made with.
    void setPromisedBitmapSource(std::function<FBitmap*()> source);
    // The clipboard still holds this program's promise of an image, not yet rendered.
    bool clipboardPromisePending();
    bool promisedBitmapSourceInstalled() const { return static_cast<bool>(promisedBitmap_); }
    // Caps Lock's toggle state; Qt has no portable query, so the program installs one.
    void setCapsLockProbe(std::function<bool()> probe) { capsLockProbe_ = std::move(probe); }
    bool capsLockProbeInstalled() const { return static_cast<bool>(capsLockProbe_); }
    // Probes Caps Lock from the application's key events (see keyboardCapsLock); needs a
    // QGuiApplication.
    void watchCapsLock();

    // This run's private clipboard formats as MIME types.
    const QString& privateMime() const { return privateMime_; }
    const QString& flagMime() const { return flagMime_; }

  private:
    QClipboard* clipboard() const;
    bool inform(const QString& title, const char* text, MessageBoxes::Buttons buttons);
    // "image/bmp" bytes of the bitmap at the resolution (dots per inch), or empty when it is
    // too large (the user is told) or there is no conversion.
    QByteArray renderBmp(FBitmap& bitmap, int32_t resolution);

    QtMessageBoxes qtBoxes_;
    MessageBoxes* boxes_;
    int savedExceptMask_;
    QString privateMime_;
    QString flagMime_;
    ClipboardDibCodec codec_;
    std::function<FBitmap*()> promisedBitmap_;
    std::function<bool()> capsLockProbe_;
    // Lives on the user-interface thread: notices from the filter worker are shown through it,
    // and those still queued when the environment goes are dropped with it.
    std::unique_ptr<QObject> noticeQueue_;
    std::unique_ptr<GlyphFont> font_;
    class DelayedDibMimeData* renderTarget_ = nullptr;  // the promise being rendered
    // The last foreign clipboard image, read once per clipboard change.
    bool foreignImageValid_ = false;
    int32_t foreignWidth_ = 0;
    int32_t foreignHeight_ = 0;
    int32_t foreignResolution_ = 0;
};

}  // namespace JQ
