// The filter-window seam: a command with a template id shows the window registered for it and
// passes on its answer; without one it applies its current record at once. The tone-curve
// command reaches its window through the seam, and every Filter-menu row builds a command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/filter_table.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"

namespace {

class WindowSeamCommand : public CFilterBase {
  public:
    std::vector<std::string>* log = nullptr;
    void applyLast() override { log->push_back("applyLast"); }
};

// Unregisters the test's windows however a case ends.
struct WindowSeamScope {
    std::vector<int32_t> ids;
    ~WindowSeamScope() {
        for (int32_t id : ids) registerFilterWindow(id, {});
    }
};

}  // namespace

TEST(FilterWindowSeam, TheRegisteredWindowAnswersElseTheRecordAppliesAtOnce) {
    WindowSeamScope scope{{9001}};
    std::vector<std::string> log;
    WindowSeamCommand command;
    command.log = &log;
    EXPECT_EQ(filterWindowOf(9001), nullptr);
    EXPECT_EQ(runFilterWindow(9001, command), kFilterWindowOk);
    EXPECT_EQ(log, std::vector<std::string>{"applyLast"});

    struct Case {
        int windowAnswer, want;
    };
    // Anything but OK from a window is a cancel: the runner deletes the command then.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 2}, Case{-1, 2}}) {
        log.clear();
        registerFilterWindow(9001, [&](CFilterBase& shown) {
            EXPECT_EQ(&shown, &command);
            log.push_back("window");
            return c.windowAnswer;
        });
        EXPECT_EQ(runFilterWindow(9001, command), c.want);
        EXPECT_EQ(log, std::vector<std::string>{"window"}) << "the window alone decides";
    }
    registerFilterWindow(9001, {});
    EXPECT_EQ(filterWindowOf(9001), nullptr);
}

TEST(FilterWindowSeam, ToneCurveCommandOpensTheWindowOfTemplate162) {
    WindowSeamScope scope{{CFilterDialog::kToneCurveTemplate}};
    registerFilterCommandMakers();
    ASSERT_TRUE(filterRunsFromMenu(33406)) << "ungreyed in the menu";
    std::unique_ptr<CFilterBase> command = createFilter(33406);
    ASSERT_NE(dynamic_cast<UZudToneCurveDlg*>(command.get()), nullptr);
    int shown = 0;
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, [&](CFilterBase& c) {
        ++shown;
        return dynamic_cast<UZudToneCurveDlg*>(&c) ? kFilterWindowCancel : kFilterWindowOk;
    });
    EXPECT_EQ(command->runModal(), kFilterWindowCancel);
    EXPECT_EQ(shown, 1);
}

TEST(FilterWindowSeam, EveryFilterTableRowBuildsACommand) {
    registerFilterCommandMakers();
    std::vector<int32_t> missing;
    for (const FilterTableRow& row : FilterTable)
        if (!createFilter(row.id)) missing.push_back(row.id);
    EXPECT_EQ(missing, std::vector<int32_t>{});
}

// The hue and colour commands reach the windows registered for their templates.
TEST(FilterWindowSeam, HueCommandsOpenTheWindowsOfTheirTemplates) {
    registerFilterCommandMakers();
    struct Case {
        int32_t id, templateId;
    };
    const Case cases[] = {{33409, 160}, {33410, 159}, {33411, 161}, {33416, 165}};
    for (const Case& c : cases) {
        WindowSeamScope scope{{c.templateId}};
        int shown = 0;
        registerFilterWindow(c.templateId, [&](CFilterBase&) {
            ++shown;
            return kFilterWindowCancel;
        });
        std::unique_ptr<CFilterBase> command = createFilter(c.id);
        ASSERT_NE(command, nullptr) << c.id;
        EXPECT_EQ(command->runModal(), kFilterWindowCancel) << c.id;
        EXPECT_EQ(shown, 1) << c.id;
    }
}
