#pragma once

#include <functional>
#include <string>

#include "canvas/Canvas.h"
#include "document/DocumentSettings.h"
#include "document/OpenResult.h"
#include "document/PageSize.h"
#include "document/SaveFormatTable.h"

namespace tv {

class FileChooser;
class Prompter;

// The single document of the program: the page's Canvas, the file that Save writes to, the
// title and the modified flag, and the file and page-size commands. It reaches the user only
// through the prompter and the file chooser, and tells the windows about changes through
// callbacks, so it runs without any window.
class CvellDoc {
public:
    static constexpr const char* kUntitled = "Untitled";
    static constexpr int kGrowStep = 300;

    // The settings must outlive the document; the page size is read from them at every New.
    CvellDoc(const DocumentSettings& settings, Prompter& prompter, FileChooser& chooser);
    CvellDoc(DocumentSettings&&, Prompter&, FileChooser&) = delete;
    virtual ~CvellDoc();
    CvellDoc(const CvellDoc&) = delete;
    CvellDoc& operator=(const CvellDoc&) = delete;

    Canvas& GetCanvas() { return canvas; }
    const Canvas& GetCanvas() const { return canvas; }
    PageSize GetPageSize() const { return PageSize{pageWidth, pageHeight}; }

    // Commands of the File and Edit menus. Save and Save As are true when they wrote a file.
    void OnFileNew();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnIncreasePageWidth();
    void OnIncreasePageHeight();

    // Opens a file the way the Open command and the command line do: offers to save the current
    // page, loads the file and, on success, makes it the current file, titled with its name.
    OpenResult OpenDocumentFile(const std::string& path);

    // A new page of the size the settings give; false, with the current page left as it was,
    // when a page of that size cannot be had.
    bool OnNewDocument();
    // A new page of the given size, the way OnNewDocument makes one.
    bool NewPage(PageSize size);
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // Opens a copy kept of an unsaved page as a new page: untitled, modified, and not the file
    // Save writes to.
    bool RecoverPage(const std::string& path);
    // Offers to save a modified page. The question has no cancel, but a save the user asked for
    // can still not happen (the file dialog cancelled, the write failed): then this is false,
    // and the caller stops so that the page is not lost.
    bool SaveModified();
    bool ExportFlattened(const std::string& path, SaveFormat format);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);
    const std::string& GetCurrentFilePath() const { return currentFilePath; }

    // Called after the title changed.
    void SetTitleCallback(std::function<void()> callback) { m_titleChanged = std::move(callback); }
    // Told every time the modified flag is set, also when it does not change.
    void SetModifiedCallback(std::function<void(bool modified)> callback) {
        m_modifiedSet = std::move(callback);
    }
    // Called when the page was replaced or resized, so the views reset themselves.
    void SetUpdateViewsCallback(std::function<void()> callback) {
        m_updateViews = std::move(callback);
    }

    // Asked before a new page replaces the current one: whether a page of the size can be had.
    // When not, the user has been told why and the current page stays.
    void SetPageSizeCheckCallback(std::function<bool(PageSize)> callback) {
        m_pageSizeCheck = std::move(callback);
    }

private:
    void UpdateAllViews();
    void CopyPageSizeFromCanvas();
    bool CanReadFile(const std::string& path);
    void TakeFailedLoad();

    const DocumentSettings& m_settings;
    Prompter& m_prompter;
    FileChooser& m_chooser;
    Canvas canvas;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string currentFilePath;
    std::string m_title;
    bool m_modified = false;
    std::function<void()> m_titleChanged;
    std::function<void(bool)> m_modifiedSet;
    std::function<void()> m_updateViews;
    std::function<bool(PageSize)> m_pageSizeCheck;
};

}  // namespace tv
