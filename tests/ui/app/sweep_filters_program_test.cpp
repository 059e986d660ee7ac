// Every item of the Filter menu as a user meets it in the running program: it is enabled on a
// picture; its dialog, with the preview switched on, shows the filter on the picture, Esc takes
// the preview back and leaves the picture, its undo list and its unmodified state as they were,
// and OK keeps exactly what the preview showed as one undo step that marks the document
// modified; Ctrl+G's command runs it again, and undoing both gives the picture back unmodified.
// The filters that lay their pattern over the whole layer show, under a selection, the picture
// that OK keeps: inside the selection what the run without a selection gives, outside the
// picture as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/filter_makers.h"
#include "filters/filter_table.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/control_id.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/message_event.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "recorder/macro_cmd.h"
#include "recorder/macro_command_table.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/filter_dialogs/base/filter_family_table.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/view_filter_wiring.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kRepeat = 33401;
constexpr int kFilteredWidth = 72, kFilteredHeight = 56;
constexpr uint32_t kWorkerStart = 1125, kWorkerEnd = 1126;
const char* const kFilterMenu = "ﾌｨﾙﾀ(&L)";

// The six commands that run at once, without a dialog.
constexpr std::array<int32_t, 6> kOneShots{33402, 33405, 33412, 33417, 33447, 35164};

// Dialogs that open on values which change nothing (a tone curve, a balance or a shift of 0, a
// tolerance no pixel lies within, no scroll): a value typed into one of their edits first.
struct Typed {
    int32_t id;
    const char* edit;  // the edit's control id
    const char* text;
};
constexpr Typed kTyped[] = {
    {33406, "1575", "60"},   // input black
    {33407, "3268", "60"},   // cyan to red
    {33408, "3275", "120"},  // contrast
    {33409, "1638", "200"},  // tolerance
    {33455, "3150", "17"},   // sideways shift
};

const Typed* typedFor(int32_t id) {
    for (const Typed& t : kTyped)
        if (t.id == id) return &t;
    return nullptr;
}

// The filters whose pattern covers the whole layer whatever the selection. Those that read the
// selection besides (an echo, a moved pixel or a cell average takes only selected pixels; the
// scroll moves the selection with the colour) give, inside the selection, other pixels than
// the run without one.
struct WholeLayer {
    int32_t id;
    bool readsSelection;
};
constexpr WholeLayer kWholeLayer[] = {
    {33422, true},   // mirage
    {33423, false},  // motion blur
    {33424, false},  // zoom
    {33425, false},  // backlight
    {33426, false},  // cross light
    {33429, true},   // diffusion
    {33430, false},  // wind
    {33432, true},   // thorn
    {33434, false},  // line drawing
    {33439, false},  // tile
    {33443, true},   // circle
    {33455, true},   // scroll
};

std::vector<int32_t> menuFilterIds() {
    std::vector<int32_t> ids(kOneShots.begin(), kOneShots.end());
    for (const FilterTableRow& row : FilterTable) ids.push_back(row.id);
    return ids;
}

// One pixel of the layer: up to four colour channels and the opacity.
using Pixel = std::array<uint16_t, 5>;
using Picture = std::vector<Pixel>;

// Counts the filter worker's start and end messages the view handles.
class WorkerWatch : public QObject {
  public:
    int starts = 0, ends = 0;
    QElapsedTimer sinceEnd;

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        if (e->type() == messageEventType(kWorkerStart)) ++starts;
        if (e->type() == messageEventType(kWorkerEnd)) {
            ++ends;
            sinceEnd.restart();
        }
        return QObject::eventFilter(object, e);
    }
};

// The control clock the program runs on in these tests: it follows the steady clock, and a
// dialog driver can move it on at once by the longest wait a delayed preview makes (the filter
// dialogs' previews and the rendering timers that wait on this clock), so that a pending wait
// runs now instead of the driver waiting until none can still start.
class SkippingControlClock : public platform::ManualControlClock {
  public:
    static constexpr int64_t kLongestPreviewWaitMs = 500;

