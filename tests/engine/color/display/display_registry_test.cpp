/*
 * Checks the global list of display views: who is told about a display change, in what order, and
 * what happens when views join, leave or notify again while a walk is running. The test view
 * registers itself on construction and leaves on destruction, and each call it gets adds its name
 * to a log that the tests compare. Other views may already be registered, so counts are compared
 * with an earlier count.
 */
#include "engine/color/display/display_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JQ {
namespace {

// A view that writes its name into a shared log and may run an action when told.
class LoggingView final : public DisplayView {
  public:
    LoggingView(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {
        addDisplayView(this);
    }
    ~LoggingView() { removeDisplayView(this); }
    void displayChanged() override {
        // Logs before running the action, because the action may destroy this view and its members
        // with it.
        log_.push_back(name_);
        if (onChange) onChange();
    }
    std::function<void()> onChange;

  private:
    std::string name_;
    // Only a reference, so the log has to outlive the view; the tests declare it first.
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

TEST(DisplayRegistry, TellsEveryViewInRegistrationOrder) {
    Log log;
    const int32_t before = displayViewCount();
    {
        LoggingView a("a", log), b("b", log), c("c", log);
        EXPECT_EQ(displayViewCount(), before + 3);
        notifyDisplayViews();
        EXPECT_EQ(log, (Log{"a", "b", "c"}));
        removeDisplayView(&b);
        removeDisplayView(&b);  // no longer there: nothing happens
        log.clear();
        notifyDisplayViews();
        EXPECT_EQ(log, (Log{"a", "c"}));
        addDisplayView(&b);  // back at the end
        log.clear();
        notifyDisplayViews();
        EXPECT_EQ(log, (Log{"a", "c", "b"}));
    }
    EXPECT_EQ(displayViewCount(), before);
}

TEST(DisplayRegistry, RemovingANeverRegisteredViewChangesNothing) {
    Log log;
    LoggingView a("a", log);
    // Deriving from the base class does not register a view, so this one is unknown to the list.
    struct Quiet : DisplayView {
        void displayChanged() override {}
    } stranger;
    const int32_t count = displayViewCount();
    removeDisplayView(&stranger);
    EXPECT_EQ(displayViewCount(), count);
    notifyDisplayViews();
    EXPECT_EQ(log, (Log{"a"}));
}

TEST(DisplayRegistry, ViewsMayComeAndGoDuringTheWalk) {
    Log log;
    auto a = std::make_unique<LoggingView>("a", log);
    auto b = std::make_unique<LoggingView>("b", log);
    auto c = std::make_unique<LoggingView>("c", log);
    auto d = std::make_unique<LoggingView>("d", log);
    std::unique_ptr<LoggingView> added;
    // a destroys itself and the view after next (c); b registers a new view.
    a->onChange = [&] {
        // a goes last: this closure is stored in a, so its captured references are gone once a is
        // destroyed.
        c.reset();
        a.reset();
    };
    b->onChange = [&] {
        // Created once only, so the second walk meets the same e. The first walk does not reach e,
        // because it joined after that walk began.
        if (!added) added = std::make_unique<LoggingView>("e", log);
    };
    notifyDisplayViews();
    EXPECT_EQ(log, (Log{"a", "b", "d"}));
    log.clear();
    notifyDisplayViews();
    EXPECT_EQ(log, (Log{"b", "d", "e"}));
}

TEST(DisplayRegistry, NotifyingFromANotificationWalksAgain) {
    Log log;
    LoggingView a("a", log), b("b", log);
    bool again = true;
    a.onChange = [&] {
        // The flag is cleared before the inner call; otherwise the inner walk would reach a again
        // and recurse without end. The inner walk logs a and b, then the outer one goes on to b.
        if (std::exchange(again, false)) notifyDisplayViews();
    };
    notifyDisplayViews();
    EXPECT_EQ(log, (Log{"a", "a", "b", "b"}));
}

}  // namespace
}  // namespace JQ
