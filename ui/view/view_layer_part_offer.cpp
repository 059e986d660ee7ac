/*
 * Checks, for one of two tools, whether the current layer has the path or mask the tool works on,
 * and if not asks the user and adds it on OK. The answer tells the caller whether to drop the
 * press, not whether anything was added.
 */
#include "ui/view/view_layer_part_offer.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "document/commands/command_answer.h"
#include "document/layers/layer_adding.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_id.h"
#include "platform/docview/win_app.h"

namespace {

// Windows' own numbers for OK and Cancel (IDOK, IDCANCEL).
constexpr int kOkId = 1, kCancelId = 2;

bool askOkCancel(const char* title, const char* text) {
    CWinApp* app = AfxGetApp();
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title), QString::fromUtf8(text),
                    QMessageBox::Ok | QMessageBox::Cancel, app ? app->m_pMainWnd : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    platform::setControlId(*box.button(QMessageBox::Ok), kOkId);
    platform::setControlId(*box.button(QMessageBox::Cancel), kCancelId);
    return box.exec() == QMessageBox::Ok;
}

JQ::FBitmap* currentLayerOf(ZudDocImageState& state) {
    JQ::FBitmap* folder = state.folder;
    const int32_t index = state.currentLayer;
    // An index of -1 or one past the last child gives null, which ends the offer without a
    // question.
    if (!folder || index < 0 || index >= folder->childCount()) return nullptr;
    return folder->child(index);
}

}  // namespace

bool offerMissingLayerPart(int32_t toolId, ZudDocImageState* state) {
    if (!state || (toolId != kOfferTextPathTool && toolId != kOfferAutoMaskTool)) return false;
    JQ::FBitmap* layer = currentLayerOf(*state);
    if (!layer) return false;
    if (toolId == kOfferTextPathTool) {
        if (layer->path) return false;
        if (askOkCancel("ﾊﾟｽ文字",
                        "カレントレイヤが文字レイヤでないと使用できません。\n"
                        "文字レイヤを作成しますか？"))
            addTextLayer(*state);
        // True after Cancel too: the layer still has no path for the tool to work on.
        return true;
    }
    if (layer->mask) return false;
    // The order of the && matters: the layer is selected again only when OK was chosen and addMask
    // reports kCommandDone.
    if (askOkCancel("ｵｰﾄﾏｽｸ",
                    "オートマスクは、表示マスクがないと使用できません。\n"
                    "表示マスクを作成しますか？") &&
        addMask(*state) == kCommandDone)
        state->selectLayer(state->currentLayer, 0);
    return true;
}
