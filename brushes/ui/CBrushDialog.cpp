#include "brushes/ui/CBrushDialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "brushes/core/BrushParamTable.h"
#include "brushes/ui/ReleaseReportingSlider.h"
#include "canvas/PenState.h"
#include "toolwindows/DialogUnits.h"

namespace tv {

namespace {

// The control ids of each parameter's slider and value field, by parameter index; the controls
// are named after them ("slider1034", "edit1039").
struct ParamControlIds {
    int slider;
    int edit;
};
constexpr std::array<ParamControlIds, kBrushParamCount> kParamControlIds = {{
    {1034, 1039},
    {1035, 1040},
    {1036, 1041},
    {1037, 1042},
    {1046, 1043},
    {131, 1045},
}};

// The window's layout in dialog units, which scale with the font: a horizontal unit is a quarter
// of the average character width, a vertical unit an eighth of the character height.
constexpr int kWindowWidth = 204;
constexpr int kWindowHeight = 166;
constexpr int kGroupLeft = 6;
constexpr int kGroupTop = 3;
constexpr int kGroupHeight = 26;
constexpr int kGroupRightMargin = 12;
constexpr int kMinusLabelWidth = 35;
constexpr int kLabelGap = 2;
constexpr int kSliderWidth = 100;
constexpr int kSliderHeight = 15;
constexpr int kPlusLabelWidth = 25;
constexpr int kEditWidth = 16;
constexpr int kEditHeight = 14;

}  // namespace

CBrushDialog::CBrushDialog(PenState& workingBrush, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_workingBrush(workingBrush) {
    setWindowTitle(QStringLiteral("Brush Control"));
    BuildGroups();
    ApplyTemplateSize();
    RefreshFromBrush();
}

void CBrushDialog::BuildGroups() {
    const DialogUnits units(fontMetrics());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(units.X(kGroupLeft), units.Y(kGroupTop), units.X(kGroupLeft),
                               units.Y(kGroupTop));
    column->setSpacing(0);
    for (int index = 0; index < kBrushParamCount; ++index) {
        const BrushParamInfo& param = kBrushParamTable[index];
        auto* group = new QGroupBox(QString::fromUtf8(param.label), this);
        group->setMinimumHeight(units.Y(kGroupHeight));
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, units.X(kGroupRightMargin), 0);
        row->setSpacing(0);

        auto* minus = new QLabel(QStringLiteral("-"), group);
        minus->setFixedWidth(units.X(kMinusLabelWidth));
        minus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = new ReleaseReportingSlider(group);
        slider->setObjectName(QStringLiteral("slider%1").arg(kParamControlIds[index].slider));
        slider->setRange(param.minimum, param.maximum);
        slider->setFixedSize(units.X(kSliderWidth), units.Y(kSliderHeight));
        connect(slider, &ReleaseReportingSlider::mouseReleased, this,
                &CBrushDialog::SliderReleased);
        auto* plus = new QLabel(QStringLiteral("+"), group);
        plus->setFixedWidth(units.X(kPlusLabelWidth));
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("edit%1").arg(kParamControlIds[index].edit));
        edit->setReadOnly(true);
        edit->setFixedSize(units.X(kEditWidth), units.Y(kEditHeight));

        row->addWidget(minus);
        row->addSpacing(units.X(kLabelGap));
        row->addWidget(slider);
        row->addSpacing(units.X(kLabelGap));
        row->addWidget(plus);
        row->addWidget(edit);
        column->addWidget(group);
        m_sliders[index] = slider;
        m_valueEdits[index] = edit;
    }
    column->addStretch();
}

void CBrushDialog::ApplyTemplateSize() {
    const DialogUnits units(fontMetrics());
    // The layout's minimum wins where the font needs more room than the template gives.
    const QSize wanted(units.X(kWindowWidth), units.Y(kWindowHeight));
    resize(wanted.expandedTo(minimumSizeHint()));
}

void CBrushDialog::RefreshFromBrush() {
    for (int index = 0; index < kBrushParamCount; ++index) {
        // A value outside the slider's range is kept here and shown as it is; the slider shows
        // its nearest end, and the next release writes that end into the brush.
        m_sliderValues[index] = m_workingBrush.GetParam(index);
        m_sliders[index]->setValue(m_sliderValues[index]);
    }
    UpdateEdits();
}

void CBrushDialog::SliderReleased() {
    TransferFromSliders();
    ApplyToBrush();
}

void CBrushDialog::TransferFromSliders() {
    for (int index = 0; index < kBrushParamCount; ++index) {
        m_sliderValues[index] = m_sliders[index]->value();
    }
    // The larger value wins: lowering a maximum pulls its minimum down, and a minimum raised
    // above its maximum goes back to the maximum.
    const auto keepAtMost = [this](BrushParam minimum, BrushParam maximum) {
        if (m_sliderValues[minimum] > m_sliderValues[maximum]) {
            m_sliderValues[minimum] = m_sliderValues[maximum];
            m_sliders[minimum]->setValue(m_sliderValues[minimum]);
        }
    };
    keepAtMost(kMinTipSize, kMaxTipSize);
    keepAtMost(kMinAlpha, kTransparency);
}

void CBrushDialog::UpdateEdits() {
    for (int index = 0; index < kBrushParamCount; ++index) {
        m_valueEdits[index]->setText(QString::number(m_sliderValues[index]));
    }
}

void CBrushDialog::ApplyToBrush() {
    for (int index = 0; index < kBrushParamCount; ++index) {
        m_workingBrush.SetParam(index, m_sliderValues[index]);
    }
    UpdateEdits();
}

bool CBrushDialog::event(QEvent* event) {
    // A right press on the frame or the caption hides the window too, where the window system
    // reports such presses to the program.
    if (event->type() == QEvent::NonClientAreaMouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        hide();
        return true;
    }
    return QDialog::event(event);
}

void CBrushDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt places a dialog over its owner at every show unless it was moved by the program; the
    // window is placed that way once, and after that shows again wherever the user left it.
    setAttribute(Qt::WA_Moved);
}

void CBrushDialog::mousePressEvent(QMouseEvent* event) {
    // The groups, labels and sliders pass a right press on to the window, so it hides wherever
    // it is pressed but in a value field.
    if (event->button() == Qt::RightButton) {
        hide();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace tv
