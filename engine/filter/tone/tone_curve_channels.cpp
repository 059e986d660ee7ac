/*
 * Keeps an ordered list of curve records, edits it, stores and loads it in two archive layouts,
 * and derives a levels curve from a histogram. The order matters because curves are applied in it,
 * so setChannel replaces a record in place and appends new ones. Reader and writer must agree
 * field by field, as the stream does not label its fields. Loading collects values in locals and
 * touches the list only after the end marker has been accepted.
 */
#include "engine/filter/tone/tone_curve_channels.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t toneEndNone = 99999999;
constexpr int32_t toneEndBlock = 99999998;
// Stored bytes of a multi-curve record without its data block.
constexpr int64_t toneRecordFixedBytes = 4 + 4 + 257 * 4 * 2 + 1 + 4;
constexpr int32_t toneMaxGrowth = 1 << 20;

void toneReadInts(ARCBase& arc, int32_t* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) arc.readInt(out[i]);
}

void toneWriteInts(ARCBase& arc, const int32_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) arc.writeInt(values[i]);
}

}  // namespace

void ToneCurveChannelArray::setChannel(int32_t model, int32_t channel, const int32_t* curve,
                                       bool enabled, std::span<const uint8_t> data) {
    // The new record is completed before the list is touched, so curve and data may point into a
    // record of this same list.
    ToneCurveChannel record;
    record.model = model;
    record.channel = channel;
    record.setCurve(curve);
    record.enabled = enabled ? 1 : 0;
    record.data.assign(data.begin(), data.end());
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->model == model && it->channel == channel) {
            *it = std::move(record);
            return;
        }
    }
    records.push_back(std::move(record));
}

bool ToneCurveChannelArray::getChannel(int32_t index, int32_t* model, int32_t* channel,
                                       int32_t* curve256, uint8_t* enabled,
                                       std::vector<uint8_t>* data) const {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return false;
    const ToneCurveChannel& r = records[static_cast<size_t>(index)];
    if (model) *model = r.model;
    if (channel) *channel = r.channel;
    if (curve256) std::copy_n(r.curve.begin(), 256, curve256);
    if (enabled) *enabled = r.enabled;
    if (data) *data = r.data;
    return true;
}

void ToneCurveChannelArray::setSingleChannel(int32_t channel) {
    // A single existing record keeps its model, curve, flag and data; with several, all are
    // dropped and a default record takes their place.
    if (records.size() > 1) records.clear();
    if (records.empty()) records.emplace_back();
    records[0].channel = channel;
}

void ToneCurveChannelArray::setSingleCurve(const int32_t* curve256) {
    if (records.size() > 1) records.clear();
    if (records.empty()) records.emplace_back();
    records[0].setCurve(curve256);
}

void ToneCurveChannelArray::writeParams(ARCBase& arc) const {
    if (arc.formatLevel < 2) {
        const ToneCurveChannel fallback;
        // These levels hold one curve, so just the first record's channel and 256 values are
        // written. An empty list is written as the identity curve on channel -1.
        const ToneCurveChannel& r = records.empty() ? fallback : records[0];
        arc.writeInt(r.channel);
        toneWriteInts(arc, r.curve.data(), 256);
        if (arc.formatLevel == 1) {
            arc.writeInt(toneEndBlock);
            arc.writeInt(0);
        } else {
            arc.writeInt(toneEndNone);
        }
        return;
    }
    // The second byte, 1, is what makes readParams take the multi-curve branch.
    const uint8_t head[4] = {0, 1, 0, 0};
    arc.write(head, 4);
    arc.writeInt(0);
    arc.writeInt(static_cast<int32_t>(records.size()));
    arc.writeInt(growth);
    for (const ToneCurveChannel& r : records) {
        arc.writeInt(r.model);
        arc.writeInt(r.channel);
        toneWriteInts(arc, r.curve.data(), 257);
        toneWriteInts(arc, r.table.data(), 257);
        arc.writeByte(r.enabled);
        // The length is written even when it is 0, because the reader expects it after each
        // record.
        arc.writeInt(static_cast<int32_t>(r.data.size()));
        if (!r.data.empty()) arc.write(r.data.data(), static_cast<int32_t>(r.data.size()));
    }
    // readParams reads and drops this integer before it looks at the marker, so it has to stay.
    arc.writeInt(0);
    arc.writeInt(toneEndNone);
}

