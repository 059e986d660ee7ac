/*
 * Keeps the probe's table of filter commands, finds a row by name, and turns key=value text into
 * edits of a command's int32 record. A lookup fills the table first, so callers need no set-up
 * step. The record helpers serve buildProbeRecordCommand, which applies its keys in order.
 */
#include "tests/tools/engine_probe/filter_command_class.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

std::vector<ProbeCommandClass>& probeCommandRows() {
    static std::vector<ProbeCommandClass> rows;
    return rows;
}

}  // namespace

void registerProbeCommandClass(const ProbeCommandClass& row) {
    probeCommandRows().push_back(row);
}

const ProbeCommandClass* findProbeCommandClass(const char* name) {
    registerProbeCommandClasses();
    // The result points into the vector, so a later registration may leave it dangling.
    for (const ProbeCommandClass& row : probeCommandRows())
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

bool readProbeRecordFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool setProbeRecordField(std::span<int32_t> record, std::span<const ProbeField> fields,
                         const std::string& key, const std::string& value) {
    for (const ProbeField& field : fields) {
        // A row whose index lies outside the record is passed over like another key, so nothing is
        // written out of bounds.
        if (key != field.key || field.index < 0 ||
            static_cast<size_t>(field.index) >= record.size())
            continue;
        if (field.isFloat) {
            char* end = nullptr;
            const float v = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0') return false;
            // Stores the float's bits, not a rounded number: "1.0" becomes 1065353216.
            record[static_cast<size_t>(field.index)] = std::bit_cast<int32_t>(v);
            return true;
        }
        long v = 0;
        if (!parseInt(value, INT32_MIN, INT32_MAX, v)) return false;
        record[static_cast<size_t>(field.index)] = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

}  // namespace engine_probe
