/*
 * Gives the Qt tests their application and simple mouse input. A global test environment,
 * registered during static initialisation, creates the QApplication and plugs in the pen before
 * the tests, and undoes both after them. Press, Drag and Release build on SendMouse, which
 * delivers straight to the target.
 */
#include "support/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include "support/PenInjector.h"

namespace tv {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    // A tablet is plugged in, as on the desk of the program's users; the tests of a desk
    // without one unplug it.
    void SetUp() override {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        PenInjector::PlugIn();
    }
    // The pen devices go while the application that lists them still exists.
    void TearDown() override {
        PenInjector::Unplug();
        m_application.reset();
    }

private:
    // QApplication keeps references to argc and argv, so they are members, declared before the
    // application and thus destroyed after it.
    int m_argc = 1;
    char m_name[16] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void SendMouse(QWidget* target, int type, QPoint position, int button, int buttons, int modifiers) {
    const QPointF local(position);
    QMouseEvent event(static_cast<QEvent::Type>(type), local, target->mapToGlobal(local),
                      static_cast<Qt::MouseButton>(button), Qt::MouseButtons(buttons),
                      Qt::KeyboardModifiers(modifiers));
    // sendEvent returns after the handler has run, so the event can live on the stack and its
    // effects can be checked at once.
    QApplication::sendEvent(target, &event);
}

void Press(QWidget* target, QPoint position) {
    SendMouse(target, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
}

void Drag(QWidget* target, QPoint position) {
    // A move has no button of its own; the left one appears only among those held.
    SendMouse(target, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
}

void Release(QWidget* target, QPoint position) {
    // The held buttons are those after the event, so the released one is missing from them.
    SendMouse(target, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

bool ShowAndWait(QWidget* widget) {
    widget->show();
    // False when the window is not exposed before QTest's timeout.
    return QTest::qWaitForWindowExposed(widget);
}

}  // namespace tv
