#pragma once
// Shared pieces of the edit-action tests: a message-catching environment, selecting a
// rectangle, and the bytes of a channel.

#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/engine_support.h"

namespace actiontest {

using namespace pinseltest;

struct MessageEnv : JQ::JQGlobal::Env {
    std::vector<std::string> shown;
    // What the program's timers do while a message box is up.
    std::function<void()> whileShown;
    void showError(const char* text) override {
        shown.emplace_back(text);
        if (whileShown) whileShown();
    }
    void showInfo(const char* text) override { shown.emplace_back(text); }
    bool capsLock() override { return false; }
    int32_t now = 0;
    int32_t clock() override { return now; }
};

struct EnvScope {
    MessageEnv env;
    JQ::JQGlobal::Env* saved = JQ::JQGlobal::environment();
    EnvScope() { JQ::JQGlobal::setEnvironment(&env); }
    ~EnvScope() { JQ::JQGlobal::setEnvironment(saved); }
};

// Channel 0 of the document selects the rectangle (inclusive corners) at full value.
inline JQ::FBitmap* select(Doc& doc, int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* channel = new JQ::FBitmap8Bit(doc.root->width, doc.root->height, 0);
    for (int32_t y = t; y <= b; ++y)
        for (int32_t x = l; x <= r; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    if (doc.root->selectionChannels.count == 0) doc.root->appendPlane();
    JQ::FBitmap* old = doc.root->plane(0);
    doc.root->replacePlane(0, channel);
    delete old;
    return channel;
}

// Every sample of a plane as its high byte, row by row, over the root's area.
inline std::vector<uint8_t> bytes(JQ::FBitmap& plane, int32_t w, int32_t h) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const IntPoint p{x - plane.offset.x, y - plane.offset.y};
            out.push_back(plane.contains(p) ? static_cast<uint8_t>(plane.getPixel(p) >> 8) : 0);
        }
    return out;
}

}  // namespace actiontest
