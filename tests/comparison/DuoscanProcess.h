#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the duoscan program as a user would, without a display, and lays out file
// trees for it to compare.
namespace DuoscanProcess {

struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

inline QString program()
{
    return QStringLiteral(TW_RUNTIME_DIR "/duoscan");
}

// stdinFile: a file fed to standard input; childSetup runs in the child before it starts.
inline Run run(const QStringList &arguments, const QString &stdinFile = QString(),
               const std::function<void()> &childSetup = {}, const QString &workingDir = QString(), int timeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    if (!stdinFile.isEmpty())
        p.setStandardInputFile(stdinFile);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(program(), arguments);
    Run r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Writes a tree below root: "dir/file" -> contents; a name ending in "/" makes a
// folder; contents "->target" make a symbolic link.
inline void writeTree(const QString &root, const QMap<QString, QByteArray> &entries)
{
    QDir().mkpath(root);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        if (it.key().endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (it.value().startsWith("->")) {
            QFile::link(QString::fromUtf8(it.value().mid(2)), path);
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace DuoscanProcess
