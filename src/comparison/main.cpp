#include "TReportCommand.h"

#include <QStringList>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// The program window lives in a module beside the program (see DuoscanWindow.cpp).
int runWindow(int argc, char **argv)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString module = QFileInfo(exe).absolutePath() + QStringLiteral("/duoscan_window.so");
    void *handle = dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "duoscan: cannot load the program window: %s\n", dlerror());
        return 2;
    }
    using WindowMain = int (*)(int, char **);
    auto windowMain = reinterpret_cast<WindowMain>(dlsym(handle, "duoscanWindowMain"));
    if (!windowMain) {
        std::fprintf(stderr, "duoscan: %s is not the duoscan window module\n",
                     QFile::encodeName(module).constData());
        return 2;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Duoscan %s\n", TW_VERSION);
        return 0;
    }
    // The report mode needs neither a display nor an event loop: it runs without an
    // application object at all.
    if (TReportCommand::wanted(argc, argv)) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return TReportCommand::run(arguments);
    }
    return runWindow(argc, argv);
}
