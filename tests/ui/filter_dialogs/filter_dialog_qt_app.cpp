// One QApplication for every filter dialog test (offscreen).
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>

namespace {

class FilterDialogQtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so both
        // are static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "test_ui_filter_dialogs";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

// Registers during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it.
const auto* const filterDialogQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new FilterDialogQtEnvironment);

}  // namespace