    SkippingControlClock() : ManualControlClock(steadyMs()) {
        QObject::connect(&follow_, &QTimer::timeout, [this] { catchUp(); });
        follow_.start(5);
    }
    ~SkippingControlClock() override {
        // Timers still running go on on the steady clock, as they would without this one.
        follow_.stop();
        platform::setControlClock(nullptr);
        const std::vector<platform::ControlTimer*> running = running_;
        for (platform::ControlTimer* timer : running) timer->start(timer->periodMs());
    }
    void arm(platform::ControlTimer& timer) override {
        ManualControlClock::arm(timer);
        if (std::ranges::find(running_, &timer) == running_.end()) running_.push_back(&timer);
    }
    void disarm(platform::ControlTimer& timer) override {
        ManualControlClock::disarm(timer);
        std::erase(running_, &timer);
    }
    // Every wait due within the longest preview wait from now runs now.
    void skipPreviewWaits() {
        ahead_ += kLongestPreviewWaitMs;
        catchUp();
    }

  private:
    static int64_t steadyMs() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void catchUp() {
        // A timer's tick may open a message box, whose event loop comes back here.
        if (advancing_) return;
        advancing_ = true;
        const int64_t target = steadyMs() + ahead_;
        if (target > nowMs()) advance(target - nowMs());
        advancing_ = false;
    }

    QTimer follow_;
    std::vector<platform::ControlTimer*> running_;
    int64_t ahead_ = 0;
    bool advancing_ = false;
};

// What the dialogs of one command showed and were answered with.
struct Answered {
    int dialogs = 0;
    bool previewSwitchedOn = false;
    Picture shown;  // the picture when the dialog was answered
    std::vector<std::string> messages;
    std::vector<std::string> titles;  // of the dialogs, in order
};

// Answers the filter dialogs the program opens: switches the preview on (and types a value where
// the table says), runs a pending delayed preview at once (the clock skips its wait) and waits
// until no preview runs (a run marks the document busy within the call that starts it, and
// clears the mark when its end is handled), notes the picture then and answers with OK or Esc.
// Message boxes are answered with their default button and their texts kept.
class FilterDialogDriver {
  public:
    FilterDialogDriver(WorkerWatch& watch, std::function<Picture()> snapshot, bool confirm,
                       const Typed* typed, bool withPreview = true,
                       SkippingControlClock* clock = nullptr, std::function<bool()> busy = nullptr)
        : watch_(watch),
          snapshot_(std::move(snapshot)),
          confirm_(confirm),
          typed_(typed),
          withPreview_(withPreview),
          clock_(clock),
          busy_(std::move(busy)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    Answered answered;

  private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answered.messages.push_back(box->text().toStdString());
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->reject();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) return;
        if (dialog != current_) {
            current_ = dialog;
            ++answered.dialogs;
            answered.titles.push_back(dialog->windowTitle().toStdString());
            startsAtOpen_ = watch_.starts;
            opened_.start();
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (withPreview_ && box->text().contains(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ")) &&
                    box->isEnabled() && !box->isChecked()) {
                    box->click();
                    answered.previewSwitchedOn = true;
                }
            if (typed_) {
                auto* edit = dialog->findChild<QLineEdit*>(QString::fromUtf8(typed_->edit));
                EXPECT_TRUE(edit) << "edit " << typed_->edit;
                if (edit) {
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromUtf8(typed_->text));
                }
            }
            if (withPreview_) return;
        }
        if (withPreview_ && !settled()) return;
        answered.shown = snapshot_();
        current_ = nullptr;
        if (!confirm_) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault() && b->isEnabled()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "a dialog without an enabled default button";
        dialog->reject();
    }

    // No run going on, and none pending: with the clock, a delayed preview's wait is skipped and
    // the state must hold over two rounds of the event loop (a start posted by the click or the
    // wait is handled in between); without it, no run started for longer than such a wait.
    bool settled() {
        if (!clock_ || !busy_) {
            const bool started = watch_.starts > startsAtOpen_;
            const qint64 quiet = started ? watch_.sinceEnd.elapsed() : opened_.elapsed();
            return watch_.starts == watch_.ends && quiet >= 450;
        }
        clock_->skipPreviewWaits();
        if (busy_() || watch_.starts != watch_.ends) {
            quietRounds_ = 0;
            return false;
        }
        return ++quietRounds_ >= 2;
    }

    WorkerWatch& watch_;
    std::function<Picture()> snapshot_;
    bool confirm_;
    const Typed* typed_;
    bool withPreview_;
    SkippingControlClock* clock_;
    std::function<bool()> busy_;
    QTimer timer_;
    QDialog* current_ = nullptr;
    int startsAtOpen_ = 0;
    int quietRounds_ = 0;
    QElapsedTimer opened_;
};

