#pragma once
// W32Twain: the TWAIN client. Loads the source manager module, tracks the TWAIN state
// (1 pre-session .. 7 transferring), negotiates the transfer and serves the pending
// image's rows as a pixel source.
#include <memory>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixio.h"
#include "imgcore/twain/twain_records.h"

class IMGCORE_API W32Twain : public iPIXIO {
  public:
    enum State : int {
        PRE_SESSION = 1,
        DSM_LOADED = 2,
        DSM_OPEN = 3,
        SOURCE_OPEN = 4,
        SOURCE_ENABLED = 5,
        TRANSFER_READY = 6,
        TRANSFERRING = 7,
    };
    enum Mechanism : int { XFER_NATIVE = 1, XFER_MEMORY = 2, XFER_FILE = 4 };

    W32Twain();
    ~W32Twain() override;
    W32Twain(const W32Twain&) = delete;
    W32Twain& operator=(const W32Twain&) = delete;

    // The folder the manager module is looked for in: $IMGCORE_TWAIN_DIR, else the
    // library's own folder.
    static std::string dsmPath();

    int isAvailable();
    int loadDSM();
    int unloadDSM();
    int openDSM(HWND window);
    int closeDSM(HWND window);
    int selectSource(HWND window);
    int openDS();
    int closeDS();
    int enableDS(HWND window);
    int disableDS();
    int processEvent(MSG* msg, bool closeOnRequest);
    int pumpMessages(HWND window);
    // The host's quit request (WM_QUIT): ends a running pumpMessages with 0.
    static void postQuit();
    int supportedXferModes();
    int setXferMode(int mode);
    int imageReady();
    int imageInfo(TW_IMAGEINFO& out, ImgFileInfo_t* desc = nullptr) const;
    int nativeXfer(TW_HANDLE& out);
    int memXfer(TW_IMAGEMEMXFER& rec);
    int setupMemXfer(TW_SETUPMEMXFER& rec);
    int endXfer(int& count);
    int resetXfers();
    int skipXfer();
    uint32_t getCapValue(TW_UINT16 cap, TW_UINT16 msg);
    int setCapOneValue(TW_UINT16 cap, TW_UINT16 value);
    void setIdentity(unsigned version, const char* manufacturer, const char* product);
    int checkSpecialSource();
    int closeDownTo(int target, HWND window);

    int state() const { return m_state; }
    int mechanism() const { return m_mech; }
    const TW_IDENTITY& appIdentity() const { return m_app; }
    const TW_IDENTITY& sourceIdentity() const { return m_source; }
    TW_UINT16 lastCode() const { return m_rc; }
    TW_UINT16 lastCondition() const { return m_cc; }
    int specialOrientation() const { return m_specialOrientation; }
    bool specialRgbOrder() const { return m_specialRgbOrder; }
    // Widening of 9- to 15-bit samples to 16 bits (the identity otherwise).
    uint16_t widen(uint16_t v) const {
        return m_depth >= 9 && m_depth <= 15 ? uint16_t(v | ((v >> m_shift) & m_mask)) : v;
    }

    using iPIXIO::getPix;
    using iPIXIO::putPix;
    int setCaps(const PixCaps_t&, const PixCaps_t&) override { return 1; }
    int getCaps(PixCaps_t& caps) override;
    int getInfo(int image, int layer, PixInfo_t& info) override;
    int getImgInfo(int, ImgInfo_t&) override { return 1; }
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 0; }
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR&) override { return endImage(image); }
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int begin() override;
    int end() override { return 1; }
    int srcArea(int, const ImgInfo_t&, RECT&, RECT&) override { return 1; }
    int dstArea(int, ImgInfo_t&, RECT&, RECT&) override { return 1; }

  private:
    bool dsmCall(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    bool dsCall(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    void resolution(PixInfo_t& info);
    void beginNative();
    void beginMemory();
    void fillBandPalette();
    void fetchStrip();
    void copyStripRow(const uint8_t* src, int bandRow, int columns);
    // The bitmap rows are read from, and the row in it, for image row y; null when none.
    const pixmap_t* rowSource(int y, int& row);
    // Counts one row served and finds its bitmap, cutting count to the image; null with
    // answer set when nothing is to be read.
    const pixmap_t* servedRow(int x, int y, int& count, int& row, int* rowFlags, int& answer);
    uint16_t greySample(const pixmap_t& bmp, int row, int x) const;
    bool greyWide() const;
    void releaseTransfer();

    void* m_module = nullptr;
    DSMENTRYPROC m_entry = nullptr;
    int m_available = -1;  // -1 unknown
    TW_IDENTITY m_source;
    TW_IDENTITY m_app;
    int m_state = PRE_SESSION;
    TW_UINT16 m_rc = TWRC_SUCCESS;
    TW_UINT16 m_cc = TWCC_SUCCESS;
    TW_USERINTERFACE m_ui;
    TW_PENDINGXFERS m_pending;
    int m_specialOrientation = 0;
    bool m_specialRgbOrder = false;
    // native transfer
    TW_HANDLE m_dibHandle = nullptr;
    W32DIBmp m_dib;
    // memory transfer
    DIBmp m_band;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_bufferSize = 0;
    TW_IMAGEMEMXFER m_memRec;
    int m_supported = XFER_NATIVE;
    int m_mech = XFER_NATIVE;
    int m_width = 0, m_height = 0, m_rowsServed = 0;
    int m_bandTop = 0, m_bandRows = 0, m_nextStripRow = 0;
    bool m_closingDown = false;  // while set, failing manager calls do not raise
    TW_IMAGEINFO m_info;
    int m_depth = 0, m_shift = 0, m_mask = 0;
    ImgFileInfo_t m_desc;
};
