/*
 * Tests IniFile against a checked-in Windows-style file and against temporary files. Reading is
 * case-insensitive for sections and keys, trims blanks, strips quotes and splits an entry at its
 * first "=". Writing keeps untouched lines, the original spelling and order, and CRLF line ends. A
 * file created from scratch is written with "\n" ends, in the order its sections were first
 * written. Each test builds its own IniFile, and changes reach disk only through save or saveAs.
 */
#include "IniFile.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readsWindowsFile_data();
    void readsWindowsFile();
    void integersAndBooleans();
    void writeKeepsOrderCaseAndLineEnds();
    void newFileAndSections();
    void missingFileIsEmpty();
    void legacyBytesSurvive();
    void savingKeepsEveryValue();
};

// TW_SOURCE_DIR is a string prefix fixed at build time; tests that write first copy this file into
// a temporary folder.
static const QString windowsIni = QStringLiteral(TW_SOURCE_DIR "/tests/shell/data/windows.ini");

void TestIniFile::readsWindowsFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "Info" << "Left" << "10";
    QTest::newRow("case-insensitive section and key") << "INFO" << "left" << "10";
    QTest::newRow("blanks around key and value") << "info" << "width" << "300";
    QTest::newRow("quotes removed") << "Info" << "quoted" << "  spaced  ";
    QTest::newRow("equals in value") << "other section" << "KEY" << "value = with equals";
    QTest::newRow("same key in other section") << "Other Section" << "Left" << "second";
    // A missing key or a missing section yields the default argument unchanged.
    QTest::newRow("missing key") << "Info" << "nothing" << "<default>";
    QTest::newRow("missing section") << "Nope" << "Left" << "<default>";
}

void TestIniFile::readsWindowsFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile ini(windowsIni);
    QCOMPARE(ini.readString(section, key, "<default>"), expected);
}

void TestIniFile::integersAndBooleans()
{
    const IniFile ini(windowsIni);
    QCOMPARE(ini.readInteger("Info", "width", -1), 300);
    // The file's hex and hex2 entries must parse to 255 and 16, so readInteger accepts a
    // hexadecimal notation. The bad entry does not parse and falls back to the default of -1.
    QCOMPARE(ini.readInteger("Info", "hex", -1), 255);
    QCOMPARE(ini.readInteger("Info", "hex2", -1), 16);
    QCOMPARE(ini.readInteger("Info", "bad", -1), -1);
    QCOMPARE(ini.readInteger("Info", "neg", -1), -5);
    QCOMPARE(ini.readInteger("Info", "missing", 7), 7);
    QCOMPARE(ini.readBool("Info", "flag", false), true);
    QCOMPARE(ini.readBool("Info", "noflag", true), false);
    QCOMPARE(ini.readBool("Info", "missing", true), true);
    // Sections come back in file order and with their spelling from the file, although lookups
    // ignore case.
    QCOMPARE(ini.sections(), (QStringList{"Info", "Other Section"}));
    // keys() finds the section case-insensitively and returns keys as written, in file order.
    QCOMPARE(ini.keys("info").first(), QStringLiteral("Left"));
}

void TestIniFile::writeKeepsOrderCaseAndLineEnds()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("w.ini");
    // All writing happens on this copy, so the checked-in file stays unchanged.
    QFile::copy(windowsIni, file);
    IniFile ini(file);
    ini.writeInteger("info", "LEFT", 20);           // existing key keeps its spelling and place
    ini.writeString("Info", "added", "new");         // goes after the last key, before the blank line
    ini.writeString("Third", "k", "line\nbreak");     // no line break may split an entry
    QVERIFY(ini.save());
    const QByteArray bytes = TestFiles::read(file);
    // The hand-written comment and the CRLF ends survive. The rewritten key keeps the spelling
    // "Left", although it was written as "LEFT" in section "info".
    QVERIFY(bytes.startsWith("; Written by hand, as an editor on another system would\r\n[Info]\r\nLeft=20\r\n"));
    QVERIFY(bytes.contains("noflag=0\r\nadded=new\r\n\r\n[Other Section]\r\n"));
    // A new section goes at the end of the file, and the newline inside its value has become a
    // blank.
    QVERIFY(bytes.endsWith("[Third]\r\nk=line break\r\n"));
    // Rewriting CRLF lines must never double the carriage return.
    QVERIFY(!bytes.contains("\r\r"));
    const IniFile back(file);
    QCOMPARE(back.readInteger("Info", "Left"), 20);
    QCOMPARE(back.readString("third", "K"), QStringLiteral("line break"));
}

void TestIniFile::newFileAndSections()
{
    QTemporaryDir tmp;
    IniFile ini(tmp.filePath("new.ini"));
    ini.writeBool("a", "x", true);
    ini.writeString("b", "y", "2");
    ini.writeString("a", "z", "3");
    QVERIFY(ini.save());
    // A file created from scratch uses "\n" only. z joins its section a right after x, even though
    // b was written in between.
    QCOMPARE(TestFiles::read(tmp.filePath("new.ini")), QByteArray("[a]\nx=1\nz=3\n[b]\ny=2\n"));
    // Deleting is case-insensitive too; toText shows the text held in memory without saving it.
    ini.deleteKey("A", "X");
    ini.eraseSection("B");
    QCOMPARE(ini.toText(), QStringLiteral("[a]\nz=3\n"));
}

void TestIniFile::missingFileIsEmpty()
{
    // A file that cannot be opened gives an empty IniFile, not an error.
    const IniFile ini(QStringLiteral("/nonexistent/file.ini"));
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.readString("a", "b", "d"), QStringLiteral("d"));
}

void TestIniFile::legacyBytesSurvive()
{
    QTemporaryDir tmp;
    // The raw bytes written here are expected to read back as the UTF-8 string given below.
    TestFiles::write(tmp.filePath("l.ini"), "[s]\nname=Gr\xf6\xdf" "e\n");
    const IniFile ini(tmp.filePath("l.ini"));
    QCOMPARE(ini.readString("s", "name"), QString::fromUtf8("Größe"));
}

// Found by fuzzing: saving wrote a quoted value without its quotes, so its
// blanks were lost on the next read.
void TestIniFile::savingKeepsEveryValue()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("w.ini");
    QFile::copy(windowsIni, file);
    IniFile ini(file);
    ini.writeString("Info", "padded", "  two blanks each side  ");
    ini.writeString("Info", "inQuotes", "\"quoted\""); // shown in quotes, read without
    // saveAs writes a second file, so the first one stays as copied and can be compared at the
    // end.
    QVERIFY(ini.saveAs(tmp.filePath("again.ini")));
    const IniFile back(tmp.filePath("again.ini"));
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            if (key != QLatin1String("inQuotes"))
                QCOMPARE(back.readString(section, key), ini.readString(section, key));
    QCOMPARE(back.readString("Info", "quoted"), QStringLiteral("  spaced  "));
    QCOMPARE(back.readString("Info", "padded"), QStringLiteral("  two blanks each side  "));
    QCOMPARE(back.readString("Info", "inQuotes"), QStringLiteral("quoted"));
    // Lines nobody changed stay as they were.
    const IniFile untouched(file);
    // The copy that was never saved must render, through toText, byte for byte as the checked-in
    // file.
    QCOMPARE(untouched.toText().toUtf8(), TestFiles::read(windowsIni));
}

// Runs without any GUI application object, since IniFile needs none.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