class SweepFiltersProgramTest : public appuitest::ProgramTest,
                                public ::testing::WithParamInterface<int32_t> {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        controlClock = std::make_unique<SkippingControlClock>();
        registerFilterCommandMakers();
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
        installViewFilterSeams();
        setFilterSeedSource(&clock_);
    }
    void TearDown() override {
        if (view) view->removeEventFilter(&watch);
        setFilterSeedSource(nullptr);
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
        registerFilterCommandMakers();
        controlClock.reset();
    }

    // The program on a picture of random colours, saved by Qt.
    void start() {
        QImage image(kFilteredWidth, kFilteredHeight, QImage::Format_RGB32);
        std::mt19937 rng(8);
        for (int y = 0; y < kFilteredHeight; ++y)
            for (int x = 0; x < kFilteredWidth; ++x)
                image.setPixel(x, y, qRgb(int(rng() % 256), int(rng() % 256), int(rng() % 256)));
        const std::filesystem::path path = files() / "picture.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        ASSERT_TRUE(startProgram({path.string()}));
        frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        view->installEventFilter(&watch);
    }

    Picture picture() const {
        JQ::FBitmap* layer = doc->state.folder->child(0);
        Picture out;
        if (!layer) return out;
        for (int32_t y = 0; y < layer->height; ++y)
            for (int32_t x = 0; x < layer->width; ++x) {
                JQ::PixVec c;
                layer->getColor({x, y}, c);
                Pixel p{};
                for (int32_t k = 0; k < std::min<int32_t>(c.size(), 4); ++k)
                    p[size_t(k)] = c.get(k);
                p[4] = layer->opequePlane ? uint16_t(layer->opequePlane->getPixel({x, y})) : 0xFFFF;
                out.push_back(p);
            }
        return out;
    }

    // The command through the frame as the menu item sends it, its dialog answered.
    // With the preview, the dialog is answered once its preview has run; without, at once. The
    // repeat command is sent with its key, Ctrl+G, where the focus is.
    Answered run(uint32_t id, bool confirm, bool withPreview = true) {
        FilterDialogDriver driver(
            watch, [this] { return picture(); }, confirm,
            typedFor(int32_t(id == kRepeat ? repeated : id)), withPreview, controlClock.get(),
            [this] { return doc->busy != 0; });
        if (id != kRepeat && confirm) repeated = id;
        if (id == kRepeat) {
            // The user's place: the main window active, the document's view holding the focus.
            frame->activateWindow();
            pumpUntil([this] { return QApplication::activeWindow() == frame; }, 2000);
            view->setFocus();
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus);
            if (focus) QTest::keyClick(focus, Qt::Key_G, Qt::ControlModifier);
        } else {
            EXPECT_TRUE(frame->routeCommand(id));
        }
        EXPECT_TRUE(pumpUntil(
            [this] { return doc->busy == 0 && !QApplication::activeModalWidget(); }, 30000));
        return driver.answered;
    }

    QAction* menuItem(uint32_t id) const {
        for (QMenu* menu : frame->menusOf(frame->shownMenu()))
            if (menu->title() == QString::fromUtf8(kFilterMenu)) return find(*menu, id);
        return nullptr;
    }
    static QAction* find(QMenu& menu, uint32_t id) {
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu()) {
                if (QAction* found = find(*sub, id)) return found;
            } else if (CMDIFrameWnd::commandOf(*action) == id) {
                return action;
            }
        }
        return nullptr;
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }

    bool selectedAt(int32_t x, int32_t y) const {
        JQ::FBitmapRoot& root = *doc->state.root;
        JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
        if (!channel) return false;
        const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
        if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) return false;
        return channel->getPixel({cx, cy}) != 0;
    }

    // The same second for every run, so that the filters seeded from the clock repeat.
    const FixedFilterSeedSource clock_{1700000000};
    std::unique_ptr<SkippingControlClock> controlClock;
    WorkerWatch watch;
    uint32_t repeated = 0;
    CMDIFrameWnd* frame = nullptr;
    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
};

std::string nameOf(const ::testing::TestParamInfo<int32_t>& info) {
    return "Command" + std::to_string(info.param);
}

