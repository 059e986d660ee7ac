/*
 * Decodes a small grey or three-component JPEG, sequential or progressive, from memory into
 * four-byte pixels. The marker walk in decode collects tables and the frame, then hands each scan
 * to decodeScan, which reads bits from pos_ and leaves pos_ where the walk resumes. A sequential
 * scan holding the whole frame is transformed and written one MCU row at a time; progressive files
 * and frames split over several scans gather coefficients for the whole image first and are
 * written at the end. The stages share stop_, which the bit readers raise when data runs out or
 * makes no sense, and which ends the decode with the picture so far.
 */
#include "imgcore/formats/jpeg/thumb_jpeg.h"

#include <algorithm>
#include <cstring>

namespace {

// Zig-zag index -> natural (row-major) position, ITU-T T.81 Figure A.6.
constexpr uint8_t kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

int be16(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// Dequantised inputs are held to a range in which the integer transform cannot overflow;
// real streams stay far inside it.
constexpr int kInLimit = 1 << 20;

}  // namespace

// clamp_ is a saturation table biased by 256: entry 300 holds 44, entries below 256 hold 0 and
// those from 511 up hold 255. The chroma tables are fixed point with 7 fraction bits. Red and blue
// are already shifted down, while the two green parts stay scaled so that outputMcuRow rounds
// their difference once; the rounding half sits in gCb_, which is 64 at the neutral value 128.
ThumbJpeg::ThumbJpeg() {
    for (int i = 0; i < 768; ++i) clamp_[i] = static_cast<uint8_t>(std::clamp(i - 256, 0, 255));
    for (int c = 0; c < 256; ++c) {
        rCr_[c] = static_cast<int16_t>((179 * c - 22848) >> 7);
        gCb_[c] = static_cast<int16_t>(5696 - 44 * c);
        gCr_[c] = static_cast<int16_t>(91 * c - 11648);
        bCb_[c] = static_cast<int16_t>((227 * c - 28992) >> 7);
    }
}

ThumbJpeg::~ThumbJpeg() = default;

// Finds the size without decoding: walks the segments to the first frame header and returns 1, or
// 0 with the outputs zeroed when none is found. The sizes are passed on as stored, so a zero
// height or width is the caller's to handle.
int ThumbJpeg::frameSize(const uint8_t* buf, size_t len, int* width, int* height, int* bits) {
    *width = *height = *bits = 0;
    size_t pos = 0;
    while (pos < len) {
        // Bytes between segments are skipped one at a time, so stray data before a marker does not
        // end the search.
        if (buf[pos++] != 0xFF) continue;
        if (pos >= len) break;
        const int m = buf[pos++];
        if (m == 0xD8 || m == 0xFF || m == 0x00 || (m >= 0xD0 && m <= 0xD7)) continue;
        if (m == 0xD9) break;
        if (pos + 2 > len) break;
        const int L = be16(buf + pos);
        if (m >= 0xC0 && m <= 0xC2) {
            // Eight bytes are needed from the length field on: length 2, precision 1, height 2,
            // width 2, component count 1. Only 8-bit samples are accepted.
            if (pos + 8 > len || buf[pos + 2] != 8) return 0;
            *height = be16(buf + pos + 3);
            *width = be16(buf + pos + 5);
            *bits = buf[pos + 7] == 1 ? 8 : 24;
            return 1;
        }
        // The length counts its own two bytes, so adding it to pos lands on the next marker. A
        // length of 0 or 1 cannot be right, and the search then goes on byte by byte.
        if (L > 1) pos += static_cast<size_t>(L);
    }
    return 0;
}

// Takes the frame header after its length field and sizes the sample planes from it. Returns false
// for a layout the output code cannot handle; frameSeen_ is set only once the whole header has
// passed.
bool ThumbJpeg::parseFrame(const uint8_t* p, size_t n, bool progressive) {
    if (n < 6 || p[0] != 8) return false;
    height_ = be16(p + 1);
    width_ = be16(p + 3);
    const int nf = p[5];
    if ((nf != 1 && nf != 3) || n < 6 + 3 * static_cast<size_t>(nf)) return false;
    if (width_ <= 0 || height_ <= 0) return false;
    comps_.assign(static_cast<size_t>(nf), Comp{});
    for (int i = 0; i < nf; ++i) {
        Comp& c = comps_[static_cast<size_t>(i)];
        c.id = p[6 + 3 * i];
        c.h = p[7 + 3 * i] >> 4;
        c.v = p[7 + 3 * i] & 15;
        c.tq = p[8 + 3 * i];
        // tq indexes the four quantisation tables. Sampling factors stop at 2 because outputMcuRow
        // can only repeat a chroma sample once in each direction.
        if (c.tq > 3 || c.h < 1 || c.h > 2 || c.v < 1 || c.v > 2) return false;
        if (nf == 1) c.h = c.v = 1;  // one component: one block per MCU
    }
    hmax_ = comps_[0].h;
    vmax_ = comps_[0].v;
    for (const Comp& c : comps_)
        if (c.h > hmax_ || c.v > vmax_) return false;  // chroma never finer than luma
    // Rounds up to whole MCUs: a width of 100 with hmax_ 2 gives (100 + 15) / 16 = 7 MCUs, or 112
    // samples. The surplus is decoded but cropped on output.
    mcusX_ = (width_ + 8 * hmax_ - 1) / (8 * hmax_);
    mcusY_ = (height_ + 8 * vmax_ - 1) / (8 * vmax_);
    progressive_ = progressive;
    // A sequential frame starts in row mode; decodeScan may still switch it to coefficient mode
    // when its first scan lacks some components.
    coefMode_ = progressive;
    for (size_t i = 0; i < comps_.size(); ++i) {
        Comp& c = comps_[i];
        c.blocksW = mcusX_ * c.h;
        c.blocksH = mcusY_ * c.v;
        planeStride_[i] = c.blocksW * 8;
        // A plane holds a single MCU row, 8 * v lines, and is overwritten by the next one, so each
        // row must be output before another is transformed.
        planes_[i].assign(static_cast<size_t>(planeStride_[i]) * 8 * c.v, 0);
    }
    frameSeen_ = true;
    return true;
}

// One segment may define several tables, hence the loop. Codes are canonical: they count upward
// within a length and double on moving to the next, so the 16 counts and the symbol list are
// enough to rebuild them.
bool ThumbJpeg::parseDht(const uint8_t* p, size_t n) {
    size_t at = 0;
    while (at < n) {
        if (at + 17 > n) return false;
        const int tc = p[at] >> 4, th = p[at] & 15;
        if (tc > 1 || th > 3) return false;
        int counts[17] = {0};
        int total = 0;
        for (int l = 1; l <= 16; ++l) total += counts[l] = p[at + static_cast<size_t>(l)];
        at += 17;
        // Both bounds must hold before the copy below: the total comes from the file and could
        // otherwise run past the symbol array or the segment.
        if (total > 256 || at + static_cast<size_t>(total) > n) return false;
        Huff& t = tc == 0 ? dc_[static_cast<size_t>(th)] : ac_[static_cast<size_t>(th)];
        // Clearing first leaves valid false until the table is complete, so decodeHuff refuses one
        // that was rejected halfway.
        t = Huff{};
        std::memcpy(t.symbol.data(), p + at, static_cast<size_t>(total));
        at += static_cast<size_t>(total);
        int code = 0, k = 0;
        for (int l = 1; l <= 16; ++l) {
            t.valPtr[l] = k;
            t.minCode[l] = code;
            for (int i = 0; i < counts[l]; ++i, ++k, ++code) {
                // With length 1 only codes 0 and 1 exist; a third would be 2, which is not below 1
                // << 1. The check also keeps the lookup index within its 4096 entries.
                if (code >= (1 << l)) return false;  // over-full table
                if (l <= 12) {
                    const int shift = 12 - l;
                    // A short code fills every 12-bit value that begins with it: the 2-bit code 01
                    // takes entries 1024 to 2047. Each entry is length << 8 | symbol, so 0 means
                    // no code of 12 bits or fewer matches.
                    for (int f = 0; f < (1 << shift); ++f)
                        t.lookup[static_cast<size_t>((code << shift) | f)] =
                            static_cast<uint16_t>((l << 8) | t.symbol[static_cast<size_t>(k)]);
                }
            }
            // -1 marks a length without codes. For the others, valPtr + code - minCode is the
            // position of the symbol.
            t.maxCode[l] = counts[l] ? code - 1 : -1;
            code <<= 1;
        }
        t.maxCode[17] = 0x7FFFFFFF;
        t.valid = true;
    }
    return true;
}

// Entries arrive in zig-zag order, one byte each or two when pq is set, and are stored in natural
// order so that idct can index them like the coefficients.
bool ThumbJpeg::parseDqt(const uint8_t* p, size_t n) {
    size_t at = 0;
    while (at < n) {
        const int pq = p[at] >> 4, tq = p[at] & 15;
        if (tq > 3) return false;
        const size_t need = pq ? 128 : 64;
        if (at + 1 + need > n) return false;
        for (int k = 0; k < 64; ++k) {
            const uint8_t* v = p + at + 1 + (pq ? 2 * k : k);
            quant_[static_cast<size_t>(tq)][kNatural[k]] =
                static_cast<uint16_t>(pq ? be16(v) : v[0]);
        }
        at += 1 + need;
    }
    return true;
}

// ---- entropy-coded data ----

void ThumbJpeg::fillBits() {
    // Bits sit at the top of the 32-bit buffer, and bytes are added while a whole one still fits,
    // leaving at least 25. Past the end, zero bytes are supplied and counted in padBits_; a reader
    // that leaves fewer than padBits_ bits has eaten into them.
    while (bitCount_ <= 24) {
        uint32_t b = 0;
        if (hitMarker_ || pos_ >= dataLen_) {
            padBits_ += 8;
        } else if (data_[pos_] == 0xFF) {
            // FF 00 stands for a data byte FF; its zero is dropped here.
            if (pos_ + 1 < dataLen_ && data_[pos_ + 1] == 0x00) {
                b = 0xFF;
                pos_ += 2;
            } else {
                hitMarker_ = true;  // a marker ends the entropy data; it stays for the walker
                padBits_ += 8;
            }
        } else {
            b = data_[pos_++];
        }
        // The new byte goes directly below the bits held: with 10 held it is shifted by 14.
        bitBuf_ |= b << (24 - bitCount_);
        bitCount_ += 8;
    }
}

// Takes the next s bits as an unsigned number. Zero must return early, since a shift by 32 is
// undefined; the cap of 16 is always covered by one refill.
int ThumbJpeg::receive(int s) {
    if (s <= 0) return 0;
    if (s > 16) s = 16;
    if (bitCount_ < s) fillBits();
    const int v = static_cast<int>(bitBuf_ >> (32 - s));
    bitBuf_ <<= s;
    bitCount_ -= s;
    if (bitCount_ < padBits_) stop_ = true;  // the data ran out inside this value
    return v;
}

// Looks at the top 12 bits first and searches by length only for codes of 13 to 16 bits. A missing
// table or an unmatched code raises stop_ and returns 0, so callers have to test stop_ and not the
// result.
int ThumbJpeg::decodeHuff(const Huff& t) {
    if (!t.valid) {
        stop_ = true;
        return 0;
    }
    // 16 is the longest code, so one refill is enough for both the lookup and the search.
    if (bitCount_ < 16) fillBits();
    const uint16_t e = t.lookup[bitBuf_ >> 20];
    int len = e >> 8, sym = e & 0xFF;
    if (len == 0) {
        for (len = 13; len <= 16; ++len) {
            const int code = static_cast<int>(bitBuf_ >> (32 - len));
            if (t.maxCode[len] >= 0 && code <= t.maxCode[len] && code >= t.minCode[len]) {
                sym = t.symbol[static_cast<size_t>(t.valPtr[len] + code - t.minCode[len])];
                break;
            }
        }
        if (len > 16) {
            stop_ = true;
            return 0;
        }
    }
    bitBuf_ <<= len;
    bitCount_ -= len;
    if (bitCount_ < padBits_) stop_ = true;
    return sym;
}

namespace {
// Turns s raw bits into a signed value: a leading 0 means negative. With s = 3, 5 stays 5, while 2
// becomes 2 - 8 + 1 = -5.
int extend(int v, int s) {
    return s > 0 && s <= 16 && v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
}
}  // namespace

// Drops leftover bits and moves to the next restart marker, which is still ahead because fillBits
// does not step over markers. The marker's number is not compared. Predictors and the end-of-band
// run start afresh; without a marker, stop_ is raised.
bool ThumbJpeg::restart() {
    bitBuf_ = 0;
    bitCount_ = 0;
    padBits_ = 0;
    hitMarker_ = false;
    while (pos_ + 1 < dataLen_) {
        if (data_[pos_] == 0xFF && data_[pos_ + 1] >= 0xD0 && data_[pos_ + 1] <= 0xD7) {
            pos_ += 2;
            for (Comp& c : comps_) c.pred = 0;
            eobrun_ = 0;
            return true;
        }
        ++pos_;
    }
    stop_ = true;
    return false;
}

void ThumbJpeg::decodeBlockSeq(Comp& c, int16_t* blk) {
    std::fill(blk, blk + 64, int16_t{0});
    // A damaged table can yield a symbol up to 255; the cap matches what receive and extend
    // accept.
    const int s = std::min(decodeHuff(dc_[static_cast<size_t>(c.td)]), 16);
    // The DC value is coded as a difference from the component's previous block. Clamping keeps
    // the sum within int16_t however long bad data goes on.
    c.pred = std::clamp(c.pred + extend(receive(s), s), -32768, 32767);
    blk[0] = static_cast<int16_t>(c.pred);
    const Huff& ac = ac_[static_cast<size_t>(c.ta)];
    for (int k = 1; k < 64 && !stop_;) {
        const int rs = decodeHuff(ac);
        const int r = rs >> 4, sz = rs & 15;
        if (sz) {
            // The high nibble counts zeros to skip and the low one gives the bits of the value:
            // 0x23 at k = 1 skips two and stores a 3-bit value at index 3. The run may overshoot,
            // so k is checked before it indexes kNatural.
            k += r;
            if (k > 63) break;
            blk[kNatural[k]] = static_cast<int16_t>(extend(receive(sz), sz));
            ++k;
        } else if (r == 15) {
            k += 16;
        } else {
            break;
        }
    }
}

void ThumbJpeg::decodeDcFirst(Comp& c, int16_t* blk) {
    const int s = std::min(decodeHuff(dc_[static_cast<size_t>(c.td)]), 16);
    c.pred = std::clamp(c.pred + extend(receive(s), s), -32768, 32767);
    // pred stays unscaled for the next difference; only the stored value is raised to bit al_.
    // Multiplying avoids a left shift of a negative number.
    blk[0] = static_cast<int16_t>(c.pred * (1 << al_));
}

void ThumbJpeg::decodeDcRefine(int16_t* blk) {
    // A refinement scan carries one plain bit per block, without Huffman codes. It fills bit al_,
    // which the earlier scans left at 0.
    if (receive(1)) blk[0] = static_cast<int16_t>(blk[0] | (1 << al_));
}

void ThumbJpeg::decodeAcFirst(Comp& c, int16_t* blk) {
    // The band of this block was already declared empty by an earlier end-of-band run, so no bits
    // are read for it.
    if (eobrun_ > 0) {
        --eobrun_;
        return;
    }
    const Huff& ac = ac_[static_cast<size_t>(c.ta)];
    for (int k = ss_; k <= se_ && !stop_; ++k) {
        const int rs = decodeHuff(ac);
        const int r = rs >> 4, s = rs & 15;
        if (s) {
            k += r;
            if (k > 63) break;
            blk[kNatural[k]] = static_cast<int16_t>(extend(receive(s), s) * (1 << al_));
        } else if (r < 15) {
            // The run includes the current block, hence the - 1: r = 3 with extra bits 5 leaves 8
            // - 1 + 5 = 12 further blocks to skip.
            eobrun_ = (1 << r) - 1;
            if (r) eobrun_ += receive(r);
            break;
        } else {
            // Sixteen zeros in all: 15 here and one from the loop's own step.
            k += 15;
        }
    }
}

// Adds one more bit of precision to a band. Coefficients already nonzero take a correction bit
// each as they are passed; run lengths count only the coefficients that are still zero.
void ThumbJpeg::decodeAcRefine(Comp& c, int16_t* blk) {
    const int p1 = 1 << al_, m1 = -(1 << al_);
    const Huff& ac = ac_[static_cast<size_t>(c.ta)];
    int k = ss_;
    auto refine = [&](int16_t& coef) {
        // The bit has to be read whatever the coefficient holds, or the stream loses step. The
        // test on p1 keeps the same bit from being added twice.
        if (receive(1) && (coef & p1) == 0)
            coef = static_cast<int16_t>(coef + (coef >= 0 ? p1 : m1));
    };
    if (eobrun_ == 0) {
        for (; k <= se_ && !stop_; ++k) {
            const int rs = decodeHuff(ac);
            int r = rs >> 4, s = rs & 15;
            if (s) {
                // The sign of a new coefficient comes before the correction bits of those passed
                // on the way to it, so it is read here and stored after the inner loop.
                s = receive(1) ? p1 : m1;
            } else if (r != 15) {
                // Unlike decodeAcFirst, the current block stays in the count, because the tail
                // below still has to refine the rest of it and then takes one off.
                eobrun_ = 1 << r;
                if (r) eobrun_ += receive(r);
                break;
            }
            while (k <= se_) {
                int16_t& coef = blk[kNatural[k]];
                if (coef != 0) {
                    refine(coef);
                } else if (--r < 0) {
                    break;
                }
                ++k;
            }
            if (s && k <= 63) blk[kNatural[k]] = static_cast<int16_t>(s);
        }
    }
    if (eobrun_ > 0) {
        // Continues from where the end-of-band code was met, or from ss_ when the run began in an
        // earlier block. Nonzero coefficients have correction bits even inside a run.
        for (; k <= se_; ++k) {
            int16_t& coef = blk[kNatural[k]];
            if (coef != 0) refine(coef);
        }
        --eobrun_;
    }
}

// Reads one scan, starting at pos_, which the caller must have set just past the scan header. A
// malformed header raises stop_ and ends the decode; a scan that is merely unusable returns
// without it, and the marker walk then passes over its data.
void ThumbJpeg::decodeScan(const uint8_t* p, size_t n) {
    // p: the scan header after its length; the entropy data follows it in the buffer.
    if (!frameSeen_ || n < 1) {
        stop_ = true;
        return;
    }
    const int ns = p[0];
    if (ns < 1 || ns > static_cast<int>(comps_.size()) || n < 4 + 2 * static_cast<size_t>(ns)) {
        stop_ = true;
        return;
    }
    scanComps_.clear();
    for (int i = 0; i < ns; ++i) {
        const int id = p[1 + 2 * i];
        int idx = -1;
        for (size_t j = 0; j < comps_.size(); ++j)
            if (comps_[j].id == id) idx = static_cast<int>(j);
        const int td = p[2 + 2 * i] >> 4, ta = p[2 + 2 * i] & 15;
        if (idx < 0 || td > 3 || ta > 3) {
            stop_ = true;
            return;
        }
        comps_[static_cast<size_t>(idx)].td = td;
        comps_[static_cast<size_t>(idx)].ta = ta;
        scanComps_.push_back(idx);
    }
    const uint8_t* q = p + 1 + 2 * ns;
    ss_ = q[0];
    se_ = q[1];
    ah_ = q[2] >> 4;
    al_ = q[2] & 15;
    // A sequential scan covers the full band at full precision, so the header's band and bit
    // fields are overridden.
    if (!progressive_) {
        ss_ = 0;
        se_ = 63;
        ah_ = al_ = 0;
        // A first scan lacking some components cannot be shown row by row, for example luma alone
        // in a three-component file; coefficients are kept until the others arrive.
        if (!coefMode_ && ns != static_cast<int>(comps_.size())) {
            // Rows already decoded and shown keep one MCU row of storage, never the whole
            // image: a further scan of part of the frame is skipped.
            for (const Comp& c : comps_)
                if (!c.coef.empty()) return;
            coefMode_ = true;
        }
    } else {
        const bool dc = ss_ == 0;
        // A DC scan holds index 0 alone, and an AC scan belongs to a single component. The limit
        // on al_ bounds the shifts in the block decoders.
        if (se_ > 63 || ss_ > se_ || (dc && se_ != 0) || (!dc && ns != 1) || al_ > 13)
            return;  // a scan we cannot use: skipped
    }
    // Coefficient storage: the whole image, or one MCU row when rows are output as they come.
    for (int idx : scanComps_) {
        Comp& c = comps_[static_cast<size_t>(idx)];
        const size_t rows = coefMode_ ? static_cast<size_t>(c.blocksH) : static_cast<size_t>(c.v);
        const size_t need = rows * static_cast<size_t>(c.blocksW) * 64;
        // Storage is cleared only when its size changes, so later progressive scans build on the
        // coefficients of earlier ones.
        if (c.coef.size() != need) c.coef.assign(need, 0);
    }
    for (Comp& c : comps_) c.pred = 0;
    eobrun_ = 0;
    bitBuf_ = 0;
    bitCount_ = 0;
    padBits_ = 0;
    hitMarker_ = false;

    auto block = [&](Comp& c, int bx, int by) -> int16_t* {
        // In row mode the storage wraps at the component's v: block row 5 with v = 2 uses row 1.
        const int row = coefMode_ ? by : by % c.v;
        return c.coef.data() + (static_cast<size_t>(row) * static_cast<size_t>(c.blocksW) +
                                static_cast<size_t>(bx)) *
                                   64;
    };
    auto decodeOne = [&](Comp& c, int16_t* blk) {
        if (!progressive_)
            decodeBlockSeq(c, blk);
        else if (ss_ == 0)
            ah_ == 0 ? decodeDcFirst(c, blk) : decodeDcRefine(blk);
        else
            ah_ == 0 ? decodeAcFirst(c, blk) : decodeAcRefine(c, blk);
    };
    int mcuCount = 0;
    auto restartDue = [&]() {
        // Called before each MCU, so with an interval of 4 the marker is looked for ahead of the
        // fifth. True means no marker was found and the scan must end.
        if (restartInterval_ > 0 && mcuCount == restartInterval_) {
            mcuCount = 0;
            if (!restart()) return true;
        }
        ++mcuCount;
        return false;
    };

    if (ns == 1) {
        Comp& c = comps_[static_cast<size_t>(scanComps_[0])];
        // A one-component scan codes only blocks that contain picture, without the padding of
        // whole MCUs: at width 100 with h = hmax_ = 2 it has 13 blocks across, while blocksW is
        // 14.
        const int cw = (width_ * c.h + hmax_ - 1) / hmax_, ch = (height_ * c.v + vmax_ - 1) / vmax_;
        const int bw = (cw + 7) / 8, bh = (ch + 7) / 8;
        for (int by = 0; by < bh && !stop_; ++by) {
            for (int bx = 0; bx < bw && !stop_; ++bx) {
                if (restartDue()) break;
                decodeOne(c, block(c, bx, by));
            }
            // Without coefficient mode a one-component scan is the whole (grey) frame.
            if (!coefMode_ && !stop_) {
                transformMcuRowFromCoefs(by);
                outputMcuRow(by);
            }
        }
        return;
    }
    for (int my = 0; my < mcusY_ && !stop_; ++my) {
        for (int mx = 0; mx < mcusX_ && !stop_; ++mx) {
            if (restartDue()) break;
            // Within an MCU each component gives its h * v blocks, row by row, in the scan's
            // order. With 2x2 luma and 1x1 chroma that makes four, one and one.
            for (int idx : scanComps_) {
                Comp& c = comps_[static_cast<size_t>(idx)];
                for (int v = 0; v < c.v; ++v)
                    for (int h = 0; h < c.h; ++h)
                        decodeOne(c, block(c, mx * c.h + h, my * c.v + v));
            }
        }
        // A row in which the data broke off is not written in this mode; its pixels stay as the
        // caller supplied them.
        if (!coefMode_ && !stop_) {
            transformMcuRowFromCoefs(my);
            outputMcuRow(my);
        }
    }
}

// ---- transform and output ----

void ThumbJpeg::idct(const int16_t* blk, const uint16_t* q, uint8_t* out, ptrdiff_t stride) const {
    int tmp[64];
    int last = 0;
    // Finds the last nonzero coefficient in zig-zag order, to detect flat blocks.
    for (int k = 63; k > 0; --k)
        if (blk[kNatural[k]]) {
            last = k;
            break;
        }
    if (last == 0) {  // DC only
        // A flat block needs no transform: a coefficient of 10 with step 16 gives 160, (160 + 4)
        // >> 3 = 20, and 148 after the level shift.
        const int dc = std::clamp(blk[0] * static_cast<int>(q[0]), -kInLimit, kInLimit);
        const uint8_t v = static_cast<uint8_t>(std::clamp(((dc + 4) >> 3) + 128, 0, 255));
        for (int r = 0; r < 8; ++r) std::memset(out + r * stride, v, 8);
        return;
    }
    // Column pass. The multipliers are cosine factors in sixteenths, so tmp holds values 16 times
    // too large, which the row pass takes out again.
    for (int j = 0; j < 8; ++j) {
        int x[8];
        for (int k = 0; k < 8; ++k)
            x[k] = std::clamp(blk[k * 8 + j] * static_cast<int>(q[k * 8 + j]), -kInLimit, kInLimit);
        const int s = (x[0] + x[4]) * 16, d = (x[0] - x[4]) * 16;
        const int a = 21 * x[2] + 9 * x[6], b = 9 * x[2] - 21 * x[6];
        const int e0 = s + a, e3 = s - a, e1 = d + b, e2 = d - b;
        const int u = (16 * x[1] + 11 * (x[3] + x[5])) >> 4;
        const int v = (16 * x[1] - 11 * (x[3] + x[5])) >> 4;
        const int w = (16 * x[7] + 11 * (x[3] - x[5])) >> 4;
        const int z = (11 * (x[3] - x[5]) - 16 * x[7]) >> 4;
        const int o0 = 23 * u + 4 * w, o1 = 18 * v + 13 * z, o2 = 13 * v - 19 * z,
                  o3 = 4 * u - 31 * w;
        tmp[0 * 8 + j] = e0 + o0;
        tmp[7 * 8 + j] = e0 - o0;
        tmp[1 * 8 + j] = e1 + o1;
        tmp[6 * 8 + j] = e1 - o1;
        tmp[2 * 8 + j] = e2 + o2;
        tmp[5 * 8 + j] = e2 - o2;
        tmp[3 * 8 + j] = e3 + o3;
        tmp[4 * 8 + j] = e3 - o3;
    }
    for (int k = 0; k < 8; ++k) {
        const int* x = tmp + k * 8;
        const int s = x[0] + x[4], d = x[0] - x[4];
        // Dividing by 16 comes before the multiplication: at the limits set by kInLimit, 30 * x[2]
        // would not fit an int. The sum equals 21 * x[2] + 9 * x[6] in sixteenths, as in the
        // column pass.
        const int a = 30 * (x[2] >> 4) - 9 * ((x[2] - x[6]) >> 4);
        const int b = 9 * ((x[2] - x[6]) >> 4) - 12 * (x[6] >> 4);
        const int e0 = (s + a) >> 4, e3 = (s - a) >> 4, e1 = (d + b) >> 4, e2 = (d - b) >> 4;
        const int u = (x[1] + 11 * ((x[3] + x[5]) >> 4)) >> 4;
        const int v = (x[1] - 11 * ((x[3] + x[5]) >> 4)) >> 4;
        const int w = (x[7] + 11 * ((x[3] - x[5]) >> 4)) >> 4;
        const int z = (11 * ((x[3] - x[5]) >> 4) - x[7]) >> 4;
        const int o0 = (23 * u + 4 * w) >> 4, o1 = (18 * v + 13 * z) >> 4,
                  o2 = (13 * v - 19 * z) >> 4, o3 = (4 * u - 31 * w) >> 4;
        const int y[8] = {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
        uint8_t* row = out + k * stride;
        for (int j = 0; j < 8; ++j)
            row[j] = static_cast<uint8_t>(std::clamp(((y[j] + 4) >> 3) + 128, 0, 255));
    }
}

// Fills the planes with one MCU row of samples. In coefficient mode the blocks are found by their
// place in the image, otherwise in the single stored row.
void ThumbJpeg::transformMcuRowFromCoefs(int mcuRow) {
    for (size_t i = 0; i < comps_.size(); ++i) {
        Comp& c = comps_[i];
        if (c.coef.empty()) continue;  // no scan reached this component: samples stay 0
        const uint16_t* q = quant_[static_cast<size_t>(c.tq)].data();
        for (int v = 0; v < c.v; ++v) {
            const int by = coefMode_ ? mcuRow * c.v + v : v;
            for (int bx = 0; bx < c.blocksW; ++bx) {
                const int16_t* blk =
                    c.coef.data() + (static_cast<size_t>(by) * c.blocksW + bx) * 64;
                idct(blk, q,
                     planes_[i].data() + static_cast<size_t>(v) * 8 * planeStride_[i] + bx * 8,
                     planeStride_[i]);
            }
        }
    }
}

void ThumbJpeg::outputMcuRow(int mcuRow) {
    const int rows = 8 * vmax_;
    const bool colour = comps_.size() == 3;
    for (int ly = 0; ly < rows; ++ly) {
        const int y = mcuRow * rows + ly;
        // The last MCU row usually reaches below the image; its surplus lines are dropped.
        if (y >= height_) break;
        uint8_t* o = out_ + y * outStride_;
        const uint8_t* Y = planes_[0].data() + static_cast<size_t>(ly) * planeStride_[0];
        if (!colour) {
            for (int x = 0; x < width_; ++x, o += 4) o[0] = o[1] = o[2] = Y[x], o[3] = 255;
            continue;
        }
        const Comp &cb = comps_[1], &cr = comps_[2];
        const uint8_t* Cb =
            planes_[1].data() + static_cast<size_t>(cb.v == vmax_ ? ly : ly / 2) * planeStride_[1];
        const uint8_t* Cr =
            planes_[2].data() + static_cast<size_t>(cr.v == vmax_ ? ly : ly / 2) * planeStride_[2];
        const int shB = cb.h == hmax_ ? 0 : 1, shR = cr.h == hmax_ ? 0 : 1;
        for (int x = 0; x < width_; ++x, o += 4) {
            // The 256 matches the bias of clamp_. Chroma adds between -227 and 225, so the index
            // runs from 29 to 736, inside the 768 entries.
            const int yy = Y[x] + 256, u = Cb[x >> shB], v = Cr[x >> shR];
            const uint8_t r = clamp_[static_cast<size_t>(yy + rCr_[v])];
            const uint8_t g = clamp_[static_cast<size_t>(yy + ((gCb_[u] - gCr_[v]) >> 7))];
            const uint8_t b = clamp_[static_cast<size_t>(yy + bCb_[u])];
            // A nonzero flag selects the order B, G, R; zero gives R, G, B. The fourth byte is 255
            // either way.
            if (rgbFlag_) {
                o[0] = b, o[1] = g, o[2] = r;
            } else {
                o[0] = r, o[1] = g, o[2] = b;
            }
            o[3] = 255;
        }
    }
}

// Returns 1 once a usable frame was found, even if the data later breaks off, and 0 otherwise.
// targetW and targetH are upper limits for the frame; nothing is scaled to them.
int ThumbJpeg::decode(uint8_t* rows, ptrdiff_t stride, int targetW, int targetH, const uint8_t* buf,
                      size_t len, int rgbFlag) {
    out_ = rows;
    outStride_ = stride;
    rgbFlag_ = rgbFlag;
    frameSeen_ = false;
    coefMode_ = progressive_ = false;
    restartInterval_ = 0;
    stop_ = false;
    comps_.clear();
    // Tables from an earlier call must not serve this stream; a scan naming one it did not define
    // stops in decodeHuff.
    for (auto& t : dc_) t.valid = false;
    for (auto& t : ac_) t.valid = false;
    data_ = buf;
    dataLen_ = len;

    size_t at = 0;
    // Common exit: in coefficient mode nothing has been written yet, so the whole image is
    // transformed here, including whatever a broken scan left behind.
    auto finish = [&]() {
        if (coefMode_ && frameSeen_)
            for (int my = 0; my < mcusY_; ++my) {
                transformMcuRowFromCoefs(my);
                outputMcuRow(my);
            }
        return frameSeen_ ? 1 : 0;
    };
    while (at < len) {
        if (buf[at++] != 0xFF) continue;
        if (at >= len) break;
        const int m = buf[at++];
        // These codes have no length field, so the two bytes after them must not be read as one.
        if (m == 0xD8 || m == 0xFF || m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            if (m == 0xFF) --at;  // fill byte: the marker follows
            continue;
        }
        if (m == 0xD9) break;
        if (at + 2 > len) break;
        const size_t L = static_cast<size_t>(be16(buf + at));
        // A segment that runs past the buffer gets length 0, and the branches below test fits
        // before reading it.
        const bool fits = L >= 2 && at + L <= len;
        const uint8_t* seg = buf + at + 2;
        const size_t segLen = fits ? L - 2 : 0;
        if (m >= 0xC0 && m <= 0xC2) {
            if (frameSeen_) return 1;  // a second frame ends decoding
            if (!fits || !parseFrame(seg, segLen, m == 0xC2)) return 0;
            // Checked before any scan is decoded, since outputMcuRow writes width_ by height_
            // pixels with no further bounds of its own.
            if (width_ > targetW || height_ > targetH ||
                static_cast<int64_t>(width_) * height_ > kMaxPixels)
                return 0;
        } else if (m == 0xC4) {
            // A bad table ends the walk but keeps the picture decoded so far.
            if (!fits || !parseDht(seg, segLen)) return finish();
        } else if (m == 0xDB) {
            if (!fits || !parseDqt(seg, segLen)) return finish();
        } else if (m == 0xDD) {
            if (!fits || segLen < 2) return finish();
            restartInterval_ = be16(seg);
        } else if (m == 0xDA) {
            if (!fits) return finish();
            pos_ = at + L;
            decodeScan(seg, segLen);
            if (stop_) return finish();
            // The scan stopped at the marker ending its data, or was skipped with pos_ at its
            // start; stuffed bytes and restart markers met from there on are ignored by the walk.
            at = pos_;
            continue;
        }
        if (!fits) break;
        // Segments without a branch above, such as application data and comments, are passed over
        // by their length.
        at += L;
    }
    return finish();
}
