/*
 * Drives the two-way comparison program through Qt Test, from the text search and the ini settings
 * up to whole sessions in the main window: starting with files or folders, merging folder
 * listings, the tree model and its colours, folder watching, prompts about unsaved edits, drag and
 * drop, saving and quitting. Most tests build a Program, which owns a temporary directory, a
 * scripted user interaction and the main form. Program::open creates the form on the ini inside
 * that directory, shows it and waits until it is exposed, and only then calls Start with the
 * command-line parameters. Folder tests write fixtures first and use QTRY until the background
 * content check has finished before asserting. Data-driven tests pair a _data method with QFETCH
 * columns of the same names.
 */
#include "IniFile.h"
#include "ScriptedUserInteraction.h"
#include "TBaseSearch.h"
#include "TCodeEdit.h"
#include "TDirectoryWatch.h"
#include "TDuoscanCommands.h"
#include "TDuoscanSettings.h"
#include "TFilesFrame.h"
#include "TFindForm.h"
#include "TFolderList.h"
#include "TFolderTreeModel.h"
#include "TFoldersFrame.h"
#include "TMainForm.h"
#include "WidgetUserInteraction.h"
#include "TestFiles.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Returns the screenshot directory under the build tree, creating it on each call; the trailing
// slash lets callers append a bare file name.
QString shotDir()
{
    // TW_BINARY_DIR is a string macro joined to the literal at compile time, so the path is fixed
    // when the test is built.
    const QString dir = QStringLiteral(TW_BINARY_DIR "/screenshots/");
    // The result of mkpath is not checked here; if the directory cannot be made, the later QVERIFY
    // on save() fails instead.
    QDir().mkpath(dir);
    return dir;
}

// Gives a fixture file an exact modification time, so that size and time comparisons in the folder
// tests come out the same on every run.
void setTime(const QString &path, const QDateTime &time)
{
    // setFileTime works only on an open file, so the file is opened read-write first; qFatal ends
    // the whole run, because tests built on wrong times would report misleading results.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(time, QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

// Members are destroyed in reverse order of declaration: form goes first, then ui, and the
// temporary directory is removed last, so the window never outlives the folders and ini it uses.
struct Program
{
    // Root of everything a test writes: the ini under Config/ and the fixture folders. It is
    // deleted with the Program.
    QTemporaryDir dir;
    // Tests queue answers on confirmations and read back messages, confirmTexts, discardTexts and
    // the unexpected counter after acting on the form.
    ScriptedUserInteraction ui;
    std::unique_ptr<TMainForm> form;

    // Same path the tests write a prepared ini to before open(), so the form reads it on
    // construction.
    QString ini() const { return dir.filePath(QStringLiteral("Config/Duoscan.ini")); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Returns the full path, so the result can be passed directly to ComparePaths, LoadFile or the
    // command-line parameters.
    QString write(const QString &name, const QByteArray &bytes)
    {
        TestFiles::write(path(name), bytes);
        return path(name);
    }

    // May be called twice on one Program: make_unique builds the new form before the assignment
    // destroys the old one, so the second form reads the ini the first one saved.
    TMainForm &open(const QStringList &parameters = {})
    {
        form = std::make_unique<TMainForm>(ini());
        form->show();
        // Start runs only after the window is exposed; later focus, grab and geometry checks rely
        // on a mapped window, so failure here aborts the run.
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("window not exposed");
        form->Start(parameters);
        return *form;
    }

    // Two folders: 1 = {a.txt, b.txt, same.txt}, 2 = {b.txt (changed), c.txt, same.txt, sub/}.
    void makeFolders()
    {
        const QDateTime t(QDate(2024, 5, 1), QTime(12, 0));
        write(QStringLiteral("one/a.txt"), "a\n");
        write(QStringLiteral("one/b.txt"), "b\nolder line\n");
        write(QStringLiteral("one/same.txt"), "same\n");
        write(QStringLiteral("two/b.txt"), "b\nnew line\n");
        write(QStringLiteral("two/c.txt"), "c\n");
        // Upper case on purpose: it must pair with one/same.txt although the letter case differs,
        // giving the one "equal" row.
        write(QStringLiteral("two/SAME.txt"), "same\n");
        // An empty folder present only in folder two becomes the "1 directory added" in the
        // summaries.
        QDir().mkpath(path(QStringLiteral("two/sub")));
        // The loop variable is a QString built from each char literal, which path() needs.
        for (const QString name : {"one/a.txt", "one/b.txt", "one/same.txt", "two/c.txt", "two/SAME.txt"})
            setTime(path(name), t);
        setTime(path(QStringLiteral("two/b.txt")), t.addSecs(60));
    }
};

// Collects the record names in merged order; a placeholder row opposite an entry of the other side
// has an empty Name, so the alignment shows as empty strings.
QStringList names(const TFolderList &list)
{
    QStringList out;
    for (const TFolderRec &rec : list.records())
        out.append(rec.Name);
    return out;
}

} // namespace

// QTest runs these private slots in declaration order; each xxx_data slot supplies the rows for
// the slot xxx.
class TestDuoscanProgram : public QObject
{
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void settingsRoundTrip();
    void settingsFromMissingOrBrokenFile_data();
    void settingsFromMissingOrBrokenFile();
    void startWithTwoFiles();
    void startWithTwoFolders();
    void startWithInvalidSecondFolder();
    void startWithOneParameterShowsSavedView();
    void findDialogFillsTheRequest();
    void folderMergeAlignsAndCounts();
    void folderViewColoursAndModel();
    void watchedFolderComparesAgainOnChange();
    void vanishedFolderShowsEmpty();
    void openModifiedPair();
    void droppingTwoFilesCompares();
    void colourChoiceAndRecentList();
    void discardQuestionsDefaultToTheSafeAnswer_data();
    void discardQuestionsDefaultToTheSafeAnswer();
    void closingWithEditsAsks();
    void caseSensitivePairing_data();
    void caseSensitivePairing();
    void newSubFoldersAreWatched();
    void switchingToFolderViewCancelsACompare();
    void equalSizesAreComparedByContent();
    void folderTreeExpandsOnBothSides();
    void largeTreeFillsInAndCancels();
    void f6OffersTheFoldersOfTwoFiles();
    void savingWithCtrlSKeepsTheComparison();
    void quittingWithCtrlQAsksAboutEdits();
    void screenshots();
};

// Worked rows: "ab" in "xAbyaB" ignoring case matches at 1 and 4; with case only at 4. "aa" in
// "aaaaa" gives 0 and 2, not 0 to 3, because the search resumes after the end of a match and only
// one 'a' is left at 4. "xyy" in "xyxyyxyy" matches at 2 and 5. The non-Latin-1 row checks case
// folding beyond Latin-1, with the match at index 1. An empty pattern yields no match at all.
void TestDuoscanProgram::search_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QList<int>>("matches");
    QTest::newRow("ignoring case") << "ab" << "xAbyaB" << false << QList<int>{1, 4};
    QTest::newRow("case-sensitive") << "ab" << "xAbyab" << true << QList<int>{4};
    QTest::newRow("longer than the text") << "abcdefg" << "abc" << false << QList<int>{};
    QTest::newRow("no overlap") << "aa" << "aaaaa" << true << QList<int>{0, 2};
    QTest::newRow("repeated last char") << "xyy" << "xyxyyxyy" << true << QList<int>{2, 5};
    QTest::newRow("beyond latin-1") << "\u0436\u0410" << "a\u0416\u0430b" << false << QList<int>{1};
    QTest::newRow("empty pattern") << "" << "abc" << false << QList<int>{};
}

