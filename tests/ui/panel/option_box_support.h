#pragma once
// A command panel model with an engine context over a small layer, the option box built over it
// (its files read from a folder of the test's own), and a record that notes every setter the box
// calls.

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/boxes/cp_option_box.h"

namespace optionboxtest {

struct OptionTestEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::FBitmapRoot root{16, 16};
    JQ::FBitmapRGB* layer = nullptr;
    int32_t installs = 0;
    JQ::Pinsel::ComposeBitmap fill;

    OptionTestEngine() {
        auto owned = std::make_unique<JQ::FBitmapRGB>(16, 16, 0, 8, true);
        layer = owned.get();
        root.appendChild(owned.release(), false);
        context.target = layer;
        context.displayRoot = &root;
        context.documentRoot = &root;
    }
    ~OptionTestEngine() override { context.defaultCompose = nullptr; }
    JQ::Pinsel::Engine* engine() override {
        ++installs;
        return &context;
    }
    // The fill compositor the brushes paint with, fed the model's colour as the program's is.
    void setFillSources(JQ::FBitmap* colour, JQ::FBitmap* tone) override {
        fill.colorSource = colour;
        fill.toneSource = tone;
        context.defaultCompose = &fill;
    }
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}

    // A short stroke across the layer.
    void paintStroke() {
        context.buttonDown(nullptr, 3.0f, 3.0f, 0x8000, 0, -1);
        context.mouseMove(nullptr, 7.0f, 5.0f, 0x8000, 0, -1);
        context.mouseMove(nullptr, 11.0f, 9.0f, 0x8000, 0, -1);
        context.buttonUp(nullptr, 11.0f, 9.0f, 0x8000, 0, -1);
    }
};

// The panel tells its boxes; the box is made after the model, so the model tells it through this.
struct OptionTestBoxes : JQ::CommandPanelBoxes {
    CpOptionBox* box = nullptr;
    void reflectTool(int32_t toolId) override {
        if (box) box->reflectTool(toolId);
    }
    void showTool(JQ::DataCmdParaBase* record) override {
        if (box) box->showTool(record);
    }
};

// A record that writes what a test gives it and notes each setter call as "name value".
struct SpyRecord : JQ::DataCmdParaBase {
    std::vector<std::pair<std::string, int32_t>> calls;
    std::vector<std::string> paths;
    std::function<void(JQ::OptionBoxSeam&)> fill;

    explicit SpyRecord(int32_t toolId) : DataCmdParaBase(toolId) {}
    void fillOptionBox(JQ::OptionBoxSeam& box) override {
        if (fill) fill(box);
    }
    void note(const char* name, int32_t v) { calls.emplace_back(name, v); }
#define OPTIONBOXTEST_SPY(name)     \
    void name(int32_t v) override { \
        note(#name, v);             \
    }
    OPTIONBOXTEST_SPY(setOperation)
    OPTIONBOXTEST_SPY(setCondition)
    OPTIONBOXTEST_SPY(setBlendMode)
    OPTIONBOXTEST_SPY(setFunction)
    OPTIONBOXTEST_SPY(setOpacity)
    OPTIONBOXTEST_SPY(setCornerCount)
    OPTIONBOXTEST_SPY(setDivisions)
    OPTIONBOXTEST_SPY(setSize)
    OPTIONBOXTEST_SPY(setTolerance)
    OPTIONBOXTEST_SPY(setStrength)
    OPTIONBOXTEST_SPY(setFade)
    OPTIONBOXTEST_SPY(setPathSubTool)
    OPTIONBOXTEST_SPY(setFilterSubTool)
    OPTIONBOXTEST_SPY(setLength)
    OPTIONBOXTEST_SPY(setStep)
    OPTIONBOXTEST_SPY(setRange)
    OPTIONBOXTEST_SPY(setRangeStart)
    OPTIONBOXTEST_SPY(setRangeEnd)
    OPTIONBOXTEST_SPY(setMoveToClick)
    OPTIONBOXTEST_SPY(setNoise)
#undef OPTIONBOXTEST_SPY
    int32_t setTexture(const char* path) override {
        paths.emplace_back(path);
        return 0;
    }
};

// The program folder the box lists its texture and touch files from.
struct OptionTestFolder {
    std::filesystem::path path;
    OptionTestFolder();
    ~OptionTestFolder();
    // Writes an empty file under the folder (sub/name).
    void touchFile(const std::string& sub, const std::string& name) const;
};

struct OptionBoxFixture {
    OptionTestEngine engine;
    OptionTestBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model{engine, boxes, preferences};
    OptionTestFolder folder;
    std::unique_ptr<CpOptionBox> box;

    OptionBoxFixture() { make(); }
    // The model owns the commands the engine holds: the engine lets go of them first.
    ~OptionBoxFixture() { engine.context.setCommand(nullptr, 0); }
    // Builds the box again (after files were added to the folder).
    void make() {
        boxes.box = nullptr;
        box = std::make_unique<CpOptionBox>(model, folder.path, nullptr);
        boxes.box = box.get();
    }

    QLineEdit* edit(int32_t id) const { return static_cast<QLineEdit*>(box->control(id)); }
    QComboBox* combo(int32_t id) const { return static_cast<QComboBox*>(box->control(id)); }
    QString text(int32_t id) const;
    bool shown(int32_t id) const { return !box->control(id)->isHidden(); }
    // A user's choice in a combo: the selection and the activation a click gives.
    void choose(int32_t comboId, int index) const;
};

}  // namespace optionboxtest
