// One QApplication for every test of the tools dialogs (offscreen).
#include <QApplication>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Creates the QApplication before the first test runs and destroys it after the last.
class ToolsDialogsQtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so they must outlive this call.
        static int argc = 1;
        static char name[] = "test_ui_tool_dialogs";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership of the environment.
const auto* const toolsDialogsQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new ToolsDialogsQtEnvironment);

}  // namespace