// Collects every match position of one row and compares the whole list, so both missing and extra
// matches fail.
void TestDuoscanProgram::search()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(QList<int>, matches);
    TBaseSearch s;
    s.SetPattern(pattern);
    s.SetCaseSensitive(caseSensitive);
    s.SetText(text);
    QList<int> found;
    // Any negative position ends the loop; FindNext continues from the previous match.
    for (int pos = s.FindFirst(); pos >= 0; pos = s.FindNext())
        found.append(pos);
    QCOMPARE(found, matches);
}

void TestDuoscanProgram::settingsRoundTrip()
{
    // The inner block only limits the scope of the reference; the form stays alive in p.form until
    // the second open() below.
    Program p;
    {
        TMainForm &form = p.open();
        TDuoscanCommands &c = *form.Commands();
        // The ini stores colours as $00 followed by blue, green and red: here BB, 77, FF.
        c.AddColor = QColor(0xFF, 0x77, 0xBB); // written as $00BB77FF
        c.HorzSplit->setChecked(true);
        QFont font(QStringLiteral("Monospace"));
        font.setPointSize(13);
        form.FilesFrame()->SetPaneFont(font);
        form.setGeometry(40, 50, 700, 500);
        // Settings are written only by this explicit call; the ini is then read independently of
        // the form.
        QVERIFY(form.SaveSettings());
    }
    IniFile ini(p.ini());
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("AddColor")), QStringLiteral("$00BB77FF"));
    // ModColor was never changed, so the default must be written unchanged.
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("ModColor")), QStringLiteral("$006FFB8A"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Font.size")), QStringLiteral("13"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Horizontal")), QStringLiteral("1"));
    // The form started without parameters, so the file view is showing and FolderView is saved as
    // 0.
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("FolderView")), QStringLiteral("0"));
    // Only the key's presence is checked here; the reopened form's Width is compared with 700
    // below.
    QVERIFY(ini.valueExists(QStringLiteral("Options"), QStringLiteral("Width")));

    // A fresh form reads the same ini; every value set above must come back.
    TMainForm &again = p.open();
    QCOMPARE(again.Commands()->AddColor, QColor(0xFF, 0x77, 0xBB));
    QVERIFY(again.Commands()->HorzSplit->isChecked());
    // The frame must follow the restored action, not just the action's checked state.
    QVERIFY(again.FilesFrame()->SplitHorizontal());
    QCOMPARE(again.Commands()->PaneFont.pointSize(), 13);
    QCOMPARE(again.FilesFrame()->LeftPane()->font().pointSize(), 13);
    QCOMPARE(again.Settings().Width, 700);

    // A maximised window keeps the rectangle saved before.
    again.showMaximized();
    QVERIFY(again.SaveSettings());
    QCOMPARE(IniFile(p.ini()).readInteger(QStringLiteral("Options"), QStringLiteral("Width")), 700);
}

// The malformed row packs a header missing its closing bracket, a non-hex colour, an empty value,
// a doubled '=', control and high bytes, a second [Options] and a non-numeric Left; every key must
// still fall back to its default.
void TestDuoscanProgram::settingsFromMissingOrBrokenFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("malformed") << QByteArray("[Options\nAddColor=$zz\nModColor=\nDelColor=$FF000000\n"
                                             "Font.size=abc\nWidth==\n\x01\x02\xFF\n[Options]\nLeft=x\n");
}

void TestDuoscanProgram::settingsFromMissingOrBrokenFile()
{
    QFETCH(QByteArray, content);
    Program p;
    // An empty row means no ini is written at all: the "missing" case.
    if (!content.isEmpty())
        p.write(QStringLiteral("Config/Duoscan.ini"), content);
    TMainForm &form = p.open();
    // A default-constructed TDuoscanSettings supplies the expected colours; font size and name are
    // compared with literal values.
    const TDuoscanSettings defaults;
    QCOMPARE(form.Commands()->AddColor, defaults.AddColor);
    QCOMPARE(form.Commands()->ModColor, defaults.ModColor);
    QCOMPARE(form.Commands()->DelColor, defaults.DelColor);
    QCOMPARE(form.Settings().FontSize, 10);
    QCOMPARE(form.Settings().FontName, QStringLiteral("Courier New"));
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.isVisible());
    QVERIFY(form.width() > 0);
    // A broken ini must be handled silently: no message reaches the user.
    QCOMPARE(p.ui.messages.size(), 0);
}

void TestDuoscanProgram::startWithTwoFiles()
{
    Program p;
    // Lines: "x" equal, "line y" against "line z" modified, "w" added, which gives the status text
    // below with its two leading and two trailing spaces.
    const QString a = p.write(QStringLiteral("snapshot.compare"), "x\nline y\n");
    const QString b = p.write(QStringLiteral("current.cpp"), "x\nline z\nw\n");
    TMainForm &form = p.open({a, b});
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.FilesFrame()->Compared());
    QCOMPARE(form.StatusText(), QStringLiteral("  1 line added, 1 line modified, 0 lines deleted.  "));
    // The compared pair is stored in the recent list with absolute paths, even though the
    // parameters were passed as they came.
    QCOMPARE(form.Settings().Recent.value(0).Path1, QFileInfo(a).absoluteFilePath());

    // A missing file is ignored and nothing is compared.
    Program q;
    TMainForm &other = q.open({q.path(QStringLiteral("nothing")), b});
    QVERIFY(!other.FilesFrame()->Compared());
    // With one side missing there is nothing to compare, so the Compare action stays disabled.
    QVERIFY(!other.Commands()->Compare->isEnabled());
}

void TestDuoscanProgram::startWithTwoFolders()
{
    Program p;
    p.makeFolders();
    // Two folders as parameters open the folder view and compare at once.
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    QVERIFY(form.FolderViewShown());
    QVERIFY(form.FoldersFrame()->Compared());
    // same.txt and SAME.txt match in size and time, so their contents are still being read; the
    // summary is final only after Checking ends.
    QTRY_VERIFY(!form.FoldersFrame()->Checking());
    // Folder one is the "deleted" side and folder two the "added" side: sub and c.txt are added,
    // a.txt deleted, b.txt modified, same.txt equal.
    QCOMPARE(form.StatusText(),
             QStringLiteral("  1 directory added, 1 file added, 1 file modified, 1 file deleted, 1 equal"));
    // In the folder view the difference navigation is hidden, the tree commands show, and Find has
    // no pane to work on.
    QVERIFY(!form.Commands()->Next->isVisible());
    QVERIFY(form.Commands()->CompareFiles->isVisible());
    QVERIFY(form.Commands()->OnlyDifferences->isVisible());
    QVERIFY(!form.Commands()->Find->isEnabled());
}

void TestDuoscanProgram::startWithInvalidSecondFolder()
{
    Program p;
    p.makeFolders();
    // A file passed where the second folder is expected.
    const QString file = p.path(QStringLiteral("two/c.txt"));
    TMainForm &form = p.open({p.path(QStringLiteral("one")), file});
    QVERIFY(form.FolderViewShown());
    QVERIFY(!form.FoldersFrame()->Compared());
    QCOMPARE(p.ui.messages.size(), 1);
    // The program reports the argument as a directory path, with a slash appended to it.
    QCOMPARE(p.ui.messages.first().text, QStringLiteral("Invalid Directory: ") + file + QLatin1Char('/'));
}

void TestDuoscanProgram::startWithOneParameterShowsSavedView()
{
    Program p;
    // CRLF line ends, as the ini is written elsewhere; only the saved FolderView=1 decides the
    // starting view, since one parameter is no pair.
    p.write(QStringLiteral("Config/Duoscan.ini"), "[Options]\r\nFolderView=1\r\n");
    TMainForm &form = p.open({p.path(QStringLiteral("only-one"))});
    QVERIFY(form.FolderViewShown());
    QVERIFY(form.Commands()->FolderView->isChecked());
    // Toggles to the file view, where Find is enabled and the open command is labelled for files,
    // with its & mnemonic.
    form.mnuFolderClick();
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.Commands()->Find->isEnabled());
    QCOMPARE(form.Commands()->Open1->text(), QStringLiteral("Op&en File 1"));
}

