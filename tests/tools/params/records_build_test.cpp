// The selection, shape and paint tool records' builds: what each writes into the engine objects
// (as tables of the options' edge values), which command variant it returns, the brush checks,
// and that a missing brush builds nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pinsel/actions/tools/cmd_auto_mask_pen.h"
#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "engine/pinsel/arc/ui_fan.h"
#include "engine/pinsel/arc/ui_fan2.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_polygon.h"
#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/brush/brush_kinds.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/records/data_cmd_para_auto_mask.h"
#include "tools/params/records/data_cmd_para_drag_shape.h"
#include "tools/params/records/data_cmd_para_eraser.h"
#include "tools/params/records/data_cmd_para_image.h"
#include "tools/params/records/data_cmd_para_line.h"
#include "tools/params/records/data_cmd_para_paint.h"
#include "tools/params/records/data_cmd_para_pen_records.h"
#include "tools/params/records/data_cmd_para_polygon_shape.h"
#include "tools/params/records/data_cmd_para_sel_drag.h"
#include "tools/params/records/data_cmd_para_sel_points.h"
#include "tools/params/records/data_cmd_para_sel_stick.h"
#include "tools/params/records/tool_records.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// The colour and tone records a panel hands every build.
struct RecordsBuildInputs {
    // Tests compare raw pointers from these records and brushes with what a build stored, for
    // example a compositor's colour source with colour.colorSource(). The struct therefore has to
    // stay alive for as long as the commands are looked at.
    DataColorParaBase colour;
    DataToneParaBase tone;
    // One brush of each kind that the records here ask for. A brush keeps its tip form between
    // builds, so whatever one build writes into the tip is still there for the next build in the
    // same test.
    std::unique_ptr<DataBrushParaBase> soft = DataBrushParaBase::create(brushKindSoft);
    std::unique_ptr<DataBrushParaBase> air = DataBrushParaBase::create(brushKindAir);
    std::unique_ptr<DataBrushParaBase> bitmap = DataBrushParaBase::create(brushKindBitmap);
    std::unique_ptr<DataBrushParaBase> line = DataBrushParaBase::create(brushKindLine);
    std::unique_ptr<DataBrushParaBase> image = DataBrushParaBase::create(brushKindImage);
    std::unique_ptr<DataBrushParaBase> flood = DataBrushParaBase::create(brushKindFlood);

    // Passes null as the first argument of buildTool and always hands over both the colour and the
    // tone record. Tests that need either of those to be null call buildTool directly.
    Cmd* build(DataCmdParaBase& record, DataBrushParaBase* brush) {
        return record.buildTool(nullptr, brush, &colour, &tone);
    }
};

// A dynamic_cast of null gives null, so a refused build and a command of another class both come
// back as null. Records that return CmdCharPen or CmdAutoMaskPen need their own cast.
CmdStd* recordsStd(Cmd* command) {
    return dynamic_cast<CmdStd*>(command);
}

// Functions 0, 1 and 2 select new, add and subtract, and any other number falls back to new. The
// tolerance is cut to 16 bits, not clamped.
TEST(RecordsBuild, MagicWandFloodOptions) {
    RecordsBuildInputs in;
    DataCmdParaSelStick wand;
    struct Case {
        int32_t function, tolerance, mode, formTolerance;
    };
    // 70000 is 65536 + 4464, so 4464 remains after the cut, and 65536 itself leaves 0. 65535 is
    // the largest value that passes unchanged.
    const Case cases[] = {
        {0, 70000, selectNew, 4464},  // only the low 16 bits reach the form
        {1, 4096, selectAdd, 4096},  {2, 65535, selectSubtract, 65535},
        {3, 0, selectNew, 0},        {-1, 65536, selectNew, 0},
    };
    // One wand serves all the cases, so each build must write every option again. The fourth case
    // follows a subtract and still expects new, which fails if an unknown function leaves the old
    // mode in place.
    for (const Case& c : cases) {
        wand.setFunction(c.function);
        wand.setTolerance(c.tolerance);
        wand.setAntialias(3);
        wand.setRangeExtension(5);
        CmdStd* command = recordsStd(in.build(wand, in.flood.get()));
        ASSERT_TRUE(command);
        auto* form = dynamic_cast<FormFlood*>(command->shape);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->tolerance, c.formTolerance) << c.tolerance;
        EXPECT_EQ(form->edgeWidth, 3);
        EXPECT_EQ(form->rangeExtension, 5);
        EXPECT_EQ(wand.compose()->selectionMode, c.mode) << c.function;
        EXPECT_EQ(command->compose, wand.compose());
    }
}

