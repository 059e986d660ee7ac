#pragma once
// Filter commands in the probe: engine_probe filter CFilter<Name> IN.pam OUT.pam [key=value ...]
// builds the command's engine from its record (the default record, or record=FILE, with the
// keys applied to its fields) and runs it on a fresh thread, as a filter run does.
//
// Keys every command takes (the filter subcommand's sel=, area=, progress=1 as well):
//   record=FILE   the record's bytes, loaded through loadParams (refused unless it takes them)
//   tag=N         the record's kind tag
//   thread=1      accepted for clarity: every command runs on a fresh thread
//   rand=N        the run thread's random state before the run
//   time=S        the seconds the engines' seed source gives

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "filters/records/filter_record.h"

namespace JQ::Pinsel {
class Filter;
}

namespace engine_probe {

using ProbeKeys = std::vector<std::pair<std::string, std::string>>;

// What the run thread sets up before the engine runs; a command's build may fill it (seed=).
struct ProbeRunSetup {
    std::optional<uint32_t> randomState;
    std::optional<int64_t> timeSeconds;
};

struct ProbeCommandClass {
    const char* name;
    // The engine for the keys (those above taken out), or null with error set: an unknown key
    // or value, or a record the command builds no engine for.
    std::unique_ptr<JQ::Pinsel::Filter> (*build)(const ProbeKeys& keys, ProbeRunSetup& setup,
                                                 std::string& error);
};

void registerProbeCommandClass(const ProbeCommandClass& row);
// Registers every family's rows once (filter_command_rows.cpp: one line per family).
void registerProbeCommandClasses();
const ProbeCommandClass* findProbeCommandClass(const char* name);

// A record field a key sets: a whole number, or an IEEE single stored in the field's bits.
struct ProbeField {
    const char* key;
    int32_t index;
    bool isFloat = false;
};

// Reads a file's bytes; false when it does not read.
bool readProbeRecordFile(const std::string& path, std::vector<uint8_t>& bytes);
// Sets the field of `fields` named by key from value; false for another key or a bad value.
bool setProbeRecordField(std::span<int32_t> record, std::span<const ProbeField> fields,
                         const std::string& key, const std::string& value);

// The build of a command with an Int32Record: the command's current record, record=, tag= and
// the listed fields; keys the table does not name go to extra (null: refused), which may edit
// the record or the command's other state.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> buildProbeRecordCommand(
    const ProbeKeys& keys, std::span<const ProbeField> fields, std::string& error,
    bool (*extra)(typename Command::Record& record, const std::string& key,
                  const std::string& value) = nullptr) {
    typename Command::Record record = Command::staticRecord();
    for (const auto& [key, value] : keys) {
        if (key == "record") {
            std::vector<uint8_t> bytes;
            if (!readProbeRecordFile(value, bytes) || !record.load(bytes)) {
                error = "record= does not load: " + value;
                return nullptr;
            }
        } else if (key == "tag") {
            if (!setProbeRecordField(record.fields, std::array{ProbeField{"tag", 0}}, key, value)) {
                error = "bad tag=";
                return nullptr;
            }
        } else if (!setProbeRecordField(record.fields, fields, key, value) &&
                   !(extra && extra(record, key, value))) {
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    std::unique_ptr<JQ::Pinsel::Filter> engine = Command::apply(record);
    if (!engine) error = "the record builds no engine";
    return engine;
}

}  // namespace engine_probe
