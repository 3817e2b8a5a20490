#include "IniFile.h"
#include "ScriptedUserInteraction.h"
#include "TBaseSearch.h"
#include "TCodeEdit.h"
#include "TDirectoryWatch.h"
#include "TDuoscanCommands.h"
#include "TDuoscanSettings.h"
#include "TFilesFrame.h"
#include "TFindForm.h"
#include "TFolderListModel.h"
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
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

QString shotDir()
{
    const QString dir = QStringLiteral(TW_BINARY_DIR "/screenshots/");
    QDir().mkpath(dir);
    return dir;
}

void setTime(const QString &path, const QDateTime &time)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(time, QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

struct Program
{
    QTemporaryDir dir;
    ScriptedUserInteraction ui;
    std::unique_ptr<TMainForm> form;

    QString ini() const { return dir.filePath(QStringLiteral("Config/Duoscan.ini")); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        TestFiles::write(path(name), bytes);
        return path(name);
    }

    TMainForm &open(const QStringList &parameters = {})
    {
        form = std::make_unique<TMainForm>(ini());
        form->show();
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
        write(QStringLiteral("two/SAME.txt"), "same\n");
        QDir().mkpath(path(QStringLiteral("two/sub")));
        for (const QString name : {"one/a.txt", "one/b.txt", "one/same.txt", "two/c.txt", "two/SAME.txt"})
            setTime(path(name), t);
        setTime(path(QStringLiteral("two/b.txt")), t.addSecs(60));
    }
};

int rowOf(const TFolderList &list, const QString &name)
{
    for (int r = 0; r < list.count(); ++r)
        if (list.at(r).Name == name)
            return r;
    return -1;
}

QStringList names(const TFolderList &list)
{
    QStringList out;
    for (const TFolderRec &rec : list.records())
        out.append(rec.Name);
    return out;
}

} // namespace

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
    void watchedFolderReloadsOnChange();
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
    void folderDescentAndParent();
    void f6OffersTheFoldersOfTwoFiles();
    void screenshots();
};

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
    for (int pos = s.FindFirst(); pos >= 0; pos = s.FindNext())
        found.append(pos);
    QCOMPARE(found, matches);
}

void TestDuoscanProgram::settingsRoundTrip()
{
    Program p;
    {
        TMainForm &form = p.open();
        TDuoscanCommands &c = *form.Commands();
        c.AddColor = QColor(0xFF, 0x77, 0xBB); // written as $00BB77FF
        c.HorzSplit->setChecked(true);
        QFont font(QStringLiteral("Monospace"));
        font.setPointSize(13);
        form.FilesFrame()->SetPaneFont(font);
        form.setGeometry(40, 50, 700, 500);
        QVERIFY(form.SaveSettings());
    }
    IniFile ini(p.ini());
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("AddColor")), QStringLiteral("$00BB77FF"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("ModColor")), QStringLiteral("$006FFB8A"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Font.size")), QStringLiteral("13"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Horizontal")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("FolderView")), QStringLiteral("0"));
    QVERIFY(ini.valueExists(QStringLiteral("Options"), QStringLiteral("Width")));

    TMainForm &again = p.open();
    QCOMPARE(again.Commands()->AddColor, QColor(0xFF, 0x77, 0xBB));
    QVERIFY(again.Commands()->HorzSplit->isChecked());
    QVERIFY(again.FilesFrame()->SplitHorizontal());
    QCOMPARE(again.Commands()->PaneFont.pointSize(), 13);
    QCOMPARE(again.FilesFrame()->LeftPane()->font().pointSize(), 13);
    QCOMPARE(again.Settings().Width, 700);

    // A maximised window keeps the rectangle saved before.
    again.showMaximized();
    QVERIFY(again.SaveSettings());
    QCOMPARE(IniFile(p.ini()).readInteger(QStringLiteral("Options"), QStringLiteral("Width")), 700);
}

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
    if (!content.isEmpty())
        p.write(QStringLiteral("Config/Duoscan.ini"), content);
    TMainForm &form = p.open();
    const TDuoscanSettings defaults;
    QCOMPARE(form.Commands()->AddColor, defaults.AddColor);
    QCOMPARE(form.Commands()->ModColor, defaults.ModColor);
    QCOMPARE(form.Commands()->DelColor, defaults.DelColor);
    QCOMPARE(form.Settings().FontSize, 10);
    QCOMPARE(form.Settings().FontName, QStringLiteral("Courier New"));
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.isVisible());
    QVERIFY(form.width() > 0);
    QCOMPARE(p.ui.messages.size(), 0);
}