// The wand has one command per gesture: a single click by default and a lasso for operation 1.
// Both commands point at the same form and compositor, so a setting written there by one build is
// seen through either command.
TEST(RecordsBuild, MagicWandClickAndDragCommandsShareTheirParts) {
    RecordsBuildInputs in;
    DataCmdParaSelStick wand;
    CmdStd* click = recordsStd(in.build(wand, in.flood.get()));
    ASSERT_TRUE(click);
    EXPECT_TRUE(dynamic_cast<UISingle*>(click->gesture));
    EXPECT_EQ(recordsStd(in.build(wand, in.flood.get())), click) << "same object on rebuild";
    wand.setOperation(1);
    CmdStd* drag = recordsStd(in.build(wand, in.flood.get()));
    ASSERT_TRUE(drag);
    EXPECT_NE(drag, click);
    EXPECT_TRUE(dynamic_cast<UILasso*>(drag->gesture));
    EXPECT_EQ(drag->shape, click->shape);
    EXPECT_EQ(drag->compose, click->compose);
}

// The reference layer has two conditions: the record must have been given a layer and the brush's
// flag must be on. The build copies the flag and the evaluation target from the brush into the
// record, and from then on the record's own copy decides whether a new layer is attached.
TEST(RecordsBuild, FloodBrushDecidesTheReferenceLayerAndSeeds) {
    RecordsBuildInputs in;
    FBitmapRGB layer(4, 4, 0, 8, true);
    DataCmdParaSelStick wand;
    DataCmdParaPaint can;
    for (DataCmdParaBase* record :
         {static_cast<DataCmdParaBase*>(&wand), static_cast<DataCmdParaBase*>(&can)}) {
        in.flood->setUseReferenceLayer(1);
        in.flood->setEvaluationTarget(3);
        // The layer is given before the build that turns the flag on, so it is the build itself
        // that has to attach it to the form.
        record->setReference(&layer);
        CmdStd* command = recordsStd(in.build(*record, in.flood.get()));
        ASSERT_TRUE(command);
        auto* form = dynamic_cast<FormFlood*>(command->shape);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->referenceLayer.bitmap, &layer);
        EXPECT_EQ(form->seedMode, 3);
        // getBlock with null returns the size in bytes, and the second call fills a buffer of that
        // size.
        std::vector<uint8_t> block(static_cast<size_t>(record->getBlock(nullptr)));
        record->getBlock(block.data());
        // The two records lay out their blocks differently: the flag starts at byte 28 for the
        // wand and at byte 36 for the other record. The evaluation target follows four bytes later
        // in both.
        const size_t flagAt = record->toolId == DataCmdParaSelStick::kToolId ? 28 : 36;
        EXPECT_EQ(block[flagAt], 1) << "copied into the block at the build";
        EXPECT_EQ(block[flagAt + 4], 3);
        // The brush's flag off detaches the form on the next build, the layer still given.
        in.flood->setUseReferenceLayer(0);
        // The form pointer comes from the first command and is read again after this build, so the
        // record has to keep using the same form object.
        ASSERT_TRUE(in.build(*record, in.flood.get()));
        EXPECT_EQ(form->referenceLayer.bitmap, nullptr);
        // Given again while the last build did not use it: not attached.
        record->setReference(&layer);
        EXPECT_EQ(form->referenceLayer.bitmap, nullptr);
    }
}

// No build happens in this test. The flag arrives through setBlock, and setReference alone must
// then attach the layer to the form.
TEST(RecordsBuild, ReferenceLayerGivenBeforeTheFirstBuildFollowsTheBlockFlag) {
    DataCmdParaSelStick wand;
    FBitmapRGB layer(2, 2, 0, 8, true);
    // The wand's block is 36 bytes long: the flag is at 28 and the evaluation target at 32, the
    // last four bytes. Starting from the record's own block keeps its header valid, so only the
    // flag differs.
    std::vector<uint8_t> block(36);
    wand.getBlock(block.data());
    block[28] = 1;
    ASSERT_TRUE(wand.setBlock(block.data(), block.size()));
    wand.setReference(&layer);
    ASSERT_TRUE(wand.flood());
    EXPECT_EQ(wand.flood()->referenceLayer.bitmap, &layer);
    {
        // A layer that goes away is let go of, by the record and the form.
        FBitmapRGB shortLived(2, 2, 0, 8, true);
        // Giving a second layer replaces the first at once. When the scope ends the bitmap is
        // destroyed, and both the record and the form must drop their pointers or they would
        // dangle.
        wand.setReference(&shortLived);
        EXPECT_EQ(wand.flood()->referenceLayer.bitmap, &shortLived);
    }
    EXPECT_EQ(wand.reference(), nullptr);
    EXPECT_EQ(wand.flood()->referenceLayer.bitmap, nullptr);
}

