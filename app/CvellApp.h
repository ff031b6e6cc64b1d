#pragma once

#include <memory>
#include <string>

#include "app/RecentFileList.h"
#include "brushes/core/BrushLibrary.h"
#include "document/DocumentSettings.h"
#include "document/OpenResult.h"
#include "document/SettingsTable.h"

namespace tv {

class CMainFrame;
class CvellDoc;
class RecoveryKeeper;
class FileChooser;
class Prompter;
class SettingsStore;

// The application for the whole run: the settings, the brushes, the recent files, the document
// and the main window. The custom brushes are read from the library file in the current folder
// at start and written back when the application goes, however the run ended.
class CvellApp {
public:
    CvellApp(Prompter& prompter, FileChooser& chooser, SettingsStore& store);
    ~CvellApp();
    CvellApp(const CvellApp&) = delete;
    CvellApp& operator=(const CvellApp&) = delete;

    // Loads the custom brushes and the settings, makes the document and the main window, opens
    // fileName (a new page when it is empty), shows the window maximised and then the start-up
    // guide when it is switched on. False when the program is to end: the file could not be
    // opened, and the user has been told why.
    bool InitInstance(const std::string& fileName);

    // Opens a file into the document and, when that worked, puts it at the top of the recent
    // files. The path is used as it is given.
    OpenResult OpenDocumentFile(const std::string& path);

    // The running settings. The document reads the page size from them at every New; the layer
    // limit and the undo depth were fixed when it was made.
    DocumentSettings& GetSettings() { return m_settings; }
    const DocumentSettings& GetSettings() const { return m_settings; }
    int& GetShowQuickStart() { return showQuickStart; }
    int GetShowQuickStart() const { return showQuickStart; }

    Prompter& GetPrompter() const { return m_prompter; }
    FileChooser& GetFileChooser() const { return m_chooser; }
    SettingsStore& GetSettingsStore() const { return m_store; }
    BrushLibrary& GetBrushes() { return m_brushes; }
    RecentFileList& GetRecentFiles() { return m_recentFiles; }
    CvellDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    RecoveryKeeper* GetRecovery() const { return m_recovery.get(); }

private:
    void ReadSettings();
    void ShowMainWindow();

    Prompter& m_prompter;
    FileChooser& m_chooser;
    SettingsStore& m_store;
    DocumentSettings m_settings;
    int showQuickStart = Setting(SettingId::ShowQuickStart).defaultValue;
    BrushLibrary m_brushes;
    RecentFileList m_recentFiles;
    std::unique_ptr<CvellDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<RecoveryKeeper> m_recovery;
};

}  // namespace tv
