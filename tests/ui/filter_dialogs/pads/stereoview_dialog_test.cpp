// The stereogram dialog: "ﾌｧｲﾙ" turns the preview off and keeps the picture shown, a path that
// only changes its letter case previews nothing, reset keeps the path, the file button takes
// only paths CP932 can hold, and the variable block is read with its ranges.
#include <gtest/gtest.h>

#include "filters/third/commands/filter_stereoview_command.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/filter_dialogs/pads/stereoview_dialog.h"
#include "ui/filter_dialogs/pads/stereoview_dialog_command.h"

using namespace filterdialogtest;

namespace {

// Logs the numbers and the record's path (hex of its CP932 bytes) at each apply.
class StereoviewRecordingCommand : public CFilterDialog {
  public:
    StereoviewRecordingCommand() : CFilterDialog(301) {}
    std::vector<std::string> log;
    // A null record stands for taking the preview back and is logged as such. Otherwise the record
    // is an array of int32 whose first value, the tag, is skipped; the next four are period,
    // depth, marks and mode. The path is not in that array, so it is read from the filter's static
    // record.
    void apply(const void* record) override {
        if (!record) {
            log.push_back("takeback");
            return;
        }
        const auto* values = static_cast<const int32_t*>(record);
        std::string line = "preview";
        for (int i = 1; i < 5; ++i) line += " " + std::to_string(values[i]);
        line += " [" + CFilterStereoview::staticRecord().path + "]";
        log.push_back(line);
    }
    // Moves the entries out and leaves the log empty, so each call returns only what happened
    // since the last one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

// Opens the stereogram dialog on a known state. The record, the current fields, the last previewed
// fields and the last previewed path are all static, so the constructor resets every one of them;
// a value left by an earlier test would change what counts as new.
struct StereoRig {
    StereoviewRecordingCommand command;
    std::unique_ptr<FilterStereoviewDlg> dialog;
    explicit StereoRig(std::string path = "c:/pat.bmp", int32_t mode = 0) {
        StereoviewRecord& record = CFilterStereoview::staticRecord();
        record = StereoviewRecord{};
        record.path = path;
        record.mode = mode;
        // Fields and last previewed values are both filled from the same record, so the dialog
        // opens with nothing changed.
        stereoviewFieldsFrom(record, FilterStereoviewDlg::currentFields());
        stereoviewFieldsFrom(record, FilterStereoviewDlg::lastPreviewed());
        FilterStereoviewDlg::lastPreviewedPath() = path;
        dialog = std::make_unique<FilterStereoviewDlg>(
            command, FilterStereoviewDlg::currentFields(), record);
        dialog->show();
        // Unlike an emptied log, the preview from this click stays in it; tests that do not want
        // it call take() first.
        click(buttonOf(*dialog, 3009));
    }
    // The picker is static and may hold a lambda that refers to a test's local variables, so it is
    // removed when the test ends.
    ~StereoRig() { setStereoviewPathPicker(nullptr); }
    bool previewBox() { return buttonOf(*dialog, 3009).isChecked(); }
    bool fileControlsEnabled() {
        // Both the path edit and the file button must be enabled, so a false result means that at
        // least one of them is not.
        return dialogItem(*dialog, 3467)->isEnabled() && dialogItem(*dialog, 3468)->isEnabled();
    }
};

TEST(FilterStereoviewDialog, FileModeTurnsThePreviewOffAndKeepsThePictureShown) {
    StereoRig rig;
    // The one entry left by the rig's click on the preview box: period 80, depth 5, no marks, mode
    // 0.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 80 5 0 0 [c:/pat.bmp]"}));
    EXPECT_FALSE(rig.fileControlsEnabled());
    // Button 3461 selects the file mode and 3460 the random dots.
    click(buttonOf(*rig.dialog, 3461));
    EXPECT_EQ(CFilterStereoview::staticRecord().mode, 1);
    EXPECT_FALSE(rig.previewBox());
    EXPECT_TRUE(rig.fileControlsEnabled());
    // No takeback: the random dots stay on the picture.
    EXPECT_TRUE(rig.command.take().empty());
    // OK applies the file mode, since nothing previewed it.
    click(buttonOf(*rig.dialog, 1));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 80 5 0 1 [c:/pat.bmp]"}));
}

TEST(FilterStereoviewDialog, OnlyALetterCaseChangeOfThePathPreviewsNothing) {
    StereoRig rig("c:/pat.bmp", 1);
    rig.command.take();
    EXPECT_TRUE(rig.fileControlsEnabled());
    QLineEdit& path = editOf(*rig.dialog, 3467);
    // The path is selected in full when the dialog opens in file mode.
    EXPECT_EQ(path.selectedText(), "c:/pat.bmp");
    // Typed key by key, so the edit passes through short paths that differ from the old one and
    // are previewed.
    typeOver(path, "C:/PAT.BMP");
    // Each key was a change; only the full new case equals the old path, and it previews once
    // the text returns to it.
    std::vector<std::string> log = rig.command.take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "preview 80 5 0 1 [C:/PAT.BMP]");
    EXPECT_EQ(CFilterStereoview::staticRecord().path, "C:/PAT.BMP");
    // From here a case change alone is nothing new: one letter typed over in the other case.
    path.setFocus();
    // Selects the B, the character at index 7 of C:/PAT.BMP, so that the next key replaces it in a
    // single change without an intermediate text.
    path.setSelection(7, 1);
    QTest::keyClicks(&path, "b");
    EXPECT_EQ(path.text(), "C:/PAT.bMP");
    // The edit holds the new text, but it equals the last previewed path apart from case, so
    // nothing is applied.
    EXPECT_TRUE(rig.command.take().empty());
    path.setSelection(7, 1);
    QTest::keyClicks(&path, "x");
    // The same single-key edit with a different letter does preview, which shows that the silence
    // before came from the comparison.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 80 5 0 1 [C:/PAT.xMP]"}));
}

TEST(FilterStereoviewDialog, PathsCompareWithoutLetterCaseButDoubleByteCharactersWhole) {
    struct Case {
        std::string_view a, b;
        bool same;
        const char* why;
    };
    // Folding case byte by byte would treat the trail bytes 41 and 61 as A and a and make two
    // different characters equal, so a lead byte and its trail byte are compared as one unit. In
    // the last case no trail byte follows, and the comparison must stop at the end of the text.
    const Case cases[] = {
        {"c:/Pat.bmp", "C:/pAT.BMP", true, "letters in either case"},
        {"", "", true, "two empty paths"},
        {"", "a", false, "empty and not"},
        {"a.bmp", "a.bmq", false, "another letter"},
        {"\x83\x41.bmp", "\x83\x61.bmp", false, "ア and ヂ: trail bytes 'A' and 'a'"},
        {"\x83\x41.BMP", "\x83\x41.bmp", true, "the same kanji, the name in another case"},
        {"a\x83", "a\x83", true, "a lead byte at the end"},
    };
    for (const Case& k : cases) EXPECT_EQ(sameStereoviewPath(k.a, k.b), k.same) << k.why;
}

TEST(FilterStereoviewDialog, ResetKeepsThePathAndReturnsToRandomDots) {
    StereoRig rig("c:/pat.bmp", 1);
    typeOver(editOf(*rig.dialog, 3462), "120");
    // Drops the previews from opening and from typing the period.
    rig.command.take();
    click(buttonOf(*rig.dialog, 3010));
    // Period and mode are back at 80 and 0 in one preview, while the path is the one the rig set.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 80 5 0 0 [c:/pat.bmp]"}));
    EXPECT_FALSE(rig.fileControlsEnabled());
    // The two mode buttons must follow the reset too, as clicking 3010 does not touch them
    // directly.
    EXPECT_TRUE(buttonOf(*rig.dialog, 3460).isChecked());
    EXPECT_FALSE(buttonOf(*rig.dialog, 3461).isChecked());
    EXPECT_EQ(editOf(*rig.dialog, 3467).text(), "c:/pat.bmp");
}

TEST(FilterStereoviewDialog, TheFileButtonTakesOnlyPathsCp932CanHold) {
    std::vector<QString> messages;
    // Collects the text of each message in place of showing it. The lambda refers to the local
    // vector, so the answerer is cleared at the end of the test.
    setDialogAnswerer({.message = [&](QWidget*, const QString& text) { messages.push_back(text); },
                       .ask = nullptr});
    StereoRig rig("c:/pat.bmp", 1);
    rig.command.take();
    struct Case {
        const char* chosen;
        std::string path;  // the record's bytes afterwards
        size_t messages;
        const char* why;
    };
    // The order matters: the refused second path must leave the first one's bytes in the record.
    // The message counts are running totals, since the vector is never emptied.
    const Case cases[] = {
        {"/tmp/模様.bmp", "/tmp/\x96\xcd\x97\x6c.bmp", 0, "kanji: CP932 bytes"},
        {"/tmp/한.bmp", "/tmp/\x96\xcd\x97\x6c.bmp", 1, "hangul: refused, the old path stays"},
    };
    for (const Case& k : cases) {
        // Stands in for the file dialog: it writes the chosen path as UTF-8 and returns true for a
        // choice made.
        setStereoviewPathPicker([&](std::string& path) {
            path = k.chosen;
            return true;
        });
        click(buttonOf(*rig.dialog, 3468));
        EXPECT_EQ(CFilterStereoview::staticRecord().path, k.path) << k.why;
        EXPECT_EQ(messages.size(), k.messages) << k.why;
    }
    // Shown through iconv: the edit holds the UTF-8 text of the kept bytes.
    EXPECT_EQ(editOf(*rig.dialog, 3467).text(), QString::fromUtf8("/tmp/模様.bmp"));
    // Cancelling the file dialog changes nothing.
    setStereoviewPathPicker([](std::string&) { return false; });
    click(buttonOf(*rig.dialog, 3468));
    EXPECT_EQ(CFilterStereoview::staticRecord().path, "/tmp/\x96\xcd\x97\x6c.bmp");
    setDialogAnswerer({});
}

TEST(FilterStereoviewDialog, TheNumbersReachTheRecordAtTheClose) {
    StereoRig rig;
    typeOver(editOf(*rig.dialog, 3462), "120");
    click(buttonOf(*rig.dialog, 3466));
    // Button 2 closes the dialog, as button 1 does, and the values set before it must still be in
    // the record.
    click(buttonOf(*rig.dialog, 2));
    const StereoviewRecord& record = CFilterStereoview::staticRecord();
    EXPECT_EQ(record.period, 120);
    EXPECT_EQ(record.marks, 1);
    // The tag stays 3460, the id of the random dots button.
    EXPECT_EQ(record.tag, 3460);
}

// Writes the numbers low byte first, then the path bytes as given, with no zero added. Callers
// that want the zero pass a length, as in ("a.bmp\0", 6), because a plain literal would end before
// it.
std::vector<uint8_t> stereoBlock(std::initializer_list<int32_t> fields, std::string_view path) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(f) >> shift));
    out.insert(out.end(), path.begin(), path.end());
    return out;
}

