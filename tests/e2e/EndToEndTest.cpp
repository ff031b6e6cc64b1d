// Runs the real program on a virtual X server, as a user would: a first start that shows the
// start-up guide and ends through the File menu, a second start that ends with SIGTERM, and a
// page named on the command line, painted with a mouse drag made by xdotool, looked at on the
// screen, saved with Ctrl+S and read back; a brush chosen in the brush selector, opened from the
// Tool menu, painting a stroke of its own width; a layer inserted from the layer window that the
// palette shows; and one run on Wayland, in a compositor nested
// on the virtual X server.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <string>

#include "document/CvellDoc.h"
#include "raster/Surface.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;
const QPoint kStrokeStart(60, 100);
const QPoint kStrokeEnd(340, 220);
// Weston's window on the virtual screen starts at its top-left corner and leaves room beside it,
// where the pointer goes to leave it.
const QSize kCompositorSize(1024, 768);
const QPoint kOutsideCompositor(1200, 1000);
const char kWaylandSocket[] = "wayland-e2e";

QRgb Grey() { return qRgb(192, 192, 192); }

bool IsDark(QRgb pixel) { return qRed(pixel) < 170 && qGreen(pixel) < 170 && qBlue(pixel) < 170; }

// The stroke's path at parameter t in 0..1.
QPoint OnStroke(double t) {
    return QPoint(
        static_cast<int>(std::lround(kStrokeStart.x() + t * (kStrokeEnd.x() - kStrokeStart.x()))),
        static_cast<int>(std::lround(kStrokeStart.y() + t * (kStrokeEnd.y() - kStrokeStart.y()))));
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty()) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/packages-test.txt)";
        }
        ASSERT_TRUE(StartServer());
        qputenv("DISPLAY", m_display.toUtf8());
        m_args[0] = m_name;
        m_args[1] = m_platformFlag;
        m_args[2] = m_platform;
        m_argc = 3;
        m_gui = std::make_unique<QGuiApplication>(m_argc, m_args);
    }

    void TearDown() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(5000)) {
                m_program.kill();
                m_program.waitForFinished(2000);
            }
        }
        m_gui.reset();
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished(5000);
        }
        if (m_compositor.state() != QProcess::NotRunning) {
            m_compositor.terminate();
            m_compositor.waitForFinished(5000);
        }
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    bool StartServer() {
        // -displayfd makes the server choose a free display and write its number; -terminate
        // ends it with its last client, so it does not outlive a test that dies.
        m_server.start("Xvfb", {"-displayfd", "1", "-terminate", "-screen", "0", "1280x1024x24",
                                "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000)) {
            return false;
        }
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.contains('\n') && timer.elapsed() < 15000) {
            m_server.waitForReadyRead(500);
            number += m_server.readAllStandardOutput();
        }
        m_display = ":" + QString::fromUtf8(number.trimmed());
        return number.contains('\n');
    }

    // Starts openbox on the virtual server and waits until it manages windows, which it tells
    // by the supporting window it names on the root window.
    bool StartWindowManager() {
        if (QStandardPaths::findExecutable("openbox").isEmpty() ||
            QStandardPaths::findExecutable("xprop").isEmpty()) {
            return false;
        }
        m_windowManager.setProcessEnvironment(ChildEnvironment());
        m_windowManager.start("openbox", {});
        return m_windowManager.waitForStarted(10000) && WaitFor([this] {
                   return RootProperty("_NET_SUPPORTING_WM_CHECK").contains("window id");
               });
    }
    QString RootProperty(const QString& name) { return Run("xprop", {"-root", name}); }
    QString WindowProperty(const QString& window, const QString& name) {
        return Run("xprop", {"-id", window, name});
    }
    // The whole window with the window manager's frame, in screen pixels.
    // The window's client area on the screen: xdotool counts a reparenting window manager's
    // offset twice; xwininfo does not.
    QRect ClientGeometry(const QString& window) {
        QRect inside;
        for (const QString& line : Run("xwininfo", {"-id", window}).split('\n')) {
            const int value = line.section(':', 1).trimmed().toInt();
            if (line.contains("Absolute upper-left X:")) {
                inside.moveLeft(value);
            } else if (line.contains("Absolute upper-left Y:")) {
                inside.moveTop(value);
            } else if (line.trimmed().startsWith("Width:")) {
                inside.setWidth(value);
            } else if (line.trimmed().startsWith("Height:")) {
                inside.setHeight(value);
            }
        }
        return inside;
    }
    QRect FrameGeometry(const QString& window) {
        const QRect inside = ClientGeometry(window);
        const QStringList extents =
            WindowProperty(window, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
        if (extents.size() != 4) {
            return inside;
        }
        return inside.marginsAdded(QMargins(extents[0].toInt(), extents[2].toInt(),
                                            extents[1].toInt(), extents[3].toInt()));
    }
    bool IsMaximised(const QString& window) {
        return WindowProperty(window, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT");
    }

    // Starts weston's X11 backend on the virtual server: a Wayland desktop in an X window, whose
    // pointer is the X pointer over that window. Its log takes the protocol messages, which tell
    // when the desktop is up and which app id a window gives itself.
    bool StartWaylandCompositor() {
        // The runtime folder holds the compositor's socket; Wayland wants it private.
        QDir().mkpath(RuntimeDir());
        QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Windows appear at once, without the shell's fade and zoom, so the page found on the
        // screen is where it stays.
        const QString config = QString::fromStdString(m_dir.File("weston.ini"));
        QFile configFile(config);
        if (!configFile.open(QIODevice::WriteOnly) ||
            configFile.write("[shell]\nanimation=none\nclose-animation=none\n"
                             "startup-animation=none\nfocus-animation=none\n") < 0) {
            return false;
        }
        configFile.close();
        QProcessEnvironment environment = ChildEnvironment();
        environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
        environment.remove("WAYLAND_DISPLAY");
        m_compositor.setProcessEnvironment(environment);
        m_compositor.setProcessChannelMode(QProcess::ForwardedChannels);
        // The compositor keeps the virtual server alive; if the test dies, it goes too.
        m_compositor.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_compositor.start("weston",
                           {"--backend=x11-backend.so", QString("--socket=") + kWaylandSocket,
                            "--use-pixman", "--debug", "--config=" + config, "--idle-time=0",
                            "--width=" + QString::number(kCompositorSize.width()),
                            "--height=" + QString::number(kCompositorSize.height()),
                            "--log=" + CompositorLog(), "--logger-scopes=log,proto"});
        return m_compositor.waitForStarted(10000) &&
               WaitFor([this] { return CompositorLogged("desktop_ready()"); }, 15000);
    }
    QString RuntimeDir() const { return QString::fromStdString(m_dir.File("runtime")); }
    QString CompositorLog() const { return QString::fromStdString(m_dir.File("weston.log")); }
    bool CompositorLogged(const QByteArray& text) const {
        return CompositorLogText().toUtf8().contains(text);
    }
    QString CompositorLogText() const {
        QFile log(CompositorLog());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QProcessEnvironment WaylandEnvironment() const {
        QProcessEnvironment environment = ChildEnvironment();
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("WAYLAND_DISPLAY", kWaylandSocket);
        environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
#ifdef TV_E2E_SANITIZED
        // What Qt's Wayland platform keeps to the end is not the program's to free; the slow
        // unwinder gives the whole stack that the suppressions match.
        environment.insert("LSAN_OPTIONS",
                           "fast_unwind_on_malloc=0:suppressions=" TV_E2E_WAYLAND_LEAKS);
#endif
        return environment;
    }
    // Weston's X11 backend moves its pointer by the steps of the X pointer and puts it where the
    // X pointer is only when that enters its window; so the pointer leaves the window and comes
    // back at the point.
    void EnterCompositorAt(QPoint point) {
        Xdotool({"mousemove", "--sync", QString::number(kOutsideCompositor.x()),
                 QString::number(kOutsideCompositor.y())});
        Xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
    }

    // The program's settings file and working folder, both empty until it runs.
    QString SettingsFile() const {
        return QString::fromStdString(m_dir.File("config")) +
               "/Tessel Veller/Tessel Veller 1.0.conf";
    }
    QString WorkDir() const { return QString::fromStdString(m_dir.File("work")); }
    QString BrushFile() const { return WorkDir() + "/customBrush.vel"; }
    int StoredShowQuickStart() const {
        const QSettings stored(SettingsFile(), QSettings::IniFormat);
        return stored.value("Pref/showQuickStart", -1).toInt();
    }
    // Writes the settings a user has who switched the start-up guide off.
    void SwitchGuideOff() const {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue("Pref/showQuickStart", 0);
    }
    // No guide, and a new page that fits on the screen whole.
    void StoreSmallPageWithoutGuide() const {
        SwitchGuideOff();
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue("Pref/maxPageWidth", kPageWidth);
        stored.setValue("Pref/maxPageHeight", kPageHeight);
    }

    void StartProgram(const QStringList& arguments) { StartCommand(TV_PROGRAM, arguments); }
    void StartProgramOnWayland() {
        StartCommandIn(WaylandEnvironment(), TV_PROGRAM, {}, false);
        DismissNoTabletMessageOnWayland();
    }
    // On Wayland the message is a window of the compositor's, out of xdotool's sight: the
    // compositor's log names its toplevel when it gets its title, and again when the program
    // destroys it. Return, typed with the pointer over the compositor's window (the X server's
    // focus follows the pointer), goes to it once it is the window in front; until the toplevel
    // is gone, Return is typed again.
    void DismissNoTabletMessageOnWayland() {
        const QRegularExpression titled(R"(xdg_toplevel@(\d+)\.set_title\("Tessel Veller 1\.0"\))");
        QString toplevel;
        ASSERT_TRUE(WaitFor(
            [&] {
                const QRegularExpressionMatch match = titled.match(CompositorLogText());
                toplevel = match.captured(1);
                return match.hasMatch();
            },
            20000))
            << "no word that the tablet is missing";
        const QByteArray destroyed = "xdg_toplevel@" + toplevel.toUtf8() + ".destroy()";
        const QPoint middle(kCompositorSize.width() / 2, kCompositorSize.height() / 2);
        ASSERT_TRUE(WaitFor(
            [&] {
                EnterCompositorAt(middle);
                Xdotool({"key", "Return"});
                return WaitFor([&] { return CompositorLogged(destroyed); }, 1000);
            },
            20000))
            << "Return did not take the message away";
    }
    // The program under a limit on its address space, as ulimit -v sets it.
    void StartProgramWithMemoryLimit(qint64 bytes) {
        StartCommand("prlimit", {"--as=" + QString::number(bytes), "--", TV_PROGRAM});
    }
    void StartCommand(const QString& command, const QStringList& arguments) {
        StartCommandIn(ChildEnvironment(), command, arguments);
    }
    void StartCommandIn(const QProcessEnvironment& environment, const QString& command,
                        const QStringList& arguments, bool onX = true) {
        QDir().mkpath(WorkDir());
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.setWorkingDirectory(WorkDir());
        m_program.start(command, arguments);
        ASSERT_TRUE(m_program.waitForStarted(10000));
        if (onX) {
            DismissNoTabletMessage();
        }
    }
    // The program on a small new page under openbox, as users run it: its window, and where its
    // page shows on the screen.
    void StartOnSmallPageUnderWindowManager(QString* window, QPoint* page) {
        ASSERT_TRUE(StartWindowManager())
            << "openbox and xprop are needed (scripts/packages-test.txt)";
        StoreSmallPageWithoutGuide();
        StartProgram({});
        *window = WaitForWindow("^Untitled - Tessel Veller 1.0$");
        ASSERT_FALSE(window->isEmpty());
        ASSERT_TRUE(WaitFor([&] { return (*page = FindPage(Screen())).y() >= 0; }))
            << "no white page with a border on the screen";
    }
    // The virtual X server has no tablet, so the program says so first, as it does on every
    // desk without one; the user takes the message away.
    void DismissNoTabletMessage() { DismissMessage("no word that the tablet is missing"); }
    // Answers the program's message box with Return and waits until that box is gone (a later
    // box of the same title does not count).
    void DismissMessage(const char* missing) {
        const QString message = WaitForWindow("^Tessel Veller 1\\.0$");
        ASSERT_FALSE(message.isEmpty()) << missing;
        Xdotool({"windowfocus", "--sync", message});
        Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitFor([&] {
            return !Xdotool({"search", "--onlyvisible", "--name", "^Tessel Veller 1\\.0$"})
                        .split('\n')
                        .contains(message);
        }));
    }

    // Waits for the program to end by itself, as the user or a signal ended it.
    bool ProgramEnded() {
        return m_program.waitForFinished(15000) && m_program.exitStatus() == QProcess::NormalExit;
    }

    // The shown top-level window whose name matches the pattern, or empty.
    QString VisibleWindow(const QString& pattern) {
        return Xdotool({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    }
    // The program's threads, a line each with what each waits in, to tell a busy or stuck
    // program from one that lost an event.
    QString ProgramThreads() {
        QString list;
        const QString tasks = QString("/proc/%1/task").arg(m_program.processId());
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const auto read = [&](const char* name) {
                QFile file(tasks + "/" + task + "/" + name);
                return file.open(QIODevice::ReadOnly) ? QString(file.readAll()).trimmed()
                                                      : QString();
            };
            list += QString("\n  %1 %2: %3, waiting in %4")
                        .arg(task, read("comm"), read("stat").section(' ', 2, 2), read("wchan"));
        }
        return list;
    }
    // The program's mapped address space in bytes.
    qint64 AddressSpaceInUse() {
        QFile status(QString("/proc/%1/status").arg(m_program.processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return -1;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
            }
        }
        return -1;
    }
    // Each shown window's name and place, a line each, to tell what was on the screen.
    QString ShownWindows() {
        QString list;
        for (const QString& window :
             Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts)) {
            const QRect place = ClientGeometry(window);
            list += QString("\n  %1 at %2, %3, %4 x %5")
                        .arg(Xdotool({"getwindowname", window}).trimmed())
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height());
        }
        return list;
    }
    QString WaitForWindow(const QString& pattern) {
        QString window;
        QElapsedTimer timer;
        timer.start();
        while (window.isEmpty() && timer.elapsed() < 15000) {
            window = VisibleWindow(pattern);
            if (window.isEmpty()) {
                QThread::msleep(100);
            }
        }
        return window;
    }
    QRect WindowGeometry(const QString& window) {
        QRect geometry;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const int value = line.section('=', 1).toInt();
            if (line.startsWith("X=")) {
                geometry.moveLeft(value);
            } else if (line.startsWith("Y=")) {
                geometry.moveTop(value);
            } else if (line.startsWith("WIDTH=")) {
                geometry.setWidth(value);
            } else if (line.startsWith("HEIGHT=")) {
                geometry.setHeight(value);
            }
        }
        return geometry;
    }
    // A right press on the page at the screen point; the palette's window, empty when none came.
    QString CallUpPalette(QPoint rightPress) {
        Xdotool({"mousemove", "--sync", QString::number(rightPress.x()),
                 QString::number(rightPress.y())});
        Xdotool({"click", "3"});
        return WaitForWindow("^Quick Menu$");
    }
    void Click(QPoint point) {
        Xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
        Xdotool({"click", "1"});
    }
    // The pointer arrives and presses at once, before the program has seen it move: what a quick
    // hand does, and what a loaded machine makes of any click.
    void QuickClick(QPoint point) {
        Xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()),
                 "click", "1"});
    }
    static bool WaitFor(const std::function<bool()>& condition, qint64 timeout = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeout) {
                return false;
            }
            QThread::msleep(100);
        }
        return true;
    }

    QProcessEnvironment ChildEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_dir.File("config")));
        environment.insert("XDG_STATE_HOME", QString::fromStdString(m_dir.File("state")));
        // The virtual X server has no session bus. Given no bus address, libdbus tries to launch
        // a bus, fails, and keeps what it read on the way, which the leak checker reports when
        // the program ends normally; an address that names no bus stops the attempt.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        return environment;
    }

    // Runs xdotool to its end; its standard output.
    QString Xdotool(const QStringList& arguments) { return Run("xdotool", arguments); }
    QString Run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(ChildEnvironment());
        tool.start(program, arguments);
        tool.waitForFinished(20000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    std::string WritePage() {
        DocumentSettings settings{kPageWidth, kPageHeight, 5, 5};
        ScriptedPrompter prompter;
        ScriptedFileChooser chooser;
        CvellDoc doc(settings, prompter, chooser);
        doc.OnNewDocument();
        EXPECT_TRUE(doc.GetCanvas().AddLayer());
        const std::string path = m_dir.File("e2e-page.tif");
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    QImage Screen() const {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    // The top-left corner of the white page on the screen: the view sits at the window's left
    // edge below the menu bar, so the first white row at the left is the page's top. A window
    // that draws its own frame (on Wayland) has the page a few pixels in from the left.
    QPoint FindPage(const QImage& screen) const {
        const QRgb white = qRgb(255, 255, 255);
        for (int y = 1; y < screen.height() - kPageHeight; ++y) {
            if (screen.pixel(5, y) == white && screen.pixel(5, y + kPageHeight - 1) == white &&
                screen.pixel(5, y + kPageHeight + 1) == qRgb(0, 0, 0)) {
                int x = 5;
                while (x > 0 && screen.pixel(x - 1, y) == white) {
                    --x;
                }
                return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }

    void DragOnScreen(QPoint page) {
        const QPoint start = page + kStrokeStart;
        Xdotool({"mousemove", "--sync", QString::number(start.x()), QString::number(start.y())});
        Xdotool({"mousedown", "1"});
        for (int step = 1; step <= 20; ++step) {
            const QPoint point = page + OnStroke(step / 20.0);
            Xdotool(
                {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
        }
        Xdotool({"mouseup", "1"});
    }

    // The drag's stroke on the white page, with the page's border and the grey ground around.
    static void ExpectStrokeOnPage(const QImage& screen, QPoint page) {
        for (int i = 1; i < 10; ++i) {
            const QPoint on = page + OnStroke(i / 10.0);
            EXPECT_TRUE(IsDark(screen.pixel(on))) << "no stroke at " << on.x() << ", " << on.y();
        }
        EXPECT_EQ(screen.pixel(page + QPoint(350, 30)), qRgb(255, 255, 255)) << "white page";
        EXPECT_EQ(screen.pixel(page + QPoint(20, 280)), qRgb(255, 255, 255)) << "white page";
        EXPECT_EQ(screen.pixel(page + QPoint(kPageWidth + 1, 150)), qRgb(0, 0, 0))
            << "right border";
        EXPECT_EQ(screen.pixel(page + QPoint(200, kPageHeight + 1)), qRgb(0, 0, 0))
            << "bottom border";
        EXPECT_EQ(screen.pixel(page + QPoint(kPageWidth + 60, 150)), Grey()) << "right margin";
        EXPECT_EQ(screen.pixel(page + QPoint(200, kPageHeight + 40)), Grey()) << "bottom margin";
    }

    TempDir m_dir;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_compositor;
    QProcess m_program;
    QString m_display;
    char m_name[8] = "e2e";
    char m_platformFlag[16] = "-platform";
    char m_platform[8] = "xcb";
    char* m_args[4] = {};
    int m_argc = 0;
    std::unique_ptr<QGuiApplication> m_gui;
};

TEST_F(EndToEndTest, TheGuideComesAtTheFirstStartOnlyAndTheBrushesAreKeptAtEveryEnd) {
    // First start, with no settings and no brush file: the guide over the maximised window.
    StartProgram({});
    const QString guide = WaitForWindow("^Quick Start$");
    ASSERT_FALSE(guide.isEmpty()) << "no start-up guide at the first start";
    const QString main = VisibleWindow("^Untitled - Tessel Veller 1.0$");
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(500);
    Screen().save(TV_E2E_OUTPUT_DIR "/e2e-first-start.png");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(WindowGeometry(main), screen) << "the main window is not maximised";
    const QRect guideArea = WindowGeometry(guide);
    // Qt centres a dialog leaving room for a window frame of 10 by 40 pixels, which a bare X
    // server without a window manager does not draw.
    const QPoint offCentre = guideArea.center() - screen.center();
    EXPECT_TRUE(std::abs(offCentre.x()) <= 12 && std::abs(offCentre.y()) <= 42)
        << "the guide is not centred over the window: " << offCentre.x() << ", " << offCentre.y();
    EXPECT_EQ(StoredShowQuickStart(), -1) << "nothing was stored yet";

    // The box is at the guide's lower left; a click on its text checks it and is stored at once.
    Click(guideArea.bottomLeft() + QPoint(60, -21));
    EXPECT_TRUE(WaitFor([this] { return StoredShowQuickStart() == 0; }))
        << "checking the box did not switch the guide off";
    Xdotool({"windowfocus", "--sync", guide});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return VisibleWindow("^Quick Start$").isEmpty(); }));

    // Exit through the File menu: its caption is at the menu bar's left end.
    Click(QPoint(18, 8));
    QThread::msleep(500);
    Screen().copy(0, 0, 400, 300).save(TV_E2E_OUTPUT_DIR "/e2e-file-menu.png");
    Xdotool({"key", "x"});
    ASSERT_TRUE(ProgramEnded()) << "File, Exit did not end the program";
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_EQ(QFileInfo(BrushFile()).size(), 324) << "ten free custom brush slots";
    EXPECT_EQ(StoredShowQuickStart(), 0);

    // Second start: no guide. A stroke leaves the page modified, and SIGTERM ends the program
    // without asking anything, writing the brush file again.
    StartProgram({});
    const QString second = WaitForWindow("^Untitled - Tessel Veller 1.0$");
    ASSERT_FALSE(second.isEmpty());
    QThread::msleep(1500);
    EXPECT_TRUE(VisibleWindow("^Quick Start$").isEmpty()) << "the guide came although off";
    DragOnScreen(QPoint(0, 40));
    ASSERT_TRUE(QFile::remove(BrushFile()));
    m_program.terminate();
    ASSERT_TRUE(ProgramEnded()) << "SIGTERM did not end the program through its exit";
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_EQ(QFileInfo(BrushFile()).size(), 324) << "the brushes were not written at SIGTERM";
}

TEST_F(EndToEndTest, PaintAStrokeSeeItAndSaveItWithCtrlS) {
    const std::string path = WritePage();
    const qint64 savedSize = QFileInfo(QString::fromStdString(path)).size();
    SwitchGuideOff();
    StartProgram({QString::fromStdString(path)});
    const QString window =
        Xdotool({"search", "--sync", "--name", "e2e-page.tif - Tessel Veller 1.0"});
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear with the file's name";

    QPoint page(-1, -1);
    QElapsedTimer timer;
    timer.start();
    while (page.y() < 0 && timer.elapsed() < 15000) {
        QThread::msleep(100);
        page = FindPage(Screen());
    }
    ASSERT_GE(page.y(), 0) << "no white page with a border on the screen";

    DragOnScreen(page);
    QImage screen;
    timer.restart();
    do {
        QThread::msleep(100);
        screen = Screen();
    } while (!IsDark(screen.pixel(page + OnStroke(0.5))) && timer.elapsed() < 10000);
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-after-stroke.png");

    ExpectStrokeOnPage(screen, page);

    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "ctrl+s"});
    ScriptedPrompter prompter;
    Canvas saved(prompter);
    bool loaded = false;
    timer.restart();
    while (timer.elapsed() < 10000) {
        QThread::msleep(200);
        saved.Init(1, 1, 5, 0);
        if (QFileInfo(QString::fromStdString(path)).size() != savedSize && saved.LoadPage(path) &&
            saved.GetLayerCount() == 1) {
            loaded = true;
            break;
        }
    }
    ASSERT_TRUE(loaded) << "Ctrl+S did not write the page back to its file";
    const Surface& picture = *saved.GetLayer(0)->GetPicture();
    EXPECT_EQ(picture.Width(), kPageWidth);
    for (int i = 1; i < 10; ++i) {
        const QPoint on = OnStroke(i / 10.0);
        EXPECT_GT(AlphaOf(picture.GetPixel(on.x(), on.y())), 0)
            << "the saved page lacks the stroke at " << on.x() << ", " << on.y();
    }
    EXPECT_EQ(picture.GetPixel(350, 30), 0u);
}

// Under a window manager, as users run the program: "Save current file first?" is answered by
// Yes or No only, not by Escape or the close key, and a Yes whose Save As is cancelled keeps the
// page, for New and for closing the window alike.
TEST_F(EndToEndTest, UnderAWindowManagerACancelledOfferedSaveKeepsThePage) {
    QString window;
    QPoint page;
    ASSERT_NO_FATAL_FAILURE(StartOnSmallPageUnderWindowManager(&window, &page));
    DragOnScreen(page);
    const QPoint onStroke = page + OnStroke(0.5);
    ASSERT_TRUE(WaitFor([&] { return IsDark(Screen().pixel(onStroke)); }));

    // Escape and Alt+F4 (the window manager's close) go to the question first; the Save As
    // dialog that Return then brings shows the question was still there to take it.
    const auto yesThenCancelSaveAs = [this] {
        const QString question = WaitForWindow("^Tessel Veller 1.0$");
        ASSERT_FALSE(question.isEmpty()) << "no save question";
        Xdotool({"windowactivate", "--sync", question});
        Xdotool({"key", "Escape"});
        Xdotool({"key", "alt+F4"});
        Xdotool({"key", "Return"});
        const QString saveAs = WaitForWindow("^Save As$");
        ASSERT_FALSE(saveAs.isEmpty()) << "Escape or the close key answered the question";
        Xdotool({"windowactivate", "--sync", saveAs});
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(WaitFor([this] { return VisibleWindow("^Save As$").isEmpty(); }));
    };
    const auto strokeGone = [&] { return !IsDark(Screen().pixel(onStroke)); };

    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "ctrl+n"});
    yesThenCancelSaveAs();
    EXPECT_FALSE(WaitFor(strokeGone, 1000)) << "New discarded the page after all";

    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "alt+F4"});
    yesThenCancelSaveAs();
    EXPECT_FALSE(m_program.waitForFinished(1000)) << "the window closed with its page";
    EXPECT_FALSE(VisibleWindow("^Untitled - Tessel Veller 1.0$").isEmpty());
    EXPECT_FALSE(strokeGone());

    // No answers it, and the window closes.
    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "alt+F4"});
    const QString question = WaitForWindow("^Tessel Veller 1.0$");
    ASSERT_FALSE(question.isEmpty());
    Xdotool({"windowactivate", "--sync", question});
    Xdotool({"key", "alt+n"});
    ASSERT_TRUE(ProgramEnded()) << "No did not let the window close";
    EXPECT_EQ(m_program.exitCode(), 0);
}