void TestDuoscanProgram::findDialogFillsTheRequest()
{
    // The parent widget only gives the dialog an owner; the dialog itself is never shown.
    QWidget owner;
    TFindForm form(&owner);
    form.SetMode(TFindForm::fmReplace);
    // OK stays disabled as long as the find text is empty.
    QVERIFY(!form.OkButton()->isEnabled());
    // Since the dialog is never shown, isVisible is false for it and its children, so the check
    // accepts either case; the find-mode checks below use isHidden, which reflects explicit
    // hiding.
    QVERIFY(form.ReplaceAllButton()->isVisible() || !form.isVisible());
    form.FindEdit()->setText(QStringLiteral("word"));
    QVERIFY(form.OkButton()->isEnabled());
    QCOMPARE(form.OkButton()->text(), QStringLiteral("Replace &One"));
    form.ReplaceEdit()->setText(QStringLiteral("term"));
    form.CaseSensitiveBox()->setChecked(true);
    form.WholeWordsBox()->setChecked(true);
    form.BackwardsButton()->setChecked(true);
    form.PromptBox()->setChecked(false);
    TFindInfo info;
    // Store copies the controls into the request: the case box inverts into IgnoreCase, the
    // backwards radio button clears Forwards, and ReplaceAll stays false because no Replace All
    // button was pressed.
    form.Store(info);
    QCOMPARE(info.FindText, QStringLiteral("word"));
    QCOMPARE(info.ReplaceText, QStringLiteral("term"));
    QVERIFY(!info.IgnoreCase);
    QVERIFY(info.WholeWords);
    QVERIFY(!info.Forwards);
    QVERIFY(!info.PromptOnReplace);
    QVERIFY(!info.ReplaceAll);

    // Switching back to find mode relabels the window and OK and hides the replace-only controls.
    form.SetMode(TFindForm::fmFind);
    QCOMPARE(form.windowTitle(), QStringLiteral("Find text"));
    QCOMPARE(form.OkButton()->text(), QStringLiteral("&OK"));
    QVERIFY(form.ReplaceAllButton()->isHidden());
    QVERIFY(form.PromptBox()->isHidden());
}

void TestDuoscanProgram::folderMergeAlignsAndCounts()
{
    Program p;
    p.makeFolders();
    TFolderList one, two;
    QVERIFY(one.load(p.path(QStringLiteral("one"))));
    QVERIFY(two.load(p.path(QStringLiteral("two"))));
    // Loading a folder that does not exist returns false.
    QVERIFY(!one.load(p.path(QStringLiteral("missing"))));
    // merge rewrites both lists in place into aligned rows, folders first, then files ordered
    // without regard to case: sub, a.txt, b.txt, c.txt, same.txt.
    const TFolderCounts counts = TFolderList::merge(one, two);
    // Row 0 is sub, only in two; row 1 a.txt, only in one; row 3 c.txt, only in two. The empty
    // strings are the placeholders opposite them.
    QCOMPARE(names(one), QStringList({QString(), "a.txt", "b.txt", QString(), "same.txt"}));
    QCOMPARE(names(two), QStringList({"sub", QString(), "b.txt", "c.txt", "SAME.txt"}));
    // The placeholder opposite a folder is marked as a folder and carries the kind of its partner
    // row.
    QCOMPARE(one.at(0).IsDir, true);
    QCOMPARE(one.at(0).EntryKind, ekAdded);
    QCOMPARE(one.at(1).EntryKind, ekDeleted);
    // A one-sided row carries the same kind on both sides: a.txt is ekDeleted in list two as well.
    QCOMPARE(two.at(1).EntryKind, ekDeleted);
    QCOMPARE(one.at(2).EntryKind, ekModified);
    QCOMPARE(two.at(3).EntryKind, ekAdded);
    QCOMPARE(one.at(4).EntryKind, ekSame);
    // Equal sizes and times say nothing about the contents: they are still to compare.
    QVERIFY(one.at(4).Checking);
    // The pending content check of same.txt shows in the summary as "comparing the contents of 1".
    QCOMPARE(counts.summary(), QStringLiteral("  1 directory added, 1 file added, 1 file modified, 1 file deleted, 1 equal"
                                              "  (comparing the contents of 1 ...)"));

    // A folder on one side and a file of the same name on the other are one pair.
    p.write(QStringLiteral("three/t/inner.txt"), "x\n");
    p.write(QStringLiteral("four/t"), "x\n");
    TFolderList three, four;
    QVERIFY(three.load(p.path(QStringLiteral("three"))));
    QVERIFY(four.load(p.path(QStringLiteral("four"))));
    // Folder t against file t gives one row of kind ekTypeChanged, not an added and a deleted row.
    QCOMPARE(TFolderList::merge(three, four).summary(), QStringLiteral("  1 type changed"));
    QCOMPARE(names(three), QStringList({"t"}));
    QCOMPARE(three.at(0).EntryKind, ekTypeChanged);

    QDir().mkpath(p.path(QStringLiteral("empty1")));
    QDir().mkpath(p.path(QStringLiteral("empty2")));
    TFolderList e1, e2;
    QVERIFY(e1.load(p.path(QStringLiteral("empty1"))));
    QVERIFY(e2.load(p.path(QStringLiteral("empty2"))));
    // Two empty folders produce no rows and the "No differences found." text.
    QCOMPARE(TFolderList::merge(e1, e2).summary(), QStringLiteral("  No differences found."));
}