// Operation 0 drags from a corner and the non-zero operations tried, 1 and 2, turn centre mode on.
// Conditions 1 and 4 pass through as the size mode, while 5, 7 and -1 become 0.
TEST(RecordsBuild, DragShapeOptions) {
    struct Case {
        int32_t operation, condition;
        bool centre;
        int32_t sizeMode;
    };
    const Case cases[] = {{0, 0, false, 0}, {1, 1, true, 1},  {0, 4, false, 4},
                          {2, 5, true, 0},  {0, 7, false, 0}, {0, -1, false, 0}};
    RecordsBuildInputs in;
    for (const Case& c : cases) {
        // The records are made afresh for each case, so an expected 0 or false can't be confused
        // with a value left by the case before.
        DataCmdParaSelRect rect;
        DataCmdParaLine line;
        DataCmdParaFillOval fill;
        for (DataCmdParaBase* record :
             {static_cast<DataCmdParaBase*>(&rect), static_cast<DataCmdParaBase*>(&line),
              static_cast<DataCmdParaBase*>(&fill)}) {
            record->setOperation(c.operation);
            record->setCondition(c.condition);
            // The fixed size is stored in the gesture as float whatever the size mode is, so the
            // checks below hold for conditions that don't select a fixed size too.
            record->setFixedWidth(30);
            record->setFixedHeight(40);
            // The line record refuses to build without the soft brush, so all three are given it.
            CmdStd* command = recordsStd(in.build(*record, in.soft.get()));
            ASSERT_TRUE(command) << record->toolId;
            auto* drag = dynamic_cast<UIDrag*>(command->gesture);
            ASSERT_TRUE(drag);
            EXPECT_EQ(drag->centreMode, c.centre) << record->toolId << " op " << c.operation;
            EXPECT_EQ(drag->sizeMode, c.sizeMode) << record->toolId << " cond " << c.condition;
            EXPECT_EQ(drag->fixedWidth, 30.0f);
            EXPECT_EQ(drag->fixedHeight, 40.0f);
        }
    }
}

// The blur ends up in the compositor as its feather radius, while the corner radius and corner
// count go to the form. Both records build with a null brush, since a selection paints nothing.
TEST(RecordsBuild, SelectionShapesCornerAndBlur) {
    RecordsBuildInputs in;
    DataCmdParaSelRect rect;
    rect.setCornerRadius(12);
    rect.setBlur(6);
    rect.setFunction(2);
    ASSERT_TRUE(in.build(rect, nullptr));
    EXPECT_EQ(rect.form()->cornerRadius, 12.0f);
    EXPECT_EQ(rect.compose()->featherRadius, 6);
    EXPECT_EQ(rect.compose()->selectionMode, selectSubtract);
    DataCmdParaSelOval oval;
    oval.setCornerCount(24);
    ASSERT_TRUE(in.build(oval, nullptr));
    EXPECT_EQ(oval.form()->cornerCount, 24);
}

// Operation 0 places points by clicks, 1 draws a lasso, 2 allows both, and any other value acts as
// 0. The commands differ but share one form and one compositor.
TEST(RecordsBuild, PointListVariantsShareFormAndCompositor) {
    RecordsBuildInputs in;
    DataCmdParaSelPolygon selection;
    DataCmdParaFillPolygon fill;
    DataCmdParaFramePolygon frame;
    for (DataCmdParaBase* record :
         {static_cast<DataCmdParaBase*>(&selection), static_cast<DataCmdParaBase*>(&fill),
          static_cast<DataCmdParaBase*>(&frame)}) {
        // Operation 2 comes first so that the flag is already on when operation 0 is built. A
        // build that only ever set the flag would then be caught.
        record->setOperation(2);
        CmdStd* both = recordsStd(in.build(*record, in.line.get()));
        ASSERT_TRUE(both);
        auto* polygon = dynamic_cast<UIPolygon*>(both->gesture);
        ASSERT_TRUE(polygon);
        EXPECT_TRUE(polygon->clickAndDrag);
        record->setOperation(0);
        CmdStd* clicks = recordsStd(in.build(*record, in.line.get()));
        ASSERT_TRUE(clicks);
        EXPECT_NE(clicks, both) << record->toolId;
        // Both commands hold the same UIPolygon, so building one changes clickAndDrag for the
        // other as well. A command kept from an earlier build follows the latest operation, not
        // the one it was built for.
        EXPECT_EQ(clicks->gesture, polygon);
        EXPECT_FALSE(polygon->clickAndDrag) << "the flag follows the operation";
        EXPECT_EQ(clicks->shape, both->shape);
        EXPECT_EQ(clicks->compose, both->compose);
        record->setOperation(1);
        CmdStd* drag = recordsStd(in.build(*record, in.line.get()));
        ASSERT_TRUE(drag);
        EXPECT_TRUE(dynamic_cast<UILasso*>(drag->gesture));
        EXPECT_EQ(drag->shape, both->shape);
        record->setOperation(7);
        EXPECT_EQ(recordsStd(in.build(*record, in.line.get())), clicks) << "other: clicks";
    }
}

// Condition 1 turns on both the global selection and the clip to the lasso. The tolerance is cut
// to 16 bits as for the wand, so 70000 arrives as 4464.
TEST(RecordsBuild, LassoClipOptions) {
    RecordsBuildInputs in;
    DataCmdParaSelLasso lasso;
    lasso.setCondition(1);
    lasso.setTolerance(70000);
    lasso.setAntialias(0);
    ASSERT_TRUE(in.build(lasso, nullptr));
    EXPECT_TRUE(lasso.form()->selectGlobally);
    EXPECT_TRUE(lasso.form()->clipToLasso);
    EXPECT_EQ(lasso.form()->tolerance, 4464);
    EXPECT_EQ(lasso.form()->edgeWidth, 0);
    // The same record is built again with the condition off, so the build has to clear
    // selectGlobally and not merely set it when wanted.
    lasso.setCondition(0);
    ASSERT_TRUE(in.build(lasso, nullptr));
    EXPECT_FALSE(lasso.form()->selectGlobally);
}

