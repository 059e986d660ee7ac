// One QApplication for every test of the program's windows (offscreen).
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// Creates the QApplication before the first test runs and destroys it after the last.
class UiQtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so they must outlive it.
        static int argc = 1;
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership of the environment.
const auto* const uiQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiQtApplicationEnvironment);

}  // namespace
