#pragma once

#include <QStringList>

#include <memory>
#include <string>

#include "BrushLibrary.h"
#include "DocumentSettings.h"

namespace tv {

class CMainFrame;
class CvellDoc;
class FileChooser;
class Prompter;

// The application: the settings, the brushes, the document and the main window, for the whole
// run. The settings live in the per-user store (QSettings) under "Pref".
class CvellApp {
public:
    CvellApp(Prompter& prompter, FileChooser& chooser);
    ~CvellApp();
    CvellApp(const CvellApp&) = delete;
    CvellApp& operator=(const CvellApp&) = delete;

    // Reads the settings, makes the document and the main window and opens the file named on
    // the command line (arguments as QCoreApplication gives them), or starts a new page. False
    // when the program is to end.
    bool InitInstance(const QStringList& arguments);

    const DocumentSettings& GetSettings() const { return m_settings; }
    int GetShowQuickStart() const { return showQuickStart; }
    CvellDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }

private:
    void ReadSettings();
    void ShowMainWindow();

    Prompter& m_prompter;
    FileChooser& m_chooser;
    DocumentSettings m_settings;
    int showQuickStart = 1;
    BrushLibrary m_brushes;
    std::unique_ptr<CvellDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace tv
