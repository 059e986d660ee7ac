/*
 * Reads and writes the custom tool file: a header, a counted run of tools, then a counted run of
 * panels. Reading goes from path to byte vector to in-memory archive, and records join the
 * caller's two lists as they arrive. Writing runs the other way and has the whole byte image ready
 * before it touches the disk. Loading with defaults builds on whatever a failed read left in the
 * lists and gives the default panels ids that are not yet taken. The reader and the writer have to
 * keep the same field order, since records carry no field names.
 */
#include "tools/custom/custom_tool_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/env/env_file_header.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "platform/files/replacing_file.h"

namespace {

// The fixed bytes of a tool record without a button: id, block size, three flags, panel, name.
constexpr int64_t kMinToolRecord = 4 * 6 + int64_t(CCustomToolChipCommand::kNameField);
// Five int32 of 4 bytes each. A new panel field changes this size, the read loop and the write
// loop together.
constexpr int64_t kPanelRecord = 20;
// A custom tool file larger than this is not read.
constexpr uintmax_t kMaxCustomToolFile = 64u << 20;

// Dividing the bytes left, rather than multiplying the count, cannot overflow. It refuses a count
// the data cannot hold: with 50 bytes left and 20-byte records, 2 passes and 3 does not. A count
// of 0 passes.
bool readCount(JQ::ARCBase& arc, int32_t limit, int64_t recordSize, int32_t& count) {
    arc.readInt(count);
    return count >= 0 && count <= limit && count <= arc.remaining() / recordSize;
}

}  // namespace