// A dialog or a menu that comes up during a drag takes the release; the moves after it, with the
// button up, must not paint. Each interruption draws on a row of its own.
TEST_F(EndToEndTest, UnderAWindowManagerNoLineFollowsThePointerAfterADialogInterruptedADrag) {
    QString window;
    QPoint page;
    ASSERT_NO_FATAL_FAILURE(StartOnSmallPageUnderWindowManager(&window, &page));

    const auto closeWith = [this](const QString& title, const char* key) {
        const QString dialog = WaitForWindow(title);
        ASSERT_FALSE(dialog.isEmpty()) << "no window " << title.toStdString();
        Xdotool({"windowactivate", "--sync", dialog});
        Xdotool({"key", key});
        ASSERT_TRUE(WaitFor([&] { return VisibleWindow(title).isEmpty(); }));
    };
    struct Interruption {
        const char* name;
        std::function<void()> interrupt;
    };
    const Interruption interruptions[] = {
        {"Ctrl+O",
         [&] {
             Xdotool({"key", "ctrl+o"});
             closeWith("^Open$", "Escape");
         }},
        {"Ctrl+N on a modified page",
         [&] {
             Xdotool({"key", "ctrl+n"});
             closeWith("^Tessel Veller 1.0$", "Return");
             closeWith("^Save As$", "Escape");
         }},
        {"Ctrl+S on a new page",
         [&] {
             Xdotool({"key", "ctrl+s"});
             closeWith("^Save As$", "Escape");
         }},
        {"Alt+E",
         [&] {
             Xdotool({"key", "alt+e"});
             QThread::msleep(300);
             Xdotool({"key", "Escape"});
             Xdotool({"key", "Escape"});
         }},
    };
    int row = 40;
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        const auto move = [&](int x) {
            const QPoint point = page + QPoint(x, row);
            Xdotool(
                {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
        };
        Xdotool({"windowactivate", "--sync", window});
        move(40);
        Xdotool({"mousedown", "1"});
        for (int x = 50; x <= 120; x += 10) {
            move(x);
        }
        ASSERT_TRUE(WaitFor([&] { return IsDark(Screen().pixel(page + QPoint(80, row))); }))
            << "the drag painted nothing";
        interruption.interrupt();
        Xdotool({"windowactivate", "--sync", window});
        Xdotool({"mouseup", "1"});
        for (int x = 160; x <= 360; x += 20) {
            move(x);
        }
        EXPECT_FALSE(WaitFor([&] { return IsDark(Screen().pixel(page + QPoint(260, row))); }, 1000))
            << "a line followed the pointer";
        row += 60;
    }
    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "alt+F4"});
    closeWith("^Tessel Veller 1.0$", "alt+n");
    ASSERT_TRUE(ProgramEnded());
}

