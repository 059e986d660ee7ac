#pragma once
// A tool box on a real command panel model, with a fake engine context, and a dialog-data store
// of its own; the model's box notifications reach the box as in the running program.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/env/dialog_data.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/toolbox/tool_box_combo.h"

namespace tool_box_test {

struct FakeEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

struct ForwardingBoxes : JQ::CommandPanelBoxes {
    CpToolBox* box = nullptr;
    std::vector<int32_t> reflected;
    void reflectTool(int32_t id) override {
        reflected.push_back(id);
        if (box) box->reflectTool(id);
    }
    void resetToolBox() override {
        if (box) box->resetToolBox();
    }
};

struct ToolBoxRig {
    ToolBoxRig() {
        JQ::installTreeServices();
        panel.resize(240, 200);
        open();
    }
    ~ToolBoxRig() { close(); }
    // Makes the box as the panel does: inside the panel window at (0, 18).
    void open() {
        box = std::make_unique<CpToolBox>(model, &store, &panel);
        box->move(0, 18);
        boxes.box = box.get();
    }
    // Destroys the box, which writes its arrangement to the store.
    void close() {
        boxes.box = nullptr;
        box.reset();
    }
    CcCmdButton& button(int32_t id) { return *box->button(id); }
    ToolBoxCombo& combo(int32_t id) { return *box->combo(id); }
    // A user's choice in a list, as the list reports it.
    void choose(int32_t comboId, int item) {
        combo(comboId).setCurrentIndex(item);
        emit combo(comboId).activated(item);
    }
    int32_t currentTool() const {
        return model.currentRecord() ? model.currentRecord()->toolId : 0;
    }

    FakeEngine engine;
    ForwardingBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model{engine, boxes, preferences};
    DialogDataList store;
    QWidget panel;
    std::unique_ptr<CpToolBox> box;
};

}  // namespace tool_box_test
