#pragma once
// Lays out a small dialog's controls row by row on a grid, each named by its template id with
// its text as accessible name; labels keep their "&" mnemonics and point at their field.

#include <QString>
#include <span>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class CZudDialog;

class DialogForm {
  public:
    // The grid goes on the dialog; OK (1) and Cancel (2) go on the right when withButtons.
    explicit DialogForm(CZudDialog& dialog, bool withButtons = true);
    // Puts OK and Cancel after the rows in the Tab order.
    ~DialogForm();
    DialogForm(const DialogForm&) = delete;
    DialogForm& operator=(const DialogForm&) = delete;

    // Label, edit and unit text on one row (labelId 0: a static label).
    QLineEdit* edit(int id, const char* label, const char* unit = nullptr, int labelId = 0);
    QComboBox* list(int id, const char* label, std::span<const char* const> items);
    QCheckBox* check(int id, const char* text);
    QRadioButton* radio(int id, const char* text);
    // A text the dialog rewrites (an id) or a static one (0), over the two first columns.
    QLabel* text(int id, const char* text);
    // A group's title above its rows.
    void heading(const char* text);
    QPushButton* button(int id, const char* text);

    QGridLayout& grid() { return *grid_; }
    QWidget& owner();

  private:
    QLabel* label(const char* text, QWidget* buddy);
    CZudDialog& dialog_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGridLayout* grid_;
    int row_ = 0;
};