TEST_F(EndToEndTest, UnderAWindowManagerTheWindowLeavesMaximisedOnTheScreenAndGrowsNoFurther) {
    ASSERT_TRUE(StartWindowManager()) << "openbox is needed (scripts/packages-test.txt)";
    SwitchGuideOff();
    StartProgram({});
    const QString window = WaitForWindow("^Untitled - Tessel Veller 1.0$");
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return IsMaximised(window); })) << "not shown maximised";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // A double click on the title bar leaves the maximised state. The window once came back at
    // the screen's size with its title bar above the screen.
    Xdotool({"mousemove", "--sync", QString::number(screen.center().x()), "8"});
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(WaitFor([&] { return !IsMaximised(window); })) << "the double click did nothing";
    EXPECT_TRUE(WaitFor([&] { return screen.contains(FrameGeometry(window)); }))
        << "the window, frame included, is not on the screen: x " << FrameGeometry(window).x()
        << ", y " << FrameGeometry(window).y() << ", " << FrameGeometry(window).width() << " x "
        << FrameGeometry(window).height();

    // Sized far beyond the limit, the whole window stops at the screen plus 20 x 100. The
    // program fits the window into the screen a few times during the two seconds after it leaves
    // the maximised state (the window manager's frame arrives late); a size asked for before the
    // last of those would be fitted again, so the test lets them pass first.
    QThread::msleep(2500);
    Xdotool({"windowsize", window, "4000", "4000"});
    const QSize limit = screen.size() + QSize(20, 100);
    EXPECT_TRUE(WaitFor([&] { return FrameGeometry(window).width() >= limit.width(); }));
    EXPECT_EQ(FrameGeometry(window).size(), limit) << "the frame is not counted in the limit";
}

