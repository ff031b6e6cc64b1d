#pragma once

#include <QDialog>
#include <QMenu>

#include <memory>
#include <vector>

#include "toolwindows/BackBuffer.h"

class QScrollBar;

namespace tv {

class Canvas;
class DrawAgent;
class CLayerSelectButton;
class CLayerVisibleButton;
class LayerCommands;
class Surface;

// The layer window: one 70-pixel row per layer, front-most at the top, each with a button that
// makes its layer active, an eye that shows and switches its visibility, and its handwritten
// label. A right-click opens the layer operations; they run through the canvas's layer commands,
// which tell their own refusals. The rows follow the canvas: every refresh reads the layer
// count, the active layer and the visibilities back, so steps replayed by undo and redo show
// here as soon as the window is refreshed.
//
// Positions below are client pixels; the content scrolls by scrollPos, so content y = client
// y + scrollPos.
class CLayerDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 70;

    // The window belongs to the view and is made hidden; newLayerPicture is the lettering every
    // inserted layer's label starts with.
    CLayerDialog(QWidget* ownerView, std::unique_ptr<Surface> newLayerPicture);
    ~CLayerDialog() override;

    // Binds the canvas, then builds one row per layer; layer 0 is the active one then.
    void SetCanvas(Canvas* newCanvas);

    void SelectLayerRow(int index);
    void ToggleLayerVisible(int index);
    // Brings the rows in step with the canvas, repaints this window and has the view redraw.
    void RefreshLayers();

    // The pop-up a right-click at this client point opens: the layer's operations on the
    // active row, otherwise only Insert New.
    QMenu* MenuAt(QPoint clientPoint);

    int GetScrollPos() const { return scrollPos; }
    int GetContentHeight() const { return contentHeight; }
    int GetNextRowTop() const { return nextRowTop; }
    int RowCount() const { return static_cast<int>(selectButtons.size()); }
    CLayerSelectButton* SelectButton(int row) const { return selectButtons.at(row); }
    CLayerVisibleButton* VisibleButton(int row) const { return visibleButtons.at(row); }
    QScrollBar* GetScrollBar() const { return m_scrollBar; }
    QRect GetClientRect() const { return clientRect; }
    QMenu* GetInsertMenu() { return &m_insertMenu; }

public slots:
    void OnInsertLayer();
    void OnDeleteLayer();
    void OnRenameLayer();
    void OnMoveLayerDown();
    void OnMoveLayerUp();
    void OnMergeDown();
    void OnMergeAll();

signals:
    // The layers changed: the view redraws the page.
    void refreshed();
    // A command changed the page and its undo history.
    void pageEdited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LayerCommands& Commands() const;
    void BuildMenus();
    void AddCommand(QMenu& menu, const char* text, int id, void (CLayerDialog::*handler)());
    void BuildRows();
    void AddRow();
    void RemoveLastRow();
    void SyncRows();
    void SyncButtons();
    void PlaceRows();
    int ClientWidth() const;
    void SetScrollBar(int range);
    void ScrollTo(int position);
    void Resize(int height);
    void PaintRows(DrawAgent& agent, int width, int height) const;
    void PaintRow(DrawAgent& agent, int index, int width) const;
    // Runs a command and tells the view when it changed the page.
    void Run(bool changed);

    int contentHeight = 0;
    int scrollPos = 0;
    QRect clientRect;
    QMenu m_layerMenu;
    QMenu m_insertMenu;
    std::vector<CLayerSelectButton*> selectButtons;
    std::vector<CLayerVisibleButton*> visibleButtons;
    Canvas* canvas = nullptr;
    int rowHeight = kRowHeight;
    int nextRowTop = 0;
    std::unique_ptr<Surface> newLayerPicture;
    QScrollBar* m_scrollBar = nullptr;
    // The row whose select button shows ON, or -1.
    int m_activeRow = -1;
    bool m_settingScrollBar = false;
    BackBuffer m_backBuffer;
};

}  // namespace tv
