#pragma once
// A document of a chosen size with the application's engine adapter, an active view that is
// ready, and a recorder that keeps every step; helpers to read its pixels and run its commands
// through the message map.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "doc_host_test_support.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/cmd_target.h"

namespace doctest {

struct RecordedStep {
    int32_t id;
    std::vector<uint8_t> block;
};

// One layer's colour samples over its extent, with its size.
struct LayerDump {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> samples;  // plane by plane, rows top first
    bool operator==(const LayerDump&) const = default;
};

inline LayerDump dumpLayer(JQ::FBitmap& layer) {
    LayerDump d{layer.width, layer.height, {}};
    for (int32_t i = 0; i < layer.planeCount(); ++i) {
        JQ::FBitmap* plane = layer.plane(i);
        if (!plane) continue;
        for (int32_t y = 0; y < layer.height; ++y)
            for (int32_t x = 0; x < layer.width; ++x) d.samples.push_back(plane->getPixel({x, y}));
    }
    return d;
}

// Sets one pixel of an RGB layer to the 8-bit colour (each sample times 257).
inline void paintRgb(JQ::FBitmap& layer, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t rgb[3] = {r, g, b};
    for (int32_t i = 0; i < 3; ++i)
        layer.plane(i)->setPixel({x, y}, static_cast<uint16_t>(rgb[i] * 257), false);
}

class DocCommandTest : public StopCollectingTest {
  protected:
    void SetUp() override {
        StopCollectingTest::SetUp();
        ensureDocumentServices();
        // The program installs them at start-up; the CMYK conversions read them.
        if (!JQ::cmm::tablesInstalled()) JQ::installPlainRuleTables();
        savedLimit = undoLimit();
        setUndoLimit(int64_t{1} << 30);
        newDocumentRequest() = NewDocumentRequest{};
        steps.clear();
        docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&adapter()); };
        docHost().activeViewReady = [](CZudDoc&) { return true; };
        docHost().isRecording = [] { return true; };
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            steps.push_back(
                {id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{}});
        };
    }
    void TearDown() override {
        doc.reset();
        adapter().target = nullptr;
        adapter().displayRoot = nullptr;
        adapter().documentRoot = nullptr;
        setUndoLimit(savedLimit);
        StopCollectingTest::TearDown();
    }
    static UZudPinsel& adapter() {
        static UZudPinsel engine;
        return engine;
    }

    // A new white RGB document of the size (16 bits with sixteen).
    CZudDoc& makeDocument(int32_t width, int32_t height, bool sixteen = false) {
        newWidth = width;
        newHeight = height;
        newType = sixteen ? 1 : 0;
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = newWidth;
            s.height = newHeight;
            s.imageType = newType;
            return true;
        };
        doc = std::make_unique<CZudDoc>();
        EXPECT_TRUE(doc->OnNewDocument());
        steps.clear();
        return *doc;
    }
    JQ::FBitmap& layer(int32_t index = 0) { return *doc->state.image->child(index); }

    // The command through the document's message map, as a menu item triggers it.
    void trigger(uint32_t id) { ASSERT_TRUE(doc->OnCmdMsg(id, nullptr)) << id; }
    CCmdUI query(uint32_t id) {
        CCmdUI ui(id);
        doc->OnCmdMsg(id, &ui);
        return ui;
    }
    int play(int32_t code, std::vector<uint8_t> block = {}) {
        playedBlock = std::move(block);
        return doc->runMacroCommand(code, false, false, playedBlock);
    }

    static inline std::vector<RecordedStep> steps;
    static inline int32_t newWidth = 8, newHeight = 6, newType = 0;
    std::vector<uint8_t> playedBlock;
    std::unique_ptr<CZudDoc> doc;
    int64_t savedLimit = 0;
};

// Little-endian int32 fields, written here independently of the parameter classes.
inline std::vector<uint8_t> intBlock(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
    }
    return out;
}

}  // namespace doctest
