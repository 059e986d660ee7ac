// One QApplication for every colour window test (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// Gives all tests a shared QApplication, made before the first test and destroyed after the last,
// since widgets need one; gtest owns the registered object.
class ColourWindowQtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so they must outlive SetUp.
        static int argc = 1;
        static char name[] = "test_ui_colour";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

const auto* const colourWindowQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new ColourWindowQtEnvironment);

}  // namespace
