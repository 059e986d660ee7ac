#pragma once
// TwainSession: drives W32Twain through the TWAIN states for TwainLIB and moves each
// scanned image's rows into the sink with the transfer engine's pixel protocol.
#include "imgcore/core/progress.h"
#include "imgcore/twain/w32twain.h"

class TwainSession {
  public:
    explicit TwainSession(iPIXIO* dst) : m_dst(dst) {}

    W32Twain& twain() { return m_twain; }
    iPIXIO* destination() const { return m_dst; }
    void setDestination(iPIXIO* dst) { m_dst = dst; }
    int transferred() const { return m_count; }

    // The mode asked for, or native when the source offers none of its bits.
    int negotiateMode(int mode);
    int open(HWND window, int maxImages, int mode);
    int xfer(HWND window, iPIXIO& sink);
    // Every pending image into the destination; the count, or -1 when interrupted.
    int transferAll();
    int acquire(HWND window, iPIXIO* sink, int mode);

    // Waits until the pending image fits caps, telling the user of each that does not.
    void waitForFittingImage(const PixCaps_t& caps, HWND window);
    // Raises ImageLIB::Err 7001 after telling the user when dst exceeds caps.
    static void checkSize(const PixCaps_t& caps, const PixInfo_t& dst);
    static void copyRows(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo,
                         iPIXIO& sink, const PixInfo_t& dstInfo, Progress_t& prog);

  private:
    // One image through the protocol; answers the pending transfers left.
    int transferImage(int image, iPIXIO& sink, const PixCaps_t& caps, Progress_t& prog);
    PixCaps_t agreedCaps(iPIXIO& sink);
    static Progress_t progressFor(iPIXIO& sink, int rows);

    iPIXIO* m_dst;
    W32Twain m_twain;
    int m_count = 0;  // images transferred since open last enabled the source
};