// Most Linux desktops run Wayland sessions; there the program is a Wayland client of its own,
// with the app id of its desktop entry (tesselveller.desktop), and paints and ends as on X.
TEST_F(EndToEndTest, OnWaylandTheProgramPaintsAStrokeAndEndsAtSigterm) {
    ASSERT_FALSE(QStandardPaths::findExecutable("weston").isEmpty())
        << "weston is needed (scripts/packages-test.txt)";
    ASSERT_TRUE(StartWaylandCompositor()) << "weston's desktop did not come up";
    StoreSmallPageWithoutGuide();
    StartProgramOnWayland();
    QPoint page(-1, -1);
    ASSERT_TRUE(WaitFor([&] { return (page = FindPage(Screen())).y() >= 0; }, 20000))
        << "no white page with a border in the compositor's window";
    EXPECT_TRUE(CompositorLogged("set_app_id(\"tesselveller\")"))
        << "the window's app id is not the desktop entry's name";

    // Entered off the stroke's start: a move to where the pointer already is makes xdotool wait
    // in vain for it to move.
    EnterCompositorAt(page);
    DragOnScreen(page);
    QImage screen;
    EXPECT_TRUE(WaitFor([&] { return IsDark((screen = Screen()).pixel(page + OnStroke(0.9))); }))
        << "the stroke did not reach the screen";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-wayland-stroke.png");
    ExpectStrokeOnPage(screen, page);

    m_program.terminate();
    ASSERT_TRUE(ProgramEnded()) << "SIGTERM did not end the program through its exit";
    EXPECT_EQ(m_program.exitCode(), 0);
}