int differing(const Picture& a, const Picture& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

using SweepFilterMenu = SweepFiltersProgramTest;

TEST_P(SweepFilterMenu, PreviewCancelOkRepeatUndoAndTheModifiedMark) {
    const int32_t id = GetParam();
    start();
    const bool oneShot = std::find(kOneShots.begin(), kOneShots.end(), id) != kOneShots.end();
    QAction* item = menuItem(uint32_t(id));
    ASSERT_NE(item, nullptr) << "not in the Filter menu";
    ASSERT_TRUE(frame->queryCommand(uint32_t(id)).enabled());
    const Picture before = picture();
    ASSERT_EQ(before.size(), size_t(kFilteredWidth * kFilteredHeight));
    ASSERT_FALSE(doc->IsModified());
    const int32_t undo0 = doc->state.undo.undoCount();

    if (!oneShot) {
        const Answered cancelled = run(uint32_t(id), false);
        EXPECT_EQ(cancelled.dialogs, 1);
        EXPECT_EQ(differing(picture(), before), 0) << "Esc after a preview";
        EXPECT_EQ(doc->state.undo.undoCount(), undo0);
        EXPECT_FALSE(doc->IsModified()) << "Esc after a preview";
    }

    const Answered confirmed = run(uint32_t(id), true);
    EXPECT_EQ(confirmed.dialogs, oneShot ? 0 : 1);
    const Picture after = picture();
    EXPECT_GT(differing(after, before), 0) << "OK changed nothing";
    EXPECT_TRUE(confirmed.messages.empty())
        << (confirmed.messages.empty() ? "" : confirmed.messages.front());
    if (confirmed.previewSwitchedOn) {
        EXPECT_GT(differing(confirmed.shown, before), 0) << "the preview showed nothing";
        EXPECT_EQ(differing(after, confirmed.shown), 0) << "OK kept another picture than shown";
    }
    EXPECT_EQ(doc->state.undo.undoCount(), undo0 + 1);
    EXPECT_TRUE(doc->IsModified());

    // Ctrl+G's command: the same filter again.
    ASSERT_TRUE(frame->queryCommand(kRepeat).enabled());
    const Answered repeated = run(kRepeat, true, false);
    EXPECT_EQ(repeated.dialogs, oneShot ? 0 : 1);
    EXPECT_EQ(doc->state.undo.undoCount(), undo0 + 2);

    ASSERT_TRUE(frame->routeCommand(kUndo));
    ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    EXPECT_EQ(differing(picture(), after), 0) << "one undo: the first run's picture";
    ASSERT_TRUE(frame->routeCommand(kUndo));
    ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    EXPECT_EQ(differing(picture(), before), 0) << "both undone";
    EXPECT_FALSE(doc->IsModified()) << "undone back to the opened picture";
}

INSTANTIATE_TEST_SUITE_P(Items, SweepFilterMenu, ::testing::ValuesIn(menuFilterIds()), nameOf);

using SweepWholeLayerFilters = SweepFiltersProgramTest;

TEST_P(SweepWholeLayerFilters, UnderASelectionThePreviewShowsWhatOkKeeps) {
    const int32_t id = GetParam();
    const bool readsSelection = std::ranges::find(kWholeLayer, id, &WholeLayer::id)->readsSelection;
    start();
    const Picture before = picture();
    // The random numbers go on from run to run: both runs start from the same state, so an
    // effect that draws them lays the same pattern.
    setRuntimeRandomFirstState(1);
    const Answered whole = run(uint32_t(id), true);
    ASSERT_EQ(whole.dialogs, 1);
    const Picture wholeRun = picture();
    ASSERT_GT(differing(wholeRun, before), 0);
    ASSERT_TRUE(frame->routeCommand(kUndo));
    ASSERT_EQ(differing(picture(), before), 0);

    getCommandPanel().selectTool(kToolSelectRect);
    mouse(QEvent::MouseButtonPress, 9, 7);
    mouse(QEvent::MouseMove, 30, 30);
    mouse(QEvent::MouseMove, 50, 41);
    mouse(QEvent::MouseButtonRelease, 50, 41);
    ASSERT_TRUE(selectedAt(30, 30));
    ASSERT_FALSE(selectedAt(60, 50));
    std::vector<bool> selected(size_t(kFilteredWidth * kFilteredHeight));
    for (int y = 0; y < kFilteredHeight; ++y)
        for (int x = 0; x < kFilteredWidth; ++x)
            selected[size_t(y * kFilteredWidth + x)] = selectedAt(x, y);

    setRuntimeRandomFirstState(1);
    const Answered under = run(uint32_t(id), true);
    ASSERT_EQ(under.dialogs, 1);
    ASSERT_TRUE(under.previewSwitchedOn);
    const Picture after = picture();
    EXPECT_EQ(differing(after, under.shown), 0) << "OK kept another picture than the preview";
    int inside = 0, outside = 0, changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (selected[i]) {
            inside += after[i] != wholeRun[i];
            changed += after[i] != before[i];
        } else {
            outside += after[i] != before[i];
        }
    }
    EXPECT_GT(changed, 0);
    if (!readsSelection) {
        EXPECT_EQ(inside, 0) << "inside the selection, against the run without one";
    }
    EXPECT_EQ(outside, 0) << "outside the selection";
}

