#pragma once
// The messages between the host and a plug-in runner. The host sends its filter record as it
// stands (the runner swaps every pointer for its own) and reads back only the fields a plug-in
// may set, each as a plain number that the run checks before use. Image buffers travel through a
// shared memory block whose layout the host decides; handles and buffers of the plug-in live in
// the runner and never reach the host.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/plugin_module.h"
#include "engine/filter/plugin/runner/runner_wire.h"

namespace JQ::Pinsel::PluginWire {

enum class MessageKind : uint32_t {
    // host to runner
    open = 1,      // path
    hasEntry = 2,  // entry name
    call = 3,      // a selector with the host's state
    about = 4,     // selector 0
    reply = 5,     // the answer to a callback
    quit = 6,
    // runner to host
    opened = 100,  // the resource table, or a failure
    entryFound = 101,
    callback = 102,  // a host callback the plug-in made
    done = 103,      // the selector returned
};

// The host callbacks a runner forwards; buffers, handles, the abort flag, processEvent and the
// image services are answered in the runner.
enum class CallbackKind : uint32_t {
    progress = 1,
    advanceState = 2,
    colorServices = 3,
    displayPixels = 4,
    getProperty = 5,
    setProperty = 6,
    countResources = 7,
    getResource = 8,
    deleteResource = 9,
    addResource = 10,
};

// A rectangle as four int32: top, left, bottom, right.
void writeRect(WireWriter& out, const L8bfRect& r);
L8bfRect readRect(WireReader& in);

// The fields of the record a plug-in sets between calls.
struct PluginSetFields {
    L8bfRect inRect{}, outRect{}, maskRect{};
    int32_t inLoPlane = 0, inHiPlane = 0, outLoPlane = 0, outHiPlane = 0;
    int32_t inputRate = 0, maskRate = 0;
    int32_t inputPadding = 0, outputPadding = 0, maskPadding = 0;

    static PluginSetFields from(const FilterRecord& record);
    void applyTo(FilterRecord& record) const;
    void write(WireWriter& out) const;
    static PluginSetFields read(WireReader& in);
};

// Where the image buffers sit in the shared block; a buffer the host has not issued is absent.
struct SharedBuffer {
    uint64_t offset = 0;
    uint64_t bytes = 0;
    bool present = false;
};
struct SharedLayout {
    uint64_t blockBytes = 0;
    SharedBuffer in, out, mask;
    void write(WireWriter& out) const;
    static SharedLayout read(WireReader& in);
};

// What the runner needs of the host after every host step: the record, the abort flag and the
// buffers' places.
struct HostState {
    std::vector<uint8_t> record;  // sizeof(FilterRecord) bytes as the host holds it
    uint8_t abortFlag = 0;
    SharedLayout layout;
    void write(WireWriter& out) const;
    static HostState read(WireReader& in);
};

// Copies the host's record into the runner's, keeping every pointer and token of the runner's.
// False when the bytes are not one record of this interface version.
bool loadHostRecord(std::span<const uint8_t> bytes, FilterRecord& local);
std::vector<uint8_t> recordBytes(const FilterRecord& record);

// The resource table of an opened module; nullopt when the module could not be loaded.
std::vector<uint8_t> encodeOpened(const std::optional<std::vector<PluginResource>>& resources);
// False when the payload is malformed; `loaded` tells whether the runner loaded the module.
bool decodeOpened(std::span<const uint8_t> payload, bool& loaded,
                  std::vector<PluginResource>& resources);

// A table longer than this is not a resource table.
inline constexpr uint32_t kMaxRunnerResources = 4096;

// A parameter block or handle's bytes travel as a present flag and a blob.
void writeOptionalBlob(WireWriter& out, const std::optional<std::vector<uint8_t>>& bytes);
std::optional<std::vector<uint8_t>> readOptionalBlob(WireReader& in, uint32_t limit);

}  // namespace JQ::Pinsel::PluginWire
