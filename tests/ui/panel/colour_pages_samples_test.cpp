// The sample pages: their files against bytes written here, the list operations, the grid's
// geometry, clicks and drags, scrolling, the menu's file commands and what a chosen sample
// does to the panel's drawing colour and tone.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/tree/tree_builders.h"
#include "colour_pages_rig.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/frames/popup_color_dlg.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"
#include "ui/panel/colour/pages/sample_draw.h"
#include "ui/panel/colour/pages/sample_files.h"

namespace {

using namespace colour_pages_test;

// Builds a colour sample of kind 1, the kind the colour box keeps in list 0. The second colour is
// the default white and the ramp is the default, so only the three numbers given tell two solids
// apart.
Bytes solid(int32_t r, int32_t g, int32_t b) {
    return colourSample(1, rgbColour(r, g, b));
}

// Gives sample i red i * 256 and blue 65535 - i * 256, so a test can read a sample's place in the
// file back from its red: red 512 is sample 2. This holds up to n = 256; beyond that, blue would
// go below zero.
std::vector<Bytes> solids(int n) {
    std::vector<Bytes> out;
    for (int i = 0; i < n; ++i) out.push_back(solid(i * 256, 0, 65535 - i * 256));
    return out;
}

// Lets events run until the grid's pop-up shows, for up to ten seconds (a loaded machine runs
// the hover timer late); whether it showed.
bool waitForPopup(SampleGrid& grid) {
    // The deadline only bounds the wait. The loop leaves as soon as the pop-up shows, so a fast
    // machine does not pay the ten seconds.
    QDeadlineTimer deadline(10000);
    while (!grid.popupShown()) {
        if (deadline.hasExpired()) return false;
        // Handles pending events for at most about 10 ms a pass, so that the pop-up and the
        // deadline are both looked at again soon. Without this call the hover timer could never
        // fire.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Answers the file dialogs with a fixed path and keeps the questions.
struct FixedAsker : SampleFileAsker {
    // An empty answer stands for a cancelled dialog. It may be changed between commands, because
    // the box asks this same object each time.
    QString answer;
    std::vector<SampleFileQuestion> asked;
    QString ask(QWidget*, const SampleFileQuestion& q) override {
        // Kept in the order asked, so a test can check both the wording and how many questions a
        // run of commands raised.
        asked.push_back(q);
        return answer;
    }
};

// Holds what the sample box tests share: a panel model, a folder and a file asker. Each test
// writes its sample files first and then makes its box, because a box reads its lists when it is
// constructed. A box also writes its user file when it is destroyed, so boxes are locals of the
// test body and are gone before the folder is removed.
class ColourSamplesTest : public ::testing::Test {
  protected:
    // The first path is the user's file, read on opening and written on closing. The second is the
    // factory file, read when the first is missing and by the reset command.
    SampleFiles colourFiles() { return {dir / "ColorSample.dat", dir / "DefColorSample.dat"}; }
    SampleFiles toneFiles() { return {dir / "ToneSample.dat", dir / "DefToneSample.dat"}; }
    std::unique_ptr<CpColorSampleBox> colourBox() {
        auto box = std::make_unique<CpColorSampleBox>(rig.model, colourFiles(), nullptr);
        // Set before any command runs, so that load, replace and save get their path from the
        // fixture's asker rather than from a dialog.
        box->setFileAsker(asker);
        return box;
    }
    std::unique_ptr<CpToneSampleBox> toneBox() {
        auto box = std::make_unique<CpToneSampleBox>(rig.model, toneFiles(), nullptr);
        box->setFileAsker(asker);
        return box;
    }
    // Returns the red of the record's first colour, which the tests use as a sample's identity
    // after lists have been reordered, cut or reloaded.
    int32_t red1(JQ::DataColorParaBase& record) {
        JQ::ColorSpec c;
        record.color1(c);
        return c.red();
    }

    // Members are destroyed in reverse order, so the asker goes first, then the folder with its
    // files, then the panel model.
    PanelRig rig;
    TempFolder dir;
    FixedAsker asker;
};

TEST_F(ColourSamplesTest, EmptyBoxesWriteEmptyListRecordsOnClose) {
    // Resetting the returned pointer destroys the box at once, and it is the destruction that
    // writes the file. Neither file exists beforehand, so the lists start empty.
    colourBox().reset();
    toneBox().reset();
    // An empty list is still a full record of three 32-bit numbers: top row 0, selection -1 and
    // count 0, 12 bytes in all. Three colour lists make 36 bytes and two tone lists make 24.
    const Bytes empty = listRecord(0, -1, {});
    Bytes colour = Bytes().add(empty).add(empty).add(empty);
    Bytes tone = Bytes().add(empty).add(empty);
    EXPECT_EQ(readBytes(dir / "ColorSample.dat"), colour.data);
    EXPECT_EQ(readBytes(dir / "ToneSample.dat"), tone.data);
    EXPECT_EQ(colour.size(), 36u);
    EXPECT_EQ(tone.size(), 24u);
}

TEST_F(ColourSamplesTest, FileReadsAndWritesBackByteForByte) {
    // Each field differs from the default of Ramp, so a field that is dropped, swapped or reset
    // while reading or writing changes the bytes compared at the end.
    Ramp ramp{.reverse = 1,
              .mirror = 1,
              .middle = 0.25f,
              .factor = 0.5f,
              .repeat = 3,
              .distortion = 2,
              .style = 6,
              .space = 1};
    const Bytes first = solid(0x1200, 0x3400, 0x5600);
    // The parts add up to 4 + 4 for the two kinds, 3 * 44 = 132 for the colours and 35 for the
    // ramp tail, 175 in all. A wrong size here would mean the test's own writer is off, so the
    // test stops before judging the box.
    ASSERT_EQ(first.size(), 175u);  // the solid sample's size as the files hold it
    Bytes file;
    file.add(listRecord(0, 1, {first, solid(65535, 0, 0)}))
        .add(listRecord(0, 0,
                        {colourSample(2, rgbColour(0, 65535, 0), rgbColour(0, 0, 65535), ramp)}))
        .add(listRecord(0, -1, {}));
    writeBytes(dir / "ColorSample.dat", file);
    {
        // The inner scope matters: the box must be destroyed before the file is read back, since
        // closing is what writes it.
        auto box = colourBox();
        EXPECT_EQ(box->list(0).count(), 2);
        EXPECT_EQ(box->list(0).selected(), 1);
        EXPECT_EQ(box->list(1).count(), 1);
        EXPECT_EQ(box->list(2).count(), 0);
        EXPECT_EQ(red1(*box->colorList(0).elementAt(0)), 0x1200);
        EXPECT_EQ(box->colorList(1).elementAt(0)->block().ramp.style, 6);
    }
    // Nothing was changed through the box, so the selections, the order and each ramp field have
    // to come out as the same bytes.
    EXPECT_EQ(readBytes(dir / "ColorSample.dat"), file.data);
}

TEST_F(ColourSamplesTest, MissingUserFileTakesTheFactoryFile) {
    // Only the factory file is written. ToneSample.dat stays absent, and that absence is what
    // sends the box to the second path.
    writeBytes(dir / "DefToneSample.dat",
               Bytes()
                   .add(listRecord(
                       0, 0, {toneSample(2, rgbColour(0, 0, 0), rgbColour(65535, 65535, 65535))}))
                   .add(listRecord(0, -1, {})));
    auto box = toneBox();
    EXPECT_EQ(box->list(0).count(), 1);
    EXPECT_EQ(box->list(1).count(), 0);
}

// Outside input: reading stops at the first bad element or list, keeping what came before.
TEST_F(ColourSamplesTest, MalformedFilesKeepWhatReadBeforeTheFault) {
    struct Case {
        const char* why;
        Bytes file;
        // Expected number of samples in each of the three lists after the failed read. Lists after
        // the fault stay empty.
        std::vector<int> counts;
    };
    Bytes truncated = Bytes().add(listRecord(0, 0, solids(3)));
    // Three solids take 12 + 3 * 175 = 537 bytes. Cutting 20 leaves 517, which ends inside the
    // third sample's ramp tail, so two samples are whole and the third must be dropped.
    truncated.data.resize(truncated.size() - 20);
    Bytes hugeCount;
    // The count claims 2147483647 samples but one follows. The reader has to be stopped by the end
    // of the data and must not trust the count, for instance to reserve memory.
    hugeCount.i32(0).i32(0).i32(0x7fffffff).add(solid(1, 2, 3));
    Bytes negativeCount;
    // The top row is 0, the selection -1 and the count -5. A negative count is a fault of the list
    // itself, so no list gets a sample.
    negativeCount.i32(0).i32(-1).i32(-5);
    // The first sample is sound and the second has kind 9. The read fails at the second and keeps
    // the first.
    Bytes unknownKind =
        Bytes().add(listRecord(0, 0, {solid(1, 2, 3), colourSample(9, rgbColour(0, 0, 0))}));
    const Case cases[] = {
        {"last element cut short", truncated, {2, 0, 0}},
        {"count far past the file", hugeCount, {1, 0, 0}},
        {"negative count", negativeCount, {0, 0, 0}},
        {"a kind no record holds", unknownKind, {1, 0, 0}},
        {"header cut short", Bytes().i32(0).i32(0), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The box of the previous pass wrote its lists to this file when it closed. Left there, it
        // would be read by the next box, which would then not start empty. On the first pass there
        // is nothing to remove, which is no error.
        std::filesystem::remove(dir / "ColorSample.dat");  // the last box's file
        writeBytes(dir / "bad.YRC", c.file);
        CpColorSampleBox box(rig.model, colourFiles(), nullptr);
        // A false return and kept samples go together here: readFile reports the fault but does
        // not undo what it has read. The load and replace commands are stricter and leave the
        // lists as they were.
        EXPECT_FALSE(box.readFile(dir / "bad.YRC"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.list(i).count(), c.counts[static_cast<size_t>(i)]);
    }
}

TEST_F(ColourSamplesTest, StoredPlaceOutsideTheRowsStartsAtTheTop) {
    // Two ways of being out of range: -7 lies before the first row, and 99 lies past the end of a
    // list that has no rows at all. Both have to become 0.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(-7, 0, solids(3)))
                                            .add(listRecord(99, 0, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    EXPECT_EQ(box->list(0).topRow, 0);
    EXPECT_EQ(box->list(1).topRow, 0);
    // Renders the box into a pixmap without showing it, which runs the painting code with the
    // corrected top rows.
    box->grab();  // paints without reaching past the list
}

TEST_F(ColourSamplesTest, DeleteTakesTheSelectedOrTheLast) {
    // The four samples have reds 0, 256, 512 and 768, and sample 1 is selected. The deletes below
    // can be followed by these reds.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, 1, solids(4)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    CcColorSampleListPara& list = box->colorList(0);
    // Takes out red 256 and leaves 0, 512 and 768. The selection is cleared and does not pass to
    // the neighbour, which is why the next delete falls back to the last sample.
    box->runCommand(SampleBoxBase::cmdDelete);  // sample 1 was selected
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.selected(), -1);
    // Index -1 does not mean a missing sample here: it gives the list's own block, which still
    // holds the colour of the sample just deleted.
    EXPECT_EQ(red1(*list.elementAt(-1)), 1 * 256);  // its block stays as the list's own
    EXPECT_EQ(red1(*list.elementAt(1)), 2 * 256);
    // Red 768 goes, leaving 0 and 512, so index 1 still reads 512.
    box->runCommand(SampleBoxBase::cmdDelete);  // no selection: the last
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(red1(*list.elementAt(1)), 2 * 256);
    // These two deletes empty the list, one sample at a time from the end.
    box->runCommand(SampleBoxBase::cmdDelete);
    box->runCommand(SampleBoxBase::cmdDelete);
    EXPECT_FALSE(box->visibleGrid().deleteAt(0));  // empty: nothing happens
}

TEST_F(ColourSamplesTest, LoadAppendsReplaceAndResetTakeTheStoredPlace) {
    // The stored top row 1 and selection 3 tell the commands apart: load must ignore them because
    // it appends, while replace must take them over.
    const Bytes other = Bytes()
                            .add(listRecord(1, 3, solids(20)))
                            .add(listRecord(0, -1, {}))
                            .add(listRecord(0, -1, {}));
    writeBytes(dir / "other.YRC", other);
    writeBytes(dir / "DefColorSample.dat", Bytes()
                                               .add(listRecord(0, 2, solids(5)))
                                               .add(listRecord(0, -1, {}))
                                               .add(listRecord(0, -1, {})));
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, -1, solids(2)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    SampleListModel& list = box->list(0);
    // Clears the selection so that the load starts with none. The selection 0 expected afterwards
    // is then the load's own doing.
    list.setSelected(-1);
    asker.answer = QString::fromStdString((dir / "other.YRC").string());

    // Appends 20 samples to the 2 already there. At 15 samples a row, the 22 samples fill 2 rows,
    // and the view stays on the top row.
    box->runCommand(SampleBoxBase::cmdLoad);
    EXPECT_EQ(list.count(), 22);
    EXPECT_EQ(list.topRow, 0);
    EXPECT_EQ(list.selected(), 0);  // nothing was selected: the first sample
    EXPECT_EQ(box->visibleGrid().rows(), 2);

    // Uses the same file again, but now the 22 samples give way to its 20, and its stored row and
    // selection come with them.
    box->runCommand(SampleBoxBase::cmdReplace);
    EXPECT_EQ(list.count(), 20);
    EXPECT_EQ(list.topRow, 1);
    EXPECT_EQ(list.selected(), 3);

    // Reads the factory file, so it needs no path from the asker. That is why only two questions
    // were kept for three commands.
    box->runCommand(SampleBoxBase::cmdReset);
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.selected(), 2);

    ASSERT_EQ(asker.asked.size(), 2u);
    EXPECT_FALSE(asker.asked[0].save);
    EXPECT_EQ(asker.asked[0].title, QString::fromUtf8("ｶﾗｰｻﾝﾌﾟﾙ読み込み"));
    EXPECT_EQ(asker.asked[0].filterDescription, QString::fromUtf8("ｶﾗｰｻﾝﾌﾟﾙ(*.YRC)"));
    EXPECT_EQ(asker.asked[0].defaultExtension, "YRC");
    // The folder of the file chosen is where the next dialog starts.
    EXPECT_EQ(asker.asked[1].folder, QString::fromStdString((dir.path / "").string()));
}

// Chosen with the mouse from the grid's right-click menu, 読み込み asks for its file once the
// menu has closed and its handler has returned: the file dialog runs its own event loop.
TEST_F(ColourSamplesTest, TheMenusLoadAsksOnceTheMenuHasClosed) {
    writeBytes(dir / "other.YRC", Bytes()
                                      .add(listRecord(0, 0, solids(3)))
                                      .add(listRecord(0, -1, {}))
                                      .add(listRecord(0, -1, {})));
    auto box = colourBox();
    box->show();
    // Looks at the state of the menu at the moment the question arrives, since afterwards it is
    // too late to tell. It then answers like its base.
    struct WatchingAsker : FixedAsker {
        SampleBoxBase* box = nullptr;
        bool menuOpenWhenAsked = false;
        QString ask(QWidget* parent, const SampleFileQuestion& q) override {
            // Asks both the box for its own open menu and Qt for any active pop-up, so a menu left
            // open is noticed either way.
            menuOpenWhenAsked = box->openMenu() != nullptr || QApplication::activePopupWidget();
            return FixedAsker::ask(parent, q);
        }
    } watching;
    // Must be set before the menu is used, because ask() goes through this pointer.
    watching.box = box.get();
    watching.answer = QString::fromStdString((dir / "other.YRC").string());
    box->setFileAsker(watching);
    // Queued before the right click, so that it runs from an event loop once the menu is up, even
    // if the click does not return until the menu has closed.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Inside a lambda a failed ASSERT only leaves the lambda. The test itself goes on and
        // fails later, when no question has been asked.
        ASSERT_NE(menu, nullptr);
        // The menu's actions carry their command number as object name, so the entry is found
        // without relying on its text or its position.
        for (QAction* a : menu->actions())
            if (a->objectName() == QString::number(SampleBoxBase::cmdLoad)) {
                const QPoint at = menu->actionGeometry(a).center();
                // Press and release go to the menu itself at the entry's centre, so the command is
                // started the way a user starts it and not by triggering the action directly.
                QTest::mousePress(menu, Qt::LeftButton, {}, at);
                QTest::mouseRelease(menu, Qt::LeftButton, {}, at);
                return;
            }
        ADD_FAILURE() << "no 読み込み";
        // If the entry is not found, the menu is closed by hand. Otherwise an event loop run by
        // the menu would go on for ever.
        menu->close();
    });
    const int before = box->list(0).count();
    QTest::mouseClick(&box->visibleGrid(), Qt::RightButton, {}, QPoint(5, 5));
    // The question comes from a later turn of the event loop, so events are run until it arrives.
    // The bound of 50 passes turns a question that never comes into a failure and not a hang.
    for (int i = 0; i < 50 && watching.asked.empty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(watching.asked.size(), 1u);
    EXPECT_FALSE(watching.menuOpenWhenAsked) << "asked from inside the open menu";
    EXPECT_EQ(box->list(0).count(), before + 3);
}

TEST_F(ColourSamplesTest, SaveWritesEveryListAndCancelDoesNothing) {
    auto box = toneBox();
    // Kind 2 belongs to list 0 of the tone box. The list was empty with nothing selected, so
    // adding the record also selects it, which the reread file shows as selection 0.
    box->addRecord(JQ::DataToneParaBase::create(2));
    asker.answer = QString::fromStdString((dir / "mine.YRT").string());
    box->runCommand(SampleBoxBase::cmdSave);
    EXPECT_EQ(asker.asked.back().title, QString::fromUtf8("ﾄｰﾝｻﾝﾌﾟﾙ保存"));
    EXPECT_TRUE(asker.asked.back().save);
    // A second box opens the saved file as its user file, so the check goes through the reader and
    // does not depend on the first box's memory. Its factory path does not exist and cannot supply
    // samples instead.
    CpToneSampleBox reread(rig.model, {dir / "mine.YRT", dir / "none"}, nullptr);
    EXPECT_EQ(reread.list(0).count(), 1);
    EXPECT_EQ(reread.list(0).selected(), 0);

    // An empty path is how the asker reports a cancel. Replace must then stop before it clears
    // anything.
    asker.answer.clear();
    box->runCommand(SampleBoxBase::cmdReplace);  // cancelled: the lists stay
    EXPECT_EQ(box->list(0).count(), 1);
}

// A file the user chose that fails part way, or a missing factory file, leaves every list as it
// was and names the file; so does a save that cannot be written.
TEST_F(ColourSamplesTest, AFileThatFailsChangesNothingAndIsToldByItsName) {
    // List 2 is filled with solids although that list is for kind 3. Reading does not check a
    // sample's kind against its list, so both are kept.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, 3, solids(6)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, 1, solids(2))));
    Bytes cut = Bytes().add(listRecord(0, 0, solids(3)));
    // Two whole samples come before the cut. A load that appended as it read would leave them
    // behind, giving 8 samples where 6 are expected.
    cut.data.resize(cut.size() - 20);
    writeBytes(dir / "cut.YRC", cut);
    // These eight bytes are the signature of a PNG file, 89 50 4E 47 0D 0A 1A 0A. As a list record
    // they cover the top row and the selection but end before the count, so the header itself is
    // cut short.
    writeBytes(dir / "picture.png", Bytes().i32(0x474E5089).i32(0x0A1A0A0D));
    auto box = colourBox();
    const int32_t top = box->list(0).topRow;  // as the grid settled it
    // Checks counts, top row and selection, and also the last sample's red of 5 * 256 = 1280, so a
    // list replaced by another of the same length would be noticed.
    const auto unchanged = [this, &box, top](const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(box->list(0).count(), 6);
        EXPECT_EQ(box->list(0).topRow, top);
        EXPECT_EQ(box->list(0).selected(), 3);
        EXPECT_EQ(box->list(1).count(), 0);
        EXPECT_EQ(box->list(2).count(), 2);
        JQ::DataColorParaBase* last = box->colorList(0).elementAt(5);
        // Guards the dereference below. As in any lambda, it only leaves the lambda on failure.
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(red1(*last), 5 * 256);
    };
    const std::string notRead = "次のファイルを読み込めませんでした。";
    std::vector<std::string> want;
    // Answers the message boxes with OK and keeps their texts. It has to exist before the first
    // failing command, since nobody else would close the box.
    appuitest::QuestionAnswerer ok(QMessageBox::Ok);
    for (const char* name : {"cut.YRC", "picture.png"}) {
        const std::string path = (dir / name).string();
        asker.answer = QString::fromStdString(path);
        box->runCommand(SampleBoxBase::cmdLoad);
        unchanged("load");
        box->runCommand(SampleBoxBase::cmdReplace);
        unchanged("replace");
        // Two equal texts per file, one for the load and one for the replace. With two files, the
        // reset and the save, six messages are expected in this order.
        want.insert(want.end(), 2, notRead + "\n\n" + path);
    }
    // Reset takes its path from the box's own file names, so the message must name
    // DefColorSample.dat and not the file last chosen.
    box->runCommand(SampleBoxBase::cmdReset);  // no factory file here
    unchanged("reset");
    want.push_back(notRead + "\n\n" + (dir / "DefColorSample.dat").string());

    // The folder "no" is never created, so the file cannot be opened for writing. Saving is not
    // expected to make the folder.
    const std::string unwritable = (dir / "no" / "mine.YRC").string();
    asker.answer = QString::fromStdString(unwritable);
    box->runCommand(SampleBoxBase::cmdSave);
    want.push_back("次のファイルに保存できませんでした。\n\n" + unwritable);
    EXPECT_EQ(ok.texts, want);
}

TEST_F(ColourSamplesTest, WriteIntoAMissingFolderFailsAndLeavesNothing) {
    auto box = colourBox();
    // A failed write is reported by the return value and must not create the missing folder
    // either, as the count below would include it.
    EXPECT_FALSE(box->writeFile(dir / "no" / "ColorSample.dat"));
    EXPECT_TRUE(box->writeFile(dir / "ok.YRC"));
    // Only the finished file is there: no temporary left beside it.
    int files = 0;
    // The box is still open, so its own ColorSample.dat has not been written yet. Exactly one
    // entry, ok.YRC, is therefore expected.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(ColourSamplesTest, GridCellsAndHits) {
    // 17 small samples fill one row of 15 and put two in the second, so cell 16 is the last with a
    // sample. The 4 large samples leave cell 4 of the first row empty.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, -1, solids(17)))
                                            .add(listRecord(0, -1, solids(4)))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    SampleGrid& small = box->grid(0);
    SampleGrid& large = box->grid(1);
    struct Hit {
        SampleGrid* grid;
        int x, y;
        // A cell is a place on the grid whether or not it is filled, while the index is the sample
        // shown there. They part on empty cells: large cell 4 exists, but its index is -1.
        int cell, index;
    };
    // Cells start at (3, 3). Small ones are 13 x 12 at steps of 14 and 13, so cell 0 ends at (15,
    // 14) and cell 1 starts at x = 17. Large ones are 34 x 34 at steps of 35, so cell 0 ends at
    // (36, 36) and x = 37 is the line. A point at y = 108 would be in a fourth large row, which
    // the grid does not have.
    const Hit hits[] = {
        {&small, 3, 3, 0, 0},     {&small, 15, 14, 0, 0},
        {&small, 16, 9, -1, -1},  // the grid line after cell 0
        {&small, 17, 3, 1, 1},    {&small, 3, 16, 15, 15},
        {&small, 17, 16, 16, 16}, {&small, 31, 16, 17, -1},  // cell 17 is empty
        {&small, 3, 15, -1, -1},  {&small, 2, 3, -1, -1},
        {&small, 500, 3, -1, -1}, {&large, 36, 36, 0, 0},
        {&large, 37, 3, -1, -1},  {&large, 38, 3, 1, 1},
        {&large, 143, 3, 4, -1},  {&large, 3, 108, -1, -1},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(::testing::Message() << h.x << "," << h.y);
        EXPECT_EQ(h.grid->cellAt(h.x, h.y), h.cell);
        EXPECT_EQ(h.grid->hitTest(h.x, h.y), h.index);
    }
    QRect r;
    EXPECT_TRUE(small.cellRect(16, r));
    // Cell 16 is column 1 of row 1: x = 3 + 14 = 17 and y = 3 + 13 = 16.
    EXPECT_EQ(r, QRect(17, 16, 13, 12));
    EXPECT_TRUE(large.cellRect(17, r));
    // Cell 17 is column 5 of row 2: x = 3 + 5 * 35 = 178 and y = 3 + 2 * 35 = 73. It is the last
    // of 6 * 3 cells.
    EXPECT_EQ(r, QRect(178, 73, 34, 34));
    // Past the last cell the call returns false and also empties the rectangle, so the previous
    // cell's place does not linger in it.
    EXPECT_FALSE(large.cellRect(18, r));
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(ColourSamplesTest, ScrollRangesFollowTheRows) {
    struct Case {
        bool tone;
        int count;
        int rows;
        bool enabled;
        int maximum;
    };
    // Rows are the count divided by 15 for solids or by 6 for tones, rounded up: 119 solids need 8
    // rows and 19 tones need 4. The largest top row is the rows less 7 for solids and less 2 for
    // tones, so 8 rows give 1 and 4 tone rows give 2. At 7 and 2 rows nothing is left to scroll
    // and the bar is disabled.
    const Case cases[] = {{false, 120, 8, true, 1},  {false, 119, 8, true, 1},
                          {false, 105, 7, false, 0}, {true, 18, 3, true, 1},
                          {true, 12, 2, false, 0},   {true, 19, 4, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tone << " " << c.count);
        std::vector<Bytes> elements;
        for (int i = 0; i < c.count; ++i)
            elements.push_back(c.tone ? toneSample(2, rgbColour(0, 0, 0), rgbColour(i, i, i))
                                      : solid(i, i, i));
        // Lives for one pass only. It writes its file when the pass ends, and the next pass
        // overwrites that file before it opens a new box.
        std::unique_ptr<SampleBoxBase> box;
        if (c.tone) {
            writeBytes(dir / "ToneSample.dat",
                       Bytes().add(listRecord(0, -1, elements)).add(listRecord(0, -1, {})));
            box = toneBox();
        } else {
            writeBytes(dir / "ColorSample.dat", Bytes()
                                                    .add(listRecord(0, -1, elements))
                                                    .add(listRecord(0, -1, {}))
                                                    .add(listRecord(0, -1, {})));
            box = colourBox();
        }
        EXPECT_EQ(box->grid(0).rows(), c.rows);
        EXPECT_EQ(box->scrollBar(0).isEnabled(), c.enabled);
        // The maximum is compared only for an enabled bar. A disabled bar may hold any range.
        if (c.enabled) {
            EXPECT_EQ(box->scrollBar(0).maximum(), c.maximum);
        }
    }
}

TEST_F(ColourSamplesTest, ScrollBarMovesTheTopRow) {
    // 135 samples make 9 rows, so the top row can go up to 9 - 7 = 2.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, -1, solids(135)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    // The page step goes as far as the end of the range, 2. The first cell then shows sample 2 *
    // 15 = 30, which proves that hits take the top row into account.
    box->scrollBar(0).triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(box->list(0).topRow, 2);
    EXPECT_EQ(box->grid(0).hitTest(3, 3), 30);
    box->scrollBar(0).triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(box->list(0).topRow, 0);
}

struct Press {
    int from;  // sample pressed, -1 for an empty cell
    int to;    // sample released on, -1 outside the samples
    // Reds of the six samples after the release. Each red starts out equal to the sample's place,
    // so the list reads as which old sample is now where.
    std::vector<int> order;
    int selected;
    int notifications;
    const char* why;
};

TEST_F(ColourSamplesTest, ClicksAndDragsOnTheGrid) {
    // Sample 0 is selected at the start of each case. A move puts the dragged sample at the place
    // of the target: 4 onto 1 gives 0, 4, 1, 2, 3, 5, and the moved sample is selected at its new
    // place. Only a changed selection or a move notifies, and it does so once.
    const Press cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5}, 0, 0, "a click on the selected sample"},
        {3, 3, {0, 1, 2, 3, 4, 5}, 3, 1, "a click on another sample"},
        {2, -1, {0, 1, 2, 3, 4, 5}, 0, 0, "released outside the samples"},
        {-1, 4, {0, 1, 2, 3, 4, 5}, 0, 0, "pressed on an empty cell"},
        {1, 5, {0, 2, 3, 4, 5, 1}, 5, 1, "onto the last sample: to the end"},
        {2, 5, {0, 1, 3, 4, 5, 2}, 5, 1, "sample 2 onto sample 5"},
        {4, 1, {0, 4, 1, 2, 3, 5}, 1, 1, "backwards"},
    };
    for (const Press& c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes(dir / "ColorSample.dat",
                   Bytes()
                       .add(listRecord(0, -1, {}))
                       .add(listRecord(0, 0,
                                       [] {
                                           // Gradient samples, because list 1 is the gradient list
                                           // and its large cells are easier to aim at. The reds 0
                                           // to 5 name them.
                                           std::vector<Bytes> out;
                                           for (int i = 0; i < 6; ++i)
                                               out.push_back(colourSample(2, rgbColour(i, 0, 0)));
                                           return out;
                                       }()))
                       .add(listRecord(0, -1, {})));
        auto box = colourBox();
        box->pressTab(1);
        int notified = 0;
        // Set after the tab press, so the count covers only what the mouse events below cause.
        box->onPageNotify = [&](int id) {
            EXPECT_EQ(id, 835);
            ++notified;
        };
        SampleGrid& grid = box->grid(1);
        auto centre = [&grid](int index) {
            QRect r;
            if (index < 0) return QPoint(3 + 35 * 8, 3 + 35 * 2);  // inside, on no cell
            grid.cellRect(index, r);
            return r.center();
        };
        // The point (188, 83) lies in cell 17, which exists but is empty with six samples. It
        // tests a press on a cell without a sample, not a press beside the cells.
        const QPoint from = c.from < 0 ? QPoint(3 + 35 * 5 + 10, 3 + 35 * 2 + 10) : centre(c.from);
        // The point (212, 2) is still within the widget but above the first row, which starts at y
        // = 3, so no cell is hit.
        const QPoint to = c.to < 0 ? QPoint(212, 2) : centre(c.to);
        sendMouse(grid, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The press alone already makes the pressed sample the drop target. On an empty cell the
        // target stays -1.
        EXPECT_EQ(box->list(1).dropTarget, c.from);
        sendMouse(grid, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // The target follows the pointer only when the drag began on a sample. From an empty cell,
        // moving over sample 4 must still leave it at -1.
        EXPECT_EQ(box->list(1).dropTarget, c.from < 0 ? -1 : c.to);
        sendMouse(grid, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        std::vector<int> order;
        for (int i = 0; i < 6; ++i) order.push_back(red1(*box->colorList(1).elementAt(i)));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(box->list(1).selected(), c.selected);
        EXPECT_EQ(notified, c.notifications);
        // Whatever the outcome, the release has to clear both marks. A source left behind would
        // let the next move go on with a finished drag.
        EXPECT_EQ(box->list(1).dragSource, -1);
        EXPECT_EQ(box->list(1).dropTarget, -1);
    }
}

TEST_F(ColourSamplesTest, ChosenSolidChangesOnlyKindAndColourOne) {
    // Both lists store sample 1 as selected, so each click on sample 0 below really changes the
    // selection. A click on the sample already selected notifies nobody.
    writeBytes(dir / "ColorSample.dat",
               Bytes()
                   .add(listRecord(0, 1, {solid(0x4000, 0x8000, 0xC000), solid(1, 2, 3)}))
                   .add(listRecord(0, 1,
                                   {colourSample(2, rgbColour(100, 0, 0), rgbColour(0, 200, 0),
                                                 Ramp{.repeat = 4, .style = 8}),
                                    colourSample(2, rgbColour(5, 5, 5))}))
                   .add(listRecord(0, -1, {})));
    auto box = colourBox();
    // This is the model's own colour, not a copy, so the clicks below show up in it.
    JQ::DataColorParaBase& colour = rig.model.colour();
    JQ::ColorSpec second;
    second.setRGB(10, 20, 30);
    // The second colour, the repeat and the kind get values that the solid sample does not have.
    // Whatever the click overwrites can then be told from what it must leave alone.
    colour.setColor2(second);
    colour.colorBlock().ramp.repeat = 7;
    colour.colorBlock().kind = JQ::colorKindGradient;

    QRect r;
    box->grid(0).cellRect(0, r);
    sendMouse(box->grid(0), QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton);
    sendMouse(box->grid(0), QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(colour.block().kind, JQ::colorKindSolid);
    EXPECT_EQ(red1(colour), 0x4000);
    JQ::ColorSpec c2;
    colour.color2(c2);
    // Blue 30 and repeat 7 are the values set above. The sample's own second colour is white and
    // its repeat is 1, so a copy of the whole block would show here.
    EXPECT_EQ(c2.blue(), 30);
    EXPECT_EQ(colour.block().ramp.repeat, 7);

    // The gradient page goes the other way: its sample also brings the second colour and the ramp,
    // so green 200, repeat 4 and style 8 replace the values that the solid left in place.
    box->pressTab(1);
    box->grid(1).cellRect(0, r);
    sendMouse(box->grid(1), QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton);
    sendMouse(box->grid(1), QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(colour.block().kind, JQ::colorKindGradient);
    EXPECT_EQ(red1(colour), 100);
    colour.color2(c2);
    EXPECT_EQ(c2.green(), 200);
    EXPECT_EQ(colour.block().ramp.repeat, 4);
    EXPECT_EQ(colour.block().ramp.style, 8);
}

TEST_F(ColourSamplesTest, SampleOfAnotherKindInAGridIsNeverApplied) {
    // A gradient sample sits in the solid list. The file is accepted as it is, so the check on the
    // kind has to come when the sample is applied.
    writeBytes(dir / "ColorSample.dat",
               Bytes()
                   .add(listRecord(0, 0, {colourSample(2, rgbColour(7, 7, 7))}))
                   .add(listRecord(0, -1, {}))
                   .add(listRecord(0, -1, {})));
    auto box = colourBox();
    const int32_t before = red1(rig.model.colour());
    // Sample 0 is selected, so a missing selection is not what stops it. Its red of 7 must not
    // reach the panel's colour.
    box->applySelected(rig.model.colour());
    EXPECT_EQ(red1(rig.model.colour()), before);
}

TEST_F(ColourSamplesTest, ToneSampleReplacesTheToneBlock) {
    writeBytes(dir / "ToneSample.dat",
               Bytes()
                   .add(listRecord(0, 0,
                                   {toneSample(2, rgbColour(300, 0, 0), rgbColour(0, 0, 900),
                                               Ramp{.mirror = 1})}))
                   .add(listRecord(0, -1, {})));
    auto box = toneBox();
    // Unlike a solid colour sample, a tone sample brings its second colour and its ramp along:
    // blue 900 and mirror 1 both arrive.
    box->applySelected(rig.model.tone());
    JQ::ColorSpec c;
    rig.model.tone().color2(c);
    EXPECT_EQ(c.blue(), 900);
    EXPECT_EQ(rig.model.tone().block().ramp.mirror, 1);
}

TEST_F(ColourSamplesTest, AddedSampleSelectsWhenNothingWasAndScrollCoversIt) {
    // 105 solids fill exactly 7 rows, the most that need no scrolling. One more starts an eighth
    // row and switches the bar on with a maximum of 1.
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, -1, solids(105)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    box->list(0).setSelected(-1);
    EXPECT_FALSE(box->scrollBar(0).isEnabled());
    auto record = JQ::DataColorParaBase::create(1);
    EXPECT_TRUE(box->addRecord(std::move(record)));
    EXPECT_EQ(box->list(0).count(), 106);
    // With nothing selected before, the first sample becomes the selected one, not the new sample
    // at index 105.
    EXPECT_EQ(box->list(0).selected(), 0);
    EXPECT_TRUE(box->scrollBar(0).isEnabled());
    EXPECT_EQ(box->scrollBar(0).maximum(), 1);

    // The colour lists take kinds 1, 2 and 3. For kind 4 there is no list, so the record is
    // refused.
    auto fourth = JQ::DataColorParaBase::create(4);
    fourth->colorBlock().kind = 4;
    EXPECT_FALSE(box->addRecord(std::move(fourth)));
}

TEST_F(ColourSamplesTest, GridPaintsSamplesFramesAndEmptyCells) {
    // The low bytes are all FF, so rounding would show: 0x10FF / 257 is about 16.9 and would round
    // to 0x11, while the high byte alone gives 0x10.
    writeBytes(dir / "ColorSample.dat",
               Bytes()
                   .add(listRecord(0, 1, {solid(0x10FF, 0x20FF, 0x30FF), solid(0xFFFF, 0, 0)}))
                   .add(listRecord(0, -1, {}))
                   .add(listRecord(0, -1, {})));
    auto box = colourBox();
    const QImage shot = box->grid(0).grab().toImage();
    // Sample 0: its colour's high bytes fill the 13 x 12 cell at (3, 3).
    EXPECT_EQ(shot.pixelColor(9, 9), QColor(0x10, 0x20, 0x30));
    // Sample 1, selected: two white frames, then black, then the red inside.
    EXPECT_EQ(shot.pixelColor(17, 9), QColor(Qt::white));
    // Cell 1 starts at x = 17, so the frames take x = 17 and 18 in white and 19 in black. The
    // point x = 23 is the middle of the cell, well inside them.
    EXPECT_EQ(shot.pixelColor(18, 9), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(19, 9), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(23, 9), QColor(255, 0, 0));
    // The third cell holds no sample.
    EXPECT_EQ(shot.pixelColor(37, 9), QColor(Qt::white));
}

TEST_F(ColourSamplesTest, PointerRestingOnASampleShowsThePopupUntilItMoves) {
    writeBytes(dir / "ColorSample.dat", Bytes()
                                            .add(listRecord(0, -1, solids(2)))
                                            .add(listRecord(0, -1, {}))
                                            .add(listRecord(0, -1, {})));
    auto box = colourBox();
    box->show();
    SampleGrid& grid = box->grid(0);
    // Started before the move is sent, so the measured time can only be longer than the hover
    // delay itself, never shorter for reasons of the test.
    QElapsedTimer resting;
    resting.start();
    sendMouse(grid, QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(waitForPopup(grid));
    // Qt's coarse timers may end up to 5 % early.
    EXPECT_GE(resting.elapsed(), SampleGrid::kHoverMs * 9 / 10)
        << "the pop-up waits for the pointer to rest";
    // One pixel to the right is still on sample 0. Any movement hides the pop-up, not only leaving
    // the cell.
    sendMouse(grid, QEvent::MouseMove, {10, 9}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(grid.popupShown());
}

// The pop-up of a resting pointer shows solid colours 64 x 64 and textures at their own size,
// the texture's pixels unscaled (left half red, right half blue).
TEST_F(ColourSamplesTest, ThePopupShowsATextureAtItsOwnSize) {
    auto colour = colourBox();
    auto tone = toneBox();
    // Builds a picture whose colour changes exactly at w / 2. The right part takes w - half
    // pixels, so an odd width would be covered as well.
    auto texture = [](int w, int h) {
        std::unique_ptr<JQ::FBitmap> image = createRgbLayer(w, h, false, false, 8);
        for (int y = 0; y < h; ++y) {
            const int half = w / 2;
            JQ::PixVec red, blue;
            for (uint16_t c : {uint16_t(0xFFFF), uint16_t(0), uint16_t(0)}) red.add(c);
            for (uint16_t c : {uint16_t(0), uint16_t(0), uint16_t(0xFFFF)}) blue.add(c);
            image->fillRowChecked({0, y}, half, red, false);
            image->fillRowChecked({half, y}, w - half, blue, false);
        }
        return image;
    };
    // Each record goes to the list for its kind: the solid to colour list 0, the colour texture to
    // colour list 2 and the tone texture to tone list 1. The lists were empty, so each one is the
    // first sample on its page.
    auto solidRecord = JQ::DataColorParaBase::create(1);
    auto colourTexture = JQ::DataColorParaBase::create(3);
    colourTexture->colorBlock().kind = 3;
    colourTexture->colorBlock().textureImage = texture(90, 50);
    auto toneTexture = JQ::DataToneParaBase::create(3);
    toneTexture->toneBlock().kind = 3;
    toneTexture->toneBlock().textureImage = texture(20, 110);
    ASSERT_TRUE(colour->addRecord(std::move(solidRecord)));
    ASSERT_TRUE(colour->addRecord(std::move(colourTexture)));
    ASSERT_TRUE(tone->addRecord(std::move(toneTexture)));
    struct Case {
        SampleBoxBase& box;
        int tab;
        QSize size;
        const char* why;
    };
    const Case cases[] = {{*colour, 0, {64, 64}, "solid colour"},
                          {*colour, 2, {90, 50}, "colour texture"},
                          {*tone, 1, {20, 110}, "tone texture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.box.show();
        c.box.pressTab(c.tab);
        SampleGrid& grid = c.box.grid(c.tab);
        // A point in the middle of cell 0: solid cells cover 3 to 15 across, the large cells 3 to
        // 36.
        const QPoint onFirst = c.tab == 0 ? QPoint(9, 9) : QPoint(20, 20);
        sendMouse(grid, QEvent::MouseMove, onFirst, Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(waitForPopup(grid));
        // The pop-up is found as a child object of the grid, although it is placed in screen
        // coordinates.
        auto* popup = grid.findChild<CPopupColorDlg*>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->size(), c.size);
        // It opens one pixel right of and below the pointer, so the pointer itself is not over it.
        EXPECT_EQ(popup->pos(), grid.mapToGlobal(onFirst) + QPoint(1, 1));
        if (c.size != QSize(64, 64)) {
            const QImage shot = popup->grab().toImage();
            const int w = c.size.width(), h = c.size.height();
            // The two points are the pixels on either side of the colour change, at the bottom and
            // at the top: for 90 x 50 they are (44, 49) and (45, 0). Scaling or an offset of one
            // pixel across would change one of them.
            EXPECT_EQ(shot.pixelColor(w / 2 - 1, h - 1), QColor(255, 0, 0));
            EXPECT_EQ(shot.pixelColor(w / 2, 0), QColor(0, 0, 255));
        }
        // Hides the pop-up before the next case, whose grid may belong to the same box.
        sendMouse(grid, QEvent::MouseMove, onFirst + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
        EXPECT_FALSE(grid.popupShown());
        c.box.hide();
    }
}

TEST_F(ColourSamplesTest, ControlsCarryTheirIdsAndPlaces) {
    auto colour = colourBox();
    auto tone = toneBox();
    struct Place {
        QWidget* box;
        const char* id;
        QRect rect;
    };
    // The controls are found by object name, which holds their number. The places are in the
    // coordinates of each control's parent, as geometry() gives them.
    const Place places[] = {
        {colour.get(), "2448", {2, 5, 58, 19}},     {colour.get(), "2451", {125, 5, 57, 19}},
        {colour.get(), "2452", {4, 29, 213, 110}},  {colour.get(), "2454", {4, 29, 213, 111}},
        {colour.get(), "2453", {217, 32, 16, 104}}, {colour.get(), "2457", {217, 32, 16, 105}},
        {tone.get(), "2471", {121, 5, 117, 19}},    {tone.get(), "2474", {4, 29, 213, 111}},
        {tone.get(), "2475", {217, 32, 16, 105}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        auto* w = p.box->findChild<QWidget*>(p.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
    }
    colour->pressTab(2);
    // The box is never shown in this test, so isVisible() would be false for each control.
    // isVisibleTo() tells whether a control would show if the box did.
    EXPECT_FALSE(colour->grid(0).isVisibleTo(colour.get()));
    EXPECT_TRUE(colour->grid(2).isVisibleTo(colour.get()));
    EXPECT_TRUE(colour->tabButton(2).isPressed());
    EXPECT_FALSE(colour->tabButton(0).isPressed());
    colour->setHideTabs(true);
    EXPECT_FALSE(colour->tabButton(0).isVisibleTo(colour.get()));
}

// The factory files the build writes beside the program read whole, every sample of its list's
// kind; the textures are pictures Qt reads, and the texture samples of both files are those
// pictures at 100 %, pixel for pixel as Qt reads them.
TEST_F(ColourSamplesTest, FactoryFilesBesideTheProgramReadWhole) {
    // Taken from the folder of the test program, two levels up and into "app", so the test does
    // not depend on the current directory.
    const std::filesystem::path program =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." /
        "app";
    if (!std::filesystem::exists(program / "DefColorSample.dat"))
        GTEST_SKIP() << "the program's data files are not built";
    // Boxes that find no file of their own, then read the factory files.
    CpColorSampleBox colour(rig.model, {dir / "none", dir / "no defaults"}, nullptr);
    CpToneSampleBox tone(rig.model, {dir / "none", dir / "no defaults"}, nullptr);
    EXPECT_TRUE(colour.readFile(program / "DefColorSample.dat"));
    EXPECT_TRUE(tone.readFile(program / "DefToneSample.dat"));
    // List i of the colour box holds kind i + 1. The tone box has no solid list, so its two lists
    // hold kinds 2 and 3.
    const int colourKinds[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(colour.list(i).count(), 0) << i;
        for (int k = 0; k < colour.list(i).count(); ++k)
            EXPECT_EQ(colour.list(i).kindAt(k), colourKinds[i]);
    }
    const int toneKinds[] = {2, 3};
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(tone.list(i).count(), 0) << i;
        for (int k = 0; k < tone.list(i).count(); ++k)
            EXPECT_EQ(tone.list(i).kindAt(k), toneKinds[i]);
    }
    // The order has to match the order of the samples in both files, since sample k is compared
    // with picture k.
    const char* names[] = {"Checks.bmp", "Stripes.bmp", "Dots.bmp", "Bricks.bmp"};
    // Exactly four samples are required before the loop, which takes elements 0 to 3 from both
    // lists.
    ASSERT_EQ(colour.list(2).count(), 4);
    ASSERT_EQ(tone.list(1).count(), 4);
    for (int k = 0; k < 4; ++k) {
        // Converted to RGB32 because QImage treats pictures of different formats as unequal. The
        // pixels then decide the comparison below.
        const QImage texture =
            QImage(QString::fromStdString((program / "Texture" / names[k]).string()))
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(texture.size(), QSize(32, 32)) << names[k];
        JQ::DataColorParaBase* sample = colour.colorList(2).elementAt(k);
        JQ::DataToneParaBase* toneSample = tone.toneList(1).elementAt(k);
        ASSERT_TRUE(sample && toneSample);
        // Both records are checked through their shared block type, so the colour and the tone
        // texture go through the same three checks.
        for (JQ::ColorToneBlock* block : {&sample->block(), &toneSample->block()}) {
            EXPECT_EQ(block->textureScale, 1.0f) << names[k];
            // Stops the test if the block has no texture, since the next line dereferences it.
            ASSERT_TRUE(block->textureImage) << names[k];
            EXPECT_EQ(textureToImage(*block->textureImage), texture) << names[k];
        }
    }
}

}  // namespace
