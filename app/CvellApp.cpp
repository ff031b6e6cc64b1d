#include "CvellApp.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "AppNames.h"
#include "CMainFrame.h"
#include "CvellDoc.h"
#include "SettingsTable.h"

namespace tv {

CvellApp::CvellApp(Prompter& prompter, FileChooser& chooser)
    : m_prompter(prompter), m_chooser(chooser) {
    m_settings = DocumentSettings{1024, 1024, 100, 30};
    m_brushes.CreateBuiltinBrushes();
}

CvellApp::~CvellApp() {
    // The window goes before the document it shows.
    m_frame.reset();
    m_doc.reset();
}

void CvellApp::ReadSettings() {
    QSettings store(kCompanyKey, kDisplayName);
    store.beginGroup(kSettingsSection);
    int* const members[kSettingCount] = {&m_settings.maxLayerNum, &m_settings.maxNumUndo,
                                         &m_settings.maxPageWidth, &m_settings.maxPageHeight,
                                         &showQuickStart};
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kSettingsTable[i];
        bool ok = false;
        const long long stored = store.value(row.key, row.defaultValue).toLongLong(&ok);
        // Values the program would never store are brought within its bounds.
        *members[i] = ok ? ClampSetting(row, stored) : row.defaultValue;
    }
}

void CvellApp::ShowMainWindow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_frame->resize(screen->availableGeometry().size());
    }
    m_frame->showMaximized();
}

bool CvellApp::InitInstance(const QStringList& arguments) {
    ReadSettings();
    m_doc = std::make_unique<CvellDoc>(m_settings, m_prompter, m_chooser);
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_prompter, m_chooser,
                                           m_brushes.GetBuiltinBrush(kStartBrushSlot));
    if (arguments.size() > 1) {
        const std::string path = QFileInfo(arguments.at(1)).absoluteFilePath().toStdString();
        if (!m_frame->OpenFile(path)) {
            return false;
        }
    } else {
        m_doc->OnNewDocument();
    }
    ShowMainWindow();
    return true;
}

}  // namespace tv
