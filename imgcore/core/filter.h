#pragma once
// iFLT: a filter stage between a pixel source and a sink. It pulls rows from its
// upstream when asked; run() pushes the whole image into a sink (copy, scan,
// palette building). Also the choice of the row layout rows travel in.
#include "imgcore/core/pixio.h"
#include "imgcore/core/progress.h"

// One end of a transfer: a description and the iPIXIO that delivers or takes it.
struct PixLink_t {
    PixInfo_t info;
    iPIXIO* io = nullptr;
};

// Row layouts between a stage and a sink.
enum XferPath : int {
    PATH_RGB32 = 1,
    PATH_RGB64 = 2,
    PATH_CMY40 = 3,
    PATH_CMY80 = 4,
    PATH_ALPHA8 = 5,     // bytes, bits 11; scan only
    PATH_ALPHA16 = 6,    // words, bits 11; scan only
    PATH_KIND12 = 8,     // bytes, bits 12
    PATH_INDEXED8 = 10,  // bytes, bits 4
    PATH_MONO1 = 11,     // bytes, bits 1
};

// Copy modes.
enum : int {
    COPY_FLIP = 0x1,
    COPY_MIRROR = 0x2,
    COPY_FLIP_READ = 0x4000,
    COPY_FLIP_WRITE = 0x8000,
};
// Orientation field of PixInfo_t -> copy bits (1 mirror, 2 flip, 3 both).
int orientationCopyBits(int orientation);

// Counts of a transparency scan.
struct ScanResult_t {
    int total = 0, opaque = 0, transparent = 0, partial = 0;
};

class iFLT : public iPIXIO {
  public:
    iFLT(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
         Progress_t& progress);
    ~iFLT() override;

    using iPIXIO::getPix;
    using iPIXIO::putPix;
    // Forward to the upstream when count > 0, else answer count.
    int getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags) override;
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;

    virtual int run(const PixLink_t& sink, XferPath path) = 0;

    // Stores rows done and reports a changed percentage; a 0 answer throws iXERR 1002.
    void progress(int done);

    static RGB32_t compositeRGB32(RGB32_t px, RGB32_t bg);
    static RGB64_t compositeRGB64(RGB64_t px, RGB64_t bg);
    static CMY40_t compositeCMY40(CMY40_t px, CMY40_t bg);
    static CMY80_t compositeCMY80(CMY80_t px, CMY80_t bg);
    static int blendGrey(int v, int bg, int a);

    const PixInfo_t& outInfo() const { return m_out; }
    iPIXIO* upstream() const { return m_up.io; }

  protected:
    Progress_t* m_prog;  // not owned
    PixLink_t m_up;      // the upstream (its iPIXIO not owned) and a copy of its description
    RECT m_upArea;       // 0, 0, upstream width, height
    PixInfo_t m_out;     // what this stage delivers
    RECT m_outArea;      // 0, 0, output width, height
    PixCaps_t m_caps;    // agreed for the transfer
};

XferPath selectPath(const PixLink_t& sink, const PixLink_t& source, const PixCaps_t& caps);
// purpose 9: the transparency scan (may choose the alpha-channel paths).
XferPath selectScanPath(const PixLink_t& sink, const PixLink_t& source, const PixCaps_t& caps,
                        int purpose);
