// The installable seams of the engine: the action factory, the drafter maker and the softening
// of coverage, each with a do-nothing default.
#include "engine/pinsel/aid.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

namespace {
AidFactory seamsDefaultFactory;
AidFactory* seamsFactory = nullptr;
DrafterMaker seamsDrafterMaker = nullptr;
FeatherMaskFn seamsFeather = nullptr;
}  // namespace

AidFactory& aidFactory() {
    return seamsFactory ? *seamsFactory : seamsDefaultFactory;
}

void installAidFactory(AidFactory* factory) {
    seamsFactory = factory;
}

bool aidFactoryInstalled() {
    return seamsFactory != nullptr;
}

void installDrafterMaker(DrafterMaker maker) {
    seamsDrafterMaker = maker;
}

bool drafterMakerInstalled() {
    return seamsDrafterMaker != nullptr;
}

Drafter* makeDrafter(Engine& engine) {
    return seamsDrafterMaker ? seamsDrafterMaker(engine) : new Drafter();
}

bool featherMask(DocImageState* doc, FBitmap& bitmap, int32_t radius) {
    return seamsFeather ? seamsFeather(doc, bitmap, radius) : false;
}

void installFeatherMask(FeatherMaskFn fn) {
    seamsFeather = fn;
}

bool featherMaskInstalled() {
    return seamsFeather != nullptr;
}

void Aid::commitPending(int32_t /*value*/) {
    if (startedBy) commit(*startedBy);
}

}  // namespace JQ::Pinsel