void TestDuoscanProgram::startWithTwoFiles()
{
    Program p;
    const QString a = p.write(QStringLiteral("snapshot.compare"), "x\nline y\n");
    const QString b = p.write(QStringLiteral("current.cpp"), "x\nline z\nw\n");
    TMainForm &form = p.open({a, b});
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.FilesFrame()->Compared());
    QCOMPARE(form.StatusText(), QStringLiteral("  1 line added, 1 line modified, 0 lines deleted.  "));
    QCOMPARE(form.Settings().Recent.value(0).Path1, QFileInfo(a).absoluteFilePath());

    // A missing file is ignored and nothing is compared.
    Program q;
    TMainForm &other = q.open({q.path(QStringLiteral("nothing")), b});
    QVERIFY(!other.FilesFrame()->Compared());
    QVERIFY(!other.Commands()->Compare->isEnabled());
}

void TestDuoscanProgram::startWithTwoFolders()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    QVERIFY(form.FolderViewShown());
    QVERIFY(form.FoldersFrame()->Compared());
    QCOMPARE(form.StatusText(),
             QStringLiteral("  1 directory added, 1 file added, 1 file modified, 1 file deleted, 1 equal"));
    QVERIFY(!form.Commands()->Next->isVisible());
    QVERIFY(form.Commands()->CompareFiles->isVisible());
    QVERIFY(!form.Commands()->Find->isEnabled());
}

void TestDuoscanProgram::startWithInvalidSecondFolder()
{
    Program p;
    p.makeFolders();
    const QString file = p.path(QStringLiteral("two/c.txt"));
    TMainForm &form = p.open({p.path(QStringLiteral("one")), file});
    QVERIFY(form.FolderViewShown());
    QVERIFY(!form.FoldersFrame()->Compared());
    QCOMPARE(p.ui.messages.size(), 1);
    QCOMPARE(p.ui.messages.first().text, QStringLiteral("Invalid Directory: ") + file + QLatin1Char('/'));
}

void TestDuoscanProgram::startWithOneParameterShowsSavedView()
{
    Program p;
    p.write(QStringLiteral("Config/Duoscan.ini"), "[Options]\r\nFolderView=1\r\n");
    TMainForm &form = p.open({p.path(QStringLiteral("only-one"))});
    QVERIFY(form.FolderViewShown());
    QVERIFY(form.Commands()->FolderView->isChecked());
    form.mnuFolderClick();
    QVERIFY(!form.FolderViewShown());
    QVERIFY(form.Commands()->Find->isEnabled());
    QCOMPARE(form.Commands()->Open1->text(), QStringLiteral("Op&en File 1"));
}

void TestDuoscanProgram::findDialogFillsTheRequest()
{
    QWidget owner;
    TFindForm form(&owner);
    form.SetMode(TFindForm::fmReplace);
    QVERIFY(!form.OkButton()->isEnabled());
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
    form.Store(info);
    QCOMPARE(info.FindText, QStringLiteral("word"));
    QCOMPARE(info.ReplaceText, QStringLiteral("term"));
    QVERIFY(!info.IgnoreCase);
    QVERIFY(info.WholeWords);
    QVERIFY(!info.Forwards);
    QVERIFY(!info.PromptOnReplace);
    QVERIFY(!info.ReplaceAll);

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
    QVERIFY(!one.load(p.path(QStringLiteral("missing"))));
    const TFolderCounts counts = TFolderList::merge(one, two);
    QCOMPARE(names(one), QStringList({QString(), "a.txt", "b.txt", QString(), "same.txt"}));
    QCOMPARE(names(two), QStringList({"sub", QString(), "b.txt", "c.txt", "SAME.txt"}));
    QCOMPARE(one.at(0).IsDir, true);
    QCOMPARE(one.at(0).EntryKind, ekAdded);
    QCOMPARE(one.at(1).EntryKind, ekDeleted);
    QCOMPARE(two.at(1).EntryKind, ekDeleted);
    QCOMPARE(one.at(2).EntryKind, ekModified);
    QCOMPARE(two.at(3).EntryKind, ekAdded);
    QCOMPARE(one.at(4).EntryKind, ekSame);
    QCOMPARE(counts.summary(), QStringLiteral("  1 directory added, 1 file added, 1 file modified, 1 file deleted, 1 equal"));

    QDir().mkpath(p.path(QStringLiteral("empty1")));
    QDir().mkpath(p.path(QStringLiteral("empty2")));
    TFolderList e1, e2;
    QVERIFY(e1.load(p.path(QStringLiteral("empty1"))));
    QVERIFY(e2.load(p.path(QStringLiteral("empty2"))));
    QCOMPARE(TFolderList::merge(e1, e2).summary(), QStringLiteral("  No differences found."));
}

