#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

#include "app/MainMenuTable.h"
#include "document/OpenResult.h"
#include "view/CvellView.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMimeData;

namespace tv {

class CvellApp;
class CvellDoc;

// The main window: the caption, the menu bar and the view of the page, with no toolbar and no
// status bar. It carries the menus and the accelerators and handles Exit, Preference, the guides,
// About and the recent files itself. A command the menu table gives a view action runs through
// the view's dispatcher, Open included: the view hands it back to the frame, which has the dialog
// and the recent files. A command with no handler yet is shown disabled and its keys do nothing.
// A file dropped on the window opens as Open opens it.
class CMainFrame : public QMainWindow, private FrameCommands {
    Q_OBJECT

signals:
    // The user closed the window and answered for the page: whatever is unsaved is let go.
    void closedByUser();

public:
    // How much larger than the screen the window may grow, so that in full-screen mode only the
    // view is on the screen.
    static constexpr int kExtraWidth = 20;
    static constexpr int kExtraHeight = 100;

    explicit CMainFrame(CvellApp& app);
    ~CMainFrame() override;

    // Opens a file the way the Open command does, without the dialog.
    OpenResult OpenFile(const std::string& path);
    // Opens entry index of the recent files; an entry that cannot be opened leaves the list.
    void OpenRecentFile(int index);

    // The full-screen placement: the window takes the screen without its menu bar, so that the
    // view covers it, and the window's geometry from before is kept until it is put back.
    void EnterFullScreenPlacement() override;
    void LeaveFullScreenPlacement() override;
    bool IsFullScreen() const override { return !savedFrameRect.isEmpty(); }
    QRect GetSavedFrameRect() const { return savedFrameRect; }

    CvellView* GetView() const { return m_view; }
    // The action of a command, in a menu or, for commands only keys reach, on the window.
    QAction* GetAction(int command) const { return m_actions.value(command); }
    QList<QAction*> GetRecentFileActions() const { return m_recentActions; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetHandlers();
    void BuildMenus();
    QAction* MakeAction(const MenuItemRow& row, QMenu* popup);
    void AddKeyOnlyActions();
    bool CanRun(int command) const;
    void RunCommand(int command);
    // FrameCommands
    void OnFileOpen() override;
    void UpdateCommandStates();
    void UpdateRecentFileMenu();
    void UpdateCaption();
    void ApplySizeLimits();
    // The first local file among dropped data, or empty.
    static QString DroppedFile(const QMimeData* data);
    QMargins FrameMargins() const;
    bool IsNormalState() const;
    // Moves and shrinks the window, frame included, into the screen's available area when it
    // does not fit there.
    void FitIntoAvailableArea();

    CvellApp& m_app;
    CvellDoc& m_doc;
    QPointer<CvellView> m_view;
    QHash<int, std::function<void()>> m_handlers;
    QHash<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentActions;
    // Empty exactly while the window is not in the full-screen placement.
    QRect savedFrameRect;
    // Full screen was entered from the maximised state, to which leaving it goes back.
    bool m_wasMaximized = false;
};

}  // namespace tv