// The line width is split into whole halves, with the odd unit going to leftWidth: 5 gives 3 and
// 2, and 1 gives 1 and 0. The two always add up to the brush's diameter in these cases, so the
// drawn line keeps its full width.
TEST(RecordsBuild, FramePolygonHalfWidths) {
    struct Case {
        int32_t width;
        float inner, outer;
    };
    const Case cases[] = {{5, 3, 2}, {1, 1, 0}, {0, 0, 0}, {6, 3, 3}, {2, 1, 1}};
    RecordsBuildInputs in;
    DataCmdParaFramePolygon frame;
    for (const Case& c : cases) {
        in.line->setDiameter(c.width);
        ASSERT_TRUE(in.build(frame, in.line.get()));
        EXPECT_EQ(frame.form()->leftWidth, c.inner) << c.width;
        EXPECT_EQ(frame.form()->rightWidth, c.outer) << c.width;
    }
    // The condition has not been set up to this point, so a closed outline is the default.
    // Condition 1 leaves the outline open.
    EXPECT_EQ(frame.form()->closed, 1);
    frame.setCondition(1);
    ASSERT_TRUE(in.build(frame, in.line.get()));
    EXPECT_EQ(frame.form()->closed, 0) << "open polyline";
}

// The rectangle and oval frames take the brush's diameter whole, as one lineWidth, unlike the
// polygon frame, which stores two halves. The corner options still come from the record.
TEST(RecordsBuild, FrameShapesTakeTheLineWidth) {
    RecordsBuildInputs in;
    in.line->setDiameter(7);
    DataCmdParaFrameRect rect;
    rect.setCornerRadius(4);
    CmdStd* command = recordsStd(in.build(rect, in.line.get()));
    ASSERT_TRUE(command);
    auto* form = dynamic_cast<FormRectLine*>(command->shape);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lineWidth, 7.0f);
    EXPECT_EQ(form->cornerRadius, 4.0f);
    DataCmdParaFrameOval oval;
    oval.setCornerCount(20);
    command = recordsStd(in.build(oval, in.line.get()));
    ASSERT_TRUE(command);
    auto* ovalForm = dynamic_cast<FormOvalLine*>(command->shape);
    ASSERT_TRUE(ovalForm);
    EXPECT_EQ(ovalForm->lineWidth, 7.0f);
    EXPECT_EQ(ovalForm->cornerCount, 20);
}

// Any opacity below 65535 needs a solid plane as the opacity mask, and full opacity works without
// one. The record's blend mode numbers are not the compositor's: 5 arrives as mode 4.
TEST(RecordsBuild, ColourSetupOfTheShapeCompositor) {
    RecordsBuildInputs in;
    DataCmdParaFillRect fill;
    // 65534 is the highest opacity that still needs the mask, one step below full.
    fill.setOpacity(65534);
    fill.setBlendMode(5);
    CmdStd* command = recordsStd(in.build(fill, nullptr));
    ASSERT_TRUE(command);
    auto* comp = dynamic_cast<ComposeBitmap*>(command->compose);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->colorSource, in.colour.colorSource());
    EXPECT_EQ(comp->opacity, 65534);
    auto* plane = dynamic_cast<FBitmapSimpleColor*>(comp->opacityMask);
    ASSERT_TRUE(plane);
    EXPECT_EQ(comp->mode, 4) << "screen";
    // The compositor found through the first command is checked again after this build. It must
    // have lost its mask, or the fill would go on using the plane made for the earlier opacity.
    fill.setOpacity(65535);
    ASSERT_TRUE(in.build(fill, nullptr));
    EXPECT_EQ(comp->opacityMask, nullptr);
}