std::vector<int32_t> wholeLayerIds() {
    std::vector<int32_t> ids;
    for (const WholeLayer& w : kWholeLayer) ids.push_back(w.id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(Items, SweepWholeLayerFilters, ::testing::ValuesIn(wholeLayerIds()),
                         nameOf);

// Every item on a 16-bit picture and on a CMYK one: enabled, confirmed at once (the final run
// without a preview), it changes the picture without a message as one undo step that gives the
// picture back. On CMYK the engines that work on three channels only leave the layer as it is.
enum class Kind { Rgb16, Cmyk };

constexpr int32_t kUnchangedOnCmyk[] = {
    33403,  // two-tone
    33405,  // auto levels: four channels take no allowance, so the full range stays
    33425,  // backlight
    33426,  // cross light
    33427,  // solarisation
    33431,  // oil painting
    33432,  // thorn
    33434,  // line drawing
    33436,  // light and shadow
    33439,  // tile
    33441,  // patchwork
    33442,  // beads
    33451,  // brightness minimum
    33452,  // brightness maximum
};

std::string kindName(Kind k) {
    return k == Kind::Rgb16 ? "Rgb16Bit" : "Cmyk";
}

class SweepFilterKind : public SweepFiltersProgramTest {
  protected:
    Kind kind() const { return Kind(GetParam()); }
};

TEST_P(SweepFilterKind, EveryItemRunsAndUndoes) {
    const Kind k = kind();
    start();
    const Answered changed = run(k == Kind::Rgb16 ? 33120 : 33119, true, false);
    EXPECT_TRUE(changed.messages.empty());
    const int32_t channels = k == Kind::Cmyk ? 4 : 3;
    JQ::PixVec probe;
    doc->state.folder->child(0)->getColor({0, 0}, probe);
    ASSERT_EQ(probe.size(), channels);
    for (const int32_t id : menuFilterIds()) {
        SCOPED_TRACE("command " + std::to_string(id));
        EXPECT_TRUE(frame->queryCommand(uint32_t(id)).enabled());
        const Picture before = picture();
        const int32_t undo = doc->state.undo.undoCount();
        const Answered answered = run(uint32_t(id), true, false);
        EXPECT_TRUE(answered.messages.empty())
            << (answered.messages.empty() ? "" : answered.messages.front());
        const bool unchanged = k == Kind::Cmyk && std::ranges::find(kUnchangedOnCmyk, id) !=
                                                      std::end(kUnchangedOnCmyk);
        if (unchanged) {
            EXPECT_EQ(differing(picture(), before), 0);
            continue;
        }
        if (differing(picture(), before) == 0) {
            ADD_FAILURE() << "OK changed nothing";
            continue;
        }
        EXPECT_EQ(doc->state.undo.undoCount(), undo + 1);
        doc->state.folder->child(0)->getColor({0, 0}, probe);
        EXPECT_EQ(probe.size(), channels);
        ASSERT_TRUE(frame->routeCommand(kUndo));
        ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
        EXPECT_EQ(differing(picture(), before), 0) << "undone";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SweepFilterKind,
                         ::testing::Values(int32_t(Kind::Rgb16), int32_t(Kind::Cmyk)),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return kindName(Kind(info.param));
                         });

// Ctrl+G runs the last filter confirmed, not one whose dialog was cancelled since.
TEST_F(SweepFilterMenu, CtrlGRepeatsTheLastConfirmedFilter) {
    start();
    const int32_t undo0 = doc->state.undo.undoCount();
    EXPECT_EQ(run(33439, true, false).dialogs, 1);   // tile
    EXPECT_EQ(run(33438, false, false).dialogs, 1);  // mosaic, cancelled
    const Answered repeated = run(kRepeat, true, false);
    ASSERT_EQ(repeated.titles.size(), 1u);
    EXPECT_EQ(repeated.titles.front(), "ﾀｲﾙ");
    EXPECT_EQ(doc->state.undo.undoCount(), undo0 + 2);
}

// Each item recorded as a step of a new recorder and played back without its dialog on the
// picture as it was gives the picture that OK gave; the filters that seed their pattern from a
// counter of their runs lay a new pattern at every run, and those that draw from the generator
// without seeding it go on from where the last run left it, so their playback only changes the
// picture.
constexpr int32_t kNewPatternEveryRun[] = {
    35146, 35152, 35155,  // crack, winding, ripples: a counter of their runs
    33425, 33429, 33430,  // backlight, diffusion, wind: the generator goes on
    33431, 33433, 33434,  // oil painting, hatching, line engraving
    33441, 33464, 35154,  // patchwork, torn paper, slash
    35157,                // cellophane
};

TEST_F(SweepFilterMenu, EveryItemRecordedPlaysBackAsItRan) {
    start();
    auto* main = dynamic_cast<CZudMainFrame*>(frame);
    ASSERT_NE(main, nullptr);
    UZudEleMacro* book = recorderBook();
    ASSERT_NE(book, nullptr);
    CpBookBox::instance()->selectTab(kRecorderBookTab);
    CEleMacroView& rows = book->rows();
    MacroBookList& list = rows.list();
    const Picture before = picture();
    for (const int32_t id : menuFilterIds()) {
        SCOPED_TRACE("command " + std::to_string(id));
        ASSERT_EQ(rows.runCommand(kMacroNewRecorder), 1);
        ASSERT_EQ(main->recording, 1);
        const int32_t recorder = list.current.recorder;
        run(uint32_t(id), true, false);
        rows.stopRecording();
        ASSERT_EQ(main->recording, 0);
        const Picture ran = picture();
        ASSERT_EQ(list.recorders[size_t(recorder)]->steps.size(), 1u);
        CMacroCmd& step = *list.recorders[size_t(recorder)]->steps.front();
        EXPECT_EQ(step.command()->getCode(), macroCodeOfCommand(id));
        ASSERT_TRUE(frame->routeCommand(kUndo));
        ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
        ASSERT_EQ(differing(picture(), before), 0);

        step.setFlagDialog(false);
        list.current = {recorder, -1};
        const int32_t undo = doc->state.undo.undoCount();
        FilterDialogDriver none(
            watch, [this] { return picture(); }, false, nullptr, false);
        rows.playRecorder(false, false);
        ASSERT_TRUE(pumpUntil([&] { return doc->busy == 0 && !list.playing(); }, 30000));
        EXPECT_EQ(none.answered.dialogs, 0);
        if (std::ranges::find(kNewPatternEveryRun, id) != std::end(kNewPatternEveryRun)) {
            EXPECT_GT(differing(picture(), before), 0) << "played back";
        } else {
            EXPECT_EQ(differing(picture(), ran), 0) << "played back";
        }
        EXPECT_EQ(doc->state.undo.undoCount(), undo + 1);
        ASSERT_TRUE(frame->routeCommand(kUndo));
        ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    }
}

// A recorded filter step reconfigured (its dialog shown) keeps what the user changed there; a
// playback with the dialog runs what the user chose and leaves the step as it was.
TEST_F(SweepFilterMenu, ReconfiguredThroughItsDialogAStepKeepsTheChangedValue) {
    start();
    UZudEleMacro* book = recorderBook();
    ASSERT_NE(book, nullptr);
    CpBookBox::instance()->selectTab(kRecorderBookTab);
    CEleMacroView& rows = book->rows();
    MacroBookList& list = rows.list();
    ASSERT_EQ(rows.runCommand(kMacroNewRecorder), 1);
    const int32_t recorder = list.current.recorder;
    run(33455, true, false);  // scroll, 17 to the right
    rows.stopRecording();
    ASSERT_EQ(list.recorders[size_t(recorder)]->steps.size(), 1u);
    CMacroCmd& step = *list.recorders[size_t(recorder)]->steps.front();
    const auto dx = [&step] {
        const std::span<const uint8_t> block = step.command()->params();
        if (block.size() < 8) return INT32_MIN;
        return int32_t(uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 |
                       uint32_t(block[7]) << 24);
    };
    ASSERT_EQ(dx(), 17);
    ASSERT_TRUE(step.showDialog());

    const Typed left{33455, "3150", "-9"};
    {
        list.current = {recorder, -1};
        FilterDialogDriver driver(
            watch, [this] { return picture(); }, true, &left, false);
        rows.playRecorder(false, false);
        ASSERT_TRUE(pumpUntil([&] { return doc->busy == 0 && !list.playing(); }, 30000));
        EXPECT_EQ(driver.answered.dialogs, 1);
        EXPECT_EQ(dx(), 17) << "a playback";
    }
    list.current = {recorder, 0};
    FilterDialogDriver driver(
        watch, [this] { return picture(); }, true, &left, false);
    rows.reconfigureStep();
    ASSERT_TRUE(pumpUntil([&] { return doc->busy == 0 && !list.playing(); }, 30000));
    EXPECT_EQ(driver.answered.dialogs, 1);
    EXPECT_EQ(dx(), -9) << "reconfigured";
}

// Runs a function on each dialog the program opens, then answers it at once.
class DialogVisitor {
  public:
    DialogVisitor(std::function<void(QDialog&)> visit, bool confirm)
        : visit_(std::move(visit)), confirm_(confirm) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<QMessageBox*>(dialog)) return;
            ++dialogs;
            visit_(*dialog);
            if (!confirm_) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled()) {
                    b->click();
                    return;
                }
            dialog->reject();
        });
        timer_.start();
    }
    int dialogs = 0;

  private:
    std::function<void(QDialog&)> visit_;
    bool confirm_;
    QTimer timer_;
};

