#pragma once

#include <QPoint>

class QWidget;

namespace tv {

// The tests of windowed code run inside one QApplication, made before the first test and
// destroyed after the last (see QtTestEnvironment.cpp).

// Sends a mouse event as the window system would, with exactly these buttons and keys held.
void SendMouse(QWidget* target, int type, QPoint position, int button, int buttons,
               int modifiers = 0);
void Press(QWidget* target, QPoint position);
void Drag(QWidget* target, QPoint position);
void Release(QWidget* target, QPoint position);

// Shows a widget and waits until it is on the (offscreen) screen.
bool ShowAndWait(QWidget* widget);

}  // namespace tv