TEST(FilterStereoviewDialog, BlocksCarryThePathAfterSixteenBytesWithinTheRanges) {
    StereoviewDialogCommand command;
    StereoviewRecord& record = CFilterStereoview::staticRecord();
    record = StereoviewRecord{};
    // A path that is there beforehand shows that the first block replaces it.
    record.path = "old.bmp";
    struct Case {
        std::vector<uint8_t> block;
        bool taken;
        std::string path;
        const char* why;
    };
    // The block holds four numbers without the tag, 16 bytes, then the path. After the second
    // block the path is empty and must stay so through every refusal: the block with period 29
    // carries b.bmp, and none of it may reach the record.
    const Case cases[] = {
        {stereoBlock({400, 10, 1, 1}, std::string_view("a.bmp\0", 6)), true, "a.bmp",
         "the ends and a path"},
        {stereoBlock({30, 1, 0, 0}, ""), true, "", "16 bytes: no path"},
        {stereoBlock({29, 5, 0, 0}, std::string_view("b.bmp\0", 6)), false, "", "period 29"},
        {stereoBlock({80, 11, 0, 0}, ""), false, "", "depth 11"},
        {stereoBlock({80, 5, 2, 0}, ""), false, "", "marks 2"},
        {stereoBlock({80, 5, 0, -1}, ""), false, "", "mode -1"},
        {std::vector<uint8_t>(15, 0), false, "", "15 bytes"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(command.loadParams(k.block.data(), int32_t(k.block.size())), k.taken) << k.why;
        EXPECT_EQ(record.path, k.path) << k.why;
    }
    // Still the second block's value, so the refused blocks changed no number either.
    EXPECT_EQ(record.period, 30);
    // An empty path adds nothing, not even its closing zero.
    EXPECT_EQ(command.paramSize(), 16);
    record.path = "c.bmp";
    // 16 bytes, five letters and the zero.
    std::vector<uint8_t> out(22);
    EXPECT_EQ(command.paramSize(), 22);
    // One byte too few is refused; the size has to be taken from paramSize() after the path is
    // set.
    EXPECT_FALSE(command.saveParams(out.data(), 21));
    EXPECT_TRUE(command.saveParams(out.data(), 22));
    // Saving gives back the layout that loading accepts, closing zero included.
    EXPECT_EQ(out, stereoBlock({30, 1, 0, 0}, std::string_view("c.bmp\0", 6)));
}

}  // namespace