void TestDuoscanProgram::folderViewColoursAndModel()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    for (bool left : {true, false}) {
        QAbstractItemModelTester tester(view->Model(left), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Q_UNUSED(tester);
    }
    TFolderListModel *m1 = view->Model(true);
    TFolderListModel *m2 = view->Model(false);
    QCOMPARE(m1->rowCount(), 5);
    QCOMPARE(m2->rowCount(), 5);
    const TDuoscanCommands &c = *form.Commands();
    QCOMPARE(m1->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), c.DelColor);
    QCOMPARE(m2->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), c.DelColor);
    QCOMPARE(m2->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), c.AddColor);
    QCOMPARE(m1->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), c.ModColor);
    QCOMPARE(m1->index(4, 0).data(Qt::BackgroundRole).value<QColor>(), view->palette().color(QPalette::Base));
    QCOMPARE(m1->index(2, 1).data().toString(), QStringLiteral("1 KB"));
    QVERIFY(m1->index(1, 0).data(Qt::DecorationRole).isValid());
    QVERIFY(!m1->index(0, 0).data(Qt::DecorationRole).isValid()); // placeholder opposite "sub"
    QVERIFY(m2->index(0, 1).data().toString().isEmpty());          // no size for a folder
    QCOMPARE(m1->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Modified"));

    // Selecting a row in one grid selects it in the other.
    view->Grid(true)->setFocus();
    view->Grid(true)->setCurrentIndex(m1->index(2, 0));
    QCOMPARE(view->Grid(false)->currentIndex().row(), 2);
    QVERIFY(c.CompareFiles->isEnabled());
    // The selected row is painted as selected, its kind's colour still showing through.
    QApplication::processEvents();
    const QImage shot = view->Grid(true)->viewport()->grab().toImage();
    const QRect cell = view->Grid(true)->visualRect(m1->index(2, TFolderListModel::colSize));
    const QColor painted = shot.pixelColor(cell.left() + 3, cell.center().y());
    QVERIFY2(painted != c.ModColor, qPrintable(painted.name()));
    QVERIFY(painted.green() > painted.red());
    view->Grid(true)->setCurrentIndex(m1->index(4, 0));
    QVERIFY(!c.CompareFiles->isEnabled());
}

void TestDuoscanProgram::watchedFolderReloadsOnChange()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QVERIFY(view->Compared());
    QVERIFY(view->Watch(false)->Active());
    QCOMPARE(view->Watch(false)->Directory(), QDir::cleanPath(p.path(QStringLiteral("two"))) + QLatin1Char('/'));
    // Writing into a file that exists counts as a change too.
    {
        QFile f(p.path(QStringLiteral("two/c.txt")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("more\n");
    }
    QTRY_VERIFY(!view->Compared());
    QCOMPARE(names(view->List(false)), QStringList({"sub", "b.txt", "c.txt", "SAME.txt"}));
    QCOMPARE(names(view->List(true)), QStringList({"a.txt", "b.txt", "same.txt"}));
    QVERIFY(form.Commands()->Compare->isEnabled());

    p.write(QStringLiteral("one/new.txt"), "new\n");
    QTRY_COMPARE(view->List(true).count(), 4);
}

void TestDuoscanProgram::vanishedFolderShowsEmpty()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QVERIFY(QDir(p.path(QStringLiteral("two"))).removeRecursively());
    QTRY_COMPARE(view->List(false).count(), 0);
    QVERIFY(form.StatusText().startsWith(QStringLiteral("Folder no longer exists: ")));
    QVERIFY(view->CaptionText(false).contains(QStringLiteral("folder not found")));
    QVERIFY(!form.Commands()->Compare->isEnabled());
}

