// Save As shows the document's own facts beside the file list.
#include "ui/app/save_as_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <map>
#include <string>

#include "app/io/library_handlers.h"
#include "app/tree/tree_builders.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "imgcore/dialogs/file_dialog.h"

namespace {

// The document facts panel's labels (slot 3 of the save dialog).
constexpr int kSaveAsDocFormat = 1117, kSaveAsDocLayers = 1118, kSaveAsDocHeight = 1119,
              kSaveAsDocWidth = 1120, kSaveAsDocResolution = 1122;

// Each case builds a new document, lets a driver read the panel's labels while chooseSavePath has
// the dialog up, then compares the texts once the call has returned.
TEST(SaveAsPrompt, TheDialogShowsTheDocumentsSizeModelResolutionAndLayers) {
    struct Case {
        int32_t width, height, bits;
        bool cmyk;
        int32_t resolution;
        // Bits per pixel, not per channel: 3 channels x 8 bits give 24 for RGB, 4 x 16 give 64 for
        // CMYK.
        const char* format;
    };
    const Case cases[] = {
        {300, 200, 8, false, 150, "RGB 24ﾋﾞｯﾄ"},
        {40, 70, 16, true, 72, "CMYK 64ﾋﾞｯﾄ"},
    };
    ASSERT_TRUE(ensureImageLibrary());
    for (const Case& c : cases) {
        CZudDoc doc;
        newDocumentRequest().pendingTree =
            createStandardTree(c.width, c.height, false, c.bits, c.cmyk);
        ASSERT_TRUE(doc.OnNewDocument());
        // The document's resolution as its commands keep it; the file record follows at a save.
        doc.state.resolution = c.resolution;
        doc.SetModifiedFlag(false);
        std::map<int, std::string> shown;
        bool ran = false;
        // The lambda holds references to this iteration's ran and shown, so it must be unset
        // before they go out of scope.
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            // A control that is absent or not a QLabel adds no entry; shown[id] below then yields
            // an empty string and the comparison fails without a null access.
            for (int id : {kSaveAsDocFormat, kSaveAsDocWidth, kSaveAsDocHeight,
                           kSaveAsDocResolution, kSaveAsDocLayers})
                if (auto* label = qobject_cast<QLabel*>(d.panelControl(3, id)))
                    shown[id] = label->text().toStdString();
            // Cancelling ends the dialog without a choice, hence the empty path expected below.
            d.clickCancel();
        });
        EXPECT_EQ(chooseSavePath(nullptr, doc), "");
        JQFileDialog::setDriver(nullptr);
        // An empty path alone would not prove that the driver ran.
        ASSERT_TRUE(ran) << "the save dialog opened";
        EXPECT_EQ(shown[kSaveAsDocFormat], c.format);
        EXPECT_EQ(shown[kSaveAsDocWidth], std::to_string(c.width));
        EXPECT_EQ(shown[kSaveAsDocHeight], std::to_string(c.height));
        EXPECT_EQ(shown[kSaveAsDocResolution], std::to_string(c.resolution));
        EXPECT_EQ(shown[kSaveAsDocLayers], "1");
    }
}

}  // namespace
