/*
 * Read and write helpers that abort the test run through qFatal on any failure instead of
 * returning an error; write first creates any missing parent folders.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString sharedTestData()
{
#ifdef TW_SHARED_DIR
    return QStringLiteral(TW_SHARED_DIR "/testdata");
#else
    // Without TW_SHARED_DIR the result is an empty path.
    return QString();
#endif
}

} // namespace TestFiles
