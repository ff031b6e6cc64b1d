/*
 * Keeps a column of row buttons in step with the canvas's layers, paints the labels beside them
 * and turns clicks and menu choices into layer commands. After a command, RefreshLayers reads the
 * layer count, active layer and visibilities back from the canvas, moves the buttons, repaints and
 * emits refreshed. Placing, hit testing and painting all work from scrollPos and rowHeight, so a
 * change to the row geometry has to be made in each of them. SetCanvas must come before commands,
 * menus and refreshes, because those paths read the canvas directly.
 */
#include "toolwindows/CLayerDialog.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "canvas/Canvas.h"
#include "raster/Color.h"
#include "raster/Surface.h"
#include "toolwindows/CLayerRenameDialog.h"
#include "toolwindows/CLayerSelectButton.h"
#include "toolwindows/CLayerVisibleButton.h"
#include "toolwindows/DialogUnits.h"

namespace tv {

namespace {

// Rows are cut into 70-pixel bands from content y 0. This is both the first button's top and the
// inset of the buttons and label in each band: row 2's band starts at 140, its label at 145.
constexpr int kFirstRowTop = 5;
constexpr int kButtonLeft = 5;
constexpr int kEyeTop = 35;
constexpr int kLabelLeft = 40;
constexpr int kLineStep = 3;
// Tenths of the scrollable range make a page.
constexpr int kPagesPerRange = 10;
// The window's place from its owner's client origin and its size, in dialog units.
constexpr QPoint kPlaceUnits(50, 50);
constexpr QSize kSizeUnits(163, 98);

constexpr Color kBackground = MakeColor(255, 255, 255, 255);
constexpr Color kLine = MakeColor(255, 0, 0, 0);
constexpr Color kActiveFrame = MakeColor(255, 255, 0, 0);
// Neither this nor kWash is opaque: the highlight mixes with the background and the wash with the
// label, which relies on the SourceOver mode that PaintRows sets.
constexpr Color kHighlight = MakeColor(150, 255, 255, 50);
constexpr Color kWash = MakeColor(100, 250, 250, 170);

// AddCommand stores these numbers in the actions' data. The handlers are connected directly, so
// the numbers choose no code here.
enum CommandId : int {
    InsertCommand = 32773,
    DeleteCommand = 32774,
    MoveDownCommand = 32777,
    MoveUpCommand = 32778,
    RenameCommand = 32779,
    InsertNewCommand = 32780,
    MergeAllCommand = 32786,
    MergeDownCommand = 32787,
};

}  // namespace

CLayerDialog::CLayerDialog(QWidget* ownerView, std::unique_ptr<Surface> newLayerPicture_)
    : QDialog(ownerView,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_layerMenu(QStringLiteral("Layer Action")),
      m_insertMenu(QStringLiteral("Insert Action")),
      newLayerPicture(std::move(newLayerPicture_)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setWindowTitle(QStringLiteral("Layer"));
    // Qt no longer erases the background, so paintEvent has to cover the whole client area left of
    // the scroll bar; the back buffer does it in one draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildMenus();
    // Only a released thumb scrolls, and the keys never reach the bar.
    m_scrollBar->setTracking(false);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setSingleStep(kLineStep);
    m_scrollBar->setEnabled(false);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CLayerDialog::ScrollTo);
    const DialogUnits units(fontMetrics());
    // The height set here is what BuildRows measures the first scroll range against, as SetCanvas
    // can run before the window is shown.
    resize(units.X(kSizeUnits.width()), units.Y(kSizeUnits.height()));
    if (ownerView != nullptr) {
        move(ownerView->mapToGlobal(QPoint(units.X(kPlaceUnits.x()), units.Y(kPlaceUnits.y()))));
    }
}

// The layer commands hold a raw pointer to the lettering this window owns, so it is taken back
// before newLayerPicture is destroyed. A bound canvas must therefore still be alive here.
CLayerDialog::~CLayerDialog() {
    if (canvas != nullptr) {
        Commands().SetNewLayerLettering(nullptr);
    }
}

void CLayerDialog::AddCommand(QMenu& menu, const char* text, int id,
                              void (CLayerDialog::*handler)()) {
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setData(id);
    connect(action, &QAction::triggered, this, handler);
}

void CLayerDialog::BuildMenus() {
    AddCommand(m_layerMenu, "Insert", InsertCommand, &CLayerDialog::OnInsertLayer);
    AddCommand(m_layerMenu, "Delete", DeleteCommand, &CLayerDialog::OnDeleteLayer);
    AddCommand(m_layerMenu, "Rename", RenameCommand, &CLayerDialog::OnRenameLayer);
    AddCommand(m_layerMenu, "Move Down", MoveDownCommand, &CLayerDialog::OnMoveLayerDown);
    AddCommand(m_layerMenu, "Move Up", MoveUpCommand, &CLayerDialog::OnMoveLayerUp);
    AddCommand(m_layerMenu, "Merge Down", MergeDownCommand, &CLayerDialog::OnMergeDown);
    AddCommand(m_layerMenu, "Merge All", MergeAllCommand, &CLayerDialog::OnMergeAll);
    AddCommand(m_insertMenu, "Insert New", InsertNewCommand, &CLayerDialog::OnInsertLayer);
}

LayerCommands& CLayerDialog::Commands() const { return canvas->GetLayerCommands(); }

void CLayerDialog::SetCanvas(Canvas* newCanvas) {
    canvas = newCanvas;
    Commands().SetNewLayerLettering(newLayerPicture.get());
    selectButtons.reserve(canvas->GetCapacity());
    visibleButtons.reserve(canvas->GetCapacity());
    BuildRows();
}

// The rows are added while contentHeight is still 0, which keeps AddRow from touching the scroll
// bar for each one; the range is then set once. Three layers give nextRowTop 5 + 3 * 70 = 215, so
// a window 160 high gets a range of 55.
void CLayerDialog::BuildRows() {
    nextRowTop = kFirstRowTop;
    SyncRows();
    clientRect = QRect(0, 0, ClientWidth(), height());
    scrollPos = 0;
    contentHeight = std::max(clientRect.height(), nextRowTop);
    SetScrollBar(contentHeight - clientRect.height());
    PlaceRows();
}

int CLayerDialog::ClientWidth() const { return std::max(0, width() - m_scrollBar->width()); }

// The buttons are children of the window, which owns them; the vectors only point at them. The
// click handlers capture the row index by value, and that stays right because rows are added and
// removed only at the end.
void CLayerDialog::AddRow() {
    const int row = RowCount();
    auto* select = new CLayerSelectButton(this);
    auto* eye = new CLayerVisibleButton(this);
    connect(select, &QAbstractButton::clicked, this, [this, row] { SelectLayerRow(row); });
    connect(eye, &QAbstractButton::clicked, this, [this, row] { ToggleLayerVisible(row); });
    select->move(kButtonLeft, nextRowTop - scrollPos);
    eye->move(kButtonLeft, nextRowTop + kEyeTop - scrollPos);
    select->show();
    eye->show();
    selectButtons.push_back(select);
    visibleButtons.push_back(eye);
    nextRowTop += rowHeight;
    // A row added later extends the range at once. In a window 200 high, a fourth row takes
    // nextRowTop from 215 to 285 and the range from 15 to 85.
    if (nextRowTop > contentHeight && contentHeight > 0) {
        contentHeight = nextRowTop;
        SetScrollBar(contentHeight - clientRect.height());
    }
}

void CLayerDialog::RemoveLastRow() {
    // The rows above keep their buttons: what a row shows is read from the canvas by its index.
    // The scroll range stays until the next resize.
    delete selectButtons.back();
    delete visibleButtons.back();
    selectButtons.pop_back();
    visibleButtons.pop_back();
    nextRowTop -= rowHeight;
    // SyncButtons would otherwise index a deleted button when it switches the old active row off.
    if (m_activeRow >= RowCount()) {
        m_activeRow = -1;
    }
}

void CLayerDialog::SyncRows() {
    const int count = static_cast<int>(canvas->GetLayerCount());
    // Taken before the loop, since RowCount is no longer 0 after the first AddRow. In the first
    // build the eyes are left to SyncButtons.
    const bool building = RowCount() == 0;
    while (RowCount() < count) {
        AddRow();
        if (!building) {
            // An inserted row's eye shows its single picture from the start.
            visibleButtons.back()->SetShown(true);
        }
    }
    while (RowCount() > count) {
        RemoveLastRow();
    }
    SyncButtons();
}

// Touches only the buttons whose state differs from the canvas. An active index without a row
// leaves the select buttons as they are, so the index is tested before it is used.
void CLayerDialog::SyncButtons() {
    const int active = canvas->GetActiveLayerIndex();
    if (active != m_activeRow && active >= 0 && active < RowCount()) {
        if (m_activeRow >= 0) {
            selectButtons[m_activeRow]->ShowActive(false);
        }
        selectButtons[active]->ShowActive(true);
        m_activeRow = active;
    }
    for (int row = 0; row < RowCount(); ++row) {
        const bool visible = canvas->GetLayer(row)->IsVisible();
        if (visibleButtons[row]->IsShown() != visible) {
            visibleButtons[row]->SetShown(visible);
        }
    }
}

void CLayerDialog::PlaceRows() {
    for (int row = 0; row < RowCount(); ++row) {
        // Content position less the scroll offset: with scrollPos 55, row 2 lands at 5 + 140 - 55
        // = 90 and its eye at 125.
        const int top = kFirstRowTop + row * rowHeight - scrollPos;
        selectButtons[row]->move(kButtonLeft, top);
        visibleButtons[row]->move(kButtonLeft, top + kEyeTop);
    }
}

// Setting the range or value can emit valueChanged, which leads back into ScrollTo; the flag makes
// that call return at once, so scrollPos changes only by the user's scrolling or in Resize and
// BuildRows. The range goes first because the bar clamps a value to its current range. A range of
// 55 gives a page step of 5.
void CLayerDialog::SetScrollBar(int range) {
    m_settingScrollBar = true;
    m_scrollBar->setRange(0, std::max(0, range));
    m_scrollBar->setPageStep(std::max(0, range) / kPagesPerRange);
    m_scrollBar->setValue(scrollPos);
    // Shown but disabled while everything fits.
    m_scrollBar->setEnabled(range > 0);
    m_settingScrollBar = false;
}

void CLayerDialog::ScrollTo(int position) {
    if (m_settingScrollBar || position == scrollPos) {
        return;
    }
    scrollPos = position;
    PlaceRows();
    repaint();
}

void CLayerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBar);
    // The bar gets its width before Resize runs, because ClientWidth subtracts that width when
    // clientRect is set.
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    Resize(height());
}

