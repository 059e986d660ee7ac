#pragma once
// ImgXfer: the transfer engine behind ImageLIB. Drives the pixel protocol between a
// format handler and the caller's iPIXIO through the filter chain.
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/progress.h"

#include <cstdint>
#include <vector>
#include "imgcore/core/imgcore_api.h"

struct QuantizeInfo_t;

class IMGCORE_API ImgXfer {
  public:
    static constexpr int PALETTE_STATS_PIXELS = 1920000;

    ImgXfer(const FormatTable& table, ImageLIB::DLGOPT* opt) : m_table(table), m_opt(opt) {}

    ImageLIB::DLGOPT* loadInfo(const char* path, ImgFileInfo_t& info);  // never throws
    ImageLIB::DLGOPT* load(const char* path, iPIXIO& sink);
    ImageLIB::DLGOPT* save(const char* path, iPIXIO& source);

    // The load direction of the protocol (also the preview's entry).
    static void readImages(const FormatEntry& e, ImgFileInfo_t& file, iPIXIO& sink, iPIXIO& source,
                           iUI* ui);
    static void writeImages(const FormatEntry& e, ImgFileInfo_t& file, iPIXIO& sink, iPIXIO& source,
                            iUI* ui);
    // Colour reduction of image 0 into dst; answers the record's entry count.
    static int quantize(iPIXIO& src, iPIXIO& dst, QuantizeInfo_t& record);
    // The reduced size of palette statistics (w x h at most about 1,920,000 pixels).
    static void statsSize(int w, int h, int& outW, int& outH);

    // Makes the result options of a call (a selection blob of the kind).
    static ImageLIB::DLGOPT* makeResult(int kind, const ImageLIB::DLGOPT* used,
                                        const FormatEntry& e, const char* path);

  private:
    static std::vector<uint32_t> composeResult(int kind, const ImageLIB::DLGOPT* used,
                                               const FormatEntry& e, const char* path);
    // Resets the records after a transfer (or gives the record its resolution back).
    void finish(const FormatEntry& e, const iIMGIO::DLGINFO& before);

    const FormatTable& m_table;
    ImageLIB::DLGOPT* m_opt;
};