#ifndef TV_E2E_SANITIZED
// The address-space limit stands in for a machine without the memory for the page. A stored page
// size that cannot be had once left the view grey for the rest of the run.
TEST_F(EndToEndTest, APageThatCannotBeHadLeavesAPageToPaintOnAndCommandsThatWork) {
    SwitchGuideOff();
    {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue("Pref/maxPageWidth", 999999);
        stored.setValue("Pref/maxPageHeight", 999999);
    }
    constexpr qint64 kAddressSpace = qint64{2560} << 20;
    StartProgramWithMemoryLimit(kAddressSpace);
    ASSERT_NO_FATAL_FAILURE(DismissMessage("no message about the page at start"));
    const QString window = WaitForWindow("^Untitled - Tessel Veller 1.0$");
    ASSERT_FALSE(window.isEmpty());

    // New asks for the same page again: the message, and the page stays.
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "ctrl+n"});
    ASSERT_NO_FATAL_FAILURE(DismissMessage("no message at New"));
    ASSERT_EQ(m_program.state(), QProcess::Running);
    // The toolkit starts painting threads as it needs them, each with its stack: the page left
    // room for them.
    const qint64 inUse = AddressSpaceInUse();
    EXPECT_GT(inUse, 0) << "the program's address space could not be read";
    EXPECT_LT(inUse, kAddressSpace - (qint64{64} << 20))
        << "the program uses " << (inUse >> 20) << " MiB of " << (kAddressSpace >> 20);

    // The page below the menu bar is white and takes a stroke.
    const QPoint page(0, 40);
    EXPECT_TRUE(WaitFor([&] {
        return Screen().pixel(page + QPoint(150, 60)) == qRgb(255, 255, 255);
    })) << "no white page in the view";
    DragOnScreen(page);
    EXPECT_TRUE(WaitFor([&] { return IsDark(Screen().pixel(page + OnStroke(0.5))); }))
        << "the stroke did not show";
    const QImage screen = Screen();
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-largest-page.png");
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(IsDark(screen.pixel(page + OnStroke(i / 10.0)))) << "stroke step " << i;
    }
    EXPECT_EQ(screen.pixel(page + QPoint(350, 30)), qRgb(255, 255, 255));
}
#endif

