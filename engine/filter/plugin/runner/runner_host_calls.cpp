/*
 * Carries out in the host the callbacks that a plug-in made in the runner process.
 * readForwardedCall takes the kind and the changed record fields from a message, then
 * runForwardedCall reads the arguments from the same reader, calls the record's procedure and
 * writes the reply. Returning false means the message was malformed, while an absent procedure
 * still gets an ordinary reply. Handles mean nothing across the process border, so their contents
 * travel as bytes. decodeSelectorDone reads the message that ends a selector.
 */
#include "engine/filter/plugin/runner/runner_host_calls.h"

#include <cstdlib>
#include <cstring>

namespace JQ::Pinsel::PluginWire {

namespace {

constexpr uint32_t kHostCallMaxMasks = 16;
constexpr int16_t kHostCallFailed = L8BF_ERR_FAILED;
// A display map or target wider or taller than this is refused before anything is allocated.
constexpr int64_t kHostCallMaxDisplayExtent = 1 << 15;

// A copy of plug-in rows with zeros after them, so that reads at the map's last row stay inside.
struct HostCallRows {
    std::vector<uint8_t> bytes;
    bool ok = false;
};

// The bytes must be exactly rowCount x rowBytes, or ok stays false. The rows are taken by value
// and moved, so only the padding can cause a new allocation; pointers into them may be taken only
// from the returned object.
HostCallRows hostCallRows(std::vector<uint8_t> rows, int64_t rowCount, int64_t rowBytes,
                          int64_t cols, int64_t colBytes, int64_t planeBytes) {
    HostCallRows out;
    if (rowCount <= 0 || rowBytes <= 0 || colBytes < 0 || planeBytes < 0) return out;
    if (int64_t(rows.size()) != rowCount * rowBytes) return out;
    // A map of 100 columns, 3 bytes each and planes 1 byte apart gets 300 + 8 + 16 = 324 zero
    // bytes.
    int64_t pad = cols * colBytes + 8 * planeBytes + 16;
    if (pad > int64_t(kMaxWireFrame)) return out;
    rows.resize(rows.size() + size_t(pad), 0);
    out.bytes = std::move(rows);
    out.ok = true;
    return out;
}

// There are two kinds of failure. A message that cannot be read sets ok to false and writes no
// reply; a readable one with unusable values is answered with a parameter error.
int16_t hostCallDisplayPixels(WireReader& in, FilterRecord& record, WireWriter& reply, bool& ok) {
    L8bfPixelMap map{};
    map.version = in.i32();
    map.bounds = readRect(in);
    map.imageMode = in.i32();
    map.rowBytes = in.i32();
    map.colBytes = in.i32();
    map.planeBytes = in.i32();
    std::vector<uint8_t> pixels = in.blob();
    bool single = in.u8() != 0;
    uint32_t maskCount = in.u32();
    // Checked before the loop, so a wild count cannot make it grow the list.
    if (maskCount > kHostCallMaxMasks) {
        ok = false;
        return L8BF_ERR_PARAM;
    }
    struct MaskIn {
        int32_t rowBytes, colBytes;
        std::vector<uint8_t> bytes;
    };
    std::vector<MaskIn> masksIn;
    for (uint32_t i = 0; i < maskCount && in.ok(); ++i) {
        MaskIn m;
        m.rowBytes = in.i32();
        m.colBytes = in.i32();
        m.bytes = in.blob();
        masksIn.push_back(std::move(m));
    }
    L8bfRect srcRect = readRect(in);
    int32_t dstRow = in.i32(), dstCol = in.i32();
    L8bfDisplayTarget target{};
    target.width = in.i32();
    target.height = in.i32();
    target.rowBytes = in.i32();
    std::vector<uint8_t> targetPixels = in.blob();
    // The whole message must be used up with no read error, and a single mask can be announced
    // only if at least one mask was sent.
    ok = in.atEnd() && (single ? maskCount >= 1 : true);
    if (!ok) return L8BF_ERR_PARAM;

    // Widened first, as the difference of two 32-bit edges may not fit in 32 bits.
    const int64_t rows = int64_t(map.bounds.bottom) - map.bounds.top;
    const int64_t cols = int64_t(map.bounds.right) - map.bounds.left;
    // Sends the target's pixels with every result, so the runner reads the same reply layout after
    // an error, with the pixels then unchanged.
    auto answer = [&](int16_t result) {
        reply.i16(result);
        reply.blob(targetPixels);
        return result;
    };
    // The target has four bytes a pixel, so a width of 100 needs rows of at least 400 bytes, and
    // its blob must be exactly height x rowBytes. The procedure is given bare pointers, so these
    // sizes have to agree before it is called.
    if (rows <= 0 || cols <= 0 || rows > kHostCallMaxDisplayExtent ||
        cols > kHostCallMaxDisplayExtent || target.width < 0 || target.height < 0 ||
        target.width > kHostCallMaxDisplayExtent || target.height > kHostCallMaxDisplayExtent ||
        int64_t(target.rowBytes) < int64_t(target.width) * 4 ||
        int64_t(targetPixels.size()) != int64_t(target.height) * target.rowBytes ||
        record.displayPixels == nullptr)
        return answer(L8BF_ERR_PARAM);
    HostCallRows base =
        hostCallRows(std::move(pixels), rows, map.rowBytes, cols, map.colBytes, map.planeBytes);
    if (!base.ok) return answer(L8BF_ERR_PARAM);
    map.baseAddr = base.bytes.data();
    std::vector<HostCallRows> maskRows;
    for (MaskIn& m : masksIn) {
        maskRows.push_back(hostCallRows(std::move(m.bytes), rows, m.rowBytes, cols, m.colBytes, 0));
        if (!maskRows.back().ok) return answer(L8BF_ERR_PARAM);
    }
    // Given its full size at once because the next links point into it; growing it later would
    // leave them dangling.
    std::vector<L8bfPixelMask> masks(masksIn.size());
    for (size_t i = 0; i < masks.size(); ++i) {
        masks[i].maskData = maskRows[i].bytes.data();
        masks[i].rowBytes = masksIn[i].rowBytes;
        masks[i].colBytes = masksIn[i].colBytes;
    }
    // The single mask is the first; the list follows it.
    size_t listStart = single ? 1 : 0;
    // With three masks and single set, the first stands alone in map.mask and the list is the
    // second linked to the third. Without single, all three are linked. The last link stays null.
    for (size_t i = listStart; i + 1 < masks.size(); ++i) masks[i].next = &masks[i + 1];
    map.mask = single ? &masks[0] : nullptr;
    map.masks = listStart < masks.size() ? &masks[listStart] : nullptr;
    target.pixels = targetPixels.empty() ? nullptr : targetPixels.data();
    return answer(record.displayPixels(&map, &srcRect, dstRow, dstCol, &target));
}

}  // namespace

// The kind is cast only after the range check, which relies on progress and addResource being the
// first and last values of the enum. The reader is left at the call's arguments.
bool readForwardedCall(WireReader& in, ForwardedCall& call) {
    uint32_t kind = in.u32();
    call.fields = PluginSetFields::read(in);
    if (!in.ok() || kind < uint32_t(CallbackKind::progress) ||
        kind > uint32_t(CallbackKind::addResource))
        return false;
    call.kind = static_cast<CallbackKind>(kind);
    return true;
}

// Uses the handle up: once its size and address have been asked for, it is unlocked and disposed
// of even when the contents are refused, so the caller must not touch it again. An empty handle
// gives an empty vector, which differs from the nullopt for no handle or an unusable one.
std::optional<std::vector<uint8_t>> takeHostHandle(FilterRecord& record, L8bfHandle handle) {
    const L8bfHandleProcs* procs = record.handleProcs;
    if (handle == 0 || procs == nullptr || procs->getSize == nullptr || procs->lock == nullptr)
        return std::nullopt;
    int32_t size = procs->getSize(handle);
    const void* at = procs->lock(handle, 0);
    std::optional<std::vector<uint8_t>> bytes;
    if (size >= 0 && size <= record.maxSpace && uint32_t(size) <= kMaxWireFrame &&
        (at != nullptr || size == 0)) {
        const auto* p = static_cast<const uint8_t*>(at);
        bytes.emplace(p, p + size);
    }
    if (procs->unlock != nullptr) procs->unlock(handle);
    if (procs->disposeHandle != nullptr) procs->disposeHandle(handle);
    return bytes;
}

// The caller owns the new handle. A result of 0 means it could not be made; empty input still asks
// for a handle of size 0.
L8bfHandle makeHostHandle(FilterRecord& record, std::span<const uint8_t> bytes) {
    const L8bfHandleProcs* procs = record.handleProcs;
    if (procs == nullptr || procs->newHandle == nullptr || procs->lock == nullptr ||
        bytes.size() > size_t(record.maxSpace))
        return 0;
    L8bfHandle handle = procs->newHandle(static_cast<int32_t>(bytes.size()));
    if (handle == 0) return 0;
    void* at = procs->lock(handle, 0);
    if (at != nullptr && !bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    if (procs->unlock != nullptr) procs->unlock(handle);
    return handle;
}

// Each case checks that its arguments end exactly where the message does before calling the host,
// so a malformed message has no effect there.
bool runForwardedCall(const ForwardedCall& call, WireReader& in, FilterRecord& record,
                      WireWriter& reply) {
    const L8bfPropertyProcs* properties = record.propertyProcs;
    const L8bfResourceProcs* resources = record.resourceProcs;
    switch (call.kind) {
        case CallbackKind::progress: {
            // Declarators in one statement are evaluated from left to right, so the values are
            // read in wire order.
            int32_t done = in.i32(), total = in.i32();
            if (!in.atEnd()) return false;
            if (record.progressProc != nullptr) record.progressProc(done, total);
            return true;
        }
        case CallbackKind::advanceState:
            if (!in.atEnd()) return false;
            reply.i16(record.advanceState != nullptr ? record.advanceState() : kHostCallFailed);
            return true;
        case CallbackKind::colorServices: {
            std::vector<uint8_t> bytes = in.blob(sizeof(L8bfColorServicesInfo));
            // The structure crosses as raw bytes, so both processes must be built with the same
            // layout of it. It goes back whole, since the procedure may change it.
            if (!in.atEnd() || bytes.size() != sizeof(L8bfColorServicesInfo)) return false;
            L8bfColorServicesInfo info{};
            std::memcpy(&info, bytes.data(), sizeof info);
            reply.i16(record.colorServices != nullptr ? record.colorServices(&info)
                                                      : kHostCallFailed);
            reply.blob({reinterpret_cast<const uint8_t*>(&info), sizeof info});
            return true;
        }
        case CallbackKind::displayPixels: {
            bool ok = true;
            // The result is already in the reply; only ok decides whether the message was
            // readable.
            hostCallDisplayPixels(in, record, reply, ok);
            return ok;
        }
        case CallbackKind::getProperty: {
            uint32_t signature = in.u32(), key = in.u32();
            int32_t index = in.i32();
            if (!in.atEnd()) return false;
            intptr_t simple = 0;
            L8bfHandle complex = 0;
            int16_t result = properties != nullptr && properties->getProperty != nullptr
                                 ? properties->getProperty(signature, key, index, &simple, &complex)
                                 : kHostCallFailed;
            reply.i16(result);
            reply.i64(simple);
            // The handle stays 0 unless the procedure sets it, and then an absent blob is written.
            writeOptionalBlob(reply, takeHostHandle(record, complex));
            return true;
        }
        case CallbackKind::setProperty: {
            uint32_t signature = in.u32(), key = in.u32();
            int32_t index = in.i32();
            int64_t simple = in.i64();
            if (!in.atEnd()) return false;
            // A handle of the runner's means nothing here; the host gets none.
            reply.i16(properties != nullptr && properties->setProperty != nullptr
                          ? properties->setProperty(signature, key, index, intptr_t(simple), 0)
                          : kHostCallFailed);
            return true;
        }
        case CallbackKind::countResources: {
            uint32_t type = in.u32();
            if (!in.atEnd()) return false;
            // The reply is a count, so an absent procedure means 0 resources and not an error
            // code.
            reply.i16(resources != nullptr && resources->countResources != nullptr
                          ? resources->countResources(type)
                          : 0);
            return true;
        }
        case CallbackKind::getResource: {
            uint32_t type = in.u32();
            int16_t index = in.i16();
            if (!in.atEnd()) return false;
            L8bfHandle handle = resources != nullptr && resources->getResource != nullptr
                                    ? resources->getResource(type, index)
                                    : 0;
            writeOptionalBlob(reply, takeHostHandle(record, handle));
            return true;
        }
        case CallbackKind::deleteResource: {
            uint32_t type = in.u32();
            int16_t index = in.i16();
            if (!in.atEnd()) return false;
            if (resources != nullptr && resources->deleteResource != nullptr)
                resources->deleteResource(type, index);
            return true;
        }
        case CallbackKind::addResource: {
            uint32_t type = in.u32();
            if (!in.atEnd()) return false;
            reply.i16(resources != nullptr && resources->addResource != nullptr
                          ? resources->addResource(type, 0)
                          : kHostCallFailed);
            return true;
        }
    }
    // Reached only for a kind without a case above.
    return false;
}

// On false, done may be partly filled and must not be used. The reads follow the order in which
// the fields were written.
bool decodeSelectorDone(std::span<const uint8_t> payload, SelectorDone& done) {
    WireReader in(payload);
    done.result = in.i16();
    done.data = in.i64();
    done.fields = PluginSetFields::read(in);
    done.parameters = readOptionalBlob(in, kMaxWireFrame);
    return in.atEnd();
}

}  // namespace JQ::Pinsel::PluginWire
