#pragma once
// What the books' program tests share: plain pictures to open, the document opened from a path,
// a book page of the book box, and an item chosen from a book's menu button as a user does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <cstdint>
#include <filesystem>
#include <string>

#include "document/zud_doc.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace sweepbooks {

class BookStepsTest : public appuitest::ProgramTest {
  protected:
    // A picture of one colour written to the test's files.
    std::filesystem::path plainPicture(const std::string& name, QRgb colour, int width = 40,
                                       int height = 30) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    CZudDoc* documentAt(const std::filesystem::path& path) const {
        for (const auto& doc : app->docTemplate()->documents())
            if (doc->GetPathName() == path.string()) return dynamic_cast<CZudDoc*>(doc.get());
        return nullptr;
    }
    template <class Book>
    static Book* bookAt(int tab) {
        CpBookBox* box = CpBookBox::instance();
        return box ? dynamic_cast<Book*>(box->page(tab)) : nullptr;
    }
    // The item chosen from the book's menu button; false when it is greyed or missing.
    template <class Book>
    static bool chooseFromMenuButton(Book& book, uint32_t command) {
        book.menuButton().click();
        QMenu* menu = book.openMenu();
        if (!menu) return false;
        QAction* item = nullptr;
        for (QAction* a : menu->findChildren<QAction*>())
            if (platform::controlIdOf(*a) == static_cast<int>(command)) item = a;
        const bool offered = item && item->isEnabled();
        if (offered) item->trigger();
        menu->close();
        QApplication::processEvents();  // the command runs once the menu has closed
        return offered;
    }
};

}  // namespace sweepbooks