TEST_F(EndToEndTest, ABrushChosenInTheSelectorFromTheQuickMenuPaintsAWideStroke) {
    const std::string path = WritePage();
    SwitchGuideOff();
    StartProgram({QString::fromStdString(path)});
    const QString window =
        Xdotool({"search", "--sync", "--name", "e2e-page.tif - Tessel Veller 1.0"});
    ASSERT_FALSE(window.isEmpty());
    QPoint page(-1, -1);
    ASSERT_TRUE(WaitFor([&] {
        page = FindPage(Screen());
        return page.y() >= 0;
    })) << "no white page with a border on the screen";

    // A right press on the page calls up the quick menu palette; its Brush Selector button is
    // the second of its first column of buttons. A right press on a button puts it away again.
    const QPoint rightPress = page + QPoint(200, 200);
    const QString palette = CallUpPalette(rightPress);
    ASSERT_FALSE(palette.isEmpty()) << "a right press showed no palette";
    const QRect paletteArea = WindowGeometry(palette);
    Click(paletteArea.topLeft() + QPoint(60 + 17, 35 + 17));
    const QString selector = WaitForWindow("^Brush Selector$");
    ASSERT_FALSE(selector.isEmpty()) << "the palette's Brush Selector showed no selector";
    const QPoint layerButton = paletteArea.topLeft() + QPoint(60 + 17, 17);
    Xdotool({"mousemove", "--sync", QString::number(layerButton.x()),
             QString::number(layerButton.y())});
    Xdotool({"click", "3"});
    const QRect area = WindowGeometry(selector);

    // "Large Soft Brush" is the first button of the second row.
    const QPoint largeSoft = area.topLeft() + QPoint(5, 35);
    const QPoint pencil2B = area.topLeft() + QPoint(40, 5);
    Click(largeSoft + QPoint(15, 12));
    QImage screen;
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        return qGray(screen.pixel(largeSoft + QPoint(2, 2))) > 200;
    })) << "the chosen button did not turn light";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-brush-selector.png");
    EXPECT_LT(qGray(screen.pixel(pencil2B + QPoint(2, 2))), 120) << "2B Pencil still looks chosen";
    EXPECT_LT(qGray(screen.pixel(area.topLeft() + QPoint(5 + 2, 5 + 2))), 120);

    DragOnScreen(page);
    // Across the stroke, a step of one unit; the brush is some 45 pixels wide, the start brush 3.
    const QPointF across(-0.394, 0.919);
    const auto beside = [&](double t, double distance) {
        return page + OnStroke(t) + (across * distance).toPoint();
    };
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        return qGray(screen.pixel(beside(0.5, 0))) < 250;
    })) << "no stroke on the screen";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-wide-stroke.png");
    for (const double t : {0.3, 0.5, 0.7}) {
        for (const double distance : {-12.0, 0.0, 12.0}) {
            EXPECT_LT(qGray(screen.pixel(beside(t, distance))), 250)
                << "nothing painted " << distance << " pixels beside the stroke at " << t;
        }
        EXPECT_EQ(screen.pixel(beside(t, 45)), qRgb(255, 255, 255)) << "painted far off at " << t;
    }
}

