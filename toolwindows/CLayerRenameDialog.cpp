/*
 * Lets the user write by mouse or pen directly on the active layer's label. Both devices feed
 * BeginWriting, Write and EndWriting, which pass samples to the canvas's stroke in the order
 * press, samples, flush, release; m_writing marks a stroke in progress and keeps a second press
 * from starting another. paintEvent has the stroke draw its waiting samples, then shows the label
 * through the back buffer. The label lies at the pad's origin, so pad positions serve as label
 * positions unchanged.
 */
#include "toolwindows/CLayerRenameDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "resources/ResourceIds.h"
#include "toolwindows/DialogUnits.h"
#include "toolwindows/ResourceImages.h"

namespace tv {

namespace {

constexpr Color kPaper = MakeColor(255, 255, 255, 255);
constexpr Color kFrame = MakeColor(255, 0, 0, 0);

// The pad and its two buttons in dialog units; the pad is never smaller than the label with its
// frame, and the buttons never reach up into the label, whatever the font.
constexpr QSize kPadUnits(117, 52);
constexpr QRect kOkUnits(88, 38, 29, 14);
constexpr QRect kClearUnits(57, 38, 29, 14);
constexpr int kButtonGap = 2;

QRect ToPixels(const DialogUnits& units, const QRect& box) {
    return QRect(units.X(box.x()), units.Y(box.y()), units.X(box.width()), units.Y(box.height()));
}

// Every sample has the same pressure, for the pen too. Rounding down keeps positions left of or
// above the pad outside it: -0.5 becomes -1, where a plain cast would give 0.
PenSample PadSample(QPointF point) {
    return PenSample{CLayerRenameDialog::kPadPressure, static_cast<int>(std::floor(point.x())),
                     static_cast<int>(std::floor(point.y()))};
}

}  // namespace

CLayerRenameDialog::CLayerRenameDialog(Canvas& canvas_, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      canvas(canvas_),
      m_okButton(new QPushButton(QStringLiteral("OK"), this)),
      m_clearButton(new QPushButton(QStringLiteral("Clear"), this)) {
    setWindowTitle(QStringLiteral("Rename Layer"));
    setModal(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(ResourceImages::LoadCursor(kPaintCursor));
    // Child widgets take over their parent's cursor unless they set one, so the buttons would show
    // the paint cursor.
    m_okButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_okButton->setDefault(true);
    // Keeps Enter on OK: an auto-default button would become the default when it gets the focus,
    // and Enter would then wipe the label.
    m_clearButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_clearButton, &QPushButton::clicked, this, &CLayerRenameDialog::Clear);
    PlaceControls();
}

void CLayerRenameDialog::PlaceControls() {
    const DialogUnits units(fontMetrics());
    const int labelBottom = Layer::kLabelHeight + kButtonGap;
    QRect ok = ToPixels(units, kOkUnits);
    QRect clear = ToPixels(units, kClearUnits);
    // Both buttons move down together when the font puts them too high. If the label ended at 60,
    // labelBottom would be 62, and buttons at 57 would drop by 5.
    const int drop = std::max(0, labelBottom - ok.top());
    ok.translate(0, drop);
    clear.translate(0, drop);
    const int width =
        std::max({units.X(kPadUnits.width()), Layer::kLabelWidth + 1, ok.right() + 1});
    // The buttons keep their distance from the right edge when the pad is widened.
    const int widen = width - units.X(kPadUnits.width());
    ok.translate(std::max(0, widen), 0);
    clear.translate(std::max(0, widen), 0);
    m_okButton->setGeometry(ok);
    m_clearButton->setGeometry(clear);
    setFixedSize(width, std::max(units.Y(kPadUnits.height()) + drop, ok.bottom() + kButtonGap));
}

// Wipes the layer's own label at once, not a copy, so closing the pad does not bring the writing
// back.
void CLayerRenameDialog::Clear() {
    if (DrawAgent* label = canvas.GetActiveLabelAgent()) {
        label->Clear(kPaper);
    }
    repaint();
}

void CLayerRenameDialog::BeginWriting(QPointF point) {
    m_writing = true;
    canvas.GetStroke().PressLabel(PadSample(point));
    // Repainting at once runs paintEvent, which flushes the new sample, so the ink follows the
    // hand.
    repaint();
}

void CLayerRenameDialog::Write(QPointF point) {
    canvas.GetStroke().Sample(PadSample(point));
    repaint();
}

// Does nothing without a stroke in progress, so a release and done can both call it. The flush
// must come before the release, while the stroke is still on the label.
void CLayerRenameDialog::EndWriting() {
    if (!m_writing) {
        return;
    }
    m_writing = false;
    // The samples are drawn when the pad paints; those it has not painted yet are drawn now.
    canvas.GetStroke().FlushLabel();
    canvas.GetStroke().ReleaseLabel();
    update();
}

// OK and Escape both end here, since QDialog's accept and reject call done.
void CLayerRenameDialog::done(int result) {
    // Closing in the middle of a stroke keeps what it has written so far.
    EndWriting();
    QDialog::done(result);
}

void CLayerRenameDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_writing) {
        BeginWriting(event->position());
        return;
    }
    QDialog::mousePressEvent(event);
}

void CLayerRenameDialog::mouseMoveEvent(QMouseEvent* event) {
    if (m_writing) {
        Write(event->position());
    }
}

void CLayerRenameDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        EndWriting();
    }
}

// The pen writes with its own positions rather than the rounded ones of the mouse events Qt
// would make of it.
void CLayerRenameDialog::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            if (event->button() != Qt::LeftButton || m_writing) {
                event->ignore();
                return;
            }
            BeginWriting(event->position());
            break;
        case QEvent::TabletMove:
            if (!m_writing) {
                event->ignore();
                return;
            }
            Write(event->position());
            break;
        case QEvent::TabletRelease:
            if (event->button() != Qt::LeftButton || !m_writing) {
                event->ignore();
                return;
            }
            EndWriting();
            break;
        default:
            event->ignore();
            return;
    }
    // An accepted pen event is not sent again as a mouse event; otherwise the same movement would
    // be written twice, as the mouse handlers share m_writing.
    event->accept();
}

void CLayerRenameDialog::paintEvent(QPaintEvent*) {
    // Must come before the label is drawn below, or the picture would lack the newest samples.
    canvas.GetStroke().FlushLabel();
    DrawAgent* agent = m_backBuffer.Begin(width(), height());
    const Layer* layer = canvas.GetActiveLayer();
    if (agent == nullptr || layer == nullptr) {
        return;
    }
    agent->SetCompositingMode(CompositingMode::SourceCopy);
    agent->Clear(kPaper);
    const Surface& label = *layer->GetLabel();
    agent->DrawImage(label, 0, 0);
    // The frame is drawn on the back buffer only and never becomes part of the label.
    agent->DrawRectangleI(kFrame, 0, 0, label.Width(), label.Height());
    QPainter painter(this);
    m_backBuffer.Present(painter);
}

}  // namespace tv
