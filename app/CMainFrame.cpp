#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "app/AcceleratorTable.h"
#include "app/AppNames.h"
#include "app/CAboutDialog.h"
#include "app/CQuickCBGuide.h"
#include "app/CQuickStartDialog.h"
#include "app/CvellApp.h"
#include "app/PreferenceCommand.h"
#include "document/CvellDoc.h"
#include "document/FileChooser.h"
#include "document/FileDialogs.h"

namespace tv {

namespace {

// Milliseconds after leaving the maximised state at which the window is fitted into the screen.
constexpr int kRestoreFitDelays[] = {0, 100, 300, 1000, 2000};

// Qt reads "[*]" in a window title as the modified mark; "[*][*]" shows it as it is.
QString EscapeTitle(QString title) { return title.replace("[*]", "[*][*]"); }

}  // namespace

CMainFrame::CMainFrame(CvellApp& app) : m_app(app), m_doc(*app.GetDocument()) {
    m_view = new CvellView(m_doc, app.GetPrompter(), app.GetBrushes(), *this, this);
    setCentralWidget(m_view);
    // The view takes no drops, so a file dropped anywhere on the window comes to the frame.
    setAcceptDrops(true);
    SetHandlers();
    BuildMenus();
    AddKeyOnlyActions();
    connect(m_view, &CvellView::historyChanged, this, &CMainFrame::UpdateCommandStates);
    m_doc.SetTitleCallback([this] { UpdateCaption(); });
    m_doc.SetUpdateViewsCallback([this] {
        if (m_view) {
            m_view->OnUpdate();
        }
    });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &CMainFrame::ApplySizeLimits);
    ApplySizeLimits();
    UpdateCaption();
    UpdateCommandStates();
    UpdateRecentFileMenu();
}

CMainFrame::~CMainFrame() {
    m_doc.SetTitleCallback(nullptr);
    m_doc.SetUpdateViewsCallback(nullptr);
    // The view goes first, while the frame is whole: closing the window deactivates it, and
    // nothing it then tells may reach a frame that is half gone.
    delete m_view;
    m_view = nullptr;
}

void CMainFrame::SetHandlers() {
    // The frame's own commands; the view's are in the menu table's action column.
    m_handlers = {
        {kAppExit, [this] { close(); }},
        {kQuickMenu,
         [this] {
             if (m_view) {
                 m_view->ShowQuickMenuAtPointer();
             }
         }},
        {kPreference,
         [this] {
             RunPreferenceCommand(m_app.GetSettings(), m_app.GetSettingsStore(),
                                  m_app.GetPrompter(), this);
         }},
        {kQuickGuide,
         [this] {
             CQuickStartDialog guide(m_app.GetShowQuickStart(), m_app.GetSettingsStore(), this);
             guide.exec();
         }},
        {kCustomBrushGuide,
         [this] {
             CQuickCBGuide guide(this);
             guide.exec();
         }},
        {kAppAbout,
         [this] {
             CAboutDialog about(this);
             about.exec();
         }},
    };
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        m_handlers.insert(kFileMruFile1 + i, [this, i] { OpenRecentFile(i); });
    }
}

QAction* CMainFrame::MakeAction(const MenuItemRow& row, QMenu* popup) {
    QString text = QString::fromUtf8(row.caption);
    if (row.shortcutLabel != nullptr) {
        // The menu shows what follows the tab as the shortcut, in place of Qt's key name.
        text += '\t' + QString::fromUtf8(row.shortcutLabel);
    }
    QAction* action = popup->addAction(text);
    QList<QKeySequence> keys;
    for (const AcceleratorRow& accelerator : kAcceleratorTable) {
        if (accelerator.command == row.command) {
            keys << QKeySequence(QString::fromUtf8(accelerator.keys));
        }
    }
    action->setShortcuts(keys);
    const int command = row.command;
    action->setEnabled(CanRun(command));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    m_actions.insert(command, action);
    return action;
}

