/*
 * Resamples pictures row by row between a ResizeRows source and sink, in 16-bit samples.
 * resizeRows picks a pass, or createResized calls one with its own ResizeJob. The averaging and
 * interpolating passes build one position table per axis, squeeze or stretch each source row to
 * the target width with resampleRow, and then mix the resampled rows downwards; the
 * nearest-neighbour pass copies samples through a column list. Source rows are requested in rising
 * order, with repeats possible, and target rows are written once each from top to bottom.
 */
#include "engine/storage/resample/resize_passes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/aligned_buffer.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/storage/resample/sample_table.h"

namespace JQ {

namespace {

// Rows of several channels in one aligned block, each `stride` samples apart, plus one row
// for the opacity; pointers per channel for the row reads and writes of a node.
class ChannelRows {
  public:
    // Lanes lie channel by channel, each keeping its stack rows together, and the opacity lane
    // comes last at index channels. It is allocated even when opacity is off, which lets loops run
    // up to c == channels.
    ChannelRows(int32_t channels, int32_t length, int32_t rows = 1)
        : stride_(length + kSlack), rowCount_(rows) {
        const int64_t total = int64_t(stride_) * rows * (channels + 1);
        if (total > INT32_MAX) throwError(errMemory);
        block_.allocate(static_cast<int32_t>(total));
        // Zeroed because readSource may leave a row untouched, and the pass would then mix
        // whatever the buffer held.
        std::memset(block_.data(), 0, block_.bytes());
        pointers_.resize(static_cast<size_t>(channels));
        channels_ = channels;
        select(0);
    }
    // Points the channel pointers at stack row k.
    void select(int32_t k) {
        for (int32_t c = 0; c < channels_; ++c) pointers_[size_t(c)] = row(c, k);
    }
    uint16_t* row(int32_t channel, int32_t k = 0) {
        // With 2 stack rows and a stride of 108, channel 1 row 1 starts at (1 * 2 + 1) * 108 =
        // 324. Stack rows of a channel are one stride apart, which is what the vertical averages
        // step by.
        return block_.data() + (int64_t(channel) * rowCount_ + k) * stride_;
    }
    uint16_t* opacity(int32_t k = 0) { return row(channels_, k); }
    uint16_t* const* pointers() { return pointers_.data(); }
    int32_t channels() const { return channels_; }
    int32_t stride() const { return stride_; }

    static constexpr int32_t kSlack = 8;

