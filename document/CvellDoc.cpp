/*
 * Carries out the New, Open, Save and page growth commands on one canvas and keeps the path,
 * title, size and modified flag beside it. OnFileNew and OpenDocumentFile go through SaveModified
 * first and stop if it returns false; the methods they call after that replace the page without
 * asking. Saving ends in OnSaveDocument for the layered format and in ExportFlattened for the flat
 * ones. An empty currentFilePath means the page has no file yet, which sends Save to the file
 * dialog.
 */
#include "document/CvellDoc.h"

#include <algorithm>

#include "canvas/Prompter.h"
#include "document/FileChooser.h"
#include "document/FileDialogs.h"
#include "pagefile/InputFile.h"

namespace tv {

namespace {

constexpr const char* kSaveFirstQuestion = "Save current file first?";
constexpr const char* kMergeQuestion = "Layered images will be merged. Continue save file?";
constexpr const char* kIncreaseWidthQuestion = "Increase Page Width?";
constexpr const char* kIncreaseHeightQuestion = "Increase Page Height?";

// Negative values become 0; a bare cast would turn -1 into 4294967295 where unsigned has 32 bits.
unsigned NonNegative(int value) { return static_cast<unsigned>(std::max(value, 0)); }

}  // namespace

CvellDoc::CvellDoc(const DocumentSettings& settings, Prompter& prompter, FileChooser& chooser)
    : m_settings(settings), m_prompter(prompter), m_chooser(chooser), canvas(prompter) {
    canvas.Init(NonNegative(settings.maxPageWidth), NonNegative(settings.maxPageHeight),
                NonNegative(settings.maxLayerNum), NonNegative(settings.maxNumUndo));
    // No callback can be installed yet, so the fields are set directly. The title stays empty
    // until a later call sets one.
    pageWidth = settings.maxPageWidth;
    pageHeight = settings.maxPageHeight;
    m_modified = false;
}

CvellDoc::~CvellDoc() = default;

void CvellDoc::SetModifiedFlag(bool modified) {
    // The field changes before the callback runs, so a callback that asks IsModified gets the new
    // value. The test is needed because calling an empty std::function throws.
    m_modified = modified;
    if (m_modifiedSet) {
        m_modifiedSet(modified);
    }
}

void CvellDoc::SetTitle(const std::string& title) {
    m_title = title;
    if (m_titleChanged) {
        m_titleChanged();
    }
}

void CvellDoc::UpdateAllViews() {
    if (m_updateViews) {
        m_updateViews();
    }
}

void CvellDoc::CopyPageSizeFromCanvas() {
    pageWidth = static_cast<int>(canvas.GetPageWidth());
    pageHeight = static_cast<int>(canvas.GetPageHeight());
}

bool CvellDoc::OnNewDocument() {
    return NewPage(PageSize{m_settings.maxPageWidth, m_settings.maxPageHeight});
}

bool CvellDoc::NewPage(PageSize size) {
    // Asked before anything changes, since the steps below discard the current page and its path.
    if (m_pageSizeCheck && !m_pageSizeCheck(size)) {
        return false;
    }
    SetModifiedFlag(false);
    canvas.Reset();
    pageWidth = size.width;
    pageHeight = size.height;
    canvas.SetPageWidth(NonNegative(pageWidth));
    canvas.SetPageHeight(NonNegative(pageHeight));
    currentFilePath.clear();
    SetTitle(kUntitled);
    UpdateAllViews();
    return true;
}

void CvellDoc::OnFileNew() {
    if (SaveModified()) {
        OnNewDocument();
    }
}

bool CvellDoc::SaveModified() {
    // An unmodified page raises no question. The answer No returns true, which lets the caller go
    // on and drop the changes.
    if (m_modified && m_prompter.AskYesNo(kSaveFirstQuestion)) {
        return OnFileSave();
    }
    return true;
}

bool CvellDoc::OnFileSave() {
    if (currentFilePath.empty()) {
        return OnFileSaveAs();
    }
    return OnSaveDocument(currentFilePath);
}

bool CvellDoc::OnFileSaveAs() {
    const std::optional<std::string> chosen = m_chooser.ChooseFile(kSaveAsDialog);
    if (!chosen) {
        return false;
    }
    // The name alone decides: "a.tif" is saved with layers and becomes the current file, while
    // "a.gif" has no row in the extension table and is exported as JPEG data.
    const SaveFormat format = SaveFormatForExtension(FileExtension(*chosen));
    if (format == SaveFormat::Layered) {
        currentFilePath = *chosen;
        return OnSaveDocument(currentFilePath);
    }
    return ExportFlattened(*chosen, format);
}

// Leaves the path, title and modified flag as they are, so a page that was modified still counts
// as modified after a flat export.
bool CvellDoc::ExportFlattened(const std::string& path, SaveFormat format) {
    if (!m_prompter.AskYesNo(kMergeQuestion)) {
        return false;
    }
    return canvas.SavePage(path, format);
}

bool CvellDoc::OnSaveDocument(const std::string& path) {
    if (!canvas.SavePage(path, SaveFormat::Layered)) {
        return false;
    }
    SetModifiedFlag(false);
    SetTitle(path);
    return true;
}

bool CvellDoc::RecoverPage(const std::string& path) {
    if (!OnOpenDocument(path)) {
        return false;
    }
    // These steps must follow the open, which clears the modified flag. With no path, a later Save
    // asks for a name.
    currentFilePath.clear();
    SetTitle(kUntitled);
    SetModifiedFlag(true);
    return true;
}

// The same bounded open as the load's: a named pipe or a device would otherwise block the
// program until some writer came, and is no document either.
bool CvellDoc::CanReadFile(const std::string& path) {
    InputFile file;
    if (!file.Open(path)) {
        m_prompter.TellFailure(Failure::OpenDocument, FileProblem{path, file.Reason()});
        return false;
    }
    return true;
}

bool CvellDoc::OnOpenDocument(const std::string& path) {
    // Tested before the reset, so a file that cannot be opened leaves the current page untouched.
    if (!CanReadFile(path)) {
        return false;
    }
    SetModifiedFlag(false);
    canvas.Reset();
    if (!canvas.LoadPage(path)) {
        TakeFailedLoad();
        return false;
    }
    CopyPageSizeFromCanvas();
    UpdateAllViews();
    return true;
}

// The page is now what the failed load left, not the file the document had: a Save must not
// write it over that file, so the page is untitled and Save asks for a name. The views take
// the page's size, which the load may have changed.
void CvellDoc::TakeFailedLoad() {
    currentFilePath.clear();
    SetTitle(kUntitled);
    CopyPageSizeFromCanvas();
    UpdateAllViews();
}

OpenResult CvellDoc::OpenDocumentFile(const std::string& path) {
    if (!SaveModified()) {
        return OpenResult::Kept;
    }
    const bool wasModified = m_modified;
    if (!OnOpenDocument(path)) {
        // A failed open puts the flag back as it was before the open began.
        SetModifiedFlag(wasModified);
        return OpenResult::Failed;
    }
    SetTitle(std::string(FileNamePart(path)));
    SetModifiedFlag(false);
    currentFilePath = path;
    return OpenResult::Opened;
}

void CvellDoc::OnIncreasePageWidth() {
    if (!m_prompter.AskYesNo(kIncreaseWidthQuestion)) {
        return;
    }
    // The size is read back from the canvas once it has grown; when GrowPage returns false, the
    // stored size and the views stay as they are.
    if (canvas.GrowPage(kGrowStep, 0)) {
        CopyPageSizeFromCanvas();
        UpdateAllViews();
    }
}

void CvellDoc::OnIncreasePageHeight() {
    if (!m_prompter.AskYesNo(kIncreaseHeightQuestion)) {
        return;
    }
    if (canvas.GrowPage(0, kGrowStep)) {
        CopyPageSizeFromCanvas();
        UpdateAllViews();
    }
}

}  // namespace tv
