/*
 * Checks start-up helpers with fixed inputs and exact expected results. The helpers cover the
 * folder layout derived from the program folder, reading the metainf file into titles and
 * captions, and the priority names. They also cover conversions between QDateTime, stored day
 * numbers and Unix seconds, and the colour helpers used for gradients.
 */
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "Painting.h"
#include "PriorityNames.h"
#include "TAppInfoReader.h"
#include "TestFiles.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

class TestAppStartup : public QObject
{
    Q_OBJECT
private slots:
    void foldersFromProgramFolder();
    void unwritableProgramFolderFallsBack();
    void appInfoAndTitle();
    void formatCaption_data();
    void formatCaption();
    void missingMetainf();
    void priorityNames();
    void storedDates_data();
    void storedDates();
    void unixSeconds();
    void gradientFill();
    void blendColor();
};

void TestAppStartup::foldersFromProgramFolder()
{
    QTemporaryDir tmp;
    // g is computed once App exists and places Temp and Config inside it. The other folders are
    // checked on f, computed before, and derive from the path alone.
    const AppFolders f = AppFolders::compute(tmp.path() + "/App", "tarnwell");
    QDir().mkpath(tmp.path() + "/App");
    const AppFolders g = AppFolders::compute(tmp.path() + "/App", "tarnwell");
    QCOMPARE(g.TempFolder, tmp.path() + "/App/Temp/");
    QCOMPARE(g.ConfigFolder, tmp.path() + "/App/Config/");
    const QString app = tmp.path() + "/App/";
    QCOMPARE(f.AppFolder, app);
    QCOMPARE(f.DataFolder, app + "Data/");
    QCOMPARE(f.DefaultsFolder, app + "Data/defaults/");
    QCOMPARE(f.GfxFolder, app + "Data/Gfx/");
    QCOMPARE(f.WelcomePageFolder, app + "Welcomepage/");
    QVERIFY(!QFile::exists(app + "Config")); // nothing is created
}

void TestAppStartup::unwritableProgramFolderFallsBack()
{
    // Test mode points the standard locations at a test area, so the fall-back folders do not
    // touch the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    // /proc cannot take new folders, so Config and Temp fall back to a standard location ending in
    // tarnwell, while the program-relative folders keep the given path.
    const AppFolders f = AppFolders::compute("/proc/App", "tarnwell");
    QCOMPARE(f.AppFolder, QStringLiteral("/proc/App/"));
    QCOMPARE(f.DefaultsFolder, QStringLiteral("/proc/App/Data/defaults/"));
    QVERIFY(f.ConfigFolder.endsWith("/tarnwell/"));
    QVERIFY(!f.ConfigFolder.startsWith("/proc"));
    QVERIFY(f.TempFolder.endsWith("/tarnwell/Temp/"));
    QVERIFY(!f.TempFolder.startsWith("/proc"));
}

static QString writeMetainf(QTemporaryDir &tmp)
{
    const QString path = tmp.filePath("metainf");
    // Writes sections [meta] and [fetch] with CRLF line ends. GetTitle(true) joins publisher, name
    // and version with spaces, giving "P A 1.0".
    TestFiles::write(path, "[meta]\r\npublisher=P\r\napp_name=A\r\nversion=1.0\r\nwebsite=w\r\n"
                           "copyright=c\r\nmanufacturer=m\r\n[fetch]\r\nnews=n\r\nupdate=u\r\n");
    return path;
}

void TestAppStartup::appInfoAndTitle()
{
    QTemporaryDir tmp;
    const TAppInfoReader info(writeMetainf(tmp));
    QCOMPARE(info.GetTitle(true), QStringLiteral("P A 1.0"));
    QCOMPARE(info.GetTitle(false), QStringLiteral("A 1.0"));
    QCOMPARE(info.Meta.Website, QStringLiteral("w"));
    QCOMPARE(info.Meta.Copyright, QStringLiteral("c"));
    QCOMPARE(info.Meta.Manufacturer, QStringLiteral("m"));
    QCOMPARE(info.Fetch.News, QStringLiteral("n"));
    QCOMPARE(info.Fetch.Update, QStringLiteral("u"));
}

void TestAppStartup::formatCaption_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // The prefix and bracketed tag come before " - " and the title. With both empty only the title
    // remains, while a tag alone keeps its leading space.
    QTest::newRow("both") << "Doc" << "x" << "Doc [x] - P A 1.0";
    QTest::newRow("tag only") << "" << "x" << " [x] - P A 1.0";
    QTest::newRow("prefix only") << "Doc" << "" << "Doc - P A 1.0";
    QTest::newRow("neither") << "" << "" << "P A 1.0";
}

