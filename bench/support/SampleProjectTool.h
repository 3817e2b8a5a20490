#pragma once

// Start-up shared by the tools that write the sample project's content: they
// open the project given on the command line (default: the sample in the source
// tree) with problems reported on stderr instead of asked about.
#include "AppFolders.h"
#include "TProject.h"
#include "UserInteraction.h"

#include <QDir>
#include <cstdio>

class StderrInteraction : public UserInteraction
{
public:
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return No; }
    void message(TMessageKind, const QString &text, const QStringList &) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

// Opens argv[1] (or sampleDir) into project, with its "Files" folder in place;
// false, after saying why, when there is no project there.
inline bool OpenSampleProject(int argc, char **argv, const QString &sampleDir, const QString &runtimeDir,
                              TProject &project)
{
    static StderrInteraction report;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : sampleDir;
    // Reading the project needs the default templates beside the programs.
    AppFolders::initialize(runtimeDir, QStringLiteral("tarnwell-sample"));
    UserInteraction::install(&report);
    if (!project.OpenProject(root)) {
        std::fprintf(stderr, "no project in %s\n", qPrintable(root));
        return false;
    }
    QDir().mkpath(project.FilesFolder());
    return true;
}
