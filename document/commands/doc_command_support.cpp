/*
 * Gives the commands one way to ask the host for its engine and view: a missing callback or engine
 * answers null or false.
 */
#include "document/commands/doc_command_support.h"

#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/pinsel/engine.h"

JQ::Pinsel::Engine* docEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

bool engineHasDocument() {
    JQ::Pinsel::Engine* engine = docEngine();
    return engine && engine->root() != nullptr;
}

bool docViewReady(CZudDoc& doc) {
    auto* ready = docHost().activeViewReady;
    return ready && ready(doc);
}

DocUndoGroup::DocUndoGroup(ZudDocImageState& state) : state_(state) {
    if (auto* adapter = dynamic_cast<UZudPinsel*>(docEngine())) adapter->groupUndo(&state_, true);
}

// Looks the adapter up again, so the engine must not be exchanged while a group is open.
DocUndoGroup::~DocUndoGroup() {
    if (auto* adapter = dynamic_cast<UZudPinsel*>(docEngine())) adapter->groupUndo(&state_, false);
}
