// One QApplication for the window tests (offscreen), unless another part of the test program
// made it already.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class UiAppQtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

const auto* const uiAppQtEnvironment = ::testing::AddGlobalTestEnvironment(new UiAppQtEnvironment);

}  // namespace
