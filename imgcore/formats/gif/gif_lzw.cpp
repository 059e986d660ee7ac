#include "imgcore/formats/gif/gif_lzw.h"

namespace GIF_FILE {

// ---- decoder ----

int GifLzwDecoder::nextCode() {
    while (bitCount_ < codeSize_) {
        if (blockPos_ >= blockLen_) {
            if (dataEnded_) return -1;
            uint8_t size = 0;
            if (src_->read(&size, 1) != 1 || size == 0) {
                dataEnded_ = true;
                return -1;
            }
            blockLen_ = static_cast<int>(src_->read(block_.data(), size));
            blockPos_ = 0;
            if (blockLen_ < size) dataEnded_ = true;  // file ends inside the sub-block
            if (blockLen_ == 0) return -1;
        }
        bitBuf_ |= static_cast<uint32_t>(block_[blockPos_++]) << bitCount_;
        bitCount_ += 8;
    }
    const int code = static_cast<int>(bitBuf_ & ((1u << codeSize_) - 1));
    bitBuf_ >>= codeSize_;
    bitCount_ -= codeSize_;
    return code;
}

bool GifLzwDecoder::nextRow() {
    ++rowsDone_;
    if (progress) progress(rowsDone_);
    if (!interlaced_) {
        ++y_;
    } else {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        y_ += kStep[pass_];
        while (y_ >= height_) {
            if (++pass_ >= 4) break;
            y_ = kStart[pass_];
        }
    }
    return y_ < height_ && pass_ < 4;
}

void GifLzwDecoder::put(uint8_t v) {
    if (full_) return;
    rows_[y_ * stride_ + x_] = v;
    ++written_;
    if (++x_ >= width_) {
        x_ = 0;
        if (!nextRow()) full_ = true;
    }
}

GifLzwDecoder::Result GifLzwDecoder::decode(LzwByteSource& src, int m, bool interlaced,
                                            uint8_t* rows, ptrdiff_t stride, int width,
                                            int height) {
    src_ = &src;
    blockLen_ = blockPos_ = 0;
    dataEnded_ = false;
    bitBuf_ = 0;
    bitCount_ = 0;
    rows_ = rows;
    stride_ = stride;
    width_ = width;
    height_ = height;
    x_ = y_ = pass_ = rowsDone_ = 0;
    written_ = 0;
    interlaced_ = interlaced;
    full_ = width <= 0 || height <= 0;
    if (m < 1 || m > 11) return BadCode;

    const int clear = 1 << m, end = clear + 1;
    int inUse = clear + 1, limit = 1 << (m + 1);
    codeSize_ = m + 1;
    int prev = -1;
    uint8_t prevFirst = 0;
    for (int i = 0; i < clear; ++i) {
        prefix_[i] = 0xFFFF;
        first_[i] = last_[i] = static_cast<uint8_t>(i);
    }
    auto addCode = [&](int pre, uint8_t f, uint8_t l) {
        if (inUse >= 4096) return;
        prefix_[inUse] = static_cast<uint16_t>(pre < 0 ? 0xFFFF : pre);
        first_[inUse] = f;
        last_[inUse] = l;
        if (++inUse >= limit && codeSize_ < 12) {
            ++codeSize_;
            limit <<= 1;
        }
    };

    for (;;) {
        const int code = nextCode();
        if (code < 0 || code == end) return code < 0 ? EndOfData : Done;
        if (code == clear) {
            codeSize_ = m + 1;
            limit = 1 << (m + 1);
            inUse = clear + 1;
            prev = -1;
            continue;
        }
        if (code < clear) {
            const uint8_t v = static_cast<uint8_t>(code);
            put(v);
            if (!full_) addCode(prev, prev < 0 ? v : prevFirst, v);
            prev = code;
            prevFirst = v;
            continue;
        }
        // A string code: defined, or the one about to be defined (KwKwK).
        if (code > inUse || (code == inUse && prev < 0)) return BadCode;
        const bool defined = code < inUse;
        const uint8_t f = defined ? first_[code] : prevFirst;
        if (prev >= 0) addCode(prev, prevFirst, f);
        if (code >= inUse) return BadCode;  // table full: the pending string cannot exist
        // Expand through the prefix chain onto a stack, then write it literal first.
        int n = 0;
        for (int c = code; c != 0xFFFF && n < 4097; c = prefix_[c]) {
            stack_[n++] = last_[c];
            if (c < clear) break;
        }
        while (n > 0) put(stack_[--n]);
        prev = code;
        prevFirst = f;
    }
}

// ---- encoder ----

void GifLzwEncoder::begin(int m) {
    clear_ = 1 << m;
    endCode_ = clear_ + 1;
    initBits_ = m + 1;
    prefix_ = -1;
    bits_ = 0;
    nbits_ = 0;
    blockLen_ = 0;
    resetTable();
    putCode(clear_);
}

void GifLzwEncoder::resetTable() {
    codeSize_ = initBits_;
    freeCode_ = endCode_ + 1;
    threshold_ = 1 << initBits_;
    hashCode_.fill(-1);
}

void GifLzwEncoder::encodeRow(const uint8_t* idx, int count) {
    int i = 0;
    if (count <= 0) return;
    if (prefix_ < 0) prefix_ = idx[i++];
    for (; i < count; ++i) {
        const int c = idx[i];
        int h = prefix_ ^ (c << 4);
        const int step = h == 0 ? 1 : kHashSize - h;
        while (hashCode_[h] >= 0 && (hashPrefix_[h] != prefix_ || hashByte_[h] != c)) {
            h -= step;
            if (h < 0) h += kHashSize;
        }
        if (hashCode_[h] >= 0) {
            prefix_ = hashCode_[h];
            continue;
        }
        hashCode_[h] = freeCode_;
        hashPrefix_[h] = prefix_;
        hashByte_[h] = c;
        putCode(prefix_);
        prefix_ = c;
        if (++freeCode_ > threshold_) {
            if (++codeSize_ > 12) {
                putCode(clear_);
                resetTable();
            } else {
                threshold_ = codeSize_ == 12 ? 4095 : threshold_ << 1;
            }
        }
    }
}

void GifLzwEncoder::putCode(int code) {
    // The width in force is the code size; 12 at most, so the accumulator never overflows.
    bits_ |= static_cast<uint32_t>(code) << nbits_;
    nbits_ += codeSize_ > 12 ? 12 : codeSize_;
    while (nbits_ >= 8) {
        putByte(static_cast<uint8_t>(bits_));
        bits_ >>= 8;
        nbits_ -= 8;
    }
}

void GifLzwEncoder::putByte(uint8_t b) {
    block_[1 + blockLen_++] = b;
    if (blockLen_ == 255) {
        block_[0] = 255;
        out_.write(block_.data(), 256);
        blockLen_ = 0;
    }
}

void GifLzwEncoder::flushBits() {
    if (nbits_ > 0) putByte(static_cast<uint8_t>(bits_));
    bits_ = 0;
    nbits_ = 0;
    if (blockLen_ > 0) {
        block_[0] = static_cast<uint8_t>(blockLen_);
        out_.write(block_.data(), static_cast<size_t>(blockLen_) + 1);
        blockLen_ = 0;
    }
}

void GifLzwEncoder::end() {
    if (prefix_ >= 0) putCode(prefix_);
    putCode(endCode_);
    flushBits();
    const uint8_t zero = 0;
    out_.write(&zero, 1);
    prefix_ = -1;
}

}  // namespace GIF_FILE
