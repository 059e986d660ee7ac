/*
 * Lays the host's input, output and mask buffers one after another in the runner's shared block.
 * takeHostBuffers works out sizes and offsets and copies the contents in; the three mirrors keep
 * them so that giveOutputBack can copy the output home and layout can describe the block. The
 * mirrors hold plain pointers into the host's buffers, so the output must be given back before the
 * host replaces those buffers.
 */
#include "engine/filter/plugin/runner/runner_buffers.h"

#include <algorithm>
#include <cstring>

#include "engine/filter/plugin/runner/runner_process.h"

namespace JQ::Pinsel {

namespace {

// The host's buffers stay below maxSpace; anything larger is not one of them.
constexpr uint64_t kRunnerBufferLimit = uint64_t(1) << 31;

// A result of 0 means no buffer, and the mirror's host pointer then stays null. Ten rows at rate
// 0x8000 with 300 bytes each give 5 x 300 = 1500.
uint64_t runnerBufferBytes(const void* data, const L8bfRect& rect, int32_t rate, int32_t rowBytes) {
    if (data == nullptr || rowBytes <= 0 || rect.top >= rect.bottom || rect.left >= rect.right)
        return 0;
    int64_t rows = runnerSampledExtent(int64_t(rect.bottom) - rect.top, rate);
    if (rows <= 0) return 0;
    uint64_t bytes = uint64_t(rows) * uint64_t(rowBytes);
    return bytes <= kRunnerBufferLimit ? bytes : 0;
}

// Rounds up to a multiple of 64: 100 becomes 128, and 64 stays 64.
uint64_t runnerAlign(uint64_t n) {
    return (n + 63) & ~uint64_t(63);
}

}  // namespace

int64_t runnerSampledExtent(int64_t extent, int32_t rate) {
    if (extent <= 0 || rate <= 0) return 0;
    // At least one sample, however small the rate.
    return std::max<int64_t>(1, extent * rate >> 16);
}

void RunnerBuffers::takeHostBuffers(const FilterRecord& record, RunnerProcess& process) {
    forget();
    in_.bytes =
        runnerBufferBytes(record.inData, record.inRect, record.inputRate, record.inRowBytes);
    out_.bytes = runnerBufferBytes(record.outData, record.outRect, 0x10000, record.outRowBytes);
    mask_.bytes =
        runnerBufferBytes(record.maskData, record.maskRect, record.maskRate, record.maskRowBytes);
    in_.host = in_.bytes ? static_cast<uint8_t*>(const_cast<void*>(record.inData)) : nullptr;
    out_.host = out_.bytes ? static_cast<uint8_t*>(record.outData) : nullptr;
    mask_.host = mask_.bytes ? static_cast<uint8_t*>(const_cast<void*>(record.maskData)) : nullptr;
    in_.offset = 0;
    out_.offset = runnerAlign(in_.bytes);
    mask_.offset = out_.offset + runnerAlign(out_.bytes);
    // Space is reserved before the block's address is used; on failure the mirrors are emptied so
    // that nothing is copied later.
    if (!process.reserve(mask_.offset + mask_.bytes)) {
        forget();
        return;
    }
    for (Mirror* m : {&in_, &out_, &mask_})
        if (m->host != nullptr) std::memcpy(process.block() + m->offset, m->host, m->bytes);
}

void RunnerBuffers::giveOutputBack(RunnerProcess& process) {
    if (out_.host == nullptr || process.block() == nullptr ||
        out_.offset + out_.bytes > process.blockBytes())
        return;
    std::memcpy(out_.host, process.block() + out_.offset, out_.bytes);
}

void RunnerBuffers::forget() {
    in_ = out_ = mask_ = Mirror{};
}

PluginWire::SharedLayout RunnerBuffers::layout(const RunnerProcess& process) const {
    PluginWire::SharedLayout layout;
    layout.blockBytes = process.blockBytes();
    auto place = [](const Mirror& m) {
        return PluginWire::SharedBuffer{m.offset, m.bytes, m.host != nullptr};
    };
    layout.in = place(in_);
    layout.out = place(out_);
    layout.mask = place(mask_);
    return layout;
}

}  // namespace JQ::Pinsel