// These records check the brush's kind before they write anything, so a refused brush keeps its
// tip as it was. The eraser does it the other way round and prepares the tip first.
TEST(RecordsBuild, LineAndArcsNeedTheSoftBrush) {
    RecordsBuildInputs in;
    // Marks the air tip with values that a line build would overwrite with density 0xFFFF and
    // noise 0. Finding them unchanged shows that the refusal came before any write.
    FormPen* airForm = in.air->form();
    airForm->block.density = 1234;
    airForm->noise = 1;
    for (int32_t id : {2591, 2592, 2593}) {
        auto record = createToolRecord(id);
        EXPECT_FALSE(in.build(*record, in.air.get())) << id;
        EXPECT_FALSE(in.build(*record, nullptr)) << id;
        EXPECT_EQ(airForm->block.density, 1234) << "the air tip is not touched";
        EXPECT_EQ(airForm->noise, 1);
        FormPen* softForm = in.soft->form();
        // The tip is spoiled again for every id, because the three records share the one soft
        // brush and the first build would otherwise have prepared it for the others.
        softForm->noise = 1;
        softForm->block.density = 1;
        CmdStd* command = recordsStd(in.build(*record, in.soft.get()));
        ASSERT_TRUE(command) << id;
        EXPECT_EQ(command->shape, static_cast<FormBase*>(softForm));
        EXPECT_EQ(softForm->noise, 0) << "a plain line tip";
        EXPECT_EQ(softForm->block.density, 0xFFFF);
    }
    DataCmdParaLine line;
    // 9 is not a known size condition, so the gesture falls back to size mode 0 and the line still
    // builds.
    line.setCondition(9);
    CmdStd* command = recordsStd(in.build(line, in.soft.get()));
    ASSERT_TRUE(command);
    EXPECT_TRUE(dynamic_cast<UIDrag*>(command->gesture));
    EXPECT_EQ(line.drag()->sizeMode, 0);
    DataCmdParaFan4 quarter;
    command = recordsStd(in.build(quarter, in.soft.get()));
    ASSERT_TRUE(command);
    EXPECT_TRUE(dynamic_cast<UIFan*>(command->gesture));
    DataCmdParaFan arc;
    arc.setOperation(1);
    ASSERT_TRUE(in.build(arc, in.soft.get()));
    EXPECT_TRUE(arc.fan()->continuous);
    // reset changes the record's values, and the gesture is checked only after the next build has
    // carried them over.
    arc.reset();
    ASSERT_TRUE(in.build(arc, in.soft.get()));
    EXPECT_FALSE(arc.fan()->continuous) << "the reset covers the operation too";
}

// The density is a percentage scaled to one byte, rounded down, with that byte repeated in both
// halves of the word. For 50 that is 50 * 255 / 100 = 127 or 0x7F, giving 0x7F7F; for 1 it is 2,
// giving 0x0202.
TEST(RecordsBuild, AirbrushDensityBecomesTheIntensity) {
    struct Case {
        int32_t density;
        uint16_t word;
    };
    const Case cases[] = {{50, 0x7F7F}, {100, 0xFFFF}, {0, 0}, {1, 0x0202}};
    RecordsBuildInputs in;
    DataCmdParaAir air;
    for (const Case& c : cases) {
        in.air->setDensity(c.density);
        CmdStd* command = recordsStd(in.build(air, in.air.get()));
        ASSERT_TRUE(command);
        EXPECT_EQ(in.air->form()->block.density, c.word) << c.density;
        // The scaled word goes only to the tip form. If it were written back to the brush, the
        // next build would scale a value that is already scaled.
        EXPECT_EQ(in.air->density(), c.density) << "the brush keeps its density";
        EXPECT_EQ(air.pen()->block.air, 1) << "sprays while held";
    }
    EXPECT_FALSE(in.build(air, in.soft.get()));
}

// The wave is on only when height and width are both non-zero. The height becomes the curve offset
// and the width the minimum step, so 5 by 7 gives 5.0 and 7.0. The last case checks that zeros
// switch it off again after it was on.
TEST(RecordsBuild, CustomBrushWave) {
    struct Case {
        int32_t height, width;
        uint8_t ribbon;
    };
    const Case cases[] = {{5, 0, 0}, {0, 5, 0}, {5, 7, 1}, {0, 0, 0}};
    RecordsBuildInputs in;
    DataCmdParaRotpen custom;
    for (const Case& c : cases) {
        in.bitmap->setAmplitudeHeight(c.height);
        in.bitmap->setAmplitudeWidth(c.width);
        ASSERT_TRUE(in.build(custom, in.bitmap.get()));
        EXPECT_EQ(custom.pen()->block.ribbon, c.ribbon) << c.height << "x" << c.width;
        if (c.ribbon) {
            EXPECT_EQ(custom.pen()->block.curveOffset, 5.0f);
            EXPECT_EQ(custom.pen()->block.minimumStep, 7.0f);
        }
    }
    EXPECT_FALSE(in.build(custom, in.soft.get())) << "needs the bitmap brush";
}

