#pragma once
// Fakes for the gesture tests: an engine, a compositor and forms that log every hook and
// bracket into one shared list, so a test reads the protocol's order as a list of words.

#include <memory>
#include <string>
#include <vector>

#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel::capturetest {

using Log = std::vector<std::string>;

class LoggedEngine : public Engine {
  public:
    Log log;
    using Engine::Engine;
    void gestureStarted(DocImageState*, Engine&, Compose*) override { log.push_back("started"); }
    void gestureDone(DocImageState*, Engine&, Compose*) override { log.push_back("done"); }
    void capturePointer(DocImageState*, int32_t) override { log.push_back("capture"); }
    void releasePointer(DocImageState*, int32_t) override { log.push_back("release"); }
    void invalidate(DocImageState*, Engine&, Compose*, float, float, float, float) override {
        log.push_back("invalidate");
    }
};

// One coverage bitmap as the compositor saw it.
struct Applied {
    IntPoint at;
    int32_t width = 0;
    int32_t height = 0;
};

class LoggedCompose : public Compose {
  public:
    Log& log;
    bool accepts = true;
    std::vector<Applied> applied;

    explicit LoggedCompose(Log& l) : log(l) {}
    bool begin(DocImageState*, Engine&) override {
        log.push_back("compose begin");
        return accepts;
    }
    void end(DocImageState*, Engine&) override { log.push_back("compose end"); }
    void beginPreview(Engine&) override { log.push_back("compose preview"); }
    void apply(DocImageState*, Engine&, FBitmap* coverage, const BoundRect*, int32_t,
               int32_t) override {
        log.push_back("apply");
        applied.push_back({coverage->offset, coverage->width, coverage->height});
    }
};

// A form of any family with its brackets logged.
template <class Form>
class Logged : public Form {
  public:
    Log& log;
    bool accepts = true;

    template <class... Args>
    explicit Logged(Log& l, Args... args) : Form(args...), log(l) {}
    bool begin(DocImageState*, Engine&) override {
        log.push_back("form begin");
        return accepts;
    }
    void end(DocImageState*, Engine&) override { log.push_back("form end"); }
    void beginPreview(Engine&) override { log.push_back("form preview"); }
    void beginCommit(Engine&, int32_t) override { log.push_back("form commit"); }
};

// A single-click form whose coverage is a 2 x 2 full square at the click.
class SquareAtClick : public FormBaseSingle {
  public:
    void coverageAt(DocImageState*, Engine&, const TmpPoint& p,
                    std::unique_ptr<FBitmap>& out) override {
        out.reset(FBitmap::createPlane(2, 2, 0, 16, nullptr));
        out->fill(PixVec(uint16_t{0xFFFF}), 0);
        out->setOffset(p.toIntPoint(), false);
    }
};

// A pen form that draws nothing: only its family matters.
class IdlePen : public FormBasePenDabs {
  public:
    FRectF dab(DocImageState*, Engine&, const TmpPoint&, ValueGrid&, IntPoint&, uint16_t&, int32_t,
               int32_t, float, int32_t) override {
        return {};
    }
    FRectF dabBitmap(DocImageState*, Engine&, const TmpPoint&, FBitmap*&, uint16_t&, int32_t,
                     int32_t, float, int32_t) override {
        return {};
    }
    float spacing(int32_t) override { return 1; }
};

}  // namespace JQ::Pinsel::capturetest
