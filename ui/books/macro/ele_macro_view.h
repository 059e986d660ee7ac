#pragma once
// The recorder book's list window: recorders and their steps as rows of 37 pixels, the controls
// of the current row, the check boxes of the left column, drags with the drop bar, and the file
// and editing commands. The list model lives in MacroBookList; this window shows and drives it.

#include <QBasicTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "recorder/macro_book_list.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class RecorderStore;

class CEleMacroView : public QWidget {
  public:
    static constexpr int kListId = 1849;
    static constexpr int kRowHeight = 37;
    static constexpr int kCheckColumn = 21;
    static constexpr int kDragTimerMs = 150;
    // Row controls: 506-512 on a recorder row, 514-519 on a step row.
    enum ControlId : int {
        kNameEdit = 506,
        kExpand = 507,
        kKey = 508,
        kInMenu = 509,
        kStopRecorder = 510,
        kRecordRecorder = 511,
        kPlayRecorder = 512,
        kReconfigure = 514,
        kMessageEdit = 515,
        kMessageOn = 516,
        kStopStep = 517,
        kRecordStep = 518,
        kPlayStep = 519,
    };

    explicit CEleMacroView(QWidget* parent = nullptr);
    ~CEleMacroView() override;

    MacroBookList& list() { return list_; }
    const MacroBookList& list() const { return list_; }

    // Loads the recorders at start (Env/Recorder.dat, else the defaults beside the program);
    // they are written back when the program quits or a window around the list is about to be
    // deleted (a failure told with the file's name while the windows still stand), or quietly
    // when the list goes without either.
    void openStore(const std::filesystem::path& file, const std::filesystem::path& defaults);
    // Writes the recorders to the store's file now; a failure is told with its name.
    bool writeStore();

    int appendCommand(std::unique_ptr<CMacroCmd> step);
    int playRecorder(bool ignoreOpen, bool ignoreSave);
    void playByKey(int32_t virtualKey, bool shift);
    void playByMenuIndex(int32_t commandId);
    // Appends the file's recorders, or puts them in place of the list's with `replace`. A file
    // that cannot be read changes nothing: the user is told its name and the answer is false.
    bool loadFile(const std::filesystem::path& path, bool replace = false);
    // Every recorder into the file; a failure is told with the file's name.
    bool saveFile(const std::filesystem::path& path) const;

    // Menu 532's commands; 1 when it ran, 0 when refused now.
    int runCommand(uint32_t command);
    void stopRecording();
    void startRecording();
    void assignKey();
    void editMessage();
    void reconfigureStep();

    // The row under the point: {-1, -1} outside or beyond the last row.
    MacroBookList::Row hitTest(QPoint point) const;
    int32_t topRow() const { return topRow_; }
    void setTopRow(int32_t row);
    int32_t pageRows() const;
    // The drop bar's y in the list (-1 hidden).
    int32_t dropBarY() const { return dropBarY_; }
    bool dragging() const { return dragging_; }

    QWidget* control(int id) const;
    // After any change of rows or state: controls, scroll range and drawing follow.
    void refresh();

    // Hooks: the scroll bar follows; the file dialogs (tests replace them); the key and message
    // dialogs; giving the focus back to the main frame.
    std::function<void()> scrollChanged;
    std::function<QString(bool save, const QString& title, const QString& folder)> chooseFile;
    std::function<void(QPoint global)> contextMenu;
    std::function<bool(CMacro& recorder, const MacroUsedKeys& used)> runKeyDialog;
    std::function<bool(CMacroCmd& step)> runMessageDialog;
    // The remembered folder of the load and save dialogs.
    QString folder;
    std::filesystem::path defaultsFile;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void makeControls();
    void placeControls();
    void showCurrent();
    void paintRow(class QPainter& painter, int32_t number, int y);
    // Where a drop at the point would go, and the bar's y; false where nothing would move.
    struct Drop {
        int32_t recorder = -1;  // recorder drag: insert before; step drag: the recorder
        int32_t before = -1;    // step drag: insert before this step
        int32_t barY = -1;
    };
    bool dropAt(QPoint point, Drop& drop) const;
    void endDrag(QPoint point);
    bool chooseAndLoad(bool replace);

    MacroBookList list_;
    std::unique_ptr<RecorderStore> store_;  // written back when the list goes
    bool storeWritten_ = false;             // at the quit: the list goes without writing again
    QMetaObject::Connection quitWrite_;
    int32_t topRow_ = 0;
    bool dragging_ = false;
    bool dragMoved_ = false;
    MacroBookList::Row dragged_;
    int32_t dropBarY_ = -1;
    QBasicTimer dragTimer_;
    QLineEdit* nameEdit_ = nullptr;
    QCheckBox* inMenu_ = nullptr;
    std::array<QPushButton*, 14> buttons_{};  // by id - 506 (the edit and check box stay null)
    bool placing_ = false;
};