// The first edit a user can type a number into: enabled, shown, not read-only, holding a number.
QLineEdit* firstNumberEdit(QDialog& dialog) {
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        bool number = false;
        edit->text().toInt(&number);
        bool named = false;
        edit->objectName().toInt(&named);
        if (named && number && edit->isEnabled() && edit->isVisible() && !edit->isReadOnly())
            return edit;
    }
    return nullptr;
}

// A parameter dialog confirmed with a typed value opens again with it when its OK stores the
// record (the family table's last column) or it keeps no store (mosaic, tile), else with the
// values it first opened with; the preview is off at every opening.
TEST_F(SweepFilterMenu, DialogsReopenWithTheValuesOkStored) {
    start();
    int checked = 0;
    for (const FilterTableRow& row : FilterTable) {
        SCOPED_TRACE("command " + std::to_string(row.id));
        QString name, first, typed, reopened;
        bool previewOnAtReopen = false;
        std::string caption;
        {
            DialogVisitor visit(
                [&](QDialog& dialog) {
                    caption = dialog.windowTitle().toStdString();
                    QLineEdit* edit = firstNumberEdit(dialog);
                    if (!edit) return;
                    name = edit->objectName();
                    first = edit->text();
                    edit->setFocus();
                    edit->selectAll();
                    const int n = first.toInt();
                    QTest::keyClicks(edit, QString::number(n >= 100 ? n - 1 : n + 1));
                    typed = edit->text();
                },
                true);
            ASSERT_TRUE(frame->routeCommand(uint32_t(row.id)));
            ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 30000));
        }
        if (name.isEmpty()) continue;
        {
            DialogVisitor visit(
                [&](QDialog& dialog) {
                    if (auto* edit = dialog.findChild<QLineEdit*>(name)) reopened = edit->text();
                    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                        if (box->text().contains(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ")) && box->isChecked())
                            previewOnAtReopen = true;
                },
                false);
            ASSERT_TRUE(frame->routeCommand(uint32_t(row.id)));
            ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 30000));
        }
        EXPECT_FALSE(previewOnAtReopen);
        const FilterFamilyRow* family = nullptr;
        for (const FilterFamilyRow& f : filterFamilyTable())
            if (caption == f.caption) family = &f;
        // The tone-curve and hue windows are dialogs of their own, outside the table.
        if (!family) continue;
        ++checked;
        // The platform dialogs keep no store: their records stay as last left.
        const bool kept = family->storesOnOk || family->base == FilterDialogBase::PlatformDialog;
        EXPECT_EQ(reopened.toStdString(), (kept ? typed : first).toStdString())
            << caption << " edit " << name.toStdString() << " first " << first.toStdString()
            << " typed " << typed.toStdString();
        ASSERT_TRUE(frame->routeCommand(kUndo));
        ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    }
    EXPECT_GT(checked, 60);
}

