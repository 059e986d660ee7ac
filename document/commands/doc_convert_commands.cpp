/*
 * Turns a depth or colour model command into a swap of the document's whole tree. Both entry
 * points refuse a conversion to what the document already has, then share one worker. It builds
 * the converted copy first and replaces the tree only once that copy exists, so a failed copy
 * leaves the document as it was.
 */
#include "document/commands/doc_convert_commands.h"

#include <memory>

#include "document/commands/command_answer.h"
#include "document/commands/command_wait.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/tree/multi/node_duplicate.h"

namespace {

constexpr int32_t kConvertModelRgb = 2;
constexpr int32_t kConvertModelCmyk = 3;

int convertDocument(CZudDoc& doc, int32_t bits, bool cmyk) {
    ZudDocImageState& state = doc.state;
    if (!state.root) return kCommandNotApplicable;
    const CommandWait wait(false);
    std::unique_ptr<JQ::FBitmap> copy;
    try {
        copy.reset(JQ::duplicateAs(*state.root, nullptr,
                                   cmyk ? kConvertModelCmyk : kConvertModelRgb, bits, true, true,
                                   true, true));
    } catch (const JQ::Err&) {
        return kCommandNotApplicable;
    }
    // The cast below holds only for a root node.
    if (!copy || copy->kind() != JQ::kindRoot) return kCommandNotApplicable;
    std::unique_ptr<JQ::FBitmapRoot> root(static_cast<JQ::FBitmapRoot*>(copy.release()));
    // The views draw from the old tree until the new one is in place.
    auto* tell = docHost().tellViews;
    if (tell) tell(state, DocViewEvent::detachCaches);
    state.setRootWithUndo(std::move(root), bits == 16 ? 2 : 1, cmyk);
    if (tell) tell(state, DocViewEvent::attachCaches);
    return kCommandDone;
}

}  // namespace

int runConvertDepth(CZudDoc& doc, int32_t bits) {
    // An 8-bit RGB document asked for 16 passes here and gets a copy with model 2 and depth 16;
    // asked for 8 it stops, so no empty undo step is made.
    if (doc.state.info.bitsPerChannel == bits) return kCommandNotApplicable;
    return convertDocument(doc, bits, doc.state.info.colorMode == 1);
}

int runConvertColor(CZudDoc& doc, bool cmyk) {
    if ((doc.state.info.colorMode == 1) == cmyk) return kCommandNotApplicable;
    return convertDocument(doc, doc.state.info.bitsPerChannel, cmyk);
}
