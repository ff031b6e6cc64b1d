#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QTest>
#include <QVariant>

#include <memory>
#include <string>

#include "SettingsFolder.h"
#include "app/AppNames.h"
#include "app/CMainFrame.h"
#include "app/CvellApp.h"
#include "app/QtSettingsStore.h"
#include "document/CvellDoc.h"
#include "support/ModalDriver.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {

// The whole application on the offscreen screen, with a settings store and a working folder of
// its own, so that the settings file and the custom brush file land in temporary folders.
class ShellFixture : public ::testing::Test {
protected:
    static void StoreSetting(const char* key, const QVariant& value) {
        QSettings store(kCompanyKey, kDisplayName);
        store.setValue(QString(kSettingsSection) + "/" + key, value);
    }
    static QVariant StoredSetting(const char* key) {
        const QSettings store(kCompanyKey, kDisplayName);
        return store.value(QString(kSettingsSection) + "/" + key);
    }

    // Starts the application and, when it is up, waits for its first paint, which makes the
    // first layer of a new page.
    bool Start(const std::string& fileName = {}) {
        app = std::make_unique<CvellApp>(prompter, chooser, store);
        if (!app->InitInstance(fileName)) {
            return false;
        }
        return QTest::qWaitForWindowExposed(&Frame()) &&
               QTest::qWaitFor([this] { return Doc().GetCanvas().GetLayerCount() > 0; });
    }
    // Most tests have no use for the start-up guide.
    bool StartWithoutGuide(const std::string& fileName = {}) {
        StoreSetting("showQuickStart", 0);
        return Start(fileName);
    }
    // Ends the run as the program does at exit, and starts anew with the same store and folder.
    bool Restart() {
        app.reset();
        return Start();
    }

    CMainFrame& Frame() { return *app->GetMainFrame(); }
    CvellDoc& Doc() { return *app->GetDocument(); }
    QWidget* Viewport() { return Frame().GetView()->viewport(); }
    std::string BrushFile() const { return dir.File("customBrush.vel"); }

    // A layered page file of 200 x 150 with one black mark, written by a document of its own.
    std::string WritePageFile(const std::string& name) {
        DocumentSettings settings{200, 150, 5, 5};
        ScriptedPrompter otherPrompter;
        ScriptedFileChooser otherChooser;
        CvellDoc other(settings, otherPrompter, otherChooser);
        other.OnNewDocument();
        EXPECT_TRUE(other.GetCanvas().AddLayer());
        other.GetCanvas().GetPictureAgent(0)->FillRectangleI(MakeColor(255, 0, 0, 0), 5, 5, 3, 3);
        const std::string path = dir.File(name);
        EXPECT_TRUE(other.OnSaveDocument(path));
        return path;
    }

    // A short stroke on the view at a window point, which is the same page point at start.
    void Dab(QPoint point) {
        Press(Viewport(), point);
        Release(Viewport(), point);
    }

    SettingsFolder settingsFolder;
    TempDir dir;
    ScopedCurrentDir workingDir{dir.Path()};
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    QtSettingsStore store;
    ModalDriver modals;
    std::unique_ptr<CvellApp> app;
};

}  // namespace tv
