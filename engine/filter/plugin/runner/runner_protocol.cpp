/*
 * Turns the host's record, the plug-in's fields, the buffer layout and the resource table into
 * bytes and back. Each write has a read that takes the same items in the same order, so both must
 * change together, and so must the host and the runner. Reads of nested parts do not report errors
 * themselves: a short message gives zeros and marks the reader, which the outer decoder has to
 * check. Pointers are stripped before a record is sent and replaced by the receiver's own on
 * arrival.
 */
#include "engine/filter/plugin/runner/runner_protocol.h"

#include <cstring>

namespace JQ::Pinsel::PluginWire {

namespace {

void protocolWriteBuffer(WireWriter& out, const SharedBuffer& b) {
    // Offset and size are written for an absent buffer too, so the entry is a fixed 17 bytes and
    // the reader needs no branch.
    out.u8(b.present ? 1 : 0);
    out.u64(b.offset);
    out.u64(b.bytes);
}

SharedBuffer protocolReadBuffer(WireReader& in) {
    SharedBuffer b;
    b.present = in.u8() != 0;
    b.offset = in.u64();
    b.bytes = in.u64();
    return b;
}

}  // namespace

void writeRect(WireWriter& out, const L8bfRect& r) {
    out.i32(r.top);
    out.i32(r.left);
    out.i32(r.bottom);
    out.i32(r.right);
}

L8bfRect readRect(WireReader& in) {
    L8bfRect r{};
    r.top = in.i32();
    r.left = in.i32();
    r.bottom = in.i32();
    r.right = in.i32();
    return r;
}

// The counterpart of applyTo: a field listed in one but not the other would be lost or reset
// without any error.
PluginSetFields PluginSetFields::from(const FilterRecord& r) {
    PluginSetFields f;
    f.inRect = r.inRect;
    f.outRect = r.outRect;
    f.maskRect = r.maskRect;
    f.inLoPlane = r.inLoPlane;
    f.inHiPlane = r.inHiPlane;
    f.outLoPlane = r.outLoPlane;
    f.outHiPlane = r.outHiPlane;
    f.inputRate = r.inputRate;
    f.maskRate = r.maskRate;
    f.inputPadding = r.inputPadding;
    f.outputPadding = r.outputPadding;
    f.maskPadding = r.maskPadding;
    return f;
}

// Copies the values unchecked, zeros from a default object included; judging rectangles and planes
// is left to whoever uses the record.
void PluginSetFields::applyTo(FilterRecord& r) const {
    r.inRect = inRect;
    r.outRect = outRect;
    r.maskRect = maskRect;
    r.inLoPlane = inLoPlane;
    r.inHiPlane = inHiPlane;
    r.outLoPlane = outLoPlane;
    r.outHiPlane = outHiPlane;
    r.inputRate = inputRate;
    r.maskRate = maskRate;
    r.inputPadding = inputPadding;
    r.outputPadding = outputPadding;
    r.maskPadding = maskPadding;
}

void PluginSetFields::write(WireWriter& out) const {
    writeRect(out, inRect);
    writeRect(out, outRect);
    writeRect(out, maskRect);
    // Nine int32 after the three rectangles make 84 bytes in total. The order of this list must
    // match the pointer list in read().
    for (int32_t v : {inLoPlane, inHiPlane, outLoPlane, outHiPlane, inputRate, maskRate,
                      inputPadding, outputPadding, maskPadding})
        out.i32(v);
}

PluginSetFields PluginSetFields::read(WireReader& in) {
    PluginSetFields f;
    f.inRect = readRect(in);
    f.outRect = readRect(in);
    f.maskRect = readRect(in);
    for (int32_t* v : {&f.inLoPlane, &f.inHiPlane, &f.outLoPlane, &f.outHiPlane, &f.inputRate,
                       &f.maskRate, &f.inputPadding, &f.outputPadding, &f.maskPadding})
        *v = in.i32();
    return f;
}

void SharedLayout::write(WireWriter& out) const {
    out.u64(blockBytes);
    protocolWriteBuffer(out, in);
    // The parameter hides the member of the same name, hence this->.
    protocolWriteBuffer(out, this->out);
    protocolWriteBuffer(out, mask);
}

SharedLayout SharedLayout::read(WireReader& r) {
    SharedLayout layout;
    layout.blockBytes = r.u64();
    layout.in = protocolReadBuffer(r);
    layout.out = protocolReadBuffer(r);
    layout.mask = protocolReadBuffer(r);
    return layout;
}

void HostState::write(WireWriter& out) const {
    out.blob(record);
    out.u8(abortFlag);
    layout.write(out);
}

HostState HostState::read(WireReader& in) {
    HostState state;
    // The limit refuses a record longer than this side's before it is copied. A shorter one passes
    // here and is caught by the size test in loadHostRecord.
    state.record = in.blob(sizeof(FilterRecord));
    state.abortFlag = in.u8();
    state.layout = SharedLayout::read(in);
    return state;
}

namespace {

// Every pointer and token of the record: what means something in one process only.
void protocolCopyProcessFields(const FilterRecord& from, FilterRecord& to) {
    // Serves both directions: recordBytes copies from an empty record to blank these fields,
    // loadHostRecord from the local one to keep them. A pointer added to the record must be listed
    // here, or one process's address would reach the other.
    to.abortProc = from.abortProc;
    to.progressProc = from.progressProc;
    to.parameters = from.parameters;
    to.platformData = from.platformData;
    to.bufferProcs = from.bufferProcs;
    to.resourceProcs = from.resourceProcs;
    to.processEvent = from.processEvent;
    to.displayPixels = from.displayPixels;
    to.handleProcs = from.handleProcs;
    to.advanceState = from.advanceState;
    to.colorServices = from.colorServices;
    to.getPropertyObsolete = from.getPropertyObsolete;
    to.imageServicesProcs = from.imageServicesProcs;
    to.propertyProcs = from.propertyProcs;
    to.inData = from.inData;
    to.outData = from.outData;
    to.maskData = from.maskData;
}

}  // namespace

std::vector<uint8_t> recordBytes(const FilterRecord& record) {
    // The host's addresses stay in the host.
    FilterRecord copy = record;
    // Works on a copy, so the host's own record keeps its callbacks and buffers.
    protocolCopyProcessFields(FilterRecord{}, copy);
    const auto* p = reinterpret_cast<const uint8_t*>(&copy);
    return {p, p + sizeof copy};
}

bool loadHostRecord(std::span<const uint8_t> bytes, FilterRecord& local) {
    FilterRecord host{};
    if (bytes.size() != sizeof host) return false;
    // Copied rather than cast, because the bytes in a message need not be aligned for the record.
    std::memcpy(&host, bytes.data(), sizeof host);
    // The record states its own size and version; a mismatch means the two sides would read the
    // fields differently.
    if (host.size != sizeof host || host.interfaceVersion != L8BF_INTERFACE_VERSION) return false;
    // The runner's own callbacks, suites, handles and buffers stay.
    protocolCopyProcessFields(local, host);
    // Assigned after the checks have passed, so a refused record leaves the local one unchanged.
    local = host;
    return true;
}

std::vector<uint8_t> encodeOpened(const std::optional<std::vector<PluginResource>>& resources) {
    WireWriter out;
    // A failed load is the single byte 0, while a module without resources is 1 followed by a
    // count of 0.
    out.u8(resources ? 1 : 0);
    if (!resources) return out.take();
    out.u32(static_cast<uint32_t>(resources->size()));
    for (const PluginResource& r : *resources) {
        out.u32(r.type);
        out.i32(r.id);
        out.u8(r.name ? 1 : 0);
        // The text is written even without a name, so the decoder can read it unconditionally; the
        // flag before it tells a missing name from an empty one.
        out.text(r.name.value_or(std::string()));
        out.blob(r.data);
    }
    return out.take();
}

bool decodeOpened(std::span<const uint8_t> payload, bool& loaded,
                  std::vector<PluginResource>& resources) {
    WireReader in(payload);
    resources.clear();
    loaded = in.u8() != 0;
    // A reported load failure is still a well-formed message, so the result can be true with
    // loaded false.
    if (!loaded) return in.atEnd();
    uint32_t count = in.u32();
    if (count > kMaxRunnerResources) return false;
    // Stops at the first short read, so a large count in a short message does not add thousands of
    // empty entries.
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        PluginResource r;
        r.type = in.u32();
        r.id = in.i32();
        bool named = in.u8() != 0;
        std::string name = in.text();
        if (named) r.name = std::move(name);
        r.data = in.blob();
        resources.push_back(std::move(r));
    }
    // A table that does not end exactly with the payload is dropped whole, so the caller is not
    // left with part of it.
    if (!in.atEnd()) {
        resources.clear();
        loaded = false;
        return false;
    }
    return true;
}

void writeOptionalBlob(WireWriter& out, const std::optional<std::vector<uint8_t>>& bytes) {
    out.u8(bytes ? 1 : 0);
    out.blob(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>());
}

std::optional<std::vector<uint8_t>> readOptionalBlob(WireReader& in, uint32_t limit) {
    bool present = in.u8() != 0;
    // The blob is read before the flag is acted on, so the reader stands behind it in both cases.
    // An empty present block gives an empty vector, an absent one nullopt.
    std::vector<uint8_t> bytes = in.blob(limit);
    if (!present) return std::nullopt;
    return bytes;
}

}  // namespace JQ::Pinsel::PluginWire
