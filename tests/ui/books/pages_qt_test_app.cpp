// One QApplication for every test of the book pages (offscreen).
#include <QApplication>
#include <memory>

#include <gtest/gtest.h>

namespace {

class BookPagesQtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps a reference to argc and uses argv for its whole life, so these must
        // outlive SetUp.
        static int argc = 1;
        static char name[] = "test_ui_books";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// environment.
const auto* const bookPagesQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new BookPagesQtEnvironment);

}  // namespace
