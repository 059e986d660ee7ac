// Fuzz target of the single-instance socket's message reader: the input arrives in pieces of a
// size taken from its first byte, as a socket may split it. Every message handed out respects
// its kind's limit, the same bytes given whole give the same messages, and each message encodes
// back to bytes that read as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ui/app/dde_protocol.h"

namespace {

std::vector<DdeMessage> drain(DdeMessageReader& reader) {
    std::vector<DdeMessage> out;
    while (auto m = reader.next()) out.push_back(std::move(*m));
    return out;
}

bool same(const DdeMessage& a, const DdeMessage& b) {
    return a.kind == b.kind && a.payload == b.payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t piece = size_t{1} + data[0] % 64;
    const std::span<const uint8_t> stream(data + 1, size - 1);

    DdeMessageReader pieces;
    std::vector<DdeMessage> got;
    for (size_t at = 0; at < stream.size(); at += piece) {
        pieces.append(stream.subspan(at, std::min(piece, stream.size() - at)));
        for (DdeMessage& m : drain(pieces)) got.push_back(std::move(m));
    }
    DdeMessageReader whole;
    whole.append(stream);
    const std::vector<DdeMessage> once = drain(whole);
    if (once.size() != got.size() || whole.failed() != pieces.failed()) std::abort();

    for (size_t i = 0; i < got.size(); ++i) {
        const DdeMessage& m = got[i];
        if (!same(m, once[i])) std::abort();
        const size_t limit = m.kind == DdeKind::connect ? kDdeMaxConnectBytes : kDdeMaxPathBytes;
        if (m.payload.size() > limit) std::abort();
        DdeMessageReader again;
        again.append(encodeDdeMessage(m.kind, m.payload));
        const auto back = again.next();
        if (!back || !same(*back, m) || again.next()) std::abort();
        if (m.kind == DdeKind::connect) {
            if (const auto parts = splitDdeConnect(m.payload)) {
                const std::vector<uint8_t> bytes = encodeDdeConnect(parts->first, parts->second);
                DdeMessageReader connect;
                connect.append(bytes);
                const auto read = connect.next();
                if (!read || read->kind != DdeKind::connect) std::abort();
                const auto split = splitDdeConnect(read->payload);
                if (!split || split->first != parts->first) std::abort();
            }
        }
    }
    return 0;
}