void CMainFrame::BuildMenus() {
    QHash<QString, QMenu*> popups;
    for (const MenuItemRow& row : kMainMenuTable) {
        const QString name = QString::fromUtf8(row.popup);
        QMenu*& popup = popups[name];
        if (popup == nullptr) {
            popup = menuBar()->addMenu(name);
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        }
        if (row.command == kSeparator) {
            popup->addSeparator();
        } else if (row.command == kFileMruFile1) {
            // The recent files take the place of this greyed item once there are any.
            m_fileMenu = popup;
            m_recentPlaceholder = popup->addAction(QString::fromUtf8(row.caption));
            m_recentPlaceholder->setEnabled(false);
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
        } else {
            // On the window too, so that its keys still work while full screen hides the menu.
            addAction(MakeAction(row, popup));
        }
    }
}

void CMainFrame::AddKeyOnlyActions() {
    // A command that only keys reach gets an action on the window itself, so that its keys work
    // wherever in the window the focus is.
    for (const AcceleratorRow& accelerator : kAcceleratorTable) {
        const int command = accelerator.command;
        QAction* action = m_actions.value(command);
        if (action == nullptr) {
            action = new QAction(this);
            action->setEnabled(CanRun(command));
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
            addAction(action);
            m_actions.insert(command, action);
        } else if (action->parent() != this) {
            // A menu item, which has its keys already.
            continue;
        }
        action->setShortcuts(action->shortcuts()
                             << QKeySequence(QString::fromUtf8(accelerator.keys)));
    }
}

bool CMainFrame::CanRun(int command) const {
    if (const std::optional<ViewAction> action = ViewActionForCommand(command)) {
        return CvellView::HasAction(*action);
    }
    return m_handlers.contains(command);
}

void CMainFrame::RunCommand(int command) {
    if (const std::optional<ViewAction> action = ViewActionForCommand(command)) {
        if (m_view) {
            m_view->DoAction(*action);
        }
    } else if (const auto handler = m_handlers.constFind(command);
               handler != m_handlers.constEnd()) {
        (*handler)();
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates() {
    const UndoHistory* history = m_doc.GetCanvas().GetUndoHistory();
    if (QAction* undo = GetAction(kEditUndo)) {
        undo->setEnabled(history != nullptr && history->GetUndoCount() > 0);
    }
    if (QAction* redo = GetAction(kEditRedo)) {
        redo->setEnabled(history != nullptr && history->GetRedoCount() > 0);
    }
}

void CMainFrame::UpdateRecentFileMenu() {
    for (QAction* action : m_recentActions) {
        m_actions.remove(m_actions.key(action));
        m_fileMenu->removeAction(action);
        // The entry may be the one whose command is running.
        action->deleteLater();
    }
    m_recentActions.clear();
    const std::vector<std::string>& paths = m_app.GetRecentFiles().GetPaths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* action = new QAction(
            QString::fromStdString(RecentFileList::MenuCaption(index, paths[i])), m_fileMenu);
        action->setToolTip(QString::fromStdString(paths[i]));
        const int command = kFileMruFile1 + index;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_actions.insert(command, action);
        m_recentActions << action;
    }
    m_recentPlaceholder->setVisible(paths.empty());
}

void CMainFrame::UpdateCaption() {
    const QString title = QString::fromStdString(m_doc.GetTitle());
    const QString name = QString::fromUtf8(kDisplayName);
    setWindowTitle(EscapeTitle(title.isEmpty() ? name : title + " - " + name));
}

void CMainFrame::ApplySizeLimits() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    connect(screen, &QScreen::geometryChanged, this, &CMainFrame::ApplySizeLimits,
            Qt::UniqueConnection);
    // The limit is on the whole window; Qt's is on the part inside the window manager's frame.
    const QSize size = screen->geometry().size();
    const QMargins frame = FrameMargins();
    setMaximumSize(size.width() + kExtraWidth - frame.left() - frame.right(),
                   size.height() + kExtraHeight - frame.top() - frame.bottom());
}

