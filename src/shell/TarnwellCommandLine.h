#pragma once

#include <QString>
#include <QStringList>

// Tarnwell's command line, parsed before any application object exists so that
// every form that needs no window (help, version, check) runs without a display.
// Options take their value as "--opt VALUE" or "--opt=VALUE". A new form adds its
// mode, its option and its line in helpText().
class TarnwellCommandLine
{
public:
    enum Mode { OpenWindow, Check, Publish, ExportDiagram, Merge, SetupGit, ShowHelp, ShowVersion, Invalid };

    // arguments as in QCoreApplication::arguments(): the program first.
    static TarnwellCommandLine parse(const QStringList &arguments);
    static QString helpText();
    // "Publisher AppName Version" from the application information, or the
    // program's own name and version when "metainf" gives none.
    static QString versionText();
    // The application's name, version and (with a GUI application) its display
    // name, the title of the application information.
    static void applyApplicationNames();

    Mode mode = OpenWindow;
    // The project to open (may be empty: the most recent one), to check, to publish
    // or to set git up for.
    QString projectRoot;
    // With Merge: BASE, OURS, THEIRS and, when given, PATH (git's %O %A %B %P).
    QStringList mergeFiles;
    // With Check: also print what every content file holds.
    bool verbose = false;
    // With Publish: the profile to publish (empty: the active one).
    QString profile;
    // With ExportDiagram: the procedure or package (title or uid) and the picture file.
    QString diagramItem;
    QString pictureFile;
    // Why the arguments were refused (mode Invalid).
    QString error;
};