// The palette's Layer Window button shows the layer window with the page's one row; the right
// click on that row offers the layer's operations, and Insert, chosen with the keys, adds a row
// below lettered "New Layer" while the first row stays the active one.
TEST_F(EndToEndTest, ThePalettesLayerWindowInsertsALetteredRowBelowTheActiveOne) {
    StoreSmallPageWithoutGuide();
    StartProgram({});
    ASSERT_FALSE(Xdotool({"search", "--sync", "--name", "Tessel Veller 1.0"}).isEmpty());
    QPoint page(-1, -1);
    ASSERT_TRUE(WaitFor([&] {
        page = FindPage(Screen());
        return page.y() >= 0;
    })) << "no white page with a border on the screen";

    const QPoint rightPress = page + QPoint(300, 200);
    const QString palette = CallUpPalette(rightPress);
    ASSERT_FALSE(palette.isEmpty()) << "a right press showed no palette";
    const QPoint layerButton = WindowGeometry(palette).topLeft() + QPoint(60 + 17, 17);
    Click(layerButton);
    const QString layers = WaitForWindow("^Layer$");
    ASSERT_FALSE(layers.isEmpty()) << "the palette's Layer Window button showed no window";
    // The layer window comes up over the palette, so the palette may stay.
    // The row's label, washed or not, has its lettering where the ink is.
    const QPoint client = WindowGeometry(layers).topLeft();
    const auto inkedPixels = [&](const QImage& screen, int row) {
        int inked = 0;
        for (int y = 5; y < 65; ++y) {
            for (int x = 41; x < 219; ++x) {
                inked += qGray(screen.pixel(client + QPoint(x, 70 * row + y))) < 160;
            }
        }
        return inked;
    };
    QImage screen;
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        return inkedPixels(screen, 0) > 100;
    })) << "the first row shows no label";

    const QPoint onActiveRow = client + QPoint(120, 35);
    Xdotool({"mousemove", "--sync", QString::number(onActiveRow.x()),
             QString::number(onActiveRow.y())});
    Xdotool({"click", "3"});
    QThread::msleep(300);
    Xdotool({"key", "--delay", "100", "Down", "Return"});
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        return inkedPixels(screen, 1) > 100;
    })) << "no lettered second row";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-layer-window.png");
    // The first row keeps the highlight, bright yellow beside its label; the new one is white.
    const QRgb beside0 = screen.pixel(client + QPoint(230, 35));
    const QRgb beside1 = screen.pixel(client + QPoint(230, 70 + 35));
    EXPECT_GT(qRed(beside0), 240);
    EXPECT_LT(qBlue(beside0), 160);
    EXPECT_EQ(beside1, qRgb(255, 255, 255));
}

