#pragma once
// Test doubles of the painting engine: an engine that keeps every committed list and counts its
// display hooks, a command that logs the events it gets, an action that logs its protocol, and a
// document of one RGB layer under a root.

#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"

namespace pinseltest {

using namespace JQ;
using namespace JQ::Pinsel;

// A record that only says whether it was applied.
struct MarkRecord : FBitmap::UndoBase {
    std::vector<std::string>* log = nullptr;
    std::string name;
    MarkRecord(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void recordTile(int32_t, int32_t) override {}
    void apply(bool) override {
        if (log) log->push_back("apply " + name);
    }
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

class TestEngine : public Engine {
  public:
    std::vector<std::unique_ptr<FBitmap::UndoAry>> committed;
    int32_t now = 0;
    std::vector<std::string> log;
    bool cancel = false;

    void commitUndo(DocImageState*, Engine&, FBitmap::UndoAry* list) override {
        committed.emplace_back(list);
    }
    int32_t clock() override { return now; }
    void showProgress(int32_t total, int32_t done, const char* title) override {
        log.push_back("show " + std::to_string(total) + " " + std::to_string(done) + " " + title);
    }
    void hideProgress() override { log.push_back("hide"); }
    bool updateProgress(int32_t delta) override {
        log.push_back("update " + std::to_string(delta));
        return !cancel;
    }
    void progressAborted() override { log.push_back("aborted"); }
    void showBusy() override { log.push_back("busy"); }
    void hideBusy() override { log.push_back("unbusy"); }
    bool continueBusy() override { return !cancel; }
};

// Logs each event with its point; answers the questions as configured.
class LogCmd : public Cmd {
  public:
    std::vector<std::string> events;
    bool nearest = true;
    bool busy = false;
    explicit LogCmd(Compose* c = nullptr) : Cmd(c) {}
    bool roundsToNearest() override { return nearest; }
    bool isBusy() override { return busy; }
    static std::string at(const char* what, const TmpPoint& p) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g %g", what, static_cast<double>(p.x),
                      static_cast<double>(p.y));
        return text;
    }
    void buttonDown(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        events.push_back(at("down", p));
    }
    void buttonUp(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t, int32_t) override {
        events.push_back(at("up", p));
    }
    void mouseMove(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t, int32_t) override {
        events.push_back(at("move", p));
    }
    void keyDown(DocImageState*, Engine&, int32_t key, int32_t) override {
        events.push_back("key " + std::to_string(key));
    }
};

class LogAid : public Aid {
  public:
    std::vector<std::string>* log;
    std::string name;
    bool finishOnStart = false;
    LogAid(std::vector<std::string>* l, std::string n, bool finish = false)
        : Aid(nullptr), log(l), name(std::move(n)), finishOnStart(finish) {}
    ~LogAid() override { log->push_back("delete " + name); }
    void start(Engine&) override {
        log->push_back("start " + name + " " + std::to_string(code));
        if (finishOnStart) finished = true;
    }
    void commit(Engine&) override { log->push_back("commit " + name); }
    void buttonDown(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        log->push_back(name + " " + LogCmd::at("down", p));
    }
};

// A root of w x h with one 16-bit RGB layer (no opacity plane) filled with a colour.
struct Doc {
    std::unique_ptr<FBitmapRoot> root;
    FBitmapRGB* layer = nullptr;
    Doc(int32_t w, int32_t h, FColor16 fill = FColor16(0x1000, 0x2000, 0x3000, 0xFFFF),
        int32_t bits = 16) {
        root = std::make_unique<FBitmapRoot>(w, h);
        layer = new FBitmapRGB(w, h, 0, bits, true);
        layer->fill(PixVec(fill), 0);
        root->appendChild(layer, false);
    }
    void aim(Engine& e) {
        e.target = layer;
        e.displayRoot = root.get();
        e.documentRoot = root.get();
    }
};

// A 16-bit coverage plane of w x h at offset, every sample v.
inline std::unique_ptr<FBitmap16Bit> coverage(int32_t w, int32_t h, uint16_t v, IntPoint at = {}) {
    auto c = std::make_unique<FBitmap16Bit>(w, h, 0);
    c->fill(PixVec(v), 0);
    c->offset = at;
    return c;
}

// Every sample of every channel, for exact comparisons.
inline std::vector<uint16_t> samples(FBitmap& b) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            PixVec c;
            b.getColor({x, y}, c);
            for (int32_t i = 0; i < c.size(); ++i) out.push_back(c.get(i));
            if (b.opequePlane) out.push_back(b.opequePlane->getPixel({x, y}));
        }
    }
    return out;
}

}  // namespace pinseltest
