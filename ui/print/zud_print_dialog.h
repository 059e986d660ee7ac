#pragma once
// The print dialog: the printer and its properties, output to a file, the page range, copies
// and collation. Changing the printer or its settings relabels Cancel "閉じる"; closing then
// keeps the choice as the application's printer without printing. The setup form (printer
// setup) shows the printer alone; its OK makes the choice the application's printer.

#include <QDialog>
#include <vector>

#include "platform/print/printer_record.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FZudPrintDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 169;
    static constexpr int kPrinterList = 1139;
    static constexpr int kProperties = 1025;
    static constexpr int kPrintToFile = 1040;
    static constexpr int kAllPages = 1056;
    static constexpr int kPageRange = 1058;
    static constexpr int kFromPage = 1152;
    static constexpr int kToPage = 1153;
    static constexpr int kCopies = 1154;
    static constexpr int kCollate = 1041;

    enum class Form { kPrint, kSetup };

    // Pages 1..maxPage (32-bit: a tiling of 999 x 999 sheets has more than 65535).
    FZudPrintDialog(int32_t maxPage, QWidget* parent = nullptr, Form form = Form::kPrint);

    // Set when the dialog was closed with "閉じる"; cleared when a print job is set up.
    static inline bool closedWithoutPrinting = false;

    // The chosen printer with its settings.
    const platform::PrinterRecord& printer() const;
    bool printToFile() const;
    bool allPages() const;
    int32_t fromPage() const;
    int32_t toPage() const;
    int copies() const;
    bool collate() const;
    bool settingsChanged() const { return settingsChanged_ != 0; }
    Form form() const { return form_; }
    const QString& notedPrinter() const { return notedPrinter_; }

    void done(int result) override;
    void reject() override;

  private:
    void onPrinterChanged(int index);
    void onProperties();
    void markChanged();
    void showPrinterInfo();
    // The range and copies as typed; false (with the message) when out of range.
    bool validate();

    std::vector<platform::PrinterRecord> printers_;
    QComboBox* list_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* location_ = nullptr;
    QLabel* comment_ = nullptr;
    QCheckBox* toFile_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* range_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* copies_ = nullptr;
    QCheckBox* collate_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int32_t maxPage_ = 1;
    Form form_ = Form::kPrint;
    QString notedPrinter_;
    int settingsChanged_ = 0;
};

// The printer setup command: the dialog in its setup form over `owner`; true when its OK (or
// "閉じる" after a change) made the choice the application's printer.
bool runPrinterSetup(QWidget* owner);
