#include "app/CvellApp.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "app/CMainFrame.h"
#include "app/CQuickStartDialog.h"
#include "app/RecoveryKeeper.h"
#include "app/SettingsStore.h"
#include "document/CvellDoc.h"
#include "document/SettingsTable.h"
#include "view/PageMemory.h"

namespace tv {

namespace {

// The members the settings table's rows are read into, in the table's order.
struct SettingMember {
    SettingId setting;
    int DocumentSettings::*member;
};

constexpr SettingMember kDocumentSettingMembers[] = {
    {SettingId::MaxLayerNum, &DocumentSettings::maxLayerNum},
    {SettingId::MaxNumUndo, &DocumentSettings::maxNumUndo},
    {SettingId::MaxPageWidth, &DocumentSettings::maxPageWidth},
    {SettingId::MaxPageHeight, &DocumentSettings::maxPageHeight},
};

}  // namespace

CvellApp::CvellApp(Prompter& prompter, FileChooser& chooser, SettingsStore& store)
    : m_prompter(prompter), m_chooser(chooser), m_store(store) {
    m_brushes.CreateBuiltinBrushes();
}

CvellApp::~CvellApp() {
    // Ended without the user's word (a signal), the unsaved page is kept for the next start.
    if (m_recovery) {
        m_recovery->WriteNow();
        m_recovery.reset();
    }
    // The window goes before the document it shows.
    m_frame.reset();
    m_doc.reset();
    m_brushes.SaveCustomBrushes(m_prompter);
}

void CvellApp::ReadSettings() {
    const auto read = [this](SettingId id) {
        const SettingRow& row = Setting(id);
        const std::optional<long long> stored = m_store.ReadInt(row.key);
        // Values the program would never store are brought within its bounds.
        return stored ? ClampSetting(row, *stored) : row.defaultValue;
    };
    for (const SettingMember& entry : kDocumentSettingMembers) {
        m_settings.*entry.member = read(entry.setting);
    }
    showQuickStart = read(SettingId::ShowQuickStart);
}

void CvellApp::ShowMainWindow() {
    // Without a window manager nothing would maximise the window, so it is given the screen's
    // size first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_frame->resize(screen->availableGeometry().size());
    }
    m_frame->showMaximized();
}

bool CvellApp::InitInstance(const std::string& fileName) {
    m_brushes.LoadCustomBrushes(m_prompter);
    m_recentFiles.Load();
    ReadSettings();
    m_doc = std::make_unique<CvellDoc>(m_settings, m_prompter, m_chooser);
    m_frame = std::make_unique<CMainFrame>(*this);
    m_recovery = std::make_unique<RecoveryKeeper>(*m_doc, RecoveryKeeper::DefaultFolder());
    QObject::connect(m_frame.get(), &CMainFrame::closedByUser, m_recovery.get(),
                     &RecoveryKeeper::Discard);
    if (!fileName.empty()) {
        const QString absolute = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
        if (m_frame->OpenFile(absolute.toStdString()) != OpenResult::Opened) {
            return false;
        }
    } else if (!m_doc->OnNewDocument()) {
        // There is no page to keep yet: the run starts with the largest page that can be had,
        // and the next New tries the stored size again.
        const PageSize wanted{m_settings.maxPageWidth, m_settings.maxPageHeight};
        m_doc->NewPage(PageMemory::LargestHeld(wanted));
    }
    // The window passes through the full-screen placement and back, as the full-screen mode
    // moves it, before it is first shown; hidden, it paints nothing there, and the program starts
    // in window mode.
    m_frame->EnterFullScreenPlacement();
    m_frame->LeaveFullScreenPlacement();
    ShowMainWindow();
    // A page named on the command line is what the user asked for; a page left behind waits
    // for a start without one.
    if (fileName.empty()) {
        m_recovery->OfferRecovery(m_prompter);
    }
    if (showQuickStart != 0) {
        CQuickStartDialog guide(showQuickStart, m_store, m_frame.get());
        guide.exec();
    }
    return true;
}

OpenResult CvellApp::OpenDocumentFile(const std::string& path) {
    const OpenResult result = m_doc->OpenDocumentFile(path);
    if (result == OpenResult::Opened) {
        m_recentFiles.Add(path);
    }
    return result;
}

}  // namespace tv
