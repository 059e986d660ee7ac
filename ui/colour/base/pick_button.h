#pragma once
// The push-like check box that starts a colour pick, showing our pick icon (416).

#include <QRect>

class QToolButton;
class QWidget;

QToolButton* makePickButton(QWidget* parent, int id, QRect at);