void TestDuoscanProgram::openModifiedPair()
{
    Program p;
    p.makeFolders();
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    // An edited file view asks first; Cancel keeps everything as it is.
    const QString x = p.write(QStringLiteral("x.txt"), "x\n");
    form.FilesFrame()->LoadFile(x, true);
    form.FilesFrame()->LeftPane()->InsertText(QStringLiteral("edit "));
    QVERIFY(form.FilesFrame()->CaptionModified(1));
    view->Grid(true)->setCurrentIndex(view->Model(true)->index(2, 0));
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    view->OpenModifiedPair();
    QCOMPARE(p.ui.confirmTexts.size(), 1);
    QVERIFY(p.ui.confirmTexts.first().startsWith(QStringLiteral("Save changes to\n")));
    QVERIFY(!form.FilesFrame()->Compared());

    form.mnuFolderClick();
    QVERIFY(form.FolderViewShown());
    view->Grid(true)->setCurrentIndex(view->Model(true)->index(2, 0));
    p.ui.confirmations.enqueue(UserInteraction::No);
    form.Commands()->CompareFiles->trigger();
    QVERIFY(!form.FolderViewShown());
    TFilesFrame *files = form.FilesFrame();
    QVERIFY(files->Compared());
    QCOMPARE(QFileInfo(files->FileName(1)).fileName(), QStringLiteral("b.txt"));
    QVERIFY(files->FileName(1).contains(QStringLiteral("/one/")));
    QVERIFY(files->FileName(2).contains(QStringLiteral("/two/")));
    QCOMPARE(files->Rows().modified(), 1);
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
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    QVERIFY(form.FilesFrame()->Compared());
    QCOMPARE(form.FilesFrame()->Rows().deleted(), 1);
}

void TestDuoscanProgram::colourChoiceAndRecentList()
{
    Program p;
    TMainForm &form = p.open();
    form.AskColor = [](const QColor &, const QString &) { return QColor(10, 20, 30); };
    form.Commands()->DelColorCmd->trigger();
    QCOMPARE(form.Commands()->DelColor, QColor(10, 20, 30));
    form.AskColor = [](const QColor &, const QString &) { return QColor(); }; // cancelled
    form.Commands()->DelColorCmd->trigger();
    QCOMPARE(form.Commands()->DelColor, QColor(10, 20, 30));

    const QString a = p.write(QStringLiteral("a.txt"), "1\n");
    const QString b = p.write(QStringLiteral("b.txt"), "2\n");
    form.ComparePaths(a, b);
    form.ComparePaths(b, a);
    QCOMPARE(form.RecentMenu()->actions().size(), 2);
    QVERIFY(form.SaveSettings());
    IniFile ini(p.ini());
    QCOMPARE(ini.readString(QStringLiteral("Recent"), QStringLiteral("Path1.1")), QFileInfo(b).absoluteFilePath());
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
        QApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-folders-empty.png")));
    }
    Program p;
    p.makeFolders();
    p.write(QStringLiteral("one/sub/inner.txt"), "old\n");
    p.write(QStringLiteral("two/sub/inner.txt"), "new\n");
    setTime(p.path(QStringLiteral("two/sub/inner.txt")), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    p.write(QStringLiteral("one/a file with a rather long name to see the column fit its names.txt"), "long\n");
    for (int i = 0; i < 12; ++i)
        p.write(QStringLiteral("one/file%1.cpp").arg(i, 2, 10, QLatin1Char('0')), QByteArray(i * 700, 'x'));
    for (int i = 4; i < 16; ++i)
        p.write(QStringLiteral("two/file%1.cpp").arg(i, 2, 10, QLatin1Char('0')), QByteArray(i * 700, 'x'));
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    form.resize(980, 560);
    form.FoldersFrame()->Grid(true)->setFocus();
    form.FoldersFrame()->SelectRow(3);
    QTRY_VERIFY(!form.FoldersFrame()->Checking());
    QApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-folders.png")));

    const QString pair = qEnvironmentVariable("TW_SHARED_DIR", QStringLiteral(TW_SHARED_DIR))
                         + QStringLiteral("/testdata/text-pairs/012");
    if (!QFileInfo::exists(pair + QStringLiteral("/a")))
        return;
    form.ComparePaths(pair + QStringLiteral("/a"), pair + QStringLiteral("/b"));
    form.FilesFrame()->LeftPane()->setFocus();
    form.FilesFrame()->NextDiff();
    QApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(form.grab().save(shotDir() + QStringLiteral("duoscan-window.png")));
}

void TestDuoscanProgram::discardQuestionsDefaultToTheSafeAnswer_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes / no") << int(UserInteraction::YesNo) << int(UserInteraction::No);
    QTest::newRow("save / discard / cancel") << int(UserInteraction::SaveDiscardCancel) << int(UserInteraction::Cancel);
    QTest::newRow("yes / no / cancel") << int(UserInteraction::YesNoCancel) << int(UserInteraction::Cancel);
}

