#pragma once
// The host's side of the callbacks a runner forwards: each message is decoded with bounds
// checks and run on the host's own record, whose callbacks do the work as for an in-process
// plug-in. Nothing a runner sends reaches an index, size or allocation unchecked.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/runner/runner_protocol.h"

namespace JQ::Pinsel::PluginWire {

// A callback message: which callback, and the plug-in's fields at the time of the call.
struct ForwardedCall {
    CallbackKind kind{};
    PluginSetFields fields;
};

// Reads the head of a callback message; the reader then stands at the callback's arguments.
// False for an unknown callback or a short message.
bool readForwardedCall(WireReader& in, ForwardedCall& call);

// Runs the callback on the host's record with the arguments in `in` and writes its answer
// (without the host state) to `reply`. False when the arguments are malformed; then nothing was
// called.
bool runForwardedCall(const ForwardedCall& call, WireReader& in, FilterRecord& record,
                      WireWriter& reply);

// The end of a selector as the runner reports it.
struct SelectorDone {
    int16_t result = 0;
    int64_t data = 0;
    PluginSetFields fields;
    std::optional<std::vector<uint8_t>> parameters;
};
bool decodeSelectorDone(std::span<const uint8_t> payload, SelectorDone& done);

// The bytes of a handle the host issued, bounded by maxSpace; the handle is released.
std::optional<std::vector<uint8_t>> takeHostHandle(FilterRecord& record, L8bfHandle handle);
// A new host handle holding the bytes; 0 when the host refuses it.
L8bfHandle makeHostHandle(FilterRecord& record, std::span<const uint8_t> bytes);

}  // namespace JQ::Pinsel::PluginWire
