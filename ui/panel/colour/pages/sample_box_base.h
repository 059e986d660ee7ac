#pragma once
// What the colour and tone sample boxes share: a latching tab button per grid (exactly one
// pressed, its grid and scroll bar shown), the grids over the box's lists, the sample menu with
// its file commands, and the box's sample file read when made and written when destroyed.

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ui/panel/colour/box/colour_help.h"
#include "ui/panel/colour/pages/sample_file_asker.h"
#include "ui/panel/colour/pages/sample_files.h"
#include "ui/panel/colour/pages/sample_grid.h"
#include "ui/panel/colour/pages/sample_list_model.h"

class CcCmdButton;
class QMenu;
class QScrollBar;

// The user's sample file in Env and the factory file beside the program.
struct SampleFiles {
    std::filesystem::path user;
    std::filesystem::path defaults;
};

class SampleBoxBase : public QWidget, public ColourHelpPage {
  public:
    // Menu 662's commands.
    enum Command : int {
        cmdDelete = 35175,
        cmdLoad = 35176,
        cmdSave = 35177,
        cmdReplace = 35178,
        cmdReset = 35179,
    };

    struct Tab {
        int buttonId;
        int gridId;
        int scrollBarId;
        int kind;
        QRect buttonRect;
        QRect gridRect;
        QRect scrollBarRect;
    };

    struct Words {
        QString filterDescription;
        QString pattern;
        QString defaultExtension;
        QString openTitle;
        QString saveTitle;
    };

    ~SampleBoxBase() override;

    int dialogId() const { return dialogId_; }
    // The tab buttons, grids and scroll bars answer with the box's own topic.
    uint32_t helpHitTest(const QPoint& point) const override;
    int tabCount() const { return static_cast<int>(tabs_.size()); }
    // The tab whose button is pressed.
    int currentTab() const { return current_; }
    void pressTab(int index);
    SampleGrid& grid(int index) { return *grids_[static_cast<size_t>(index)]; }
    SampleGrid& visibleGrid() { return grid(current_); }
    QScrollBar& scrollBar(int index) { return *bars_[static_cast<size_t>(index)]; }
    CcCmdButton& tabButton(int index) { return *buttons_[static_cast<size_t>(index)]; }
    SampleListModel& list(int index) { return *lists_[static_cast<size_t>(index)]; }
    // The list of samples of a kind; null for a kind the box has none of.
    SampleListModel* listOfKind(int kind);

    // Runs one of the sample menu's commands.
    void runCommand(int command);
    bool readFile(const std::filesystem::path& path);
    bool appendFile(const std::filesystem::path& path);
    bool writeFile(const std::filesystem::path& path);
    // A file the user chose, whole or not at all; a failure is told with the file's name.
    bool takeFile(const std::filesystem::path& path, SampleRead how);
    // Every grid's rows and scroll bar again, and a repaint.
    void refreshGrids();
    void repaintLists();

    void setFileAsker(SampleFileAsker& asker) { asker_ = &asker; }
    const QString& lastFolder() const { return folder_; }
    QMenu* openMenu() const { return menu_; }

    // The box's own notification (its dialog id) after a grid chose a sample; the colour box
    // then applies it. Without one the box applies the sample to the panel itself.
    std::function<void(int)> onPageNotify;

  protected:
    SampleBoxBase(int dialogId, std::vector<Tab> tabs, Words words, SampleFiles files,
                  std::vector<std::unique_ptr<SampleListModel>> lists, bool tone, QWidget* parent);
    // A grid chose a sample: the derived box applies it.
    virtual void sampleChosen() = 0;
    // The sunken edge around the scroll bar column is this many rows tall.
    virtual int edgeHeight() const { return 107; }

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::vector<SampleListModel*> listPointers() const;
    QString askPath(bool save);
    void showMenu(QPoint globalPos);

    int dialogId_;
    std::vector<Tab> tabs_;
    Words words_;
    SampleFiles files_;
    // False while a damaged user file could not be moved aside: it must not be written over.
    bool userFileWritable_ = true;
    std::vector<std::unique_ptr<SampleListModel>> lists_;
    std::vector<CcCmdButton*> buttons_;  // children
    std::vector<SampleGrid*> grids_;     // children
    std::vector<QScrollBar*> bars_;      // children
    int current_ = 0;
    QString folder_;  // where the last sample file was, for the next dialog; not kept between runs
    SampleFileAsker* asker_;
    QMenu* menu_ = nullptr;  // while shown
};

// Where a data file of this kind lives: Env for the user's, the program folder for the factory's.
SampleFiles sampleFilesNamed(const char* userName, const char* defaultsName);