void TestDuoscanProgram::discardQuestionsDefaultToTheSafeAnswer()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    WidgetUserInteraction ui;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList captions;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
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
    QCOMPARE(int(got), answer);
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
    QCOMPARE(form.windowTitle(), QStringLiteral("a.txt \u2194 b.txt - Duoscan"));
    form.FilesFrame()->LeftPane()->MoveCaret(QPoint(3, 0));
    form.FilesFrame()->LeftPane()->InsertText(QStringLiteral("!"));
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(p.ui.discardTexts, QStringList({QStringLiteral("Save changes to\n") + QFileInfo(a).absoluteFilePath()
                                             + QStringLiteral(" ?  ")}));
    // Opening another pair asks too.
    p.ui.confirmations.enqueue(UserInteraction::Cancel);
    form.ComparePaths(b, a);
    QCOMPARE(form.FilesFrame()->FileName(1), QFileInfo(a).absoluteFilePath());
    QCOMPARE(TestFiles::read(a), QByteArray("one\n"));
    p.ui.confirmations.enqueue(UserInteraction::Yes);
    QVERIFY(form.close());
    QCOMPARE(TestFiles::read(a), QByteArray("one!\n"));
    QCOMPARE(p.ui.discardTexts.size(), 3);
    QCOMPARE(p.ui.unexpected, 0);
}

void TestDuoscanProgram::caseSensitivePairing_data()
{
    QTest::addColumn<QStringList>("one");
    QTest::addColumn<QStringList>("two");
    QTest::addColumn<QStringList>("rows1");
    QTest::addColumn<QStringList>("rows2");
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
    if (QDir(p.path(QStringLiteral("one"))).entryList(QDir::Files).size() != one.size())
        QSKIP("this file system ignores letter case");
    TFolderList l1, l2;
    QVERIFY(l1.load(p.path(QStringLiteral("one"))));
    QVERIFY(l2.load(p.path(QStringLiteral("two"))));
    TFolderList::merge(l1, l2);
    QCOMPARE(names(l1), rows1);
    QCOMPARE(names(l2), rows2);
}

void TestDuoscanProgram::newSubFoldersAreWatched()
{
    QTemporaryDir dir;
    TDirectoryWatch watch;
    watch.SetDirectory(dir.path());
    watch.SetWatchSubDirs(true);
    watch.SetActive(true);
    QSignalSpy changes(&watch, &TDirectoryWatch::OnChange);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("later/deeper")));
    QTRY_VERIFY(changes.count() >= 1);
    QTest::qWait(TDirectoryWatch::SettleTime * 2);
    changes.clear();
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
    for (int i = 0; i < 40000; ++i)
        order.append(i);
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
    QTimer::singleShot(400, [&] {
        switched = files->IsComparing();
        form.mnuFolderClick();
    });
    QVERIFY(!files->CompareFiles());
    QVERIFY(switched);
    QVERIFY(form.FolderViewShown());
    QVERIFY(!files->Compared());
    QCOMPARE(form.StatusText(), QString());
    QVERIFY(!form.Commands()->Cancel->isEnabled());
    QVERIFY(!form.Commands()->Next->isVisible());
    // Back in the file view the texts are there, ready to compare.
    form.mnuFolderClick();
    QVERIFY(form.Commands()->Compare->isEnabled());
    QCOMPARE(files->LeftPane()->Lines().Count(), 40000);
    QVERIFY(files->LeftPane()->AutoLineNum());
}

