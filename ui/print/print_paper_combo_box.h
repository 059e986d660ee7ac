#pragma once
// The drop-down list of a printer's papers in the printer's order, each with its size and paper
// number.

#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

class FPrintPaperComboBox : public QComboBox {
  public:
    struct tagFPRINTPAPERINFO {
        QString name;
        int32_t width = 0;   // 1/10 mm
        int32_t height = 0;  // 1/10 mm
        uint16_t paperId = 0;
    };

    explicit FPrintPaperComboBox(QWidget* parent = nullptr);

    // Takes the place of the dialog's list with that id (its geometry, layout slot and id).
    bool attach(int controlId, QWidget* dialog);
    bool fill(const std::string& device, const std::string& port);
    const tagFPRINTPAPERINFO* itemAt(int index) const;
    // 0..65535, or -1 with nothing selected.
    int selectedPaperId() const;
    // Selects the first paper whose number equals the low 16 bits of id.
    bool selectPaperId(int id);

  private:
    std::vector<tagFPRINTPAPERINFO> papers_;
};
