#pragma once
// The open dialog's preview: a sink that fits the image into the preview bitmap (composing
// transparent pixels over a grey pattern), and the worker thread that decodes each selected
// file into it while the user-interface thread goes on.
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/imgio.h"
#include "imgcore/dialogs/file_notify.h"
#include "imgcore/dialogs/w32_thread.h"

class QPainter;
class QWidget;

namespace DEFIO {

// The grey 7 x 7 cells behind transparent pixels of a bitmap of the given size.
RGB32_t previewPattern(int bitmapWidth, int bitmapHeight, int x, int y);
// px over bg: alpha 0 keeps bg, 255 takes px, else a blend; the result is opaque.
RGB32_t composeOver(RGB32_t bg, RGB32_t px);

class JQPreBmp : public JQBmpIO, public iUI {
  public:
    // The bitmap and the control it is shown in (which is repainted as rows arrive).
    JQPreBmp(W32Bmp& bitmap, QWidget* control);

    int getCaps(PixCaps_t& caps) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    using JQBmpIO::getPix;
    using JQBmpIO::putPix;
    int putPix(int x, int y, int count, const RGB32_t* px, int flags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int dstArea(int image, ImgInfo_t& img, RECT& dst, RECT& src) override;

    int progress(int percent) override;
    int notCancelled() override { return !cancel_; }

    // Paints the bitmap in the button-face colour with the fitted rectangle white.
    void paint();
    // Clears the whole bitmap to the button-face colour.
    void clear();
    // Copies the bitmap to p at (0, 0), never while rows are being written.
    void drawTo(QPainter& p);

    RECT fitted() const { return fitted_; }

  protected:
    std::atomic<bool> cancel_{false};

  private:
    void invalidate();

    std::mutex bitmapLock_;  // the worker writes rows while the user-interface thread paints
    QPointer<QWidget> control_;
    RECT fitted_;
    int srcWidth_ = 0, srcHeight_ = 0;
    int image_ = 0;
    int64_t threshold_ = 40000;
};

class JQFilePreview : public JQPreBmp, public W32Thread {
  public:
    using JQPreBmp::JQPreBmp;
    ~JQFilePreview() override;

    // Starts the worker (idle until a request).
    void launch();
    // Cancels what runs and hands the worker the file of rec (its facts, type and table).
    void request(const FileNotify& rec, const iIMGIO::DLGINFO* formatRecord);
    // Cancels what runs and clears the bitmap.
    void stop();
    // Cancels what runs and ends the worker.
    void quit();
    // Sets the cancel flag until the running decode has ended.
    void cancelWait();

    uint32_t run() override;
    int decodes() const { return decodes_; }

  private:
    void decode();

    enum Command { NONE = 0, END = 2, DECODE = 4 };
    std::mutex lock_;
    std::condition_variable changed_;
    Command command_ = NONE;
    bool busy_ = false;
    bool launched_ = false;
    // The request, copied so that the dialog may move on while the worker reads it.
    std::vector<uint8_t> record_;
    FormatEntry entry_;
    ImgFileInfo_t file_;
    std::atomic<int> decodes_{0};
};

}  // namespace DEFIO