bool ToneCurveChannelArray::readParams(ARCBase& arc) {
    uint8_t head[4];
    arc.read(head, 4);
    // The signed comparison matters: a single-curve channel of -1 is stored as four 0xFF bytes,
    // and an unsigned test would take it for the multi-curve form.
    if (static_cast<int8_t>(head[1]) > 0) {
        int32_t ignored = 0;
        int32_t count = 0;
        int32_t step = 0;
        arc.readInt(ignored);
        arc.readInt(count);
        arc.readInt(step);
        if (count < 0 || step < 1 || step > toneMaxGrowth) throwError(errMalformed);
        // The stream is asked for the records' fixed size before reserve() allocates room for
        // them. The product is 64-bit; two records come to 2 x 2069 = 4138 bytes.
        arc.require(count * toneRecordFixedBytes);
        std::vector<ToneCurveChannel> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            ToneCurveChannel& r = read.emplace_back();
            arc.readInt(r.model);
            arc.readInt(r.channel);
            toneReadInts(arc, r.curve.data(), 257);
            // The stored table replaces the one built by the constructor and setCurve is not run,
            // so it need not agree with the curve read above.
            toneReadInts(arc, r.table.data(), 257);
            arc.readByte(r.enabled);
            int32_t length = 0;
            arc.readInt(length);
            arc.require(length);
            r.data.resize(static_cast<size_t>(length));
            if (length > 0) arc.read(r.data.data(), length);
        }
        int32_t marker = 0;
        arc.readInt(ignored);
        arc.readInt(marker);
        if (marker == toneEndBlock) {
            arc.readInt(ignored);
        } else if (marker != toneEndNone) {
            throwError(errMalformed);
        }
        records = std::move(read);
        growth = step;
        return false;
    }
    // Single-curve form: the first byte of the stored channel, taken as signed.
    const int32_t channel = static_cast<int8_t>(head[0]);
    int32_t curve[256];
    toneReadInts(arc, curve, 256);
    int32_t marker = 0;
    arc.readInt(marker);
    if (marker == toneEndBlock) {
        int32_t length = 0;
        arc.readInt(length);
        arc.require(length);
        // The block is stepped over, not kept; the single-curve form leaves nothing of it in the
        // record.
        arc.skip(length);
    } else if (marker != toneEndNone) {
        throwError(errMalformed);
    }
    // This call leaves exactly one record, so the next one sets the curve on that same record.
    setSingleChannel(channel);
    setSingleCurve(curve);
    return true;
}

std::vector<int32_t> levelsTable(std::span<const uint32_t, 256> h, int32_t layout) {
    int64_t peak = 0;
    int64_t total = 0;
    for (uint32_t v : h) {
        peak = std::max<int64_t>(peak, v);
        total += v;
    }
    int32_t low = 0;
    int32_t high = 255;
    // An empty histogram keeps 0 and 255, and the table below then becomes i x 257, the same
    // identity that setCurve(nullptr) stores.
    if (total >= 1) {
        // A bin counts as sparse up to 1% of the peak, and each end may give up 0.5% of all
        // pixels. With both limits 0, for layout 3, only empty bins at the ends are cut off.
        const int64_t binLimit = layout == 3 ? 0 : peak / 100;
        const int64_t countLimit = layout == 3 ? 0 : total / 200;
        int64_t sum = 0;
        // low becomes the last sparse bin reached before the running sum passes countLimit. With
        // limits 50 and 500, ten bins of 10 followed by one of 600 give low = 9, since the sum of
        // 700 ends the scan. The second loop does the same from the top.
        for (int32_t i = 0; i < 256; ++i) {
            sum += h[i];
            if (sum > countLimit) break;
            if (h[i] <= binLimit) low = i;
        }
        sum = 0;
        for (int32_t i = 255; i >= 0; --i) {
            sum += h[i];
            if (sum > countLimit) break;
            if (h[i] <= binLimit) high = i;
        }
    }
    std::vector<int32_t> table(256);
    for (int32_t i = 0; i < 256; ++i) {
        if (i < low) {
            table[i] = 0;
        } else if (i > high) {
            table[i] = 65535;
        } else {
            // Stretches low..high over 0..65535. With low 9 and high 245, entry 127 is 118 x 65535
            // / 236, truncated to 32767.
            table[i] = static_cast<int32_t>((int64_t{i} * 65535 - int64_t{low} * 65535) /
                                            std::max(high - low, 1));
        }
    }
    return table;
}

}  // namespace JQ::Pinsel