void TestDuoscanProgram::equalSizesAreComparedByContent()
{
    Program p;
    const QDateTime t(QDate(2024, 5, 1), QTime(12, 0));
    const QList<std::pair<QString, QByteArray>> files = {
        {"one/copy.txt", "same content\n"}, {"two/copy.txt", "same content\n"},
        {"one/edit.txt", "abc\n"},          {"two/edit.txt", "abd\n"},
        {"one/sub/x.txt", "x\n"},           {"two/sub/x.txt", "y\n"},
        {"one/same/z.txt", "z\n"},          {"two/same/z.txt", "z\n"},
    };
    for (const auto &[name, bytes] : files) {
        p.write(name, bytes);
        // A copy made later: other times, same bytes.
        setTime(p.path(name), name.startsWith(QLatin1String("one")) ? t : t.addDays(3));
    }
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    QVERIFY(view->Compared());
    QTRY_VERIFY(!view->Checking());
    const TFolderList &list = view->List(true);
    QCOMPARE(list.at(rowOf(list, QStringLiteral("copy.txt"))).EntryKind, ekSame);
    QCOMPARE(list.at(rowOf(list, QStringLiteral("edit.txt"))).EntryKind, ekModified);
    QCOMPARE(list.at(rowOf(list, QStringLiteral("sub"))).EntryKind, ekModified);
    QCOMPARE(list.at(rowOf(list, QStringLiteral("same"))).EntryKind, ekSame);
    QCOMPARE(view->Model(true)->index(rowOf(list, QStringLiteral("sub")), 0).data(Qt::BackgroundRole).value<QColor>(),
             form.Commands()->ModColor);
    QCOMPARE(form.StatusText(), QStringLiteral("  1 directory with differences, 1 file modified, 2 equal"));
    // Reading the files for the check is no change of the folders.
    QTest::qWait(TDirectoryWatch::SettleTime * 3);
    QVERIFY(view->Compared());
    QCOMPARE(form.windowTitle(), QStringLiteral("one \u2194 two - Duoscan"));
}

void TestDuoscanProgram::folderDescentAndParent()
{
    Program p;
    p.write(QStringLiteral("one/top.txt"), "t\n");
    p.write(QStringLiteral("one/sub/a.txt"), "a\n");
    p.write(QStringLiteral("one/sub/gone.txt"), "g\n");
    p.write(QStringLiteral("two/top.txt"), "t\n");
    p.write(QStringLiteral("two/Sub/a.txt"), "a\n");
    p.write(QStringLiteral("two/Sub/new.txt"), "n\n");
    TMainForm &form = p.open({p.path(QStringLiteral("one")), p.path(QStringLiteral("two"))});
    TFoldersFrame *view = form.FoldersFrame();
    const TDuoscanCommands &c = *form.Commands();
    QVERIFY(!c.ParentFolder->isEnabled());
    const int sub = rowOf(view->List(true), QStringLiteral("sub"));
    QCOMPARE(view->List(false).at(sub).Name, QStringLiteral("Sub"));
    view->Grid(true)->setFocus();
    view->SelectRow(sub);
    QVERIFY(c.CompareFiles->isEnabled());
    // Double-click or Enter on a pair of folders goes into both.
    emit view->Grid(true)->doubleClicked(view->Model(true)->index(sub, 0));
    QVERIFY(view->Compared());
    QCOMPARE(view->FolderPath(true), QDir::cleanPath(p.path(QStringLiteral("one/sub"))));
    QCOMPARE(view->FolderPath(false), QDir::cleanPath(p.path(QStringLiteral("two/Sub"))));
    QTRY_VERIFY(!view->Checking());
    QCOMPARE(form.StatusText(), QStringLiteral("  1 file added, 1 file deleted, 1 equal"));
    QVERIFY(c.ParentFolder->isEnabled());
    QCOMPARE(c.ParentFolder->shortcut(), QKeySequence(Qt::Key_Backspace));
    c.ParentFolder->trigger();
    QCOMPARE(view->FolderPath(true), QDir::cleanPath(p.path(QStringLiteral("one"))));
    QVERIFY(view->Compared());
    QCOMPARE(view->SelectedRow(), sub);
    QVERIFY(!c.ParentFolder->isEnabled());
    QTRY_VERIFY(!view->Checking());
    QCOMPARE(form.StatusText(), QStringLiteral("  1 directory with differences, 1 equal"));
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
    p.ui.confirmations.enqueue(UserInteraction::Yes);
    form.Commands()->FolderView->trigger();
    QVERIFY(form.FolderViewShown());
    QCOMPARE(p.ui.confirmTexts.size(), 1);
    QVERIFY(p.ui.confirmTexts.first().startsWith(QStringLiteral("Compare the folders of the two files?")));
    QVERIFY(form.FoldersFrame()->Compared());
    QCOMPARE(form.FoldersFrame()->FolderPath(false), QDir::cleanPath(p.path(QStringLiteral("two"))));
    // Back and forth again: the folders are chosen now, nothing is asked.
    form.Commands()->FolderView->trigger();
    form.Commands()->FolderView->trigger();
    QCOMPARE(p.ui.confirmTexts.size(), 1);
}

QTEST_MAIN(TestDuoscanProgram)
#include "tst_duoscanprogram.moc"