// White to transparent on a float is refused with the filter's message, float and layer kept.
TEST_F(SweepFilterMenu, WhiteToTransparentOnAFloatSaysItIsRefused) {
    start();
    ASSERT_TRUE(frame->routeCommand(33501));  // select all
    ASSERT_TRUE(frame->routeCommand(33508));  // the selection floats
    ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    ASSERT_TRUE(frame->queryCommand(33510).enabled()) << "a float to put down";
    JQ::FBitmapRoot& root = *doc->state.root;
    ASSERT_EQ(root.editList.count, 1);
    const auto floatPixel = [&root] {
        JQ::PixVec c;
        root.editList[0]->getColor({5, 5}, c);
        return c.size() > 0 ? c.get(0) : -1;
    };
    const int floatBefore = floatPixel();
    const Picture before = picture();
    const int32_t undo = doc->state.undo.undoCount();
    ASSERT_TRUE(frame->queryCommand(35164).enabled());
    const Answered refused = run(35164, true, false);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages.front(), "フロートは処理できないフィルタです。");
    EXPECT_EQ(floatPixel(), floatBefore);
    EXPECT_EQ(differing(picture(), before), 0);
    EXPECT_EQ(doc->state.undo.undoCount(), undo);
}

// Without a document every item of the Filter menu and its repeat command are greyed.
class SweepFiltersWithoutDocument : public appuitest::ProgramTest {};