bool readCustomToolBytes(std::span<const uint8_t> bytes, CustomToolList& tools,
                         std::vector<CustomToolPanelRecord>& panels) {
    // Has to come before first<N>(), which is undefined on a span shorter than N.
    if (bytes.size() < kEnvFileHeaderSize) return false;
    if (!acceptsEnvFileHeader(bytes.first<kEnvFileHeaderSize>(), kCustomToolTag)) return false;
    const std::span<const uint8_t> body = bytes.subspan(kEnvFileHeaderSize);
    JQ::MemArc arc(static_cast<const void*>(body.data()), int32_t(body.size()));
    try {
        int32_t count = 0;
        if (!readCount(arc, kMaxCustomTools, kMinToolRecord, count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            auto tool = std::make_unique<CCustomToolChipCommand>();
            tool->read(arc);
            // The tool joins the list only after its read succeeded. When read() throws, the
            // half-filled object is destroyed and the earlier tools stay.
            tools.push_back(std::move(tool));
        }
        if (!readCount(arc, kMaxCustomToolPanels, kPanelRecord, count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            CustomToolPanelRecord panel;
            arc.readInt(panel.id);
            arc.readInt(panel.left);
            arc.readInt(panel.top);
            arc.readInt(panel.right);
            arc.readInt(panel.bottom);
            panels.push_back(panel);
        }
    } catch (JQ::Err) {
        return false;
    }
    return true;
}

bool readCustomToolFile(const std::filesystem::path& path, CustomToolList& tools,
                        std::vector<CustomToolPanelRecord>& panels) {
    std::error_code ec;
    // With an error_code a missing file is reported instead of thrown, and the size is known
    // before anything is loaded into memory.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxCustomToolFile) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return readCustomToolBytes(bytes, tools, panels);
}

std::vector<uint8_t> customToolFileBytes(const CustomToolList& tools,
                                         std::span<const CustomToolPanelRecord> panels) {
    JQ::BuffArc arc(4096, 4096);
    const EnvFileHeader header = makeEnvFileHeader(kCustomToolTag);
    arc.write(header.data(), int32_t(header.size()));
    arc.writeInt(int32_t(tools.size()));
    for (const auto& tool : tools) tool->write(arc);
    arc.writeInt(int32_t(panels.size()));
    for (const CustomToolPanelRecord& panel : panels) {
        arc.writeInt(panel.id);
        arc.writeInt(panel.left);
        arc.writeInt(panel.top);
        arc.writeInt(panel.right);
        arc.writeInt(panel.bottom);
    }
    return {arc.bytes().begin(), arc.bytes().end()};
}

bool writeCustomToolFile(const std::filesystem::path& path, const CustomToolList& tools,
                         std::span<const CustomToolPanelRecord> panels) {
    std::vector<uint8_t> bytes;
    try {
        // The bytes are complete before the replacing file is opened, so a tool that cannot be
        // written leaves the disk untouched.
        bytes = customToolFileBytes(tools, panels);
    } catch (JQ::Err) {
        return false;
    }
    platform::ReplacingFile file(path);
    if (!file.isOpen()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.file()) != bytes.size()) return false;
    return file.commit();
}

// Works on each axis alone and moves both edges by the same amount, so the panel keeps its size.
// Only a panel entirely past an edge moves; one that straddles an edge stays where it is. With w =
// 1000, a panel from 1200 to 1300 shifts by 1000 - 1300 = -300 and ends at 900 to 1000.
CustomToolPanelRecord moveOntoScreen(CustomToolPanelRecord panel, int32_t w, int32_t h) {
    // The distance is 64-bit because negating the lowest int32, or subtracting far-off edges, does
    // not fit in 32 bits.
    auto shift = [](int32_t& low, int32_t& high, int64_t by) {
        low = int32_t(low + by);
        high = int32_t(high + by);
    };
    if (panel.right < 0) shift(panel.left, panel.right, -int64_t(panel.left));
    if (panel.left > w) {
        shift(panel.left, panel.right, int64_t(w) - panel.right);
        // A panel wider than the screen cannot show both edges, so the left one wins: with w =
        // 1000, 1200 to 2500 first becomes -300 to 1000, then 0 to 1300.
        if (panel.left < 0) shift(panel.left, panel.right, -int64_t(panel.left));
    }
    if (panel.bottom < 0) shift(panel.top, panel.bottom, -int64_t(panel.top));
    if (panel.top > h) {
        shift(panel.top, panel.bottom, int64_t(h) - panel.bottom);
        if (panel.top < 0) shift(panel.top, panel.bottom, -int64_t(panel.top));
    }
    return panel;
}

int32_t uniquePanelId(std::span<const int32_t> taken, int32_t wanted) {
    // -1 marks a tool without a button, never a panel.
    while (wanted == CCustomToolChipCommand::kNoPanel ||
           std::find(taken.begin(), taken.end(), wanted) != taken.end())
        wanted = int32_t(uint32_t(wanted) + 1);
    // With 1 and 2 taken, a wanted 1 gives 3. The step is done unsigned because signed overflow is
    // undefined; after the largest int32 the search goes on from the smallest.
    return wanted;
}

bool loadCustomToolSets(const std::filesystem::path& file, const std::filesystem::path& defaults,
                        CustomToolList& tools, std::vector<CustomToolPanelRecord>& panels) {
    if (readCustomToolFile(file, tools, panels)) return true;
    CustomToolList extraTools;
    std::vector<CustomToolPanelRecord> extraPanels;
    // The result is not tested: a missing or broken default set adds just what was read before it
    // failed.
    readCustomToolFile(defaults, extraTools, extraPanels);
    std::vector<int32_t> taken;
    for (const CustomToolPanelRecord& panel : panels) taken.push_back(panel.id);
    // Ids named by tools count as taken too. A read that failed among the tools leaves them
    // without their panel record, and a default panel with the same id would otherwise collect
    // their buttons.
    for (const auto& tool : tools)
        if (tool->panelId != CCustomToolChipCommand::kNoPanel) taken.push_back(tool->panelId);
    for (CustomToolPanelRecord& panel : extraPanels) {
        const int32_t id = uniquePanelId(taken, panel.id);
        if (id != panel.id)
            for (auto& tool : extraTools)
                if (tool->panelId == panel.id) tool->panelId = id;
        panel.id = id;
        taken.push_back(id);
    }
    for (auto& tool : extraTools) tools.push_back(std::move(tool));
    panels.insert(panels.end(), extraPanels.begin(), extraPanels.end());
    // False speaks of the user's file alone, even when the defaults were read in full.
    return false;
}
