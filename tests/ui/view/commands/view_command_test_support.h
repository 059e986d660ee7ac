#pragma once
// A view over a 120 x 80 document whose one layer lies directly under the root (as floats
// need), with a rectangle selected, and a recorder that keeps the steps it is given.

#include <cstring>
#include <optional>
#include <vector>

#include "document/doc_host.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"

namespace viewcmdtest {

struct RecordedStep {
    int32_t id;
    std::vector<uint8_t> block;
    friend bool operator==(const RecordedStep&, const RecordedStep&) = default;
};

// Keeps what the view records while it lives.
struct StepRecorder {
    StepRecorder() {
        steps().clear();
        docHost().isRecording = [] { return true; };
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            steps().push_back(
                {id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{}});
        };
    }
    ~StepRecorder() {
        docHost().isRecording = nullptr;
        docHost().appendRecorderStep = nullptr;
    }
    static std::vector<RecordedStep>& steps() {
        static std::vector<RecordedStep> kept;
        return kept;
    }
};

// Every pixel differs from its neighbours so a flip or turn shows in the bytes.
struct SelectedDocument {
    SelectedDocument(int32_t w = 120, int32_t h = 80) : root(w, h) {
        JQ::installTreeServices();
        // Floats made from the selection need their edit masks.
        JQ::installStorageServices();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(w, h, 0, 16, true);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                layer->setColor({x, y},
                                JQ::PixVec(JQ::FColor16(uint16_t(x * 500), uint16_t(y * 700),
                                                        uint16_t((x + y) * 300), 0xFFFF)),
                                false);
        root.appendChild(layer, false);
    }
    // Channel 0 selects the rectangle (inclusive corners).
    void select(int32_t l, int32_t t, int32_t r, int32_t b) {
        auto* channel = new JQ::FBitmap8Bit(root.width, root.height, 0);
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x) channel->setPixel({x, y}, 0xFFFF, false);
        if (root.selectionChannels.count == 0) root.appendPlane();
        JQ::FBitmap* old = root.plane(0);
        root.replacePlane(0, channel);
        delete old;
    }
    // The layer's colour samples row by row, with the count of floats it holds.
    std::vector<uint16_t> pixels() const {
        std::vector<uint16_t> out;
        out.push_back(uint16_t(layer->childCount()));
        for (int32_t y = 0; y < layer->height; ++y)
            for (int32_t x = 0; x < layer->width; ++x) {
                JQ::PixVec c;
                layer->getColor({x, y}, c);
                for (int i = 0; i < 3; ++i) out.push_back(c.get(i));
            }
        return out;
    }
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
};

// The update handler's answer through the routing.
struct Update {
    bool enabled;
    int check;
};
inline Update updateOf(CZudView& view, uint32_t id) {
    CCmdUI ui(id);
    if (!view.OnCmdMsg(id, &ui)) return {false, -1};
    return {ui.enabled(), ui.checkChanged() ? ui.check() : -1};
}

inline void command(CZudView& view, uint32_t id) {
    view.OnCmdMsg(id, nullptr);
}

}  // namespace viewcmdtest
