// The layer book's 読み込み and 保存 in the running program (offscreen), chosen with the mouse
// from the menu button's menu and from a row's right-click menu as a user does, their file dialog
// completed with a real file and OK: the picture comes in as a new layer named after its file,
// the saved file is a readable picture, and the menu is never deleted while its own mouse
// handler runs (the command's dialog runs its own event loop).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "imgcore/dialogs/file_dialog.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/controls/menu_button.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

namespace fs = std::filesystem;
using appuitest::pumpUntil;

constexpr uint32_t kLoadItem = 35105;
constexpr uint32_t kSaveItem = 35106;

class LayerMenuFileProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    bool start() {
        QImage red(24, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(24, 16, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        if (!red.save(QString::fromStdString((files() / "red.png").string())) ||
            !blue.save(QString::fromStdString((files() / "blue.png").string())))
            return false;
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString((files() / "red.png").string())});
        if (!app->InitInstance()) return false;
        if (!CpBookBox::instance()) return false;
        page = dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(0));
        return page && page->rows().document();
    }

    enum class Opener { menuButton, rowRightClick };

    // Opens the layer menu as a user does; the open popup or null.
    QMenu* openMenu(Opener opener) {
        if (opener == Opener::menuButton) {
            page->menuButton().click();
        } else {
            CEleLayerView& rows = page->rows();
            QTest::mouseClick(&rows, Qt::RightButton, {}, QPoint(rows.width() / 2, 8));
        }
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses the item with the mouse: press and release over it. The file dialog it opens is
    // run by `drive`; a message after it takes its default button. Answers whether the menu
    // outlived its own mouse handler, and whether the dialog came up.
    void choose(QMenu& menu, uint32_t id, std::function<void(JQFileDialog&)> drive, bool& menuLived,
                bool& dialogRan) {
        QAction* item = nullptr;
        for (QAction* a : menu.actions())
            if (a->objectName() == QString::number(id)) item = a;
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        dialogRan = false;
        JQFileDialog::setDriver([&dialogRan, drive = std::move(drive)](JQFileDialog& d) {
            dialogRan = true;
            JQFileDialog::settle();
            drive(d);
        });
        QTimer answerer;
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* button = box->defaultButton()) button->click();
        });
        answerer.start();
        bool inHandler = true;
        menuLived = true;
        QObject watch;  // ends the watch with this call
        QObject::connect(&menu, &QObject::destroyed, &watch, [&] {
            if (inHandler) menuLived = false;
        });
        const QPoint at = menu.actionGeometry(item).center();
        QTest::mousePress(&menu, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&menu, Qt::LeftButton, {}, at);
        inHandler = false;
        pumpUntil([&] { return dialogRan && !QApplication::activeModalWidget(); }, 20000);
        pumpUntil([] { return false; }, 50);
        answerer.stop();
        JQFileDialog::setDriver(nullptr);
    }

    int32_t layerCount() const { return page->rows().document()->image->childCount(); }
    std::string currentLayerName() const {
        const JQ::FBitmap* layer = page->rows().currentLayer();
        return layer ? std::string(layer->name.c_str()) : std::string();
    }

    std::unique_ptr<CZudApp> app;
    UZudEleLayer* page = nullptr;
};

TEST_F(LayerMenuFileProgram, LoadAndSaveCompleteFromBothMenus) {
    ASSERT_TRUE(start());
    int32_t layers = layerCount();
    for (Opener opener : {Opener::menuButton, Opener::rowRightClick}) {
        const char* from = opener == Opener::menuButton ? "menu button" : "row's right click";
        // 読み込み: the blue picture, chosen in the dialog and confirmed with OK.
        QMenu* menu = openMenu(opener);
        ASSERT_NE(menu, nullptr) << from;
        bool menuLived = false, dialogRan = false;
        choose(
            *menu, kLoadItem,
            [this](JQFileDialog& d) {
                d.chooseFolder(files().string());
                d.typeName("blue.png");
                JQFileDialog::settle();
                d.clickOk();
            },
            menuLived, dialogRan);
        EXPECT_TRUE(menuLived) << from << ": the menu was deleted inside its own handler";
        ASSERT_TRUE(dialogRan) << from;
        ASSERT_EQ(layerCount(), layers + 1) << from << ": the picture came in as a layer";
        ++layers;
        EXPECT_NE(currentLayerName().find("blue"), std::string::npos)
            << from << ": " << currentLayerName();

        // 保存: the current layer written under a new name, confirmed with OK.
        const std::string name = opener == Opener::menuButton ? "saved1.png" : "saved2.png";
        menu = openMenu(opener);
        ASSERT_NE(menu, nullptr) << from;
        choose(
            *menu, kSaveItem,
            [this, name](JQFileDialog& d) {
                d.chooseFolder(files().string());
                d.typeName(name);
                JQFileDialog::settle();
                d.clickOk();
            },
            menuLived, dialogRan);
        EXPECT_TRUE(menuLived) << from << ": the menu was deleted inside its own handler";
        ASSERT_TRUE(dialogRan) << from;
        QImage saved;
        ASSERT_TRUE(saved.load(QString::fromStdString((files() / name).string()))) << from;
        EXPECT_EQ(saved.size(), QSize(24, 16));
        EXPECT_EQ(saved.pixelColor(3, 3), QColor(Qt::blue)) << from << ": the current layer";
    }
}