// Growth is measured against the old clientRect, which is why that is replaced only near the end.
// With five rows (nextRowTop 355), a window 160 high scrolled to its end at 195 and grown to 200
// moves back by 40 to 155, which is also the new range, so the last row stays at the bottom edge.
void CLayerDialog::Resize(int height) {
    const int range = height < nextRowTop ? nextRowTop - height : 0;
    contentHeight = std::max(height, nextRowTop);
    if (height > clientRect.height()) {
        // Growing shows more of the rows above before it leaves space below the last row.
        const int growth = height - clientRect.height();
        scrollPos = height > nextRowTop ? 0 : scrollPos - std::min(growth, scrollPos);
    }
    // Rows deleted since the last resize may have left the position past the range.
    scrollPos = std::min(scrollPos, range);
    SetScrollBar(range);
    PlaceRows();
    clientRect = QRect(0, 0, ClientWidth(), height);
    repaint();
}

// Selecting a row and switching an eye emit refreshed but not pageEdited, unlike the commands that
// go through Run.
void CLayerDialog::SelectLayerRow(int index) {
    Commands().SelectLayerRow(index);
    RefreshLayers();
}

void CLayerDialog::ToggleLayerVisible(int index) {
    Commands().ToggleLayerVisible(index);
    RefreshLayers();
}

