// The image library keeps the title the program started it with, whatever loads and saves come
// after: an EPS the running program writes names it as its creator and a JPEG carries it as its
// comment.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <iterator>
#include <string>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"

namespace {

constexpr char kTitle[] = "Corvane Lumicraft Ver1.0";

// The text of the first JPEG comment segment (FF FE, big-endian length with itself), or "".
std::string jpegComment(const std::string& jpeg) {
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        if (uint8_t(jpeg[at]) != 0xFF) return {};
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size()) return {};
        if (marker == 0xFE) return jpeg.substr(at + 4, length - 2);
        if (marker == 0xDA) return {};  // the picture's data: no comment before it
        at += 2 + length;
    }
    return {};
}

class LibraryTitleProgramTest : public appuitest::ProgramTest {};

TEST_F(LibraryTitleProgramTest, SavedFilesNameTheProgramByItsFullTitle) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(qRgb(90, 160, 30));
    const std::filesystem::path source = files() / "picture.png";
    ASSERT_TRUE(image.save(QString::fromStdString(source.string())));
    // The picture is read after the program's start: the library's first load.
    ASSERT_TRUE(startProgram({source.string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    const std::filesystem::path eps = files() / "out.eps", jpeg = files() / "out.jpg";
    doc->saveTo(eps);
    doc->saveTo(jpeg);
    const std::string epsText = appuitest::readFile(eps);
    ASSERT_FALSE(epsText.empty());
    // The EPS lines end with CR LF.
    EXPECT_NE(epsText.find(std::string("%%Creator: ") + kTitle + "\r\n"), std::string::npos)
        << epsText.substr(0, 200);
    EXPECT_EQ(jpegComment(appuitest::readFile(jpeg)), kTitle);
}

}  // namespace
