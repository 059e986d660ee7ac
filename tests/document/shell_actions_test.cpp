// The edit actions the shell builds: their undo labels as the undo book shows them, and the
// placement rules of the float transformations the view's commands run.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/aid_matte.h"
#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_modify_handles.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "tests/engine/pinsel/actions/action_support.h"

namespace shellactionstest {
using namespace actiontest;
namespace {

// Checks two things about edit actions: the text title() returns, and where a float ends up after
// a quarter turn. Both tests run a table whose rows hold a function that builds the action, so an
// action exists only while its row is being checked. The label test never runs its actions; the
// placement test puts a float into a new document, aims an engine at it and lets the engine run
// the action.
TEST(ShellActions, LabelsAsTheUndoBookShowsThem) {
    struct Case {
        const char* label;
        std::function<Aid*()> make;
    };
    // The actions are built with null targets, so constructors and title() must work without a
    // document. Labels are not unique: 拡大縮小 belongs to both AidModifyScale and AidResize, and
    // three classes share Mat除去, so a label alone does not identify an action. The half-width ｻｲｽﾞ
    // is part of the expected text.
    const std::vector<Case> cases{
        {"選択領域解除", [] { return new AidSelectionOff(nullptr, 0, false); }},
        {"選択領域置き換え", [] { return new AidSelectionSwap(nullptr, 0, false, nullptr); }},
        {"ドキュメント90度回転", [] { return new AidDocRot90(nullptr, 1); }},
        {"ドキュメント鏡像反転", [] { return new AidDocRev(nullptr, true, false); }},
        {"ドキュメント拡大縮小", [] { return new AidDocScale(nullptr, 2.0f, 0.5f); }},
        {"ドキュメントｻｲｽﾞ変更",
         [] {
             return new AidDocSize(nullptr, 10, 20, {1, 2}, true);
         }},
        {"Tree追加", [] { return new AidTreeAdd(nullptr, nullptr, nullptr); }},
        {"Tree挿入", [] { return new AidTreeIns(nullptr, nullptr, nullptr, 0); }},
        {"フロートセット", [] { return new AidSetFloat(nullptr, nullptr, nullptr, 0); }},
        {"貼り付け", [] { return new AidEditPaste(nullptr, {}, false, false, nullptr, nullptr); }},
        {"切り取り", [] { return new AidEditCut(nullptr, nullptr); }},
        {"コピー", [] { return new AidEditCopy(nullptr, nullptr); }},
        {"削除", [] { return new AidEditClear(nullptr); }},
        {"複製", [] { return new AidEditDup(nullptr); }},
        {"塗りつぶし", [] { return new AidFill(nullptr); }},
        {"選択領域のフロート化", [] { return new AidSelectionToFloat(nullptr, 0); }},
        {"選択領域の串刺しフロート化", [] { return new AidSelectionToFloatAsView(nullptr, 0); }},
        {"フロートの選択領域化", [] { return new AidSelectionFromFloat(nullptr, 0, false); }},
        {"選択領域反転", [] { return new AidSelectionRev(nullptr, 0, false); }},
        {"選択領域ぼかし", [] { return new AidSelectionOutFocus(nullptr, 0, false, 3); }},
        {"全て選択", [] { return new AidSelectionAll(nullptr, 0, false); }},
        {"選択領域拡張・縮小", [] { return new AidSelectionExtend(nullptr, 0, false, 2, true); }},
        {"選択領域境界線", [] { return new AidSelectionBorder(nullptr, 0, false, 2, 2); }},
        {"境界線を書く", [] { return new AidSelectionBorderFill(nullptr, 0, false, 2, 2); }},
        {"選択領域拡張", [] { return new AidSelectionFlood(nullptr, 0, false, 10, 0); }},
        {"近似色選択", [] { return new AidSelectionNearColor(nullptr, 0, false, 10); }},
        {"鏡像反転", [] { return new AidModifyRev(nullptr, true, false); }},
        {"90度単位回転", [] { return new AidModifyRot90(nullptr, 1); }},
        {"拡大縮小", [] { return new AidModifyScale(nullptr, 2.0f, 2.0f); }},
        {"回転", [] { return new AidModifyRot(nullptr, 0.5f); }},
        {"拡大縮小", [] { return new AidResize(nullptr); }},
        {"自由回転", [] { return new AidRotate(nullptr); }},
        {"自由変形", [] { return new AidTransform(nullptr); }},
        {"平行四辺形", [] { return new AidSlant(nullptr); }},
        {"台形", [] { return new AidTrapezoid(nullptr); }},
        {"Mat除去", [] { return new AidFloatRemoveMat(nullptr, PixVec(uint16_t{0}), 0, 1); }},
        {"Mat除去", [] { return new AidFloatRemoveMatBlack(nullptr, 0, 1); }},
        {"Mat除去", [] { return new AidFloatRemoveMatWhite(nullptr, 0, 1); }},
    };
    for (const Case& c : cases) {
        // Each action is deleted through its base pointer at the end of the pass.
        std::unique_ptr<Aid> aid(c.make());
        // The std::string makes this a comparison of the text, byte for byte, so a full-width
        // spelling of a half-width label fails.
        EXPECT_EQ(std::string(aid->title()), c.label);
    }
}

// A float of w x h at `at`, opaque (and coloured) where opaque(x, y) holds, fully clear elsewhere.
template <class Opaque>
FBitmap* shellActionsFloat(Doc& doc, IntPoint at, int32_t w, int32_t h, Opaque opaque) {
    auto* f = new FBitmapRGB(w, h, 0, 16, true);
    // The opacity plane has to exist before the loop, which writes through opequePlane.
    f->newOpeque(0, 8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (opaque(x, y)) {
                // An opaque pixel is set twice: full alpha in the colour and 0xFFFF in the opacity
                // plane, so that the two agree. Pixels for which the predicate is false keep their
                // initial values.
                f->setColor({x, y}, PixVec(FColor16(0x8000, 0x4000, 0x2000, 0xFFFF)), false);
                f->opequePlane->setPixel({x, y}, 0xFFFF, false);
            }
    // The float gets its place first and is then hung into the layer. Callers use the returned
    // pointer but do not delete it.
    f->offset = at;
    doc.layer->appendChild(f, false);
    // The float is not passed to the action, so it can be reached only through the document, as a
    // child of the layer and an entry of the edit list.
    doc.root->addToEditList(f, false);
    return f;
}

TEST(ShellActions, FloatTransformsKeepTheirPlace) {
    struct Case {
        const char* name;
        std::function<Aid*()> make;
        int32_t w, h;
        std::function<bool(int32_t, int32_t)> opaque;
        IntPoint offset;  // after the run
    };
    const auto all = [](int32_t, int32_t) { return true; };
    // Each float starts at {20, 30}. A quarter turn swaps the sides and moves the corner by half
    // their difference: for 4 x 2, x gains (4 - 2) / 2 = 1 and y gains (2 - 4) / 2 = -1, giving
    // {21, 29}. For 3 x 2 the division must truncate towards zero; rounding down would turn -1 / 2
    // into -1 and y into 29.
    const std::vector<Case> cases{
        // (2 - 3) / 2 and (3 - 2) / 2 are 0 in integer division: no move
        {"turn 3x2", [] { return new AidModifyRot90(nullptr, 1); }, 3, 2, all, {20, 30}},
        {"turn 4x2", [] { return new AidModifyRot90(nullptr, 1); }, 4, 2, all, {21, 29}},
    };
    ::ensureDocumentServices();
    // Scope, document and engine are new for each row, so one turn cannot shift the start of the
    // next. They are destroyed in reverse order: the engine before the document it is aimed at,
    // the scope last.
    for (const Case& c : cases) {
        EnvScope scope;
        Doc doc(64, 64);
        FBitmap* f = shellActionsFloat(doc, {20, 30}, c.w, c.h, c.opaque);
        TestEngine e;
        doc.aim(e);
        // The raw pointer goes to the engine and is not deleted here, unlike in the label test.
        e.runAid(c.make(), 0);
        // Reads the same float object after the run, so the action must turn it in place and not
        // put a new bitmap in its stead.
        EXPECT_EQ(f->offset.x, c.offset.x) << c.name;
        EXPECT_EQ(f->offset.y, c.offset.y) << c.name;
    }
}

}  // namespace
}  // namespace shellactionstest
