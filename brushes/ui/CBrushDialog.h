#pragma once

#include <QDialog>

#include <array>

#include "canvas/BrushKind.h"

class QLineEdit;

namespace tv {

class PenState;
class ReleaseReportingSlider;

// The brush setting window: one slider per brush parameter, each with a read-only field showing
// its value. It tunes the working brush directly; a value reaches the brush only when the mouse
// lets go of a slider, and then all six are written at once. Closing it, Escape and a right
// press only hide it.
class CBrushDialog : public QDialog {
    Q_OBJECT

public:
    // The window starts hidden, showing the working brush's values.
    CBrushDialog(PenState& workingBrush, QWidget* parent);

    // Shows the working brush's values again, after it was changed elsewhere.
    void RefreshFromBrush();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildGroups();
    void ApplyTemplateSize();
    void SliderReleased();
    // Reads the slider positions, keeping each minimum at most its maximum.
    void TransferFromSliders();
    void UpdateEdits();
    void ApplyToBrush();

    PenState& m_workingBrush;
    std::array<int, kBrushParamCount> m_sliderValues{};
    std::array<ReleaseReportingSlider*, kBrushParamCount> m_sliders{};
    std::array<QLineEdit*, kBrushParamCount> m_valueEdits{};
};

}  // namespace tv
