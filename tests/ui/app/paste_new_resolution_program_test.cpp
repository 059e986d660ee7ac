// 新規ﾄﾞｷｭﾒﾝﾄへ貼り付け in the running program, from the program's own copy: the new document
// has the resolution of the document the copy came from, not 72 dpi.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>

#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

// The fixture adds nothing of its own: the program start, the app pointer and the folder for the
// pictures come from ProgramTest.
class PasteNewResolutionProgramTest : public appuitest::ProgramTest {};

TEST_F(PasteNewResolutionProgramTest, TheProgramsOwnCopyKeepsItsDocumentsResolution) {
    struct Case {
        int dpi;
        int dotsPerMetre;  // as a PNG stores it
    };
    // Dots per metre are dpi / 0.0254 rounded: 300 gives 11811.02, so 11811, and 150 gives 5905.5,
    // so 5906. Going back, 11811 x 0.0254 is 299.9994, so the exact comparison below needs a
    // reader that rounds rather than truncates.
    const Case cases[] = {{300, 11811}, {150, 5906}};
    std::vector<std::string> pictures;
    for (const Case& c : cases) {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(qRgb(20, 140, 230));
        image.setDotsPerMeterX(c.dotsPerMetre);
        image.setDotsPerMeterY(c.dotsPerMetre);
        // The dpi in the name keeps the paths distinct; the loop below finds each document by its
        // path.
        pictures.push_back((files() / ("at" + std::to_string(c.dpi) + ".png")).string());
        ASSERT_TRUE(image.save(QString::fromStdString(pictures.back())));
    }
    ASSERT_TRUE(startProgram(pictures));
    auto* main = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    CZudMainFrame& frame = *main;
    // Both pictures are open throughout, so a resolution taken from the wrong document fails one
    // of the passes.
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]);
        CZudDoc* source = nullptr;
        for (const auto& d : app->docTemplate()->documents())
            if (d->GetPathName() == pictures[i]) source = dynamic_cast<CZudDoc*>(d.get());
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(source->state.resolution, cases[i].dpi) << "the file's resolution was read";
        // As a click on the document's title bar.
        frame.mdiArea()->setActiveSubWindow(source->views().front()->GetParentFrame());
        // The copy must wait for this, since the source has to be the active document when the
        // commands are routed.
        ASSERT_TRUE(pumpUntil([&] { return frame.GetActiveDocument() == source; }));
        ASSERT_TRUE(frame.routeCommand(kSelectAll));
        ASSERT_TRUE(frame.routeCommand(kCopy));
        ASSERT_TRUE(frame.routeCommand(kPasteNewDocumentCommand));
        auto* pasted = dynamic_cast<CZudDoc*>(frame.GetActiveDocument());
        ASSERT_NE(pasted, nullptr);
        // Without this check a paste that opened nothing would leave the source active, and its
        // own resolution would satisfy the comparison below.
        ASSERT_NE(pasted, source) << "a new document";
        EXPECT_EQ(pasted->state.resolution, cases[i].dpi);
    }
}

}  // namespace
