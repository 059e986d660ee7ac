#pragma once
// The colour box's pages on a real command panel model with a fake engine context; sample
// files in a temporary folder of the test's own; a tiny writer of the sample files' bytes that
// shares nothing with the code under test.

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/params/color_value.h"
#include "tools/params/panel/command_panel.h"

namespace colour_pages_test {

struct FakeEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

struct PanelRig {
    PanelRig() {
        JQ::installTreeServices();
        model.selectTool(JQ::CCommandPanel::kDefaultTool);
    }
    FakeEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model{engine, boxes, preferences};
};

// A folder of its own per test, removed afterwards.
struct TempFolder {
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("lumicraft_colour_pages_" + std::to_string(::getpid()) + "_" +
                info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string pathText() const { return path.string(); }
    std::filesystem::path operator/(const char* name) const { return path / name; }
    std::filesystem::path path;
};

inline JQ::ColorSpec rgbSpec(int32_t r, int32_t g, int32_t b) {
    JQ::ColorSpec c;
    c.setRGB(r, g, b);
    return c;
}

// Little-endian bytes as the sample files hold them.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& i32(int32_t v) {
        for (int k = 0; k < 4; ++k) data.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
        return *this;
    }
    Bytes& f32(float v) {
        int32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    Bytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& add(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    size_t size() const { return data.size(); }
};

// A 44-byte colour held as RGB, the other models marked not computed.
inline Bytes rgbColour(int32_t r, int32_t g, int32_t b) {
    Bytes out;
    out.i32(0).i32(r).i32(g).i32(b).f32(-1).f32(-1).f32(-1).i32(-1).i32(-1).i32(-1).i32(-1);
    return out;
}

struct Ramp {
    uint8_t reverse = 0;
    uint8_t mirror = 0;
    float middle = 0.5f;
    float factor = 0.75f;
    int32_t repeat = 1;
    int32_t distortion = 0;
    int32_t style = 2;
    int32_t space = 0;
};

inline Bytes rampTail(const Ramp& r) {
    Bytes out;
    out.u8(r.reverse).u8(r.mirror).f32(r.middle).f32(r.factor).i32(r.repeat).i32(r.distortion);
    out.i32(r.style).i32(r.space).f32(1.0f).u8(0).i32(0);  // scale, no texture, end
    return out;
}

// A drawing-colour sample without texture: kind tag, kind, three colours, the ramp tail.
inline Bytes colourSample(int32_t kind, Bytes c1, Bytes c2 = rgbColour(65535, 65535, 65535),
                          Ramp ramp = {}) {
    Bytes out;
    out.i32(kind).i32(kind).add(c1).add(c2).add(rgbColour(65535, 65535, 65535)).add(rampTail(ramp));
    return out;
}

// A tone sample without texture: kind tag, kind, tone-on flag, two colours, the ramp tail.
inline Bytes toneSample(int32_t kind, Bytes c1, Bytes c2, Ramp ramp = {}) {
    Bytes out;
    out.i32(kind).i32(kind).u8(0).add(c1).add(c2).add(rampTail(ramp));
    return out;
}

inline Bytes listRecord(int32_t topRow, int32_t selected, const std::vector<Bytes>& elements) {
    Bytes out;
    out.i32(topRow).i32(selected).i32(static_cast<int32_t>(elements.size()));
    for (const Bytes& e : elements) out.add(e);
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data.data()),
              static_cast<std::streamsize>(bytes.data.size()));
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mouse event sent straight to a widget, buttons held as given.
inline void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace colour_pages_test
