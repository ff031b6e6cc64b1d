#include "document/CvellDoc.h"

#include <algorithm>
#include <fstream>

#include "canvas/Prompter.h"
#include "document/FileChooser.h"
#include "document/FileDialogs.h"

namespace tv {

namespace {

constexpr const char* kSaveFirstQuestion = "Save current file first?";
constexpr const char* kMergeQuestion = "Layered images will be merged. Continue save file?";
constexpr const char* kIncreaseWidthQuestion = "Increase Page Width?";
constexpr const char* kIncreaseHeightQuestion = "Increase Page Height?";

unsigned NonNegative(int value) { return static_cast<unsigned>(std::max(value, 0)); }

}  // namespace

CvellDoc::CvellDoc(const DocumentSettings& settings, Prompter& prompter, FileChooser& chooser)
    : m_settings(settings), m_prompter(prompter), m_chooser(chooser), canvas(prompter) {
    canvas.Init(NonNegative(settings.maxPageWidth), NonNegative(settings.maxPageHeight),
                NonNegative(settings.maxLayerNum), NonNegative(settings.maxNumUndo));
    pageWidth = settings.maxPageWidth;
    pageHeight = settings.maxPageHeight;
    m_modified = false;
}

CvellDoc::~CvellDoc() = default;

void CvellDoc::SetModifiedFlag(bool modified) { m_modified = modified; }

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
    SaveModified();
    OnNewDocument();
}

bool CvellDoc::SaveModified() {
    if (m_modified && m_prompter.AskYesNo(kSaveFirstQuestion)) {
        OnFileSave();
    }
    return true;
}

void CvellDoc::OnFileSave() {
    if (currentFilePath.empty()) {
        OnFileSaveAs();
    } else {
        OnSaveDocument(currentFilePath);
    }
}

void CvellDoc::OnFileSaveAs() {
    const std::optional<std::string> chosen = m_chooser.ChooseFile(kSaveAsDialog);
    if (!chosen) {
        return;
    }
    const SaveFormat format = SaveFormatForExtension(FileExtension(*chosen));
    if (format == SaveFormat::Layered) {
        currentFilePath = *chosen;
        OnSaveDocument(currentFilePath);
    } else {
        ExportFlattened(*chosen, format);
    }
}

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

bool CvellDoc::CanReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_prompter.TellFailure(Failure::OpenDocument);
        return false;
    }
    return true;
}

bool CvellDoc::OnOpenDocument(const std::string& path) {
    if (!CanReadFile(path)) {
        return false;
    }
    SetModifiedFlag(false);
    canvas.Reset();
    if (!canvas.LoadPage(path)) {
        return false;
    }
    CopyPageSizeFromCanvas();
    UpdateAllViews();
    return true;
}

bool CvellDoc::OpenDocumentFile(const std::string& path) {
    SaveModified();
    const bool wasModified = m_modified;
    if (!OnOpenDocument(path)) {
        // A failed open puts the flag back as it was before the open began.
        SetModifiedFlag(wasModified);
        return false;
    }
    SetTitle(std::string(FileNamePart(path)));
    SetModifiedFlag(false);
    currentFilePath = path;
    return true;
}

void CvellDoc::OnIncreasePageWidth() {
    if (!m_prompter.AskYesNo(kIncreaseWidthQuestion)) {
        return;
    }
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