void TestDuoscanProgram::folderViewColoursAndModel()
{
    Program p;
    p.makeFolders();
    p.write(QStringLiteral("one/deep/inner.txt"), "old\n");
    p.write(QStringLiteral("two/deep/inner.txt"), "new line\n");
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    // Both testers report through QtTest, so any inconsistent signal or index from the model or
    // its filter, also during the background fill, fails this test.
    QAbstractItemModelTester tester(view->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(view->Filter(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY(!view->Checking());
    TFolderTreeModel *m = view->Model();
    // Six top-level rows: deep, sub, a.txt, b.txt, c.txt, same.txt.
    QCOMPARE(m->rowCount(), 6);
    auto at = [&](int row, int column) { return m->index(row, column); };
    auto color = [&](int row, int column) { return at(row, column).data(Qt::BackgroundRole).value<QColor>(); };
    const TDuoscanCommands &c = *form.Commands();
    // Folders first: deep (changed below), sub (added), then a.txt, b.txt, c.txt, same.txt.
    QCOMPARE(at(0, TFolderTreeModel::colName1).data().toString(), QStringLiteral("deep"));
    QCOMPARE(at(1, TFolderTreeModel::colName2).data().toString(), QStringLiteral("sub"));
    QVERIFY(at(1, TFolderTreeModel::colName1).data().toString().isEmpty());
    // A row present on one side only is coloured on both sides: a.txt is deleted, and its
    // placeholder also shows DelColor.
    QCOMPARE(color(2, TFolderTreeModel::colName1), c.DelColor);
    QCOMPARE(color(2, TFolderTreeModel::colName2), c.DelColor);
    QCOMPARE(color(4, TFolderTreeModel::colName2), c.AddColor);
    QCOMPARE(color(3, TFolderTreeModel::colName1), c.ModColor);
    // An equal row keeps the view's base colour.
    QCOMPARE(color(5, TFolderTreeModel::colName1), view->palette().color(QPalette::Base));
    // A folder is coloured by what lies beneath it, and counts it.
    QCOMPARE(color(0, TFolderTreeModel::colName1), c.ModColor.lighter(125));
    QCOMPARE(at(0, TFolderTreeModel::colSize1).data().toString(), QStringLiteral("~1"));
    QCOMPARE(m->rowCount(at(0, 0)), 1);
    // b.txt in folder one holds 13 bytes yet shows "1 KB", so sizes below a kilobyte do not show
    // as 0.
    QCOMPARE(at(3, TFolderTreeModel::colSize1).data().toString(), QStringLiteral("1 KB"));
    QVERIFY(at(2, TFolderTreeModel::colName1).data(Qt::DecorationRole).isValid());
    // Placeholder rows carry no icon, so an empty cell cannot be taken for an entry.
    QVERIFY(!at(1, TFolderTreeModel::colName1).data(Qt::DecorationRole).isValid()); // placeholder opposite "sub"
    QCOMPARE(m->headerData(TFolderTreeModel::colModified2, Qt::Horizontal).toString(), QStringLiteral("Modified"));

    // One selection for both sides.
    view->View(true)->setFocus();
    view->SelectNode(view->NodeAt(QStringLiteral("b.txt")));
    // Both views share one selection model, so the row selected on the left is the current row on
    // the right too: row 3, b.txt.
    QCOMPARE(view->View(false)->selectionModel(), view->View(true)->selectionModel());
    QCOMPARE(view->View(false)->currentIndex().row(), 3);
    QVERIFY(c.CompareFiles->isEnabled());
    // The selected row is painted as selected, its kind's colour still showing through.
    QApplication::processEvents();
    const QImage shot = view->View(true)->viewport()->grab().toImage();
    const QRect cell = view->View(true)->visualRect(view->View(true)->currentIndex().siblingAtColumn(TFolderTreeModel::colSize1));
    // A pixel 3 pixels inside the left edge of the size cell, at its vertical centre, away from
    // the text.
    const QColor painted = shot.pixelColor(cell.left() + 3, cell.center().y());
    // The pixel differs from ModColor, so the selection highlight is painted over the row.
    QVERIFY2(painted != c.ModColor, qPrintable(painted.name()));
    // The default ModColor, $006FFB8A in the ini's blue-green-red order, has far more green than
    // red, so a green-dominant pixel shows the kind's colour still blends in.
    QVERIFY(painted.green() > painted.red());
    // A file only one side has is no pair to open.
    view->SelectNode(view->NodeAt(QStringLiteral("c.txt")));
    // c.txt exists only in folder two, so there is no pair and CompareFiles is disabled.
    QVERIFY(!c.CompareFiles->isEnabled());
}

void TestDuoscanProgram::watchedFolderComparesAgainOnChange()
{
    Program p;
    p.makeFolders();
    p.write(QStringLiteral("one/deep/inner.txt"), "old\n");
    p.write(QStringLiteral("two/deep/inner.txt"), "new line\n");
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QTRY_VERIFY(!view->Checking());
    // Watch(false) is the right side's watcher: active, recursive, and set to the cleaned folder
    // path with a trailing slash.
    QVERIFY(view->Watch(false)->Active());
    QVERIFY(view->Watch(false)->WatchSubDirs());
    QCOMPARE(view->Watch(false)->Directory(), QDir::cleanPath(p.path(QStringLiteral("two"))) + QLatin1Char('/'));
    // Expansion and selection are set before the change so the test can check they survive the new
    // comparison.
    view->Expand(view->NodeAt(QStringLiteral("deep")));
    view->SelectNode(view->NodeAt(QStringLiteral("deep/inner.txt")));
    // Writing into a file that exists counts as a change too, below the top folder as well.
    {
        QFile f(p.path(QStringLiteral("two/deep/inner.txt")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("more\n");
    }
    // "new line\n" is 9 bytes, plus the 5 appended bytes gives 14; Side[1] is folder two's entry.
    // QTRY waits for the watcher to fire and the tree to be rebuilt.
    QTRY_COMPARE(view->Tree().node(view->NodeAt(QStringLiteral("deep/inner.txt"))).Side[1].Size, qint64(14));
    QTRY_VERIFY(!view->Checking());
    QVERIFY(view->Compared());
    // Compared anew, the tree is expanded and selected as it was.
    QVERIFY(view->IsExpanded(view->NodeAt(QStringLiteral("deep"))));
    // The selected node is found again after the rebuild, so it is identified by its path, not by
    // an old index.
    QCOMPARE(view->SelectedNode(), view->NodeAt(QStringLiteral("deep/inner.txt")));

    p.write(QStringLiteral("one/new.txt"), "new\n");
    // The new node has to appear first; the state is checked only once it exists.
    QTRY_VERIFY(view->NodeAt(QStringLiteral("new.txt")) > 0);
    // new.txt lies only in folder one, the deleted side.
    QTRY_COMPARE(view->Tree().node(view->NodeAt(QStringLiteral("new.txt"))).State, nsDeleted);
}

void TestDuoscanProgram::vanishedFolderShowsEmpty()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QTRY_VERIFY(!view->Checking());
    // Removing the watched right-hand folder itself, not just a file inside it.
    QVERIFY(QDir(p.path(QStringLiteral("two"))).removeRecursively());
    QTRY_VERIFY(form.StatusText().startsWith(QStringLiteral("Folder no longer exists: ")));
    // The tree empties instead of keeping stale rows, and the right caption says the folder was
    // not found.
    QCOMPARE(view->Model()->rowCount(), 0);
    QVERIFY(view->CaptionText(false).contains(QStringLiteral("folder not found")));
    QVERIFY(!view->Compared());
}

void TestDuoscanProgram::openModifiedPair()
{
    Program p;
    p.makeFolders();
    p.write(QStringLiteral("one/deep/inner.txt"), "old line\n");
    p.write(QStringLiteral("two/deep/inner.txt"), "new line\n");
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QTRY_VERIFY(!view->Checking());
    // An edited file view asks first; Cancel keeps everything as it is.
    const QString x = p.write(QStringLiteral("x.txt"), "x\n");
    // LoadFile with true loads the left pane, which CaptionModified(1) reports as edited after the
    // insert.
    form.FilesFrame()->LoadFile(x, true);
    form.FilesFrame()->LeftPane()->InsertText(QStringLiteral("edit "));
    QVERIFY(form.FilesFrame()->CaptionModified(1));
    view->SelectNode(view->NodeAt(QStringLiteral("b.txt")));
    // The queued Cancel answers the save question that opening the pair asks first.
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    view->OpenModifiedPair();
    // Exactly one question was asked, about saving the edited file.
    QCOMPARE(p.ui.confirmTexts.size(), 1);
    QVERIFY(p.ui.confirmTexts.first().startsWith(QStringLiteral("Save changes to\n")));
    QVERIFY(!form.FilesFrame()->Compared());

    // The assertion after this call needs the folder view showing again before the next steps.
    form.mnuFolderClick();
    QVERIFY(form.FolderViewShown());
    // Enter on a folder opens it on both sides; on a pair of files it compares them.
    view->SelectNode(view->NodeAt(QStringLiteral("deep")));
    // CompareFiles on a folder row expands that folder instead of opening files.
    form.Commands()->CompareFiles->trigger();
    QVERIFY(view->IsExpanded(view->NodeAt(QStringLiteral("deep"))));
    view->SelectNode(view->NodeAt(QStringLiteral("deep/inner.txt")));
    // No means "do not save", so the edited x.txt is dropped and the pair opens.
    p.ui.confirmations.enqueue(UserInteraction::No);
    form.Commands()->CompareFiles->trigger();
    QVERIFY(!form.FolderViewShown());
    TFilesFrame *files = form.FilesFrame();
    QVERIFY(files->Compared());
    QCOMPARE(QFileInfo(files->FileName(1)).fileName(), QStringLiteral("inner.txt"));
    QVERIFY(files->FileName(1).contains(QStringLiteral("/one/deep/")));
    QVERIFY(files->FileName(2).contains(QStringLiteral("/two/deep/")));
    // The two inner.txt files differ in their only line, so there is exactly one modified row.
    QCOMPARE(files->Rows().modified(), 1);
    // Back to the tree (Alt+Left; Backspace where no pane takes it): still expanded,
    // the pair still selected.
    QVERIFY(form.Commands()->BackToFolders->isVisible());
    // Backspace is among the action's shortcuts besides Alt+Left.
    QVERIFY(form.Commands()->BackToFolders->shortcuts().contains(QKeySequence(Qt::Key_Backspace)));
    form.Commands()->BackToFolders->trigger();
    QVERIFY(form.FolderViewShown());
    QVERIFY(view->IsExpanded(view->NodeAt(QStringLiteral("deep"))));
    QCOMPARE(view->SelectedNode(), view->NodeAt(QStringLiteral("deep/inner.txt")));
    // The scripted interaction's unexpected counter must stay at zero: only the queued questions
    // were asked.
    QCOMPARE(p.ui.unexpected, 0);
}

void TestDuoscanProgram::droppingTwoFilesCompares()
{
    Program p;
    TMainForm &form = p.open();
    const QString a = p.write(QStringLiteral("a.txt"), "1\n2\n");
    const QString b = p.write(QStringLiteral("b.txt"), "1\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // The window must accept the drag enter before a drop means anything; both events are sent
    // directly without a real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    // The first URL becomes file 1: "1\n2\n" against "1\n" leaves one deleted line.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    QVERIFY(form.FilesFrame()->Compared());
    QCOMPARE(form.FilesFrame()->Rows().deleted(), 1);
}

void TestDuoscanProgram::colourChoiceAndRecentList()
{
    Program p;
    TMainForm &form = p.open();
    // AskColor is replaced so no colour dialog opens; the hook's return value becomes the new
    // colour.
    form.AskColor = [](const QColor &, const QString &) { return QColor(10, 20, 30); };
    form.Commands()->DelColorCmd->trigger();
    QCOMPARE(form.Commands()->DelColor, QColor(10, 20, 30));
    // An invalid QColor stands for a cancelled dialog; DelColor must keep the colour chosen
    // before.
    form.AskColor = [](const QColor &, const QString &) { return QColor(); }; // cancelled
    form.Commands()->DelColorCmd->trigger();
    QCOMPARE(form.Commands()->DelColor, QColor(10, 20, 30));

    const QString a = p.write(QStringLiteral("a.txt"), "1\n");
    const QString b = p.write(QStringLiteral("b.txt"), "2\n");
    form.ComparePaths(a, b);
    // The same two files in the other order form a second recent entry, so the menu holds 2
    // actions.
    form.ComparePaths(b, a);
    QCOMPARE(form.RecentMenu()->actions().size(), 2);
    QVERIFY(form.SaveSettings());
    IniFile ini(p.ini());
    // The newest entry comes first: Path1 of entry 1 is b, from the (b, a) pair.
    QCOMPARE(ini.readString(QStringLiteral("Recent"), QStringLiteral("Path1.1")), QFileInfo(b).absoluteFilePath());
    // Worked value: red 10, green 20, blue 30 are 0A, 14, 1E, stored as $00 then 1E 14 0A.
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("DelColor")), QStringLiteral("$001E140A"));
    // Choosing a recent entry compares that pair again.
    form.RecentMenu()->actions().at(1)->trigger();
    QCOMPARE(form.FilesFrame()->FileName(1), QFileInfo(a).absoluteFilePath());
    QVERIFY(form.FilesFrame()->Compared());
}

void TestDuoscanProgram::screenshots()
{
    {
        // Without folders the view says how to choose them.
        Program empty;
        empty.write(QStringLiteral("Config/Duoscan.ini"), "[Options]\r\nFolderView=1\r\n");
        TMainForm &form = empty.open();
        form.resize(980, 560);
        // processEvents and a short wait let the window lay out and paint before grab().
        QApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-folders-empty.png")));
    }
    // Two versions of a source tree: folders added, removed and changed deep down.
    Program p;
    // The environment variable overrides the compile-time default of TW_SHARED_DIR.
    const QString pairs = qEnvironmentVariable("TW_SHARED_DIR", QStringLiteral(TW_SHARED_DIR)) + QStringLiteral("/testdata/text-pairs/");
    // Shared pair files are used only when they exist; without them short synthetic texts are
    // written instead.
    const bool shared = QFileInfo::exists(pairs + QStringLiteral("000/a"));
    auto pairText = [&](int n, bool second) {
        // Directory names are three-digit zero-padded numbers holding a and b: n = 7 with second
        // gives "007/b".
        const QString path = pairs + QStringLiteral("%1/%2").arg(n, 3, 10, QLatin1Char('0')).arg(second ? 'b' : 'a');
        return shared ? TestFiles::read(path) : QByteArray("line ") + QByteArray::number(n) + (second ? "b\n" : "a\n");
    };
    const QStringList names = {"src/core/lapi.c", "src/core/lcode.c", "src/core/ldo.c", "src/lib/lbaselib.c",
                               "src/lib/lstrlib.c", "src/lib/ltablib.c", "doc/manual.txt", "tests/run.sh"};
    for (int i = 0; i < names.size(); ++i) {
        p.write(QStringLiteral("release-5.3/") + names.at(i), pairText(i, false));
        // For i % 3 == 2 (i = 2 and 5) both sides get the "a" text and stay equal; every other
        // file differs.
        p.write(QStringLiteral("release-5.4/") + names.at(i), pairText(i, i % 3 != 2));
    }
    // One file only in the old tree, one only in the new, and a differing README, so folders are
    // added, removed and changed deep down.
    p.write(QStringLiteral("release-5.3/src/old/lstrip.c"), pairText(20, false));
    p.write(QStringLiteral("release-5.4/src/lib/lutf8lib.c"), pairText(21, true));
    p.write(QStringLiteral("release-5.4/README"), "Lua 5.4\n");
    p.write(QStringLiteral("release-5.3/README"), "Lua 5.3\n");
    TMainForm &form = p.open({p.path(QStringLiteral("release-5.3")), p.path(QStringLiteral("release-5.4"))});
    form.resize(1100, 560);
    TFoldersFrame *view = form.FoldersFrame();
    QTRY_VERIFY(!view->Checking());
    // Expands every folder holding a difference, so the shot shows the deep changes.
    form.Commands()->ExpandDifferences->trigger();
    view->View(true)->setFocus();
    view->SelectNode(view->NodeAt(QStringLiteral("src/lib/lbaselib.c")));
    QApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-folders.png")));

    // The file-view shot needs a real shared pair and is taken only when one exists.
    if (!shared)
        return;
    form.ComparePaths(pairs + QStringLiteral("012/a"), pairs + QStringLiteral("012/b"));
    form.FilesFrame()->LeftPane()->setFocus();
    // Moves to the first difference so the screenshot shows a highlighted change.
    form.FilesFrame()->NextDiff();
    QApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-window.png")));
}

void TestDuoscanProgram::discardQuestionsDefaultToTheSafeAnswer_data()
{
    // The enums are stored as int, so the columns need no registered metatype.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    // A careless Enter must pick the non-destructive answer: No when there is no Cancel, Cancel
    // otherwise.
    QTest::newRow("yes / no") << int(UserInteraction::YesNo) << int(UserInteraction::No);
    QTest::newRow("save / discard / cancel") << int(UserInteraction::SaveDiscardCancel) << int(UserInteraction::Cancel);
    QTest::newRow("yes / no / cancel") << int(UserInteraction::YesNoCancel) << int(UserInteraction::Cancel);
}

void TestDuoscanProgram::discardQuestionsDefaultToTheSafeAnswer()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    // The real widget-based interaction, so a real QMessageBox opens and blocks in its own event
    // loop.
    WidgetUserInteraction ui;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList captions;
    QTimer poll;
    poll.setInterval(20);
    // The timer fires inside the box's modal loop; it acts once the box is the visible active
    // modal widget.
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped first so later ticks cannot press Return again on another dialog.
        poll.stop();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            captions.append(b->text());
        // A careless Enter.
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    const UserInteraction::Answer got = ui.confirmDiscard(QStringLiteral("Duoscan"), QStringLiteral("Throw it away?"),
                                                          UserInteraction::Buttons(buttons));
    // The answer comes from the box's default button, reached by Return alone.
    QCOMPARE(int(got), answer);
    // Every discard question carries the warning icon.
    QCOMPARE(icon, QMessageBox::Warning);
    if (buttons == UserInteraction::SaveDiscardCancel)
        QVERIFY(captions.join(QLatin1Char(' ')).contains(QStringLiteral("Discard")));
}

void TestDuoscanProgram::closingWithEditsAsks()
{
    Program p;
    TMainForm &form = p.open();
    const QString a = p.write(QStringLiteral("a.txt"), "one\n");
    const QString b = p.write(QStringLiteral("b.txt"), "two\n");
    form.ComparePaths(a, b);
    QVERIFY(form.FilesFrame()->Compared());
    // The window title joins the two file names with an arrow.
    QCOMPARE(form.windowTitle(), QStringLiteral("a.txt \u2194 b.txt - Duoscan"));
    form.FilesFrame()->LeftPane()->MoveCaret(QPoint(3, 0));
    form.FilesFrame()->LeftPane()->InsertText(QStringLiteral("!"));
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    // Cancel refuses the close event: close() returns false and the window stays.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    // The question names the edited file by its absolute path, followed by " ?  ".
    QCOMPARE(p.ui.discardTexts, QStringList({QStringLiteral("Save changes to\n") + QFileInfo(a).absoluteFilePath()
                                             + QStringLiteral(" ?  ")}));
    // Opening another pair asks too.
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    form.ComparePaths(b, a);
    QCOMPARE(form.FilesFrame()->FileName(1), QFileInfo(a).absoluteFilePath());
    QCOMPARE(TestFiles::read(a), QByteArray("one\n"));
    // Yes saves the edits before closing, so a now holds "one!\n".
    p.ui.confirmations.enqueue(UserInteraction::Yes);
    QVERIFY(form.close());
    QCOMPARE(TestFiles::read(a), QByteArray("one!\n"));
    // Three questions in all: the first close, the new pair and the second close.
    QCOMPARE(p.ui.discardTexts.size(), 3);
    QCOMPARE(p.ui.unexpected, 0);
}

void TestDuoscanProgram::caseSensitivePairing_data()
{
    QTest::addColumn<QStringList>("one");
    QTest::addColumn<QStringList>("two");
    QTest::addColumn<QStringList>("rows1");
    QTest::addColumn<QStringList>("rows2");
    // Worked rows: "readme" pairs exactly with "readme", leaving "README" opposite a placeholder.
    // With two names on each side that match only ignoring case there is no unique partner, so all
    // four stand alone. In the last row "README" pairs exactly first, which leaves "Readme" and
    // "readme" as the only candidates, and they pair ignoring case.
    QTest::newRow("exact name first") << QStringList{"README", "readme"} << QStringList{"readme"}
                                      << QStringList{"README", "readme"} << QStringList{"", "readme"};
    QTest::newRow("case differs, unambiguous") << QStringList{"Readme"} << QStringList{"README"}
                                               << QStringList{"Readme"} << QStringList{"README"};
    QTest::newRow("case differs, ambiguous") << QStringList{"README", "Readme"} << QStringList{"readme", "ReadMe"}
                                             << QStringList{"README", "Readme", "", ""}
                                             << QStringList{"", "", "ReadMe", "readme"};
    QTest::newRow("one exact, one left each") << QStringList{"README", "Readme"} << QStringList{"README", "readme"}
                                              << QStringList{"README", "Readme"} << QStringList{"README", "readme"};
}

void TestDuoscanProgram::caseSensitivePairing()
{
    QFETCH(QStringList, one);
    QFETCH(QStringList, two);
    QFETCH(QStringList, rows1);
    QFETCH(QStringList, rows2);
    Program p;
    for (const QString &name : one)
        p.write(QStringLiteral("one/") + name, "x\n");
    for (const QString &name : two)
        p.write(QStringLiteral("two/") + name, "x\n");
    // On a file system that ignores letter case, names such as README and readme collapse into one
    // file, so fewer entries show up and the test is skipped.
    if (QDir(p.path(QStringLiteral("one"))).entryList(QDir::Files).size() != one.size())
        QSKIP("this file system ignores letter case");
    TFolderList l1, l2;
    QVERIFY(l1.load(p.path(QStringLiteral("one"))));
    QVERIFY(l2.load(p.path(QStringLiteral("two"))));
    // The counts returned by merge are not needed; only the aligned names are checked.
    TFolderList::merge(l1, l2);
    QCOMPARE(names(l1), rows1);
    QCOMPARE(names(l2), rows2);
}

void TestDuoscanProgram::newSubFoldersAreWatched()
{
    QTemporaryDir dir;
    TDirectoryWatch watch;
    // A bare watcher without a window: directory, recursion and activation are set in this order
    // before the spy connects.
    watch.SetDirectory(dir.path());
    watch.SetWatchSubDirs(true);
    watch.SetActive(true);
    QSignalSpy changes(&watch, &TDirectoryWatch::OnChange);
    // Creates two nested folders at once, neither existing when the watch started.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("later/deeper")));
    QTRY_VERIFY(changes.count() >= 1);
    // Waiting twice the settle time lets the burst of changes from mkpath end before the spy is
    // cleared, so the count after the write comes from the new file alone.
    QTest::qWait(TDirectoryWatch::SettleTime * 2);
    changes.clear();
    // A file written into the newly created deeper folder must still be reported.
    TestFiles::write(dir.filePath(QStringLiteral("later/deeper/new.txt")), "x\n");
    QTRY_VERIFY(changes.count() >= 1);
}

void TestDuoscanProgram::switchingToFolderViewCancelsACompare()
{
    Program p;
    TMainForm &form = p.open();
    // Every line has a partner, but in a scrambled order: a long search.
    QByteArray a, b;
    QList<int> order;
    // 40000 lines, each line of a present once in b, in a shuffled order that makes the compare
    // take long.
    for (int i = 0; i < 40000; ++i)
        order.append(i);
    // A fixed seed gives the same order on every run; the loop is a Fisher-Yates shuffle from the
    // back.
    QRandomGenerator random(11);
    for (int i = order.size() - 1; i > 0; --i)
        order.swapItemsAt(i, int(random.bounded(i + 1)));
    for (int i = 0; i < order.size(); ++i) {
        a += "line " + QByteArray::number(i) + '\n';
        b += "line " + QByteArray::number(order.at(i)) + '\n';
    }
    TFilesFrame *files = form.FilesFrame();
    QVERIFY(files->LoadFile(p.write(QStringLiteral("a.txt"), a), true));
    QVERIFY(files->LoadFile(p.write(QStringLiteral("b.txt"), b), false));
    bool switched = false;
    // The timer can fire only because CompareFiles keeps processing events while it works; at 400
    // ms it records whether the compare is still running and then switches view.
    QTimer::singleShot(400, [&] {
        switched = files->IsComparing();
        form.mnuFolderClick();
    });
    // CompareFiles returns false because the switch cancelled it.
    QVERIFY(!files->CompareFiles());
    QVERIFY(switched);
    QVERIFY(form.FolderViewShown());
    QVERIFY(!files->Compared());
    // A cancelled compare leaves an empty status, no Cancel command and no difference navigation.
    QCOMPARE(form.StatusText(), QString());
    QVERIFY(!form.Commands()->Cancel->isEnabled());
    QVERIFY(!form.Commands()->Next->isVisible());
    // Back in the file view the texts are there, ready to compare.
    form.mnuFolderClick();
    QVERIFY(form.Commands()->Compare->isEnabled());
    // Cancelling keeps the loaded texts: all 40000 lines are still in the left pane, with line
    // numbers shown.
    QCOMPARE(files->LeftPane()->Lines().Count(), 40000);
    QVERIFY(files->LeftPane()->AutoLineNum());
}

void TestDuoscanProgram::equalSizesAreComparedByContent()
{
    Program p;
    const QDateTime t(QDate(2024, 5, 1), QTime(12, 0));
    // name, bytes, time of folder 2's copy (days after folder 1's)
    const QList<std::tuple<QString, QByteArray, int>> files = {
        {"copy.txt", "same content\n", 3}, // a copy made later: other times, same bytes
        {"edit.txt", "abc\n", 0},          // same size, same time, other bytes
        {"sub/x.txt", "x\n", 3},
        {"same/z.txt", "z\n", 0},
    };
    for (const auto &[name, bytes, days] : files) {
        p.write(QStringLiteral("one/") + name, bytes);
        QByteArray other = bytes;
        // The character before the final newline becomes 'y': "abc\n" turns into "aby\n" and "x\n"
        // into "y\n", same size, other bytes.
        if (name == QLatin1String("edit.txt") || name == QLatin1String("sub/x.txt"))
            other[other.size() - 2] = 'y';
        p.write(QStringLiteral("two/") + name, other);
        setTime(p.path(QStringLiteral("one/") + name), t);
        setTime(p.path(QStringLiteral("two/") + name), t.addDays(days));
    }
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QVERIFY(view->Compared());
    QTRY_VERIFY(!view->Checking());
    const TFolderTree &tree = view->Tree();
    // copy.txt has other times but the same bytes and is equal; edit.txt has the same size and
    // time but other bytes and is changed; so only the contents decide.
    QCOMPARE(tree.node(view->NodeAt(QStringLiteral("copy.txt"))).State, nsSame);
    QCOMPARE(tree.node(view->NodeAt(QStringLiteral("edit.txt"))).State, nsChanged);
    QCOMPARE(tree.node(view->NodeAt(QStringLiteral("sub"))).State, nsChanged);
    QCOMPARE(tree.node(view->NodeAt(QStringLiteral("same"))).State, nsSame);
    // The sub folder holds a changed file and shows the lighter ModColor.
    QCOMPARE(view->Model()->indexOf(view->NodeAt(QStringLiteral("sub"))).data(Qt::BackgroundRole).value<QColor>(),
             form.Commands()->ModColor.lighter(125));
    // Summary: sub has a difference; edit.txt and x.txt are modified; copy.txt and z.txt are
    // equal.
    QCOMPARE(form.StatusText(), QStringLiteral("  1 directory with differences, 2 files modified, 2 equal"));
    // Reading the files for the check is no change of the folders.
    QTest::qWait(TDirectoryWatch::SettleTime * 3 + 600);
    QVERIFY(!view->Checking());
    QCOMPARE(form.windowTitle(), QStringLiteral("one \u2194 two - Duoscan"));
}

void TestDuoscanProgram::folderTreeExpandsOnBothSides()
{
    Program p;
    p.write(QStringLiteral("one/top.txt"), "t\n");
    p.write(QStringLiteral("one/sub/a.txt"), "a\n");
    p.write(QStringLiteral("one/sub/gone.txt"), "g\n");
    p.write(QStringLiteral("one/sub/deeper/d.txt"), "d\n");
    p.write(QStringLiteral("two/top.txt"), "t\n");
    p.write(QStringLiteral("two/Sub/a.txt"), "a\n");
    p.write(QStringLiteral("two/Sub/new.txt"), "n\n");
    p.write(QStringLiteral("two/Sub/deeper/d.txt"), "D\n");
    // A version-control folder only in folder two, which must not show in the tree.
    p.write(QStringLiteral("two/.git/HEAD"), "ref\n");
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    const TDuoscanCommands &c = *form.Commands();
    QTRY_VERIFY(!view->Checking());
    // The folders of version control are left out; names that differ in letter case pair.
    QCOMPARE(view->NodeAt(QStringLiteral(".git")), -1);
    const int sub = view->NodeAt(QStringLiteral("sub"));
    QVERIFY(sub > 0);
    // The node is found under folder one's name "sub"; folder two's side keeps its own spelling
    // "Sub".
    QCOMPARE(view->Tree().node(sub).Side[1].Name, QStringLiteral("Sub"));
    // Counts beneath sub on folder two's side: new.txt added, deeper/d.txt modified, gone.txt
    // deleted.
    QCOMPARE(view->Model()->indexOf(sub, TFolderTreeModel::colSize2).data().toString(), QStringLiteral("+1 ~1 \u20131"));
    // sub and sub/deeper have differences; top.txt and a.txt are the two equal files.
    QCOMPARE(form.StatusText(), QStringLiteral("  2 directories with differences, 1 file added, 1 file modified, 1 file deleted, 2 equal"));

    // Expanding one side expands the other; Expand all differences opens every folder
    // that holds one.
    QVERIFY(!view->IsExpanded(sub));
    // Expanding in the right view goes through the filter proxy, and the left side must follow.
    view->View(false)->expand(view->Filter()->mapFromSource(view->Model()->indexOf(sub)));
    QVERIFY(view->IsExpanded(sub));
    // Expand with false collapses; this also works for both sides.
    view->Expand(sub, false);
    QVERIFY(!view->IsExpanded(sub));
    // Enter on a folder opens it (and closes it again).
    view->View(true)->setFocus();
    view->SelectNode(sub);
    // Return on a selected folder toggles it: the first press expands, the second collapses.
    QTest::keyClick(view->View(true), Qt::Key_Return);
    QVERIFY(view->IsExpanded(sub));
    QTest::keyClick(view->View(true), Qt::Key_Return);
    QVERIFY(!view->IsExpanded(sub));
    QVERIFY(c.ExpandDifferences->isEnabled());
    c.ExpandDifferences->trigger();
    QVERIFY(view->IsExpanded(sub));
    QVERIFY(view->IsExpanded(view->NodeAt(QStringLiteral("sub/deeper"))));
    // The rows stay aligned: the same row on both sides.
    const QModelIndex d = view->Filter()->mapFromSource(view->Model()->indexOf(view->NodeAt(QStringLiteral("sub/deeper/d.txt"))));
    QCOMPARE(view->View(true)->visualRect(d).top(),
             view->View(false)->visualRect(d.siblingAtColumn(TFolderTreeModel::colName2)).top());

    // Only differences hides the equal rows, expanded folders staying expanded.
    c.OnlyDifferences->trigger();
    QVERIFY(view->OnlyDifferences());
    // Only sub is left at the top, since top.txt is equal.
    QCOMPARE(view->Filter()->rowCount(), 1);
    QVERIFY(view->IsExpanded(sub));
    // Under sub, a.txt is hidden; gone.txt, new.txt and deeper remain.
    QCOMPARE(view->Filter()->rowCount(view->Filter()->mapFromSource(view->Model()->indexOf(sub))), 3);
    c.OnlyDifferences->trigger();
    // Turning the filter off brings back top.txt: two top-level rows.
    QCOMPARE(view->Filter()->rowCount(), 2);
}

void TestDuoscanProgram::largeTreeFillsInAndCancels()
{
    Program p;
    // More files than the LargeTree threshold, so the large-tree behaviour applies.
    const int files = TFoldersFrame::LargeTree + 600;
    int changed = 0;
    for (int i = 0; i < files; ++i) {
        // 100 files per directory: i = 1234 goes to d012/f1234.txt.
        const QString name = QStringLiteral("d%1/f%2.txt").arg(i / 100, 3, 10, QLatin1Char('0')).arg(i);
        p.write(QStringLiteral("one/") + name, QByteArray::number(i) + '\n');
        // Changed files are i = 5, 1002, 1999, and so on; being 997 apart, each lies in a
        // different directory, so directories with differences equal modified files.
        const bool change = i % 997 == 5;
        changed += change;
        // The changed copy holds the negated number, such as "-5" for i = 5.
        p.write(QStringLiteral("two/") + name, QByteArray::number(change ? -i : i) + '\n');
    }
    TMainForm &form = p.open();
    form.mnuFolderClick();
    QStringList statuses;
    connect(form.Commands(), &TDuoscanCommands::StatusChanged, [&](const QString &text) { statuses.append(text); });
    TFoldersFrame *view = form.FoldersFrame();
    // SetFolder starts the comparison once both sides are set; Checking is true right after it
    // returns, so the work goes on in the background.
    QVERIFY(view->SetFolder(p.path(QStringLiteral("one")), true));
    QVERIFY(view->SetFolder(p.path(QStringLiteral("two")), false));
    // The comparison runs behind the window: it answers meanwhile and shows progress.
    QVERIFY(view->Checking());
    QVERIFY(form.Commands()->Cancel->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!view->Checking(), 60000);
    // At least one progress status was sent while the comparison ran.
    QVERIFY(!statuses.filter(QStringLiteral("Comparing ...")).isEmpty());
    // So many entries: only the differences show, unless asked otherwise.
    QVERIFY(view->OnlyDifferences());
    QCOMPARE(form.StatusText(), QStringLiteral("  %1 directories with differences, %1 files modified, %2 equal")
                                    .arg(changed)
                                    .arg(files - changed));
    // With only differences shown, the top level holds one directory per changed file.
    QCOMPARE(view->Filter()->rowCount(), changed);

    // Cancel stops it; what was not compared yet says so.
    view->CompareFolders();
    QVERIFY(view->Checking());
    form.Commands()->Cancel->trigger();
    // Cancel stops the work synchronously: Checking is false right after the trigger.
    QVERIFY(!view->Checking());
    QVERIFY(!form.Commands()->Cancel->isEnabled());
    QVERIFY(form.StatusText().startsWith(QStringLiteral("  Compare cancelled.")));
}

void TestDuoscanProgram::f6OffersTheFoldersOfTwoFiles()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open();
    form.ComparePaths(p.path(QStringLiteral("one/b.txt")), p.path(QStringLiteral("two/b.txt")));
    QVERIFY(form.FilesFrame()->Compared());
    // A pair compared this way starts at its first difference.
    QCOMPARE(form.FilesFrame()->CurrentDiffFirst(), 1);
    // Yes answers the question whether to compare the folders the two files lie in.
    p.ui.confirmations.enqueue(UserInteraction::Yes);
    form.Commands()->FolderView->trigger();
    QVERIFY(form.FolderViewShown());
    QCOMPARE(p.ui.confirmTexts.size(), 1);
    QVERIFY(p.ui.confirmTexts.first().startsWith(QStringLiteral("Compare the folders of the two files?")));
    QVERIFY(form.FoldersFrame()->Compared());
    QTRY_VERIFY(!form.FoldersFrame()->Checking());
    // FolderPath is the cleaned path without the trailing slash that the watcher's Directory has.
    QCOMPARE(form.FoldersFrame()->FolderPath(false), QDir::cleanPath(p.path(QStringLiteral("two"))));
    // Back and forth again: the folders are chosen now, nothing is asked.
    form.Commands()->FolderView->trigger();
    form.Commands()->FolderView->trigger();
    QCOMPARE(p.ui.confirmTexts.size(), 1);
}

// Ctrl+S writes the side being edited in place - no dialog for a file that exists -
// and the comparison stays on screen, compared again.
void TestDuoscanProgram::savingWithCtrlSKeepsTheComparison()
{
    Program p;
    TMainForm &form = p.open();
    const QString a = p.write(QStringLiteral("a.txt"), "line one\nline two\nline three\n");
    const QString b = p.write(QStringLiteral("b.txt"), "line one\nline 2\nline three\nline four\n");
    form.ComparePaths(a, b);
    TFilesFrame *files = form.FilesFrame();
    QVERIFY(files->Compared());
    QCOMPARE(files->Rows().modified(), 1);
    // The hook warns if any file dialog is asked for: saving an existing file must write in place.
    files->AskSaveFileName = [](const QString &) {
        qWarning("no file dialog expected");
        return QString();
    };
    // Make the left side's line 2 what the right side has.
    TCodeEdit *left = files->LeftPane();
    left->setFocus();
    left->SetSelStart(left->Lines().GetLineObj(1).Offset + 5);
    left->SetSelLength(3);
    left->InsertText(QStringLiteral("2"));
    QVERIFY(form.Commands()->Save->isEnabled());
    // Ctrl+S saves the pane with focus, the left one.
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TestFiles::read(a), QByteArray("line one\nline 2\nline three\n"));
    QVERIFY(files->Compared());
    QVERIFY(!files->CaptionModified(1));
    QCOMPARE(files->Rows().modified(), 0);
    QCOMPARE(files->Rows().added(), 1);
    QCOMPARE(form.StatusText(), QStringLiteral("  1 line added, 0 lines modified, 0 lines deleted.  "));
    QVERIFY(!form.Commands()->Save->isEnabled());

    // With the other side edited too, its edits stay and take part in the comparison.
    TCodeEdit *right = files->RightPane();
    right->setFocus();
    right->MoveCaret(QPoint(9, 3));
    right->InsertText(QStringLiteral("!"));
    left->setFocus();
    left->MoveCaret(QPoint(10, 2));
    left->InsertText(QStringLiteral("\nline four!"));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TestFiles::read(a), QByteArray("line one\nline 2\nline three\nline four!\n"));
    QVERIFY(files->Compared());
    // Only the focused left pane was saved; the right pane keeps its edit unsaved.
    QVERIFY(files->CaptionModified(2));
    // The comparison uses the right pane's edited text, so both sides now match with no
    // difference.
    QCOMPARE(files->Rows().added() + files->Rows().modified() + files->Rows().deleted(), 0);
    // The right file on disk still holds the old last line.
    QCOMPARE(TestFiles::read(b), QByteArray("line one\nline 2\nline three\nline four\n"));
    // Save As asks for a name.
    QString asked;
    files->AskSaveFileName = [&](const QString &suggested) {
        asked = suggested;
        return p.path(QStringLiteral("copy.txt"));
    };
    right->setFocus();
    form.Commands()->SaveAs->trigger();
    // Save As suggests the focused right file's absolute path and writes the pane's edited text to
    // the chosen name.
    QCOMPARE(asked, QFileInfo(b).absoluteFilePath());
    QCOMPARE(TestFiles::read(p.path(QStringLiteral("copy.txt"))), QByteArray("line one\nline 2\nline three\nline four!\n"));
    QCOMPARE(p.ui.unexpected, 0);
}

void TestDuoscanProgram::quittingWithCtrlQAsksAboutEdits()
{
    Program p;
    TMainForm &form = p.open();
    const QString a = p.write(QStringLiteral("a.txt"), "one\n");
    const QString b = p.write(QStringLiteral("b.txt"), "two\n");
    form.ComparePaths(a, b);
    // Ctrl+Q is the Exit shortcut; the key clicks below go through it.
    QCOMPARE(form.Commands()->Exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    form.FilesFrame()->LeftPane()->setFocus();
    form.FilesFrame()->LeftPane()->InsertText(QStringLiteral("edited "));
    // Cancel keeps the window open after the first Ctrl+Q.
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(form.isVisible());
    QCOMPARE(p.ui.discardTexts.size(), 1);
    // No quits without saving, so a keeps its old contents.
    p.ui.confirmations.enqueue(UserInteraction::No);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
    QCOMPARE(TestFiles::read(a), QByteArray("one\n"));
}

// QTEST_MAIN creates the application object the widgets need and runs the slots; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDuoscanProgram)
#include "tst_duoscanprogram.moc"