void TestAppStartup::formatCaption()
{
    QFETCH(QString, prefix);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const TAppInfoReader info(writeMetainf(tmp));
    QCOMPARE(info.FormatCaption(prefix, tag), expected);
}

void TestAppStartup::missingMetainf()
{
    const TAppInfoReader info(QStringLiteral("/nonexistent/metainf"));
    // Without the file every field is empty, so the three-part title is just its two joining
    // spaces.
    QCOMPARE(info.GetTitle(true), QStringLiteral("  "));
    QCOMPARE(info.Meta.AppName, QString());
}

void TestAppStartup::priorityNames()
{
    QCOMPARE(PriorityNames().size(), 5);
    QCOMPARE(PriorityNames().at(2), QStringLiteral("Medium"));
    QCOMPARE(PriorityNames().first(), QStringLiteral("Lowest"));
    QCOMPARE(PriorityNames().last(), QStringLiteral("Highest"));
}

void TestAppStartup::storedDates_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("stored");
    // Stored dates count days from 1899-12-30, with the time as a fraction, so 1970-01-01 is 25569
    // and noon adds 0.5. Before the base the whole days go negative while the fraction still
    // counts forward: 1899-12-29 06:00 is day -1 plus 0.25, stored as -1.25 rather than -0.75.
    QTest::newRow("base") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("unix epoch") << QDateTime(QDate(1970, 1, 1), QTime(0, 0)) << 25569.0;
    QTest::newRow("noon") << QDateTime(QDate(2023, 3, 15), QTime(12, 0)) << 45000.5;
    QTest::newRow("before base") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
}

void TestAppStartup::storedDates()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, stored);
    QCOMPARE(DateTimeUtils::fromDateTime(dateTime), stored);
    QCOMPARE(DateTimeUtils::toDateTime(stored), dateTime);
    QCOMPARE(DateTimeUtils::toDate(stored), dateTime.date());
}

void TestAppStartup::unixSeconds()
{
    const QDateTime dt(QDate(2024, 7, 1), QTime(23, 30, 5));
    const qint64 secs = DateTimeUtils::toUnixSeconds(dt);
    // The expected count equals the fields read as UTC: 1719792000 for midnight plus 84605 seconds
    // for 23:30:05.
    QCOMPARE(secs, qint64(1719876605));
    QCOMPARE(DateTimeUtils::fromUnixSeconds(secs), dt);
    QCOMPARE(DateTimeUtils::storedToUnix(DateTimeUtils::unixToStored(secs)), secs);
}

void TestAppStartup::gradientFill()
{
    QImage img(10, 255, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // With 255 rows each band is one row and one red step, running from 1 up to 255.
        GradientFill(p, img.rect(), QColor(0, 0, 0), 0, QColor(255, 0, 0));
    }
    QCOMPARE(QColor(img.pixel(5, 0)), QColor(1, 0, 0));      // band 0 is one step in
    QCOMPARE(QColor(img.pixel(5, 254)), QColor(255, 0, 0));  // the last band is exact
    QImage split(4, 100, QImage::Format_RGB32);
    {
        QPainter p(&split);
        GradientFillSplit(p, split.rect(), QColor(0, 0, 0), QColor(0, 0, 200));
    }
    // The top quarter darkens towards colorB, the rest brightens back to colorA.
    QVERIFY(QColor(split.pixel(0, 0)).blue() < 20);
    // colorB peaks around rows 24 and 25 of 100, the quarter mark.
    QVERIFY(QColor(split.pixel(0, 24)).blue() > 180);
    QVERIFY(QColor(split.pixel(0, 25)).blue() > 180);
    QVERIFY(QColor(split.pixel(0, 99)).blue() <= 3);
}

void TestAppStartup::blendColor()
{
    const QColor a(200, 100, 0), b(0, 100, 255);
    QCOMPARE(BlendColor(a, b, 0), a);
    // The weight runs from 0 for a to 128 for b. At 64 each channel is averaged and truncated, so
    // blue is (0 + 255) / 2 = 127.
    QCOMPARE(BlendColor(a, b, 128), b);
    QCOMPARE(BlendColor(a, b, 64), QColor(100, 100, 127));
    // A BGR value keeps red in the low byte: 0x40 red, 0x80 green, 0xFF blue.
    QCOMPARE(ColorFromBgr(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    QCOMPARE(ColorToBgr(QColor(0x40, 0x80, 0xFF)), 0x00FF8040u);
}

QTEST_GUILESS_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