TEST_F(LayerMenuFileProgram, ACancelledDialogLeavesTheMenuAlone) {
    ASSERT_TRUE(start());
    const int32_t layers = layerCount();
    for (uint32_t id : {kLoadItem, kSaveItem}) {
        QMenu* menu = openMenu(Opener::menuButton);
        ASSERT_NE(menu, nullptr);
        bool menuLived = false, dialogRan = false;
        choose(
            *menu, id, [](JQFileDialog& d) { d.clickCancel(); }, menuLived, dialogRan);
        EXPECT_TRUE(menuLived) << id;
        EXPECT_TRUE(dialogRan) << id;
    }
    EXPECT_EQ(layerCount(), layers);
}

// Every book's menu, each enabled item chosen with the mouse on a document: whatever dialog
// or message an item opens is completed with OK and its defaults (a picture to open, a new
// name to save under), and no menu is deleted while its own mouse handler runs.
TEST_F(LayerMenuFileProgram, EveryBookMenuItemCompletesItsDialogs) {
    ASSERT_TRUE(start());
    CpBookBox& box = *CpBookBox::instance();
    int saves = 0, items = 0;
    std::vector<std::string> dialogs;  // what came up, in order
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        dialogs.push_back(dynamic_cast<JQSaveFileDialog*>(&d) ? "save file" : "open file");
        JQFileDialog::settle();
        d.chooseFolder(files().string());
        d.typeName(dynamic_cast<JQSaveFileDialog*>(&d) ? "walk" + std::to_string(++saves) + ".png"
                                                       : std::string("blue.png"));
        JQFileDialog::settle();
        d.clickOk();
    });
    // Other dialogs take their default button; a file chooser of the program's own takes the
    // blue picture; a message its default button.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            dialogs.push_back("message " + box->text().toStdString());
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            dialogs.push_back("chooser " + chooser->windowTitle().toStdString());
            chooser->setDirectory(QString::fromStdString(files().string()));
            chooser->selectFile(QString::fromStdString((files() / "blue.png").string()));
            static_cast<QDialog*>(chooser)->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal);
                   dialog && !dialog->findChild<QFileDialog*>()) {
            dialogs.push_back("dialog " + dialog->windowTitle().toStdString());
            QPushButton* ok = nullptr;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisible() && b->isEnabled()) ok = b;
            if (ok)
                ok->click();
            else
                dialog->accept();
        }
    });
    answerer.start();
    for (int tab = 0; tab < 8; ++tab) {
        box.selectTab(tab);
        QWidget* page = box.page(tab);
        ASSERT_NE(page, nullptr) << tab;
        auto* button = page->findChild<CMenuButton*>();
        ASSERT_NE(button, nullptr) << tab;
        const auto openMenu = [&]() -> QMenu* {
            box.selectTab(tab);
            button->click();
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        // Each item by its id, with the title of the submenu that holds it (empty at the top).
        std::vector<std::pair<QString, QString>> ids;
        if (QMenu* menu = openMenu()) {
            for (QAction* a : menu->actions()) {
                if (QMenu* sub = a->menu()) {
                    for (QAction* s : sub->actions())
                        if (!s->isSeparator() && !s->objectName().isEmpty())
                            ids.emplace_back(a->text(), s->objectName());
                } else if (!a->isSeparator() && !a->objectName().isEmpty()) {
                    ids.emplace_back(QString(), a->objectName());
                }
            }
            menu->close();
        }
        pumpUntil([] { return false; }, 20);
        for (const auto& [submenu, id] : ids) {
            QMenu* menu = openMenu();
            ASSERT_NE(menu, nullptr) << tab << " " << id.toStdString();
            // A submenu's items are chosen in the submenu, opened as the pointer opens it.
            for (QAction* a : menu->actions())
                if (!submenu.isEmpty() && a->menu() && a->text() == submenu) {
                    menu->setActiveAction(a);
                    menu = a->menu();
                }
            QAction* item = nullptr;
            for (QAction* a : menu->actions())
                if (a->objectName() == id) item = a;
            if (!item || !item->isEnabled() || !menu->isVisible()) {
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                pumpUntil([] { return false; }, 5);
                continue;
            }
            ++items;
            bool inHandler = true, menuLived = true;
            QObject watch;
            QObject::connect(menu, &QObject::destroyed, &watch, [&] {
                if (inHandler) menuLived = false;
            });
            const QPoint at = menu->actionGeometry(item).center();
            QTest::mousePress(menu, Qt::LeftButton, {}, at);
            QTest::mouseRelease(menu, Qt::LeftButton, {}, at);
            inHandler = false;
            pumpUntil([] { return false; }, 30);
            pumpUntil([] { return !QApplication::activeModalWidget(); }, 10000);
            for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            EXPECT_TRUE(menuLived) << "book " << tab << " item " << id.toStdString()
                                   << ": the menu was deleted inside its own handler";
            ASSERT_TRUE(app->m_pMainWnd) << "book " << tab << " item " << id.toStdString();
        }
    }
    answerer.stop();
    std::printf("book menus: %d items chosen\n", items);
    for (const std::string& dialog : dialogs) std::printf("  completed: %s\n", dialog.c_str());
    EXPECT_GT(items, 20);
    EXPECT_GE(saves, 1);
    EXPECT_GT(dialogs.size(), 3u);
}

}  // namespace