// Everything from the palette at the pointer: a right press calls it up, its Zoom button arms
// the zoom, a drag zooms the page while the palette's information box follows, and Ctrl+E puts
// the page and the box back.
TEST_F(EndToEndTest, ThePaletteAtTheRightPressArmsAZoomThatItsInformationBoxFollows) {
    StoreSmallPageWithoutGuide();
    StartProgram({});
    ASSERT_FALSE(WaitForWindow("^Untitled - Tessel Veller 1.0$").isEmpty());
    QPoint page(-1, -1);
    ASSERT_TRUE(WaitFor([&] { return (page = FindPage(Screen())).y() >= 0; }));
    // The black border line right of the page, within a pixel or two of where the zoom puts it.
    const auto rightBorderAt = [&](const QImage& screen, int x) {
        for (int dx = -1; dx <= 2; ++dx) {
            if (screen.pixel(page.x() + x + dx, page.y() + 50) == qRgb(0, 0, 0)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(rightBorderAt(Screen(), kPageWidth));

    const QPoint rightPress = page + QPoint(250, 200);
    const QString palette = CallUpPalette(rightPress);
    ASSERT_FALSE(palette.isEmpty()) << "a right press showed no palette";
    const QRect area = WindowGeometry(palette);
    EXPECT_EQ(area.topLeft(), rightPress - QPoint(100, 80)) << "no window manager, no frame";
    const QRect infoBox(area.topLeft() + QPoint(0, 20), QSize(60, 85));
    const QImage infoAtStart = Screen().copy(infoBox);

    Click(area.topLeft() + QPoint(130 + 17, 17));
    const QPoint from = page + QPoint(40, 250);
    Xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())});
    Xdotool({"mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        Xdotool({"mousemove", "--sync", QString::number(from.x() + 5 * step),
                 QString::number(from.y())});
    }
    Xdotool({"mouseup", "1"});
    QImage screen;
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        return rightBorderAt(screen, kPageWidth * 150 / 100);
    })) << "the page did not grow to 150 %";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-palette-zoom.png");
    EXPECT_NE(screen.copy(infoBox), infoAtStart) << "the information box did not follow";
    EXPECT_TRUE(WaitForWindow("^Quick Menu$") == palette) << "arming a mode keeps the palette";

    Xdotool({"key", "ctrl+e"});
    ASSERT_TRUE(WaitFor([&] { return rightBorderAt(Screen(), kPageWidth); }))
        << "Reset Position did not bring the page back to 100 %";
    EXPECT_TRUE(WaitFor([&] { return Screen().copy(infoBox) == infoAtStart; }))
        << "the information box does not show 100, 0, 0 again";
}

// Under a window manager a tool window's frame is added after the window is first shown; the
// palette and the file/edit menu are fitted again then, so that even the first ones are 170 x 130
// and 110 x 130 with their frames and show all their buttons. The palette comes up with the
// pointer on Color Sampler, whose tip then lies over the File/Edit button below and right of it:
// a click there, made before the program has seen the pointer leave, still reaches the button.
TEST_F(EndToEndTest, UnderAWindowManagerThePaletteAndMenuAreWholeAndATipTakesNoClick) {
    QString window;
    QPoint page;
    ASSERT_NO_FATAL_FAILURE(StartOnSmallPageUnderWindowManager(&window, &page));
    const QPoint rightPress = page + QPoint(250, 200);
    const QString palette = CallUpPalette(rightPress);
    ASSERT_FALSE(palette.isEmpty()) << "a right press showed no palette";
    EXPECT_TRUE(WaitFor([&] { return FrameGeometry(palette).size() == QSize(170, 130); }))
        << "the first palette is " << FrameGeometry(palette).width() << " x "
        << FrameGeometry(palette).height() << " with its frame";

    // The window manager may still place the palette after its frame came: the button is
    // clicked where the palette has come to rest.
    QRect placed = ClientGeometry(palette);
    ASSERT_TRUE(WaitFor([&] {
        QThread::msleep(200);
        const QRect now = ClientGeometry(palette);
        const bool resting = now == placed;
        placed = now;
        return resting;
    })) << "the palette did not come to rest";
    const QPoint menuButton = placed.topLeft() + QPoint(130 + 10, 70 + 20);
    QuickClick(menuButton);
    const QString menu = WaitForWindow("^File/Edit Menu$");
    QString secondClick;
    if (menu.isEmpty()) {
        Screen().save(TV_E2E_OUTPUT_DIR "/e2e-palette-no-menu.png");
        // Whether the button works at all, or only that one click was lost: the test fails
        // either way.
        Click(menuButton);
        secondClick =
            WaitForWindow("^File/Edit Menu$").isEmpty() ? "did not show it either" : "showed it";
    }
    ASSERT_FALSE(menu.isEmpty()) << "the palette's last button at " << menuButton.x() << ", "
                                 << menuButton.y() << " showed no file/edit menu; the palette "
                                 << "is at " << ClientGeometry(palette).x() << ", "
                                 << ClientGeometry(palette).y() << " now, and the shown windows are"
                                 << ShownWindows().toStdString()
                                 << "\nThe program's threads:" << ProgramThreads().toStdString()
                                 << "\nA second click there " << secondClick.toStdString();
    EXPECT_TRUE(WaitFor([&] { return FrameGeometry(menu).size() == QSize(110, 130); }))
        << "the first file/edit menu is " << FrameGeometry(menu).width() << " x "
        << FrameGeometry(menu).height() << " with its frame";
}

// A program killed in the middle of its work leaves its unsaved page behind, and the next start
// offers it: Yes brings the stroke back on a new, untitled page.
TEST_F(EndToEndTest, AKilledProgramsUnsavedPageComesBackAtTheNextStart) {
    StoreSmallPageWithoutGuide();
    StartProgram({});
    ASSERT_FALSE(WaitForWindow("^Untitled - Tessel Veller 1.0$").isEmpty());
    QPoint page(-1, -1);
    ASSERT_TRUE(WaitFor([&] { return (page = FindPage(Screen())).y() >= 0; }));
    DragOnScreen(page);
    ASSERT_TRUE(WaitFor([&] { return IsDark(Screen().pixel(page + OnStroke(0.5))); }));

    const QDir state(QString::fromStdString(m_dir.File("state")) + "/tesselveller");
    ASSERT_TRUE(WaitFor([&] { return !state.entryList({"recovery-*.tif"}).isEmpty(); }))
        << "no recovery copy was written";
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(5000));

    StartProgram({});
    const QString question = WaitForWindow("^Tessel Veller 1\\.0$");
    ASSERT_FALSE(question.isEmpty()) << "the next start offered nothing";
    Xdotool({"windowfocus", "--sync", question});
    Xdotool({"key", "Return"});
    ASSERT_FALSE(WaitForWindow("^Untitled\\* - Tessel Veller 1.0$|^Untitled - Tessel Veller 1.0$")
                     .isEmpty());
    QImage screen;
    ASSERT_TRUE(WaitFor([&] {
        screen = Screen();
        page = FindPage(screen);
        return page.y() >= 0 && IsDark(screen.pixel(page + OnStroke(0.5)));
    })) << "the stroke did not come back";
    screen.save(TV_E2E_OUTPUT_DIR "/e2e-recovered.png");
    ExpectStrokeOnPage(screen, page);
}

}  // namespace
}  // namespace tv