QMargins CMainFrame::FrameMargins() const {
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

bool CMainFrame::IsNormalState() const {
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) ==
           0;
}

void CMainFrame::FitIntoAvailableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || IsFullScreen() || !IsNormalState()) {
        return;
    }
    const QMargins frame = FrameMargins();
    const QRect area = screen->availableGeometry();
    if (area.contains(geometry() + frame)) {
        return;
    }
    const QRect inside = area - frame;
    QRect fitted(geometry().topLeft(), geometry().size().boundedTo(inside.size()));
    fitted.moveLeft(std::clamp(fitted.left(), inside.left(), inside.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), inside.top(), inside.bottom() - fitted.height() + 1));
    setGeometry(fitted);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMaximized) != 0 && IsNormalState()) {
        // The window was shown maximised at the screen's size, with no normal geometry of its
        // own: back from maximised it goes inside the available area, title bar on the screen.
        // The window manager puts back the old geometry and its frame's new size in steps of
        // its own, which Qt reports without an event, so the fit is tried again as they settle.
        for (const int delay : kRestoreFitDelays) {
            QTimer::singleShot(delay, this, [this] { FitIntoAvailableArea(); });
        }
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The frame is known once the window manager has put the window into it.
    ApplySizeLimits();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplySizeLimits();
}

void CMainFrame::EnterFullScreenPlacement() {
    if (IsFullScreen() || !m_view) {
        return;
    }
    // Window managers keep a window's caption on the screen, so a window made larger than the
    // screen would still show it; the desktop's own full-screen state gives the view the whole
    // screen, and without the menu bar the view is all there is.
    savedFrameRect = geometry();
    m_wasMaximized = isMaximized();
    // A window not shown yet only keeps its place: showing it is the program's start-up's task.
    if (!isVisible()) {
        return;
    }
    menuBar()->hide();
    showFullScreen();
}

void CMainFrame::LeaveFullScreenPlacement() {
    if (!IsFullScreen()) {
        return;
    }
    menuBar()->show();
    const QRect saved = savedFrameRect;
    savedFrameRect = QRect();
    if (!isVisible()) {
        setGeometry(saved);
        return;
    }
    if (m_wasMaximized) {
        showMaximized();
        return;
    }
    showNormal();
    // The window manager puts back a geometry of its own as it takes the window out of full
    // screen, in steps Qt reports without an event, so the old place is set again as they settle.
    for (const int delay : kRestoreFitDelays) {
        QTimer::singleShot(delay, this, [this, saved] {
            if (IsNormalState() && !IsFullScreen()) {
                setGeometry(saved);
            }
        });
    }
}

void CMainFrame::OnFileOpen() {
    const std::optional<std::string> chosen = m_app.GetFileChooser().ChooseFile(kOpenDialog);
    if (chosen) {
        OpenFile(*chosen);
    }
}

OpenResult CMainFrame::OpenFile(const std::string& path) {
    const OpenResult result = m_app.OpenDocumentFile(path);
    UpdateCommandStates();
    UpdateRecentFileMenu();
    return result;
}

void CMainFrame::OpenRecentFile(int index) {
    const std::vector<std::string>& paths = m_app.GetRecentFiles().GetPaths();
    if (index < 0 || index >= static_cast<int>(paths.size())) {
        return;
    }
    const std::string path = paths[index];
    if (OpenFile(path) == OpenResult::Failed) {
        m_app.GetRecentFiles().Remove(index);
        UpdateRecentFileMenu();
    }
}

// Exit and the window manager's close button both come here.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_doc.SaveModified()) {
        event->accept();
        emit closedByUser();
    } else {
        event->ignore();
    }
}

QString CMainFrame::DroppedFile(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over, so that the program that dragged the file is not held by
    // the save question and the dialogs the open may show.
    QMetaObject::invokeMethod(
        this, [this, file = path.toStdString()] { OpenFile(file); }, Qt::QueuedConnection);
}

}  // namespace tv