// The row count is settled first, so that placing and painting see one button pair per layer. The
// signal comes last, when this window already agrees with the canvas.
void CLayerDialog::RefreshLayers() {
    SyncRows();
    PlaceRows();
    repaint();
    emit refreshed();
}

// A command that changed nothing still refreshes the rows; only pageEdited depends on the result,
// and it is emitted before refreshed.
void CLayerDialog::Run(bool changed) {
    if (changed) {
        emit pageEdited();
    }
    RefreshLayers();
}

void CLayerDialog::OnInsertLayer() { Run(Commands().InsertLayer()); }

void CLayerDialog::OnDeleteLayer() { Run(Commands().DeleteActiveLayer()); }

void CLayerDialog::OnMoveLayerDown() {
    Run(Commands().MoveLayerDown(canvas->GetActiveLayerIndex()));
}

void CLayerDialog::OnMoveLayerUp() { Run(Commands().MoveLayerUp(canvas->GetActiveLayerIndex())); }

void CLayerDialog::OnMergeDown() { Run(Commands().MergeDown()); }

void CLayerDialog::OnMergeAll() { Run(Commands().MergeAll()); }

void CLayerDialog::OnRenameLayer() {
    // The pad writes straight onto the active label, so the copy for the undo step has to be taken
    // before it opens.
    std::unique_ptr<Surface> before = Commands().CopyActiveLabel();
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    CLayerRenameDialog pad(*canvas, owner);
    pad.exec();
    // The pad has no cancel: whatever it wrote stays, as one step.
    Commands().RecordLabelStep(std::move(before));
    repaint();
    emit pageEdited();
}

