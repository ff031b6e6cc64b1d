#pragma once

#include <QDialog>

#include "toolwindows/BackBuffer.h"

class QPushButton;

namespace tv {

class Canvas;

// The label pad: the active layer's label at its true size, written on with the pen or the
// mouse. Every stroke goes straight into the label through the canvas's handwriting, so the pad
// has nothing to cancel: OK, Escape and Clear followed by either all keep what the label shows.
// A client point is the label point of the same coordinates.
class CLayerRenameDialog : public QDialog {
    Q_OBJECT

public:
    // The label painting does not depend on pressure; the pad passes this one.
    static constexpr int kPadPressure = 100;

    CLayerRenameDialog(Canvas& canvas, QWidget* parent);

    bool IsWriting() const { return m_writing; }
    QPushButton* GetOkButton() const { return m_okButton; }
    QPushButton* GetClearButton() const { return m_clearButton; }
    void Clear();

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void PlaceControls();
    void BeginWriting(QPointF point);
    void Write(QPointF point);
    void EndWriting();

    Canvas& canvas;
    QPushButton* m_okButton;
    QPushButton* m_clearButton;
    bool m_writing = false;
    BackBuffer m_backBuffer;
};

}  // namespace tv
