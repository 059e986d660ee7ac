#pragma once
// Answers each message box the program shows with one button while it lives, keeping what the
// box said and offered.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

namespace appuitest {

class QuestionAnswerer {
  public:
    explicit QuestionAnswerer(QMessageBox::StandardButton button) : button_(button) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box the image library disabled while it loads takes no click yet.
            if (!box || !box->isEnabled()) return;
            texts.push_back(box->text().toStdString());
            buttons = box->standardButtons();
            defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                 : QMessageBox::NoButton;
            ids.clear();
            for (QAbstractButton* b : box->buttons()) {
                ids[box->standardButton(b)] = b->objectName().toStdString();
                if (b->accessibleName() != QString(b->text()).remove(u'&')) namedByText = false;
            }
            box->button(button_)->click();
        });
        timer_.start();
    }
    std::vector<std::string> texts;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The object names of the last box's buttons; whether each one's accessible name is its text.
    std::map<QMessageBox::StandardButton, std::string> ids;
    bool namedByText = true;

  private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
};

}  // namespace appuitest