// A pen record's options are divided between two objects: constraint, overlap and fade go to the
// gesture, while the pressure switches and the noise go to the brush's tip form.
TEST(RecordsBuild, PenOptionsOfThePenRecords) {
    RecordsBuildInputs in;
    DataCmdParaRotpen custom;
    custom.setOperation(2);
    custom.setDuplicate(1);
    custom.setFade(12);
    custom.setTransparent(0);
    custom.setShrink(0);
    custom.setNoise(1);
    ASSERT_TRUE(in.build(custom, in.bitmap.get()));
    // This reference is read again after the second build below, so the record must update its pen
    // in place and not replace it.
    const UIPen& pen = *custom.pen();
    EXPECT_EQ(pen.block.constraint, 2);
    EXPECT_EQ(pen.block.overlap, 1);
    EXPECT_EQ(pen.block.fade, 1);
    EXPECT_EQ(pen.block.fadeLength, 12);
    const FormPen& form = *in.bitmap->form();
    EXPECT_EQ(form.pressureToOpacity, 0);
    EXPECT_EQ(form.pressureToSize, 0);
    EXPECT_EQ(form.noise, 1);
    // A fade of 0 means no fade, so it clears the flag. A positive length both sets the flag and
    // is stored as the length, as 12 was above.
    custom.setFade(0);
    ASSERT_TRUE(in.build(custom, in.bitmap.get()));
    EXPECT_EQ(pen.block.fade, 0);
    // Snap-off and the cursor options reach a pen made before any build.
    DataCmdParaEraser eraser;
    eraser.setSnapOff(false);
    eraser.setPenOptions(true, false);
    ASSERT_TRUE(eraser.pen());
    EXPECT_EQ(eraser.pen()->block.smooth, 0);
    EXPECT_EQ(eraser.pen()->block.showOutline, 1);
    EXPECT_EQ(eraser.pen()->block.outlineWhileDrawing, 0);
    DataCmdParaStamp stamp;
    // Uses the opposite value to the eraser above, so a pen that ignored the setter and kept a
    // fixed default would fail one of the two checks.
    stamp.setSnapOff(true);
    ASSERT_TRUE(stamp.pen());
    EXPECT_EQ(stamp.pen()->block.smooth, 1);
}

// The stamp applies its opacity through the tip's density and leaves the compositor at full with
// no mask. Setting both would apply the opacity twice. 0x12345 loses its top digit and arrives as
// 0x2345.
TEST(RecordsBuild, StampPaintsThroughItsOpacityWord) {
    RecordsBuildInputs in;
    DataCmdParaStamp stamp;
    stamp.setOpacity(0x12345);
    CmdStd* command = recordsStd(in.build(stamp, in.soft.get()));
    ASSERT_TRUE(command);
    EXPECT_EQ(in.soft->form()->block.density, 0x2345) << "the low 16 bits";
    EXPECT_EQ(stamp.compose()->opacity, 0xFFFF);
    EXPECT_EQ(stamp.compose()->opacityMask, nullptr);
    EXPECT_EQ(stamp.compose()->mode, 1);
    EXPECT_EQ(stamp.compose()->colorSource, in.colour.colorSource());
    EXPECT_EQ(stamp.pen()->block.stamp, 1);
    EXPECT_FALSE(in.build(stamp, in.air.get()));
}

// The condition picks the compositor: 1 erases, while 0 and 5 paint with the background colour.
// The operation picks the shape from 0 to 3, and 4 or -1 builds nothing.
TEST(RecordsBuild, EraserVariants) {
    enum Compositor { erase, paint };
    // The enumerators index the shapes and gestures arrays below, so their order must match those
    // arrays. none has no entry there and must stay last; its cases leave the loop before the
    // lookup.
    enum Shape { tip, rect, oval, polygon, none };
    struct Case {
        int32_t condition, operation;
        Compositor compose;
        Shape shape;
    };
    const Case cases[] = {
        {1, 0, erase, tip},  {1, 1, erase, rect},  {1, 2, erase, oval}, {1, 3, erase, polygon},
        {1, 4, erase, none}, {0, 0, paint, tip},   {0, 2, paint, oval}, {0, 3, paint, polygon},
        {5, 1, paint, rect}, {0, -1, paint, none},
    };
    RecordsBuildInputs in;
    DataCmdParaEraser eraser;
    eraser.setOpacity(30000);
    for (const Case& c : cases) {
        eraser.setCondition(c.condition);
        eraser.setOperation(c.operation);
        CmdStd* command = recordsStd(in.build(eraser, in.soft.get()));
        if (c.shape == none) {
            EXPECT_FALSE(command) << c.condition << "/" << c.operation;
            continue;
        }
        ASSERT_TRUE(command) << c.condition << "/" << c.operation;
        if (c.compose == erase)
            EXPECT_EQ(command->compose, eraser.eraseCompose());
        else
            EXPECT_EQ(command->compose, eraser.compose());
        FormBase* const shapes[] = {in.soft->form(), eraser.rect(), eraser.oval(),
                                    eraser.polygon()};
        EXPECT_EQ(command->shape, shapes[c.shape]) << c.condition << "/" << c.operation;
        // The rectangle and the oval share one drag gesture, so drag() appears twice. The polygon
        // is drawn with the lasso.
        UI* const gestures[] = {eraser.pen(), eraser.drag(), eraser.drag(), eraser.lasso()};
        EXPECT_EQ(command->gesture, gestures[c.shape]) << c.condition << "/" << c.operation;
    }
    // Both compositors paint the background colour at the record's opacity.
    EXPECT_EQ(eraser.eraseCompose()->eraseSource, in.colour.eraseSource());
    // 30000 is below full opacity, which is why the erase compositor is expected to have a mask.
    EXPECT_EQ(eraser.eraseCompose()->opacity, 30000);
    EXPECT_TRUE(eraser.eraseCompose()->opacityMask);
    EXPECT_EQ(eraser.compose()->colorSource, in.colour.eraseSource());
    EXPECT_EQ(eraser.compose()->mode, 1);
}

