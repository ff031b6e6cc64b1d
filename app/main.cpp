#include <QApplication>

#include "CvellApp.h"
#include "QtFileChooser.h"
#include "QtPrompter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tv::QtPrompter prompter;
    tv::QtFileChooser chooser;
    tv::CvellApp app(prompter, chooser);
    if (!app.InitInstance(QApplication::arguments())) {
        return 1;
    }
    return QApplication::exec();
}
