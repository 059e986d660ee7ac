#pragma once
// TwainLIB: the library's scanning interface. Made with the pixel sink; names the
// application, lets the user pick a source and pulls the scanned images into the sink.
// Order of use: setAppName, select (optional), open/xfer while open answers 1, close;
// or acquire, which does the last two steps in one call.
#include <memory>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/ixerr.h"
#include "imgcore/core/win_types.h"

class iPIXIO;
class W32Bmp;
class TwainSession;

class IMGCORE_API TwainLIB {
  public:
    // Scanning failures: a null text takes the TWAIN defaults (1000-1002, 7000).
    class Err : public iXERR {
      public:
        Err(int code, const char* text = nullptr);
        Err(const Err&) = default;
        Err& operator=(const Err&) = default;
        ~Err() override;
    };
    // The transfer mechanism asked for.
    enum XFERMODE : int { XFER_NATIVE = 1, XFER_MEMORY = 2, XFER_FILE = 4 };

    explicit TwainLIB(iPIXIO* sink);
    ~TwainLIB();
    TwainLIB(const TwainLIB&) = delete;
    TwainLIB& operator=(const TwainLIB&) = delete;

    // 1 when the source manager module can be loaded and has its entry point.
    static int IsInstall();
    int isReady();
    int setAppName(HWND window, unsigned int version, const char* manufacturer,
                   const char* product);
    int select(HWND window);
    // Enables the source, scans into sink (null: the constructor's) and closes again.
    int acquire(HWND window, iPIXIO* sink, XFERMODE mode, ImageLIB::METHOD method);
    // Every pending image of an enabled source; -1 when interrupted.
    int acquire(XFERMODE mode, ImageLIB::METHOD method);
    int acquire(W32Bmp& bmp, XFERMODE mode, ImageLIB::METHOD method);
    // 1 when an image is ready to transfer; the caller's window stays disabled until close.
    int open(HWND window, int maxImages, XFERMODE mode, ImageLIB::METHOD method);
    int xfer(HWND window, iPIXIO& sink);
    int close(HWND window);
    // 0 not the source's message, 1 transfer ready, 2 the source closed, 3 handled.
    int dispatch(MSG* msg);
    int enable(HWND window);
    int disable(HWND window);
    int purge(HWND window);

    TwainSession& session() { return *m_session; }

  private:
    iPIXIO* m_sink;
    std::unique_ptr<TwainSession> m_session;
};

// The caller's window (a QWidget*, or null) is disabled while the source is enabled.
void twainEnableWindow(HWND window, bool enable);
void twainSetForeground(HWND window);