  private:
    int32_t stride_;
    int32_t rowCount_;
    int32_t channels_ = 0;
    RowBuffer16 block_;
    std::vector<uint16_t*> pointers_;
};

// Reads source row y of every channel and, when weighed, its opacity row. The slack after the
// row repeats the last sample so that the mixer reading one past the end keeps the last
// column's colour and opacity.
void readSourceRow(const ResizeJob& job, ChannelRows& rows, int32_t y) {
    const int32_t w = job.sourceWidth;
    rows.select(0);
    job.io.readSource(y, rows.pointers(), job.opaqueOn ? rows.opacity() : nullptr);
    for (int32_t c = 0; c <= rows.channels(); ++c) {
        if (c == rows.channels() && !job.opaqueOn) break;
        uint16_t* r = c == rows.channels() ? rows.opacity() : rows.row(c);
        // At the last column a growing table has index w - 1 and weight 256, so the mixer reads
        // sample w with no share. Its opacity must still match: equal opacities take the plain
        // mix, while an unequal pair with a left opacity of 100 would get the weight 100 * 256 >>
        // 16 = 0 and lose its colour.
        std::fill(r + w, r + w + ChannelRows::kSlack, r[w - 1]);
    }
}

void writeTargetRow(const ResizeJob& job, ChannelRows& rows, int32_t y) {
    rows.select(0);
    job.io.writeTarget(y, rows.pointers(), job.opaqueOn ? rows.opacity() : nullptr);
}

// Horizontal pass: the source row in `in` to row k of `out` by the table X.
void resampleRow(const ResizeJob& job, const AlignedPairArray& X, ChannelRows& in, ChannelRows& out,
                 int32_t k) {
    const int32_t tw = job.targetWidth;
    const uint16_t* a = in.opacity();
    uint16_t* outOpacity = out.opacity(k);
    // Shrinking: target x covers source samples e.index to f.index, and the sentinel at X[tw]
    // closes the last span at the final sample. 10 samples to 4 give indices 0, 2, 5, 7 and the
    // sentinel 9.
    if (tw < job.sourceWidth) {
        for (int32_t x = 0; x < tw; ++x) {
            const SampleEntry e = X[x], f = X[x + 1];
            const int32_t m = f.index - e.index;
            for (int32_t c = 0; c < in.channels(); ++c) {
                const uint16_t* s = in.row(c) + e.index;
                out.row(c, k)[x] = job.opaqueOn
                                       ? averageSpanOpaque(s, a + e.index, 1, m, e.weight, f.weight)
                                       : averageSpan(s, 1, m, e.weight, f.weight);
            }
            if (job.opaqueOn) outOpacity[x] = averageSpan(a + e.index, 1, m, e.weight, f.weight);
        }
        return;
    }
    for (int32_t x = 0; x < tw; ++x) {
        const SampleEntry e = X[x];
        const int32_t i = e.index;
        if (!job.opaqueOn) {
            for (int32_t c = 0; c < in.channels(); ++c) {
                const uint16_t* s = in.row(c);
                out.row(c, k)[x] = mixPair(s[i], s[i + 1], e.weight);
            }
            continue;
        }
        // The opacity part is worked out once per pixel and shared by its channels.
        const PairOpacity o = pairOpacity(a[i], a[i + 1], e.weight);
        for (int32_t c = 0; c < in.channels(); ++c) {
            const uint16_t* s = in.row(c);
            out.row(c, k)[x] = mixPair(s[i], s[i + 1], e.weight, o);
        }
        outOpacity[x] = o.opacity;
    }
}

AlignedPairArray sampleTable(int32_t targetLength, int32_t sourceLength) {
    AlignedPairArray table;
    table.allocate(targetLength + 1);
    buildSampleTable(table, targetLength, sourceLength);
    return table;
}

void beginProgress(const ResizeJob& job) {
    // Progress counts target rows, so a pass must call stepProgress once for each of them.
    if (job.progress) job.progress->begin(job.targetHeight, nullptr);
}
void stepProgress(const ResizeJob& job) {
    if (job.progress) job.progress->step(1);
}
void endProgress(const ResizeJob& job) {
    if (job.progress) job.progress->end();
}

}  // namespace

void resizeInterpolating(const ResizeJob& job) {
    const int32_t tw = job.targetWidth, th = job.targetHeight;
    const int32_t sh = job.sourceHeight;
    const AlignedPairArray X = sampleTable(tw, job.sourceWidth);
    const AlignedPairArray Y = sampleTable(th, sh);
    ChannelRows source(job.channels, job.sourceWidth);
    ChannelRows window(job.channels, tw, 2);  // row 0 upper, row 1 lower
    ChannelRows output(job.channels, tw);
    // Source row 0 starts in the lower slot; the first turn of the loop moves it up and loads the
    // next row beneath it.
    readSourceRow(job, source, 0);
    resampleRow(job, X, source, window, 1);
    beginProgress(job);
    int32_t loaded = 0;
    for (int32_t y = 0; y < th; ++y) {
        const SampleEntry e = Y[y];
        // One load per target row is enough: the target is at least as high as the source, so
        // e.index grows by at most 1 from row to row. This pass must not be used for a lower
        // target.
        if (loaded < e.index + 1) {
            for (int32_t c = 0; c <= job.channels; ++c) {
                uint16_t* upper = c == job.channels ? window.opacity(0) : window.row(c, 0);
                std::memcpy(upper, upper + window.stride(), size_t(tw) * sizeof(uint16_t));
            }
            ++loaded;
            // Below the last row the window repeats it (colour and opacity); its weight is 0.
            readSourceRow(job, source, std::min(loaded, sh - 1));
            resampleRow(job, X, source, window, 1);
        }
        // mixRows: the upper row weighs e.weight / 256.
        const uint16_t* aU = window.opacity(0);
        const uint16_t* aL = window.opacity(1);
        for (int32_t x = 0; x < tw; ++x) {
            if (!job.opaqueOn) {
                for (int32_t c = 0; c < job.channels; ++c)
                    output.row(c)[x] = mixPair(window.row(c, 0)[x], window.row(c, 1)[x], e.weight);
                continue;
            }
            const PairOpacity o = pairOpacity(aU[x], aL[x], e.weight);
            for (int32_t c = 0; c < job.channels; ++c)
                output.row(c)[x] = mixPair(window.row(c, 0)[x], window.row(c, 1)[x], e.weight, o);
            output.opacity()[x] = o.opacity;
        }
        writeTargetRow(job, output, y);
        stepProgress(job);
    }
    endProgress(job);
}

void resizeAveraging(const ResizeJob& job) {
    const int32_t tw = job.targetWidth, th = job.targetHeight;
    const AlignedPairArray X = sampleTable(tw, job.sourceWidth);
    const AlignedPairArray Y = sampleTable(th, job.sourceHeight);
    // Room for the widest span plus its closing row: from 10 rows to 4 the span 2 to 5 needs 4
    // rows, and 10 / 4 + 2 = 4.
    const int32_t stackRows = job.sourceHeight / th + 2;
    ChannelRows source(job.channels, job.sourceWidth);
    ChannelRows stack(job.channels, tw, stackRows);
    ChannelRows output(job.channels, tw);
    const int32_t stride = stack.stride();
    beginProgress(job);
    int32_t lastRow = -1, lastSlot = 0;  // the source row resampled last, and its stack row
    for (int32_t y = 0; y < th; ++y) {
        const SampleEntry e = Y[y], f = Y[y + 1];
        const int32_t m = f.index - e.index;
        for (int32_t r = e.index; r <= f.index; ++r) {
            if (r == lastRow) {
                // The row on the boundary of two spans: resampled already, moved to the top.
                for (int32_t c = 0; c <= job.channels; ++c) {
                    uint16_t* top = c == job.channels ? stack.opacity(0) : stack.row(c, 0);
                    // The move has to come before r reaches lastSlot's position, where the next
                    // resample overwrites it. Each source row is thus read and resampled once.
                    std::memmove(top, top + int64_t(lastSlot) * stride, size_t(tw) * 2);
                }
            } else {
                readSourceRow(job, source, r);
                resampleRow(job, X, source, stack, r - e.index);
            }
        }
        lastRow = f.index;
        lastSlot = m;
        // averageRows: down each column of the stack.
        const uint16_t* a = stack.opacity();
        // e.weight is the share of the first row and 256 - f.weight that of the last, so a
        // boundary row divides between its two targets: from 10 rows to 4, row 2 gives 128 to
        // target row 0 and 128 to target row 1.
        for (int32_t x = 0; x < tw; ++x) {
            for (int32_t c = 0; c < job.channels; ++c) {
                const uint16_t* s = stack.row(c) + x;
                output.row(c)[x] = job.opaqueOn
                                       ? averageSpanOpaque(s, a + x, stride, m, e.weight, f.weight)
                                       : averageSpan(s, stride, m, e.weight, f.weight);
            }
            if (job.opaqueOn)
                output.opacity()[x] = averageSpan(a + x, stride, m, e.weight, f.weight);
        }
        writeTargetRow(job, output, y);
        stepProgress(job);
    }
    endProgress(job);
}

void resizeNearestNeighbour(const ResizeJob& job) {
    const int32_t tw = job.targetWidth, th = job.targetHeight;
    const int32_t sw = job.sourceWidth, sh = job.sourceHeight;
    std::vector<int32_t> columns(static_cast<size_t>(tw));
    // From 10 samples to 4 this picks 0, 2, 5, 7; from 2 to 5 it picks 0, 0, 0, 1, 1.
    for (int32_t x = 0; x < tw; ++x)
        columns[size_t(x)] = static_cast<int32_t>(int64_t(x) * sw / tw);
    ChannelRows source(job.channels, sw);
    ChannelRows output(job.channels, tw);
    beginProgress(job);
    for (int32_t y = 0; y < th; ++y) {
        stepProgress(job);
        // Enlarging asks for the same source row several times running and shrinking skips rows,
        // so a ResizeRows source must cope with both.
        readSourceRow(job, source, static_cast<int32_t>(int64_t(y) * sh / th));
        for (int32_t c = 0; c <= job.channels; ++c) {
            if (c == job.channels && !job.opaqueOn) break;
            const uint16_t* in = c == job.channels ? source.opacity() : source.row(c);
            uint16_t* out = c == job.channels ? output.opacity() : output.row(c);
            for (int32_t x = 0; x < tw; ++x) out[x] = in[columns[size_t(x)]];
        }
        writeTargetRow(job, output, y);
    }
    endProgress(job);
}

void resizeRows(ResizeRows& rows, const ResizeShape& shape, int32_t kind,
                FBitmap::Progress* progress) {
    // Returns before touching rows or progress; the passes divide by the target sides and repeat
    // the sample at source width - 1.
    if (shape.sourceWidth < 1 || shape.sourceHeight < 1 || shape.targetWidth < 1 ||
        shape.targetHeight < 1)
        return;
    const ResizeJob job{rows,
                        shape.sourceWidth,
                        shape.sourceHeight,
                        shape.targetWidth,
                        shape.targetHeight,
                        shape.channels,
                        shape.weighOpacity,
                        progress};
    // Kind 2 has no engine here and takes the height-based choice like kind 0.
    if (kind == resizeNearest)
        resizeNearestNeighbour(job);
    else if (shape.targetHeight < shape.sourceHeight)
        resizeAveraging(job);
    else
        resizeInterpolating(job);
}

}  // namespace JQ
