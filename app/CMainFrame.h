#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "CvellView.h"
#include "MainMenuTable.h"

class QAction;

namespace tv {

class CvellBrush;
class CvellDoc;
class FileChooser;
class Prompter;

// The main window: the caption, the menu bar and the view of the page, with no toolbar and no
// status bar. It routes the menu commands to the document and the view and handles Open itself.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(CvellDoc& doc, Prompter& prompter, FileChooser& chooser,
               const CvellBrush& startBrush);
    ~CMainFrame() override;

    // Runs the open-file dialog and opens the chosen file.
    void OnFileOpen();
    // Opens a file the way the Open command does, without the dialog.
    bool OpenFile(const std::string& path);

    CvellView* GetView() const { return m_view; }
    QAction* GetAction(MenuCommand command) const { return m_actions.value(command); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void RunCommand(MenuCommand command);
    void UpdateEditActions();
    void UpdateCaption();

    CvellDoc& m_doc;
    FileChooser& m_chooser;
    QPointer<CvellView> m_view;
    QHash<int, QAction*> m_actions;
};

}  // namespace tv