// The test uses the whole band, without the 5-pixel inset. With row 2 active and scrollPos 55, the
// band is content y 140 to 209, which is client y 85 to 154; a click at 90 gets the layer menu and
// one at 160 the insert menu.
QMenu* CLayerDialog::MenuAt(QPoint clientPoint) {
    const int activeTop = canvas->GetActiveLayerIndex() * rowHeight;
    const int contentY = clientPoint.y() + scrollPos;
    const bool onActiveRow = clientPoint.x() >= 0 && clientPoint.x() < ClientWidth() &&
                             contentY >= activeTop && contentY < activeTop + rowHeight;
    return onActiveRow ? &m_layerMenu : &m_insertMenu;
}

void CLayerDialog::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    MenuAt(event->pos())->exec(event->globalPos());
}

void CLayerDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // Integer division turns the content position into a row: y 20 with scrollPos 55 gives 75 / 70
    // = 1. A press below the last row selects nothing.
    const int row = (static_cast<int>(event->position().y()) + scrollPos) / rowHeight;
    if (row < static_cast<int>(canvas->GetLayerCount())) {
        SelectLayerRow(row);
    }
}

// A right press on the window's frame, its caption or its scroll bar puts the window away, where
// the platform tells of such presses at all.
bool CLayerDialog::event(QEvent* event) {
    if (event->type() == QEvent::NonClientAreaMouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        hide();
        return true;
    }
    return QDialog::event(event);
}

bool CLayerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollBar) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            hide();
            return true;
        }
        // The bar's own menu would scroll in ways the window does not.
        if (event->type() == QEvent::ContextMenu) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CLayerDialog::keyPressEvent(QKeyEvent* event) {
    // Both the main and the keypad Enter only hide the window, so its rows and scroll position are
    // kept. Other keys, Escape among them, go on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLayerDialog::paintEvent(QPaintEvent*) {
    // At least one pixel each way, so the back buffer is never asked for an empty picture.
    const int width = std::max(1, ClientWidth());
    const int height = std::max(1, this->height());
    DrawAgent* agent = m_backBuffer.Begin(width, height);
    if (agent == nullptr || canvas == nullptr) {
        return;
    }
    PaintRows(*agent, width, height);
    QPainter painter(this);
    m_backBuffer.Present(painter);
}

void CLayerDialog::PaintRows(DrawAgent& agent, int width, int height) const {
    // The agent is kept between paints of the same size, so the mode is set anew for each one.
    agent.SetCompositingMode(CompositingMode::SourceOver);
    agent.Clear(kBackground);
    // Only the rows that reach into the window are drawn.
    const int count = static_cast<int>(canvas->GetLayerCount());
    // With scrollPos 55 and a height of 160, rows 0 to 215 / 70 = 3 reach into the window; with
    // three layers the last is held to 2. Without layers, last is -1 and the loop does not run.
    const int first = std::max(0, scrollPos / rowHeight);
    const int last = std::min(count - 1, (scrollPos + height) / rowHeight);
    for (int index = first; index <= last; ++index) {
        PaintRow(agent, index, width);
    }
}

// The order of drawing sets the look: the active row's highlight goes under its label, which keeps
// its own colours, while the wash goes over the other labels and tints them.
void CLayerDialog::PaintRow(DrawAgent& agent, int index, int width) const {
    const Surface* label = canvas->GetLayer(index)->GetLabel();
    const int bandTop = index * rowHeight - scrollPos;
    const int labelTop = bandTop + kFirstRowTop;
    if (index == canvas->GetActiveLayerIndex()) {
        agent.FillRectangleI(kHighlight, 0, bandTop, width, rowHeight);
        agent.DrawLineI(kLine, 0, bandTop, width, bandTop);
        // This line falls on the first pixel row of the next band. The next row's own drawing
        // starts 5 pixels lower, so it does not cover the line.
        agent.DrawLineI(kLine, 0, bandTop + rowHeight, width, bandTop + rowHeight);
        agent.DrawImage(*label, kLabelLeft, labelTop);
        agent.DrawRectangleI(kActiveFrame, kLabelLeft, labelTop, label->Width(), label->Height());
        return;
    }
    agent.DrawImage(*label, kLabelLeft, labelTop);
    agent.FillRectangleI(kWash, kLabelLeft, labelTop, label->Width(), label->Height());
    agent.DrawRectangleI(kLine, kLabelLeft, labelTop, label->Width(), label->Height());
}

}  // namespace tv
