/*
 * Finds the raster image in an EPS file from its comment lines alone, and reads or stores the
 * binary DOS header that may stand in front. parseDsc scans the head line by line, lets
 * dscKeywords pick how each line is taken, and gathers the image's shape in the descriptor and
 * other findings in a local DscState. It then checks the result, settles the resolution and reads
 * on to the marker line before the samples. Nothing is kept between calls but the position of the
 * caller's stream.
 */
#include "imgcore/formats/eps/eps_dsc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "imgcore/formats/common/format_io.h"

namespace EPS_FILE {

// The lengths leave out the colon and what follows, so "%%BoundingBox:" matches on its first 13
// characters. Kinds 2, 3 and 6 have no case in parseDsc: such lines are passed over.
const DscKeyword dscKeywords[10] = {{"%!PS-Adobe", 0, 10},
                                    {"%%Creator", 1, 9},
                                    {"%%Title", 2, 7},
                                    {"%%CreationDate", 3, 14},
                                    {"%%BoundingBox", 4, 13},
                                    {"%%HiResBoundingBox", 5, 18},
                                    {"%%DocumentProcessColors", 6, 23},
                                    {"%%PlateFile", 7, 11},
                                    {"%ImageData", 8, 10},
                                    {"%PhotoImpact", 9, 12}};

void DosEpsHeader::store(uint8_t out[kSize]) const {
    out[0] = 0xC5, out[1] = 0xD0, out[2] = 0xD3, out[3] = 0xC6;
    const uint32_t fields[6] = {psOffset, psLength, wmfOffset, wmfLength, tiffOffset, tiffLength};
    for (int i = 0; i < 6; ++i) putLE32(out + 4 + 4 * i, fields[i]);
    putLE16(out + 28, checksum);
}

bool readDosHeader(EpsStream& stream, DosEpsHeader& header, long position) {
    if (position >= 0) stream.seek(position, 0);
    uint8_t b[DosEpsHeader::kSize];
    // Cleared before the test, so a short read or another signature leaves no old offsets behind.
    // The stream is not moved back on failure; the caller must seek.
    header = DosEpsHeader();
    if (stream.read(b, DosEpsHeader::kSize) != DosEpsHeader::kSize || b[0] != 0xC5 ||
        b[1] != 0xD0 || b[2] != 0xD3 || b[3] != 0xC6)
        return false;
    header.psOffset = getLE32(b + 4);
    header.psLength = getLE32(b + 8);
    header.wmfOffset = getLE32(b + 12);
    header.wmfLength = getLE32(b + 16);
    header.tiffOffset = getLE32(b + 20);
    header.tiffLength = getLE32(b + 24);
    header.checksum = static_cast<uint16_t>(getLE16(b + 28));
    return true;
}

namespace {

// Lines of the head are read up to this many characters; every field scanned from them fits.
constexpr int kLineChars = 255;

// What the head has shown so far.
struct DscState {
    bool postScript = false, boundingBox = false, plateFile = false, jasc = false;
    int bboxWidth = 0, bboxHeight = 0;
    double hiresWidth = 0, hiresHeight = 0;
};

const DscKeyword* keywordOf(const char* word) {
    for (const DscKeyword& k : dscKeywords)
        if (std::strncmp(word, k.keyword, static_cast<size_t>(k.length)) == 0) return &k;
    return nullptr;
}

// Points of a high-resolution box side, kept to four decimals.
double hiresSide(double a, double b) {
    // The small addend keeps a difference that binary arithmetic leaves just under a four-decimal
    // value from losing a step: 240.5 gives floor(2405000.1) = 2405000 and so 240.5 again.
    return std::floor((b - a + 0.00001) * 10000) * 0.0001;
}

// The marker is set only when all eight fields scan and the size and depth are plausible; parseDsc
// takes an empty marker for a missing image. An unknown mode still sets it but leaves model 0,
// which parseDsc refuses with another message.
void takeImageData(const char* line, EpsImageDesc& d, char (&marker)[kLineChars + 1]) {
    int w = 0, h = 0, bits = 0, mode = 0, pad = 0, block = 0, enc = 0;
    char text[kLineChars + 1] = {};
    const int n = std::sscanf(line, "%*s %d %d %d %d %d %d %d \" %255[^\"]", &w, &h, &bits, &mode,
                              &pad, &block, &enc, text);
    int channels = 0, model = 0;
    if (n == 8 && w >= 1 && h >= 1 && (bits == 1 || bits == 8) && text[0]) {
        switch (mode) {
            case 1:
                channels = 1, model = bits == 1 ? 1 : 2;
                break;
            case 2:
                channels = 3, model = 9;
                break;
            case 3:
                channels = 3, model = 3;
                break;
            case 4:
                channels = 4, model = 6;
                break;
            default:
                break;
        }
        std::memcpy(marker, text, sizeof marker);
    }
    d.model = model;
    d.width = w, d.height = h, d.bits = bits;
    d.channels = channels, d.padChannels = pad;
    // With a block of 1 the channels of a pixel lie together: 100 RGB pixels of 8 bits make a line
    // of (8 * 100 * 3 + 7) / 8 = 300 bytes. Otherwise each channel has its own line, here of 100
    // bytes.
    d.channelsPerBlock = (channels + pad == 1 || block == 1) ? channels : 1;
    d.blockBytes =
        static_cast<int32_t>((int64_t{bits} * w * d.channelsPerBlock + 7) / 8 & 0x7FFFFFFF);
    d.encoding = enc;
    d.rowOrder = 0;
}

// Paint Shop Pro files: the image procedure psppic and the lines that set it up.
void takeJasc(EpsStream& s, const DscState& st, EpsImageDesc& d, char (&marker)[kLineChars + 1]) {
    d = EpsImageDesc();
    d.width = st.bboxWidth, d.height = st.bboxHeight;
    d.bits = 1, d.channels = 1, d.channelsPerBlock = 1;
    d.blockBytes = static_cast<int32_t>((int64_t{d.width} + 7) / 8 & 0x7FFFFFFF);
    d.encoding = 2;
    d.rowOrder = 2;
    // The lines below are read ahead; the seek at the end returns here, so parseDsc looks for the
    // marker from where its head scan stopped.
    const long back = s.position();
    char line[kLineChars + 1];
    int v = 0;
    while (s.readLine(line, sizeof line) >= 0) {
        if (!std::strstr(line, "psppic")) {
            std::strcpy(marker, "psppic");
            break;
        }
        if (std::sscanf(line, "/width %d def", &v) == 1) d.width = v;
        if (std::sscanf(line, "/height %d def", &v) == 1) d.height = v;
        if (std::sscanf(line, "gsave width height %d", &v) == 1) d.bits = v;
        if (std::sscanf(line, "false %d colorimage grestore", &v) == 1) d.channels = v;
    }
    if (marker[0] && d.width >= 1 && d.height >= 1 && d.bits >= 1 && d.channels >= 1) {
        // One bit means mono whatever the channel count, and readableShape then refuses more than
        // one channel. Two channels, or more than four, give model 0, which parseDsc refuses.
        d.model = d.bits == 1       ? 1
                  : d.channels == 1 ? 2
                  : d.channels == 3 ? 3
                  : d.channels == 4 ? 6
                                    : 0;
        d.channelsPerBlock = d.channels;
        d.blockBytes =
            static_cast<int32_t>((int64_t{d.width} * d.bits * d.channels + 7) / 8 & 0x7FFFFFFF);
    }
    s.seek(back, 0);
}

// Only the layouts the band can hold: 1-bit mono, 8-bit grey, RGB and CMYK, within the caps.
bool readableShape(const EpsImageDesc& d) {
    if (d.width < 1 || d.height < 1 || d.width > kMaxEpsSide || d.height > kMaxEpsSide)
        return false;
    if (d.padChannels < 0 || d.padChannels > 16) return false;
    if (d.model == 1) return d.bits == 1 && d.channels == 1;
    return d.bits == 8;
}

// round(pixels x 72 / points), halves up; 0 when it says nothing usable.
int dpiOf(int pixels, double points) {
    if (points <= 0) return 0;
    // 600 pixels over 144 points are 300 dpi. A side scanned as NaN fails both comparisons and
    // gives 0 like other unusable sizes.
    const double dpi = std::floor(pixels * 72.0 / points + 0.5);
    return dpi >= 1 && dpi <= 65535 ? static_cast<int>(dpi) : 0;
}

}  // namespace

int parseDsc(EpsStream& s, EpsImageDesc& d, const char*& error, long position) {
    d = EpsImageDesc();
    DscState st;
    char marker[kLineChars + 1] = {};
    error = nullptr;
    if (position >= 0) s.seek(position, 0);

    char line[kLineChars + 1];
    char word[kLineChars + 1];
    while (s.readLine(line, sizeof line) >= 0) {
        if (std::sscanf(line, "%255s", word) != 1) break;
        // The head ends at the first line that is blank, starts with a lone % or begins with
        // neither % nor /. Keywords further down are not seen.
        if ((word[0] != '%' && word[0] != '/') || std::strcmp(word, "%") == 0) break;
        const DscKeyword* k = keywordOf(word);
        switch (k ? k->kind : -1) {
            case 0:
                st.postScript = true;
                break;
            case 1: {
                char creator[kLineChars + 1];
                if (std::sscanf(line, "%*s %255s", creator) == 1 &&
                    std::strncmp(creator, "Jasc", 4) == 0)
                    st.jasc = true;
                break;
            }
            case 4: {
                int x1, y1, x2, y2;
                if (std::sscanf(line, "%*s %d %d %d %d", &x1, &y1, &x2, &y2) == 4) {
                    st.boundingBox = true;
                    // Subtracted in 64 bits because the corners come from the file and their
                    // difference may not fit an int. A box given as (atend) scans no numbers and
                    // leaves boundingBox unset.
                    st.bboxWidth = static_cast<int>(int64_t{x2} - x1);
                    st.bboxHeight = static_cast<int>(int64_t{y2} - y1);
                }
                break;
            }
            case 5: {
                double x1, y1, x2, y2;
                if (std::sscanf(line, "%*s %lf %lf %lf %lf", &x1, &y1, &x2, &y2) == 4) {
                    st.hiresWidth = hiresSide(x1, x2);
                    st.hiresHeight = hiresSide(y1, y2);
                }
                break;
            }
            case 7:
                st.plateFile = true;
                break;
            case 8:
                takeImageData(line, d, marker);
                break;
            case 9: {
                char kind[kLineChars + 1];
                int dpi = 0;
                // Skipped fields do not count in the result, so 2 means that both kind and dpi
                // were read. A resolution found here keeps the box from being used for it.
                if (std::sscanf(line, "%*s %255s %*d %*d %*d %*d %d %*d %*d", kind, &dpi) == 2 &&
                    std::strncmp(kind, "Entity", 6) == 0 && dpi > 0)
                    d.resolution = dpi;
                break;
            }
            default:
                break;
        }
        if (st.jasc) break;
    }
    if (st.jasc) takeJasc(s, st, d, marker);

    // The first test that fails names the reason: the comma operator sets `error`, then yields the
    // 0 that is returned.
    if (!st.postScript) return error = "EPS形式のファイルではありません", 0;
    if (!st.boundingBox) return error = "%%BoundingBoxが見つかりません", 0;
    if (st.plateFile) return error = "DCS2.0形式には対応していません", 0;
    if (!marker[0]) return error = "イメージデータが見つかりませんでした", 0;
    if (d.model == 9) return error = "Labカラーイメージには対応していません", 0;
    if (d.encoding != 1 && d.encoding != 2) return error = "イメージの保存形式が不明です", 0;
    if (d.model == 0 || !readableShape(d)) return error = "不明なイメージ形式です", 0;

    if (d.resolution == 0) {
        // 72 dpi stands unless the high-resolution box tells more. The larger value wins: 1000
        // pixels over 240 points give 300, and a side that gives 0 drops out.
        d.resolution = 72;
        const int x = st.hiresWidth != 0 ? dpiOf(d.width, st.hiresWidth) : 0;
        const int y = st.hiresHeight != 0 ? dpiOf(d.height, st.hiresHeight) : 0;
        if (x || y) d.resolution = x > y ? x : y;
    }

    // The samples start after the line whose first word begins with the marker.
    const size_t len = std::strlen(marker);
    // The size passed leaves room for the marker's length and the closing NUL, as much as the
    // comparison needs. Running out of lines is a failure even when the comments were in order.
    while (s.readLine(line, static_cast<int>(len) + 1) >= 0) {
        if (std::sscanf(line, "%255s", word) == 1 && std::strncmp(word, marker, len) == 0) {
            d.dataPos = static_cast<int32_t>(s.position());
            return 1;
        }
    }
    return error = "ファイルの解析に失敗しました", 0;
}

}  // namespace EPS_FILE
