/*
 * Starts one program with the given arguments, optionally in a working folder and with a scratch
 * home that shuts out outside git configuration. It waits for the program to end, then gathers the
 * exit code and both output streams as UTF-8 text. run is the single entry point; tarnwell gives
 * the built program's path and haveGit tells whether git is on the search path.
 */
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs a program to its end, for tests of command-line forms and of git.
struct ProcessRun
{
    // Stays -1 when the program does not start within 30 seconds or does not end by a normal exit.
    int exitCode = -1;
    QString out, err;

    static ProcessRun run(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                          const QString &home = QString())
    {
        QProcess p;
        if (!folder.isEmpty())
            p.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only with a scratch home are the git variables and PATH replaced; without one the child
        // gets the unchanged system environment.
        if (!home.isEmpty()) {
            // No user or system git configuration may change what a test sees.
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
            env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
            env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Test"));
            env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("test@example.org"));
            env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Test"));
            env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("test@example.org"));
            // git finds the merge driver through PATH: the build's own program.
            env.insert(QStringLiteral("PATH"), QStringLiteral(TW_RUNTIME_DIR ":") + env.value(QStringLiteral("PATH")));
        }
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        ProcessRun r;
        if (!p.waitForStarted(30000))
            return r;
        // Closing standard input gives a program that reads it end of input instead of leaving it
        // waiting.
        p.closeWriteChannel();
        p.waitForFinished(300000);
        // After a crash Qt's exit code carries no meaning, so -1 is reported instead.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QString tarnwell() { return QStringLiteral(TW_RUNTIME_DIR "/tarnwell"); }
    static bool haveGit() { return !QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty(); }
};