TEST_F(SweepFiltersWithoutDocument, EveryItemIsGreyed) {
    ASSERT_TRUE(startProgram());
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetActiveDocument(), nullptr);
    std::vector<int32_t> ids = menuFilterIds();
    ids.push_back(int32_t(kRepeat));
    for (const int32_t id : ids)
        EXPECT_FALSE(frame->queryCommand(uint32_t(id)).enabled()) << "command " << id;
}

}  // namespace

// 初期設定 in a filter dialog brings every control back to the defaults on screen, also what the
// dialog draws itself from its settings: the 3D geometry dialog's light-colour swatch shows white
// again after a colour was chosen.
namespace {

constexpr uint32_t kResetGeometryCommand = 33456;  // ﾌｨﾙﾀ > ﾌﾞﾛｯｸ > 3Dｼﾞｵﾒﾄﾘ
constexpr int kResetSwatchId = 3596, kResetButtonId = 3010;

QWidget* resetRepaintControlIn(QWidget& dialog, int id) {
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (platform::controlIdOf(*w) == id) return w;
    return nullptr;
}

// The colour the screen shows at the middle of the widget: what was last painted there.
QColor resetRepaintShownAt(QWidget& widget) {
    const QPoint middle = widget.mapTo(widget.window(), widget.rect().center());
    const QImage shot = widget.screen()
                            ->grabWindow(widget.window()->winId(), middle.x(), middle.y(), 1, 1)
                            .toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

class DialogResetRepaintProgramTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        setColorChooser(savedChooser_);
        ProgramTest::TearDown();
    }
    ColorChooser savedChooser_;
};

TEST_F(DialogResetRepaintProgramTest, ResetShowsTheDefaultLightColourAgain) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(120, 90, 60));
    const std::string path = (files() / "picture.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    ASSERT_TRUE(startProgram({path}));
    setColorChooser([](QWidget*, const ColorSpec&) -> std::optional<ColorSpec> {
        return ColorSpec::rgb(0xFFFF, 0, 0);
    });
    QColor chosen, afterReset;
    const bool opened =
        appuitest::routeWithModal(*app->m_pMainWnd, kResetGeometryCommand, [&](QWidget& dialog) {
            QWidget* swatch = resetRepaintControlIn(dialog, kResetSwatchId);
            auto* reset = qobject_cast<QPushButton*>(resetRepaintControlIn(dialog, kResetButtonId));
            ASSERT_TRUE(swatch && reset);
            ASSERT_TRUE(appuitest::pumpUntil([&] {
                return resetRepaintShownAt(*swatch) == QColor(Qt::white);
            })) << "the default light colour is white";
            QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            appuitest::pumpUntil([&] { return resetRepaintShownAt(*swatch) == QColor(Qt::red); });
            chosen = resetRepaintShownAt(*swatch);
            reset->click();
            appuitest::pumpUntil([&] { return resetRepaintShownAt(*swatch) == QColor(Qt::white); });
            afterReset = resetRepaintShownAt(*swatch);
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(chosen, QColor(Qt::red));
    EXPECT_EQ(afterReset, QColor(Qt::white));
}

}  // namespace
