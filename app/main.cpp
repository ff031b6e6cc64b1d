#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>

#include "app/CommandLine.h"
#include "app/CvellApp.h"
#include "app/QtFileChooser.h"
#include "app/QtPrompter.h"
#include "app/QtSettingsStore.h"
#include "app/SignalQuitter.h"
#include "resources/art/AppIcon.h"

namespace {

// The exit status when the program ends at start, for a file it could not open.
constexpr int kStartFailed = 1;

// Threads share this many allocator arenas. The C library otherwise gives every thread that
// allocates an arena of its own, 64 MiB of address space each: the toolkit's painting threads
// took half a gigabyte, and under an address-space limit the page's memory budget leaves only
// 256 MiB for everything it does not count: a painting thread the toolkit started later could
// not be had.
constexpr int kAllocatorArenas = 2;

void ShareAllocatorArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    ShareAllocatorArenas();
    // Help and the version are printed without a display.
    const tv::CommandLine commandLine = tv::CommandLine::Parse(argc, argv);
    if (commandLine.EndsProgram()) {
        return commandLine.Finish(std::cout, std::cerr);
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("tesselveller");
    QApplication::setWindowIcon(tv::AppIcon::Load());
    tv::QtPrompter prompter;
    tv::QtFileChooser chooser;
    tv::QtSettingsStore store;
    tv::CvellApp app(prompter, chooser, store);
    // Made after the application, so that it is gone before the application writes the custom
    // brushes, and a second signal then ends the program at once.
    const tv::SignalQuitter quitter;
    if (!app.InitInstance(commandLine.GetFileName())) {
        return kStartFailed;
    }
    if (quitter.QuitRequested()) {
        return 0;
    }
    return QApplication::exec();
}
