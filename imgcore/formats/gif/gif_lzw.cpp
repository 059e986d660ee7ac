/*
 * Converts between GIF LZW code streams and 8-bit indices, each direction rebuilding its string
 * table as the stream runs. In the decoder, nextCode cuts codes out of the sub-blocks,
 * nextDataCode handles clear and end codes, and read expands the rest while defining new strings;
 * begin comes first, and a stop lasts until the next begin. In the encoder, encodeRow grows a held
 * string through a hash table, and putCode packs the resulting codes into sub-blocks; begin, the
 * rows and end must follow in that order.
 */
#include "imgcore/formats/gif/gif_lzw.h"

#include <algorithm>

namespace GIF_FILE {

// ---- decoder ----

int GifLzwDecoder::nextCode() {
    // Codes are packed lowest bit first: at width 3, byte 0x8C yields 4, then 1, and leaves two
    // bits for the next code. At most 11 + 8 bits are held, which fits the 32-bit buffer.
    while (bitCount_ < codeSize_) {
        if (blockPos_ >= blockLen_) {
            if (dataEnded_) return -1;
            uint8_t size = 0;
            if (src_->read(&size, 1) != 1 || size == 0) {
                // Remembered so that later calls never read past the terminator into the next
                // block.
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

void GifLzwDecoder::resetTable() {
    codeSize_ = minCode_ + 1;
    limit_ = 1 << (minCode_ + 1);
    // Counting starts at the end code's own slot. The first literal after a clear fills it with a
    // placeholder that nextDataCode never lets through. For m = 2, literals fill 5, 6 and 7;
    // inUse_ then reaches 8 and the width grows from 3 to 4.
    inUse_ = clear_ + 1;
    prev_ = -1;
}

void GifLzwDecoder::addCode(int pre, uint8_t f, uint8_t l) {
    // A full table stays usable as it is until a clear code arrives.
    if (inUse_ >= 4096) return;
    prefix_[inUse_] = static_cast<uint16_t>(pre < 0 ? 0xFFFF : pre);
    length_[inUse_] = static_cast<uint16_t>(pre < 0 ? 1 : length_[pre] + 1);
    first_[inUse_] = f;
    last_[inUse_] = l;
    if (++inUse_ >= limit_ && codeSize_ < 12) {
        ++codeSize_;
        limit_ <<= 1;
    }
}

bool GifLzwDecoder::begin(LzwByteSource& src, int m, int64_t pixels) {
    src_ = &src;
    blockLen_ = blockPos_ = 0;
    dataEnded_ = false;
    bitBuf_ = 0;
    bitCount_ = 0;
    pending_ = 0;
    written_ = 0;
    remaining_ = pixels > 0 ? pixels : 0;
    stopped_ = false;
    stopReason_ = Done;
    if (m < 1 || m > 11) {
        stop(BadCode);
        return false;
    }
    minCode_ = m;
    clear_ = 1 << m;
    end_ = clear_ + 1;
    prevFirst_ = 0;
    // Literals lie below the clear code, so resetTable need not rebuild them.
    for (int i = 0; i < clear_; ++i) {
        prefix_[i] = 0xFFFF;
        length_[i] = 1;
        first_[i] = last_[i] = static_cast<uint8_t>(i);
    }
    resetTable();
    return true;
}

int GifLzwDecoder::nextDataCode() {
    while (!stopped_) {
        const int code = nextCode();
        if (code < 0 || code == end_) {
            // Running out of data and meeting the end code both stop the stream; only the reason
            // tells them apart.
            stop(code < 0 ? EndOfData : Done);
            return -1;
        }
        if (code != clear_) return code;
        resetTable();
    }
    return -1;
}

bool GifLzwDecoder::takeStringCode(int code) {
    // Defined, or the one about to be defined (KwKwK).
    if (code > inUse_ || (code == inUse_ && prev_ < 0)) {
        stop(BadCode);
        return false;
    }
    // A code not yet defined must be the previous string plus that string's own first byte. For m
    // = 2, codes 4, 1, 6: code 6 becomes 1 1, and the output is 1 1 1.
    const uint8_t f = code < inUse_ ? first_[code] : prevFirst_;
    if (prev_ >= 0) addCode(prev_, prevFirst_, f);
    if (code >= inUse_) {  // table full: the pending string cannot exist
        stop(BadCode);
        return false;
    }
    prev_ = code;
    prevFirst_ = f;
    return true;
}

int GifLzwDecoder::read(uint8_t* out, int n) {
    // Clamping to the pixels left means a string longer than the image cannot write beyond it.
    n = static_cast<int>(std::min<int64_t>(std::max(n, 0), remaining_));
    int pos = 0;
    while (pos < n && pending_ > 0) out[pos++] = stack_[--pending_];
    while (pos < n) {
        const int code = nextDataCode();
        if (code < 0) break;
        if (code < clear_) {
            const uint8_t v = static_cast<uint8_t>(code);
            out[pos++] = v;
            // The pixel that completes the image defines no code.
            if (remaining_ - pos > 0) addCode(prev_, prev_ < 0 ? v : prevFirst_, v);
            prev_ = code;
            prevFirst_ = v;
            continue;
        }
        if (!takeStringCode(code)) break;
        const int len = length_[code];
        if (len <= n - pos) {
            // Written straight into place, last byte first along the prefix chain.
            int c = code;
            // The chain runs from the last byte to the first, so the length is needed up front:
            // string 1 2 3 at position 5 fills cells 7, 6, 5.
            for (int k = pos + len - 1; k >= pos; --k) {
                out[k] = last_[c];
                c = prefix_[c];
            }
            pos += len;
            continue;
        }
        // Longer than the room left: the rest waits on the stack for the next read.
        int k = 0;
        // Pushed last byte first, so popping returns stream order, across calls if need be.
        for (int c = code; k < len; c = prefix_[c]) stack_[k++] = last_[c];
        pending_ = k;
        while (pos < n && pending_ > 0) out[pos++] = stack_[--pending_];
    }
    remaining_ -= pos;
    written_ += pos;
    if (remaining_ == 0) pending_ = 0;  // the image is full: the rest of a string is dropped
    return pos;
}

GifLzwDecoder::Result GifLzwDecoder::finish() {
    // Nothing is written, but string codes still pass through the table checks; the loop ends only
    // with the decoder stopped.
    for (int code = nextDataCode(); code >= 0; code = nextDataCode()) {
        if (code < clear_) {  // the image is full: literals define no code
            prev_ = code;
            prevFirst_ = static_cast<uint8_t>(code);
        } else if (!takeStringCode(code)) {
            break;
        }
    }
    return stopReason_;
}

GifLzwDecoder::Result GifLzwDecoder::decode(LzwByteSource& src, int m, bool interlaced,
                                            uint8_t* rows, ptrdiff_t stride, int width,
                                            int height) {
    const bool empty = width <= 0 || height <= 0;
    if (!begin(src, m, empty ? 0 : int64_t{width} * height)) return BadCode;
    // An empty image still has its codes checked to the end.
    if (empty) return finish();
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    int done = 0;
    // Starting at pass 3 makes a plain image a single pass over all rows.
    for (int pass = interlaced ? 0 : 3; pass < 4; ++pass) {
        const int from = interlaced ? kStart[pass] : 0, step = interlaced ? kStep[pass] : 1;
        for (int y = from; y < height; y += step) {
            if (read(rows + y * stride, width) < width) return stopReason_;
            if (progress) progress(++done);
        }
    }
    return finish();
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
    // Must follow resetTable, which sets the width this code is written with.
    putCode(clear_);
}

void GifLzwEncoder::resetTable() {
    codeSize_ = initBits_;
    freeCode_ = endCode_ + 1;
    threshold_ = 1 << initBits_;
    // -1 marks a free slot; the other two arrays are read only where a code is present, so they
    // need no clearing.
    hashCode_.fill(-1);
}

void GifLzwEncoder::encodeRow(const uint8_t* idx, int count) {
    int i = 0;
    if (count <= 0) return;
    // Only the first index of a stream starts the string here; later rows extend the one held
    // over. Indices must be below the clear code.
    if (prefix_ < 0) prefix_ = idx[i++];
    for (; i < count; ++i) {
        const int c = idx[i];
        // A prefix up to 4095 and a byte shifted by 4 give at most 4095, inside the table. Its
        // size is prime and exceeds the number of codes, so probing always meets a match or a free
        // slot.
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
        // The encoder defines its string one code ahead of the decoder, hence > here against >=
        // there. For m = 2 both widen after the third code following the clear.
        if (++freeCode_ > threshold_) {
            if (++codeSize_ > 12) {
                // Sent before the reset, while codeSize_ is 13; the cap in putCode writes it with
                // the 12 bits the decoder expects.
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
    // Slot 0 is kept for the size byte, so a full block goes out as 256 bytes in one write.
    block_[1 + blockLen_++] = b;
    if (blockLen_ == 255) {
        block_[0] = 255;
        out_.write(block_.data(), 256);
        blockLen_ = 0;
    }
}

void GifLzwEncoder::flushBits() {
    // The last partial byte is padded with zero bits.
    if (nbits_ > 0) putByte(static_cast<uint8_t>(bits_));
    bits_ = 0;
    nbits_ = 0;
    // An empty block must not be written here: a size of 0 would read as the terminator.
    if (blockLen_ > 0) {
        block_[0] = static_cast<uint8_t>(blockLen_);
        out_.write(block_.data(), static_cast<size_t>(blockLen_) + 1);
        blockLen_ = 0;
    }
}

void GifLzwEncoder::end() {
    // With no index encoded nothing is held, and the stream is just clear and end codes.
    if (prefix_ >= 0) putCode(prefix_);
    putCode(endCode_);
    flushBits();
    const uint8_t zero = 0;
    out_.write(&zero, 1);
    prefix_ = -1;
}

}  // namespace GIF_FILE
