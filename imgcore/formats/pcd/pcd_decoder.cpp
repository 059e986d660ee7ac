/*
 * Serves upright RGB rows from a mapped image pac through a sliding window of decoded rows. The
 * calls go open, setup, then readRow, which has decodeWindow refill the window when the wanted row
 * is not covered. The window is a set of row pointers, aimed either into the mapping or at a
 * buffer that reconstruct fills, so pixel works the same way for both. Window positions are kept
 * in the file's orientation, while the covered range counts delivered rows.
 */
#include "imgcore/formats/pcd/pcd_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imgcore/core/image_lib.h"

namespace PCD_FILE {

// Entry 3 ends at 196608 + 768 * 512 * 3 / 2 = 786432, exactly kMinFileSize, so the length check
// in open also keeps direct reads of entries 1 to 3 inside the mapping.
const PcdResolution pcdResolutionTable[7] = {
    {64, 96, 0, 2},     {192, 128, 8192, 2}, {384, 256, 47104, 2}, {768, 512, 196608, 2},
    {1536, 1024, 0, 4}, {3072, 2048, 0, 8},  {6144, 4096, 0, 16},
};

const PcdSize pcdSizeTable[5] = {
    {"　１２８　ｘ　１９２　　BASE1/16", 1, 192, 128},
    {"　２５６　ｘ　３８４　　BASE1/4 ", 2, 384, 256},
    {"　５１２　ｘ　７６８　　BASE1   ", 3, 768, 512},
    {"１０２４　ｘ　１５３６　BASE4   ", 4, 1536, 1024},
    {"２０４８　ｘ　３０７２　BASE16  ", 5, 3072, 2048},
};

int pcdSizeIndex(int optionByte) {
    return optionByte >= 0 && optionByte <= 4 ? optionByte : 2;
}

namespace {

uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// floor((156 - c1) / 3) for every chrominance byte: the green term rounds down, also below 0.
// Made by the compiler, so loading the library writes no table.
struct GreenTable {
    int v[256];
    constexpr GreenTable() : v() {
        for (int c = 0; c < 256; ++c) {
            const int n = 156 - c;
            // Division truncates towards zero, so negative values are rounded away from it by
            // hand: c = 157 gives -((1 + 2) / 3) = -1, and c = 160 gives -((4 + 2) / 3) = -2.
            v[c] = n >= 0 ? n / 3 : -((-n + 2) / 3);
        }
    }
};
constexpr GreenTable kGreenFromC1;

int alignDown(int v, int step) {
    return v / step * step;
}
int alignUp(int v, int step) {
    return (v + step - 1) / step * step;
}

}  // namespace

// Chrominance is neutral at c1 = 156 and c2 = 137: there y = 100 gives 4500 >> 5 = 140 in all
// three channels. Luminance from 183 up already exceeds 255, hence the clamping.
RGB32_t pcdColour(int y, int c1, int c2) {
    const int luma = (45 * y) >> 5;
    const int red = luma + 2 * (c2 - 137);
    const int green = luma - (c2 - 137) + kGreenFromC1.v[c1 & 255];
    const int blue = luma + 2 * (c1 - 156);
    return RGB32_t{clampByte(blue), clampByte(green), clampByte(red), 255};
}

uint8_t pcdGrey(int y) {
    return clampByte((45 * y) >> 5);
}

PCDDecoder::PCDDecoder() = default;
PCDDecoder::~PCDDecoder() = default;

bool PCDDecoder::open(const char* path) {
    close();
    if (!m_file.map(path)) return false;
    const uint8_t* d = m_file.data();
    const size_t n = m_file.size();
    const bool overview = n >= 7 && std::memcmp(d, "PCD_OPA", 7) == 0;
    // The length test must come before the signature tests, since it keeps offset 2048 here and
    // 3586 below within the file.
    if (overview || n < kMinFileSize || d[0] != 0xFF || d[1] != 0xFF ||
        std::memcmp(d + 2048, "PCD_", 4) != 0) {
        m_file.unmap();
        return false;
    }
    // Length alone decides the count: a file of exactly the minimum size has three resolutions, a
    // longer one five.
    m_count = n <= kMinFileSize ? 3 : 5;
    m_orientation = d[3586] & 3;
    return true;
}

// Row pointers may aim into the mapping, so they are dropped before it goes. The -1 values make
// choose, setup and readRow fail until the decoder is opened and set up again.
void PCDDecoder::close() {
    m_y = {};
    m_c1 = {};
    m_c2 = {};
    m_ycc = {};
    m_tables = {};
    m_file.unmap();
    m_count = -1;
    m_resolution = -1;
    m_cover0 = m_cover1 = 0;
    m_start4 = m_start16 = -1;
}

bool PCDDecoder::choose(PcdChoice& out, int resolution) const {
    if (m_count < 0) return false;
    int r = resolution < 0 ? m_count : std::clamp(resolution, 1, m_count);
    const PcdResolution& t = pcdResolutionTable[r];
    const bool odd = m_orientation & 1;
    out = {m_count, m_orientation, r, odd ? t.height : t.width, odd ? t.width : t.height};
    return true;
}

bool PCDDecoder::chooseForSize(PcdChoice& out, int width, int height) const {
    PcdChoice largest;
    if (!choose(largest, -1)) return false;
    if (width <= 0) width = largest.width;
    if (height <= 0) height = largest.height;
    const bool odd = m_orientation & 1;
    // The search runs past what the file holds, and choose then clamps the number. With three
    // resolutions and an upright 1000 x 600 request, entry 4 matches but 768 x 512 is returned.
    for (int r = 1; r <= 6; ++r) {
        const PcdResolution& t = pcdResolutionTable[r];
        const int w = odd ? t.height : t.width, h = odd ? t.width : t.height;
        if (w >= width && h >= height) return choose(out, r);
    }
    return false;
}

int PCDDecoder::rotation(int turns) const {
    if (turns < 0) return m_orientation;
    // More than three turns count as three. Orientation 3 with two turns gives 5 % 4 = 1.
    return (m_orientation + std::min(turns, 3)) % 4;
}

bool PCDDecoder::setup(int resolution, bool grey, int width, int rows) {
    if (m_count < 0) return false;
    m_rotation = rotation(0);
    m_resolution = std::clamp(resolution, 1, m_count);
    m_grey = grey;
    const PcdResolution& t = pcdResolutionTable[m_resolution];
    const int s = t.step;
    const bool odd = m_rotation & 1;
    const int height = odd ? t.width : t.height;  // delivered
    m_bandRows = std::max(1, rows);
    // Rounding to the step keeps whole row pairs, which share one chrominance row. At 16Base, 10
    // rows become 16, and the two extra steps below make 32.
    rows = alignUp(std::max(1, rows), s);
    width = alignUp(std::max(1, width), s);
    // Rebuilt resolutions interpolate from the rows below: a window that stops inside the
    // image holds two steps more than it serves.
    if (m_resolution >= 4 && rows < height) rows += 2 * s;
    // The window is sized in file orientation, so for odd rotations the delivered rows limit its
    // width instead of its height.
    m_capW = std::min(odd ? rows : width, t.width);
    m_capH = std::min(odd ? width : rows, t.height);
    // An empty range makes the next readRow decode, so no row is served from pointers of an
    // earlier setup.
    m_cover0 = m_cover1 = 0;
    try {
        m_y.assign(static_cast<size_t>(m_capH), nullptr);
        m_c1.assign(static_cast<size_t>(m_capH / 2), nullptr);
        m_c2.assign(static_cast<size_t>(m_capH / 2), nullptr);
        if (m_resolution >= 4) {
            // One byte of luminance per pixel, plus two chrominance planes of a quarter that size
            // each: 3 / 2 bytes per pixel.
            m_ycc.assign(static_cast<size_t>(m_capW) * m_capH * 3 / 2, 0);
            m_tables.assign(4 * 65536, HuffEntry{0, 0});
            m_start4 = m_start16 = -1;
        } else {
            m_ycc = {};
            m_tables = {};
        }
    } catch (const std::bad_alloc&) {
        m_y = {};
        m_c1 = {};
        m_c2 = {};
        m_ycc = {};
        m_tables = {};
        return false;
    }
    return true;
}

void PCDDecoder::refuse(const std::string& text) {
    m_message = text.substr(0, 511);
    throw ImageLIB::Err(IXERR_READ);
}

// The buffer holds luminance, then plane 1, then plane 2. With a 1536 x 16 window, plane 1 starts
// at 24576 and plane 2 at 24576 + 768 * 8 = 30720.
uint8_t* PCDDecoder::chromaRow(int plane, int i) {
    uint8_t* c1 = m_ycc.data() + static_cast<size_t>(m_capW) * m_capH;
    const size_t size = static_cast<size_t>(m_capW / 2) * (m_capH / 2);
    return c1 + (plane == 2 ? size : 0) + static_cast<size_t>(i) * (m_capW / 2);
}

void PCDDecoder::decodeWindow(int y0, int y1) {
    const PcdResolution& t = pcdResolutionTable[m_resolution];
    const int s = t.step;
    const bool odd = m_rotation & 1;
    // Delivered rows run along file rows (even rotations) or file columns (odd ones); rows
    // of rotations 1 and 2 run against the file's order.
    const bool reversed = m_rotation == 1 || m_rotation == 2;
    const int axis = odd ? t.width : t.height;
    const int cap = odd ? m_capW : m_capH;
    y0 = alignDown(y0, s);
    const int first = reversed ? axis - y1 : y0;
    // One step before the first row needed, as interpolation's context.
    const int start = std::max(0, alignDown(first, s) - s);
    const int len = std::min(cap, axis - start);
    // The last step of a window that stops inside the image lacks its rows below.
    const int safeEnd = start + len >= axis ? axis : start + len - s;
    // For odd rotations the window is a band of file columns over the full height, otherwise a
    // band of rows over the full width.
    if (odd) {
        m_fr0 = 0, m_wRows = t.height, m_fc0 = start, m_wCols = len;
    } else {
        m_fr0 = start, m_wRows = len, m_fc0 = 0, m_wCols = t.width;
    }
    // Reversed rotations mirror the range: with an axis of 1024, file rows 1008 to 1023 serve
    // delivered rows 0 to 15.
    m_cover0 = reversed ? axis - safeEnd : start;
    m_cover1 = reversed ? axis - start : safeEnd;
    std::fill(m_y.begin(), m_y.end(), nullptr);
    std::fill(m_c1.begin(), m_c1.end(), nullptr);
    std::fill(m_c2.begin(), m_c2.end(), nullptr);
    if (m_resolution <= 3) {
        // Straight from the mapping: per row pair, two luminance rows, then both chrominances.
        const size_t w = static_cast<size_t>(t.width);
        const uint8_t* base = m_file.data() + t.offset;
        for (int k = 0; k < m_wRows / 2; ++k) {
            // A row pair takes 3 * w bytes: two luminance rows of w and two chrominance rows of w
            // / 2. At Base that is 2304 bytes. Only pointers are set, so the file must stay mapped
            // while rows are read.
            const uint8_t* pair = base + (static_cast<size_t>(m_fr0 / 2) + k) * 3 * w;
            m_y[2 * k] = pair + m_fc0;
            m_y[2 * k + 1] = pair + w + m_fc0;
            m_c1[k] = pair + 2 * w + m_fc0 / 2;
            m_c2[k] = pair + 2 * w + w / 2 + m_fc0 / 2;
        }
        return;
    }
    std::fill(m_ycc.begin(), m_ycc.end(), 0);
    for (int i = 0; i < m_wRows; ++i) m_y[i] = lumaRow(i);
    for (int i = 0; i < m_wRows / 2; ++i) m_c1[i] = chromaRow(1, i), m_c2[i] = chromaRow(2, i);
    try {
        reconstruct();
    } catch (const iXERR&) {
        // A half-rebuilt window must not be served, so its range is emptied and a later readRow
        // decodes again.
        m_cover0 = m_cover1 = 0;
        throw ImageLIB::Err(IXERR_READ);
    }
}

// The chrominance at window row i, column c: planes hold every second row and column, and
// the ones between are rounded averages of their neighbours (the last repeats).
int PCDDecoder::yccAt(const std::vector<const uint8_t*>& rows, int nRows, int nCols, int i,
                      int c) const {
    const int r0 = i >> 1, k0 = c >> 1;
    // The limit is the window's last row, not the image's. Served rows stop a step short of a
    // window ending inside the image, so there the repeat never replaces a real neighbour.
    const int r1 = (i & 1) ? std::min(r0 + 1, nRows - 1) : r0;
    const int k1 = (c & 1) ? std::min(k0 + 1, nCols - 1) : k0;
    const uint8_t* a = rows[r0];
    const uint8_t* b = rows[r1];
    if (!(i & 1) && !(c & 1)) return a[k0];
    if ((i & 1) && (c & 1)) return (a[k0] + b[k0] + a[k1] + b[k1] + 2) >> 2;
    return (i & 1) ? (a[k0] + b[k0] + 1) >> 1 : (a[k0] + a[k1] + 1) >> 1;
}

RGB32_t PCDDecoder::pixel(int i, int c) const {
    const int y = m_y[i][c];
    // Grey output needs luminance alone, so the chrominance rows are not read.
    if (m_grey) {
        const uint8_t v = pcdGrey(y);
        return RGB32_t{v, v, v, 255};
    }
    const int nRows = m_wRows / 2, nCols = m_wCols / 2;
    return pcdColour(y, yccAt(m_c1, nRows, nCols, i, c), yccAt(m_c2, nRows, nCols, i, c));
}

void PCDDecoder::readRow(int y, RGB32_t* dst) {
    // Without a setup the resolution is still -1 and would index before the table.
    if (m_resolution < 1) throw ImageLIB::Err(IXERR_PROGRAM);
    const PcdResolution& t = pcdResolutionTable[m_resolution];
    const int delivered = (m_rotation & 1) ? t.width : t.height;
    if (y < 0 || y >= delivered) refuse("JQpcd: row outside the image");
    if (!covers(y)) decodeWindow(y, std::min(y + m_bandRows, delivered));
    if (!covers(y)) refuse("JQpcd: row outside the window");
    const int W = t.width, H = t.height;
    // Each case turns a delivered position into a file position, then subtracts the window's
    // origin. For rotation 1 at Base, row 0 is file column 767 read from the top. dst needs room
    // for W pixels in even rotations and H in odd ones.
    switch (m_rotation) {
        case 0:
            for (int x = 0; x < W; ++x) dst[x] = pixel(y - m_fr0, x);
            break;
        case 2:  // a half turn: rows and pixels both reversed
            for (int x = 0; x < W; ++x) dst[x] = pixel(H - 1 - y - m_fr0, W - 1 - x);
            break;
        case 1:  // a quarter turn counter-clockwise: the last column first, read downwards
            for (int x = 0; x < H; ++x) dst[x] = pixel(x, W - 1 - y - m_fc0);
            break;
        default:  // a quarter turn clockwise: column y, read upwards
            for (int x = 0; x < H; ++x) dst[x] = pixel(H - 1 - x, y - m_fc0);
            break;
    }
}

}  // namespace PCD_FILE