// A refused build can still change the brush: the tip gets full density and loses its noise before
// the kind is looked at. Swapping the two steps would change what happens to a brush of the wrong
// kind.
TEST(RecordsBuild, EraserPreparesTheTipBeforeItChecksTheKind) {
    RecordsBuildInputs in;
    DataCmdParaEraser eraser;
    eraser.setCondition(0);
    FormPen* airForm = in.air->form();
    airForm->block.density = 77;
    airForm->noise = 1;
    EXPECT_FALSE(in.build(eraser, in.air.get()));
    EXPECT_EQ(airForm->block.density, 0xFFFF);
    EXPECT_EQ(airForm->noise, 0);
    // The shape operations draw without the tip, whatever the brush.
    eraser.setOperation(1);
    EXPECT_TRUE(in.build(eraser, in.air.get()));
    EXPECT_TRUE(in.build(eraser, in.line.get()));
}

// Conditions 0, 1 and 2 choose the drawing, background and erasing compositors, and anything else
// refuses the build. The operation changes only the gesture, so both rounds expect the same form
// and the same compositors.
TEST(RecordsBuild, PaintCanConditions) {
    RecordsBuildInputs in;
    DataCmdParaPaint can;
    can.setTolerance(70000);
    can.setOpacity(40000);
    for (int32_t operation : {0, 1}) {
        can.setOperation(operation);
        for (int32_t condition : {0, 1, 2, 3, -1}) {
            can.setCondition(condition);
            CmdStd* command = recordsStd(in.build(can, in.flood.get()));
            if (condition < 0 || condition > 2) {
                EXPECT_FALSE(command) << condition;
                continue;
            }
            ASSERT_TRUE(command);
            // The array is indexed by the condition, so its order is the meaning of the numbers 0
            // to 2. Values outside that range have already left the loop.
            Compose* const want[] = {can.drawCompose(), can.backgroundCompose(),
                                     can.eraseCompose()};
            EXPECT_EQ(command->compose, want[condition]);
            EXPECT_EQ(command->shape, static_cast<FormBase*>(can.flood()));
            if (operation == 1)
                EXPECT_TRUE(dynamic_cast<UILasso*>(command->gesture));
            else
                EXPECT_TRUE(dynamic_cast<UISingle*>(command->gesture));
        }
    }
    // The last condition tried was refused, but the accepted builds before it wrote the tolerance,
    // and 70000 is cut to 4464 here too.
    EXPECT_EQ(can.flood()->tolerance, 4464);
    EXPECT_EQ(can.drawCompose()->colorSource, in.colour.colorSource());
    EXPECT_EQ(can.backgroundCompose()->colorSource, in.colour.eraseSource());
    EXPECT_EQ(can.eraseCompose()->opacity, 40000) << "the transparent fill follows the opacity";
}

// The record's numbers are translated for the command. Operation 6 becomes placement 7, and 7
// falls back to 0. Jitter levels 1, 2 and 3 become 0.3, 0.6 and 0.9, and levels outside that range
// give none.
TEST(RecordsBuild, ImageHosePlacementAndJitters) {
    struct Case {
        int32_t operation, sizeJitter, positionJitter, placement;
        float size, position;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0.0f, 0.0f}, {1, 1, 3, 1, 0.3f, 0.9f},  {5, 3, 1, 5, 0.9f, 0.3f},
        {6, 2, 5, 7, 0.6f, 0.0f}, {7, -1, 2, 0, 0.0f, 0.6f},
    };
    RecordsBuildInputs in;
    in.image->setStep(150);
    DataCmdParaImage hose;
    hose.setDivisions(30);
    hose.setStartScale(50);
    hose.setEndScale(250);
    hose.setStartOpacity(1000);
    hose.setEndOpacity(60000);
    for (const Case& c : cases) {
        hose.setOperation(c.operation);
        hose.setSizeJitter(c.sizeJitter);
        hose.setPositionJitter(c.positionJitter);
        // This record returns a CmdCharPen, not a CmdStd, so recordsStd can't be used here.
        auto* pen = dynamic_cast<CmdCharPen*>(in.build(hose, in.image.get()));
        ASSERT_TRUE(pen);
        EXPECT_EQ(pen->operation, c.placement) << c.operation;
        // The floats are compared exactly. In single precision 3 * 0.3f lands one step above 0.9f,
        // so working out the levels by multiplying would fail at level 3.
        EXPECT_EQ(pen->sizeJitter, c.size) << c.sizeJitter;
        EXPECT_EQ(pen->positionJitter, c.position) << c.positionJitter;
        // The step and the scales are percentages divided by 100: 150 gives 1.5, 50 gives 0.5 and
        // 250 gives 2.5. The stroke length and the opacities are passed on unchanged.
        EXPECT_EQ(pen->spacingFactor, 1.5f);
        EXPECT_EQ(pen->strokeLength, 30);
        EXPECT_EQ(pen->startScale, 0.5f);
        EXPECT_EQ(pen->endScale, 2.5f);
        EXPECT_EQ(pen->startOpacity, 1000);
        EXPECT_EQ(pen->endOpacity, 60000);
        EXPECT_TRUE(pen->patternsDirty);
    }
}

