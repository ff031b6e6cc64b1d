#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include "AppNames.h"
#include "CvellDoc.h"
#include "CvellView.h"
#include "FileChooser.h"
#include "FileDialogs.h"

namespace tv {

CMainFrame::CMainFrame(CvellDoc& doc, Prompter& prompter, FileChooser& chooser,
                       const CvellBrush& startBrush)
    : m_doc(doc), m_chooser(chooser) {
    m_view = new CvellView(doc, prompter, startBrush, this);
    m_view->SetOpenCommand([this] { OnFileOpen(); });
    setCentralWidget(m_view);
    BuildMenus();
    connect(m_view, &CvellView::historyChanged, this, &CMainFrame::UpdateEditActions);
    m_doc.SetTitleCallback([this] { UpdateCaption(); });
    m_doc.SetUpdateViewsCallback([this] {
        if (m_view) {
            m_view->OnUpdate();
        }
    });
    UpdateCaption();
    UpdateEditActions();
}

CMainFrame::~CMainFrame() {
    m_doc.SetTitleCallback(nullptr);
    m_doc.SetUpdateViewsCallback(nullptr);
}

void CMainFrame::BuildMenus() {
    QHash<QString, QMenu*> popups;
    for (const MenuItemRow& row : kMainMenuTable) {
        QMenu*& popup = popups[row.popup];
        if (popup == nullptr) {
            popup = menuBar()->addMenu(QString::fromUtf8(row.popup));
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateEditActions);
        }
        if (row.command == kSeparator) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromUtf8(row.caption));
        QList<QKeySequence> shortcuts;
        for (const char* keys : row.shortcuts) {
            if (keys != nullptr) {
                shortcuts << QKeySequence(QString::fromUtf8(keys));
            }
        }
        action->setShortcuts(shortcuts);
        const MenuCommand command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        m_actions.insert(command, action);
    }
}

void CMainFrame::RunCommand(MenuCommand command) {
    switch (command) {
        case kFileNew:
            m_doc.OnFileNew();
            break;
        case kFileOpen:
            OnFileOpen();
            break;
        case kFileSave:
            m_doc.OnFileSave();
            break;
        case kFileSaveAs:
            m_doc.OnFileSaveAs();
            break;
        case kAppExit:
            close();
            break;
        case kEditUndo:
            if (m_view) {
                m_view->DoAction(ActionUndo);
            }
            break;
        case kEditRedo:
            if (m_view) {
                m_view->DoAction(ActionRedo);
            }
            break;
        case kIncreasePageWidth:
            m_doc.OnIncreasePageWidth();
            break;
        case kIncreasePageHeight:
            m_doc.OnIncreasePageHeight();
            break;
        case kSeparator:
            break;
    }
    UpdateEditActions();
}

void CMainFrame::UpdateEditActions() {
    const UndoHistory* history = m_doc.GetCanvas().GetUndoHistory();
    if (QAction* undo = GetAction(kEditUndo)) {
        undo->setEnabled(history != nullptr && history->GetUndoCount() > 0);
    }
    if (QAction* redo = GetAction(kEditRedo)) {
        redo->setEnabled(history != nullptr && history->GetRedoCount() > 0);
    }
}

void CMainFrame::UpdateCaption() {
    const QString title = QString::fromStdString(m_doc.GetTitle());
    const QString name = QString::fromUtf8(kDisplayName);
    setWindowTitle(title.isEmpty() ? name : title + " - " + name);
}

void CMainFrame::OnFileOpen() {
    const std::optional<std::string> chosen = m_chooser.ChooseFile(kOpenDialog);
    if (chosen) {
        OpenFile(*chosen);
    }
}

bool CMainFrame::OpenFile(const std::string& path) {
    const bool opened = m_doc.OpenDocumentFile(path);
    if (!opened && m_view) {
        // A failed load may have replaced the page with what it could read; show that.
        m_view->RequestFullRedraw();
    }
    UpdateEditActions();
    return opened;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    m_doc.SaveModified();
    event->accept();
}

}  // namespace tv
