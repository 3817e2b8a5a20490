/*
 * Unit tests for RecentProjects, a most-recent-first list of project paths. The list is capped at
 * ten entries, and adding a path again, even with a trailing slash, moves it to the top. Loading
 * accepts CRLF line ends, blank lines and repeated paths, and a missing file gives an empty list;
 * saving writes LF only.
 */
#include "RecentProjects.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestRecentProjects : public QObject
{
    Q_OBJECT
private slots:
    void eleventhPushesOutOldest();
    void reopeningMovesToTop();
    void readsWindowsLineEndsWritesLf();
};

void TestRecentProjects::eleventhPushesOutOldest()
{
    RecentProjects list;
    for (int i = 1; i <= 11; ++i)
        list.add(QStringLiteral("/p/%1").arg(i));
    QCOMPARE(list.entries().size(), 10);
    QCOMPARE(list.entries().first(), QStringLiteral("/p/11"));
    // Eleven adds into ten slots: /p/1, the first one added, is dropped, so /p/2 becomes the
    // oldest entry.
    QCOMPARE(list.entries().last(), QStringLiteral("/p/2"));
}

void TestRecentProjects::reopeningMovesToTop()
{
    RecentProjects list;
    list.add("/a");
    list.add("/b");
    list.add("/a/"); // the same folder written differently
    QCOMPARE(list.entries(), (QStringList{"/a", "/b"}));
    list.remove("/b");
    QCOMPARE(list.entries(), QStringList{"/a"});
}

void TestRecentProjects::readsWindowsLineEndsWritesLf()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("MRU.ini");
    TestFiles::write(file, "/x/one\r\n/x/two\r\n\r\n/x/one\r\n");
    RecentProjects list;
    list.load(file);
    QCOMPARE(list.entries(), (QStringList{"/x/one", "/x/two"}));
    QVERIFY(list.save(file));
    QCOMPARE(TestFiles::read(file), QByteArray("/x/one\n/x/two\n"));
    list.load(tmp.filePath("missing.ini"));
    QVERIFY(list.isEmpty());
}

QTEST_GUILESS_MAIN(TestRecentProjects)
#include "tst_recentprojects.moc"