// setImage raises imageChanged and the next build lowers it after taking the new picture. The
// command object stays the same and only its source is exchanged.
TEST(RecordsBuild, ImageHoseTakesAReplacedImage) {
    RecordsBuildInputs in;
    auto& images = static_cast<DataBrushParaImage&>(*in.image);
    DataCmdParaImage hose;
    auto* pen = dynamic_cast<CmdCharPen*>(in.build(hose, in.image.get()));
    ASSERT_TRUE(pen);
    EXPECT_EQ(images.imageChanged, 0);
    auto picture = std::make_unique<FBitmapRGB>(3, 3, 0, 8, true);
    // The raw pointer is taken before the move, because picture is empty afterwards and the
    // address is needed for the last check.
    FBitmapRGB* shown = picture.get();
    const auto previous = images.setImage(std::move(picture));
    EXPECT_EQ(images.imageChanged, 1);
    ASSERT_EQ(in.build(hose, in.image.get()), pen);
    EXPECT_EQ(images.imageChanged, 0);
    // Exactly one source is expected, so the new picture must replace the old one and not be added
    // after it.
    ASSERT_EQ(pen->sources.size(), 1u);
    EXPECT_EQ(pen->sources[0], shown);
}

// A null brush has to be noticed before the brush is read, and the second call, with everything
// null, requires the same before the colour or tone is read.
TEST(RecordsBuild, MissingBrushBuildsNothing) {
    RecordsBuildInputs in;
    // The records that read their brush without checking its kind.
    for (int32_t id : {2586, 2659, 2594, 2490, 2491, 2603, 2602, 2612}) {
        auto record = createToolRecord(id);
        EXPECT_FALSE(record->buildTool(nullptr, nullptr, &in.colour, &in.tone)) << id;
        EXPECT_FALSE(record->buildTool(nullptr, nullptr, nullptr, nullptr)) << id;
    }
    // A brush without a tip form gives the automatic mask nothing to paint with.
    auto mask = createToolRecord(2659);
    EXPECT_FALSE(in.build(*mask, in.line.get()));
    // The same record builds after having refused a brush, so a refusal leaves it usable.
    auto* pen = dynamic_cast<CmdAutoMaskPen*>(in.build(*mask, in.soft.get()));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->pen, static_cast<FormBasePenDabs*>(in.soft->form()));
}

// The setters and the command's fields have different names: the tone tolerance becomes softMargin
// and the feather becomes floodTolerance. Four different values are used so that two swapped
// fields would show.
TEST(RecordsBuild, AutoMaskSettings) {
    RecordsBuildInputs in;
    DataCmdParaAutoMask mask;
    mask.setColorTolerance(100);
    mask.setToneTolerance(200);
    mask.setFeather(300);
    mask.setAntialias(4);
    mask.setOperation(1);
    auto* pen = dynamic_cast<CmdAutoMaskPen*>(in.build(mask, in.soft.get()));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->colourTolerance, 100);
    EXPECT_EQ(pen->softMargin, 200);
    EXPECT_EQ(pen->floodTolerance, 300);
    EXPECT_EQ(pen->edgeWidth, 4);
    EXPECT_FALSE(pen->invertShift) << "the operation is not handed on";
}

// Each record keeps its command and returns the same object on every build, so a caller may
// compare pointers to see whether the tool changed.
TEST(RecordsBuild, SameCommandObjectOnRebuild) {
    RecordsBuildInputs in;
    struct Case {
        int32_t toolId;
        DataBrushParaBase* brush;
    };
    // Pairs each id with a brush it accepts, or with null where the record builds without one. A
    // new record that keeps its command belongs in this table.
    const Case cases[] = {
        {2586, in.flood.get()}, {2587, nullptr},         {2588, nullptr},
        {2589, nullptr},        {2590, nullptr},         {2659, in.soft.get()},
        {2591, in.soft.get()},  {2592, in.soft.get()},   {2593, in.soft.get()},
        {2594, in.line.get()},  {2490, in.line.get()},   {2491, in.line.get()},
        {2597, nullptr},        {2598, nullptr},         {2599, nullptr},
        {2600, in.soft.get()},  {2620, in.bitmap.get()}, {2601, in.air.get()},
        {2607, in.soft.get()},  {2603, in.soft.get()},   {2602, in.flood.get()},
        {2612, in.image.get()},
    };
    for (const Case& c : cases) {
        auto record = createToolRecord(c.toolId);
        Cmd* first = in.build(*record, c.brush);
        ASSERT_TRUE(first) << c.toolId;
        EXPECT_EQ(in.build(*record, c.brush), first) << c.toolId;
        // The third build passes no tone record, so none of these records may depend on having
        // one.
        EXPECT_EQ(record->buildTool(nullptr, c.brush, &in.colour, nullptr), first) << c.toolId;
    }
}

}  // namespace
