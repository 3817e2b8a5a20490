/*
 * UI tests for the shell. They cover the shared message dialog's caption, icon, size and
 * expandable details list, and ShowErrorMessage. They check that ErrorReportingApplication turns
 * an exception thrown inside event delivery into a reported message. They also check the main
 * window's title, the placement it saves on close, placement save and load with off-screen
 * coordinates pulled back, and TBaseFrame's property list, modified signal and splitter
 * persistence. main() builds an ErrorReportingApplication itself so the reporting test can find it
 * through QCoreApplication::instance().
 */
#include "AppError.h"
#include "AppFolders.h"
#include "ErrorReportingApplication.h"
#include "IniFile.h"
#include "TAppInfoReader.h"
#include "TBaseFrame.h"
#include "TFormSharedDialog.h"
#include "TformMain.h"
#include "TmoduleMain.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestShellUi : public QObject
{
    Q_OBJECT
private slots:
    void dialogCaptionAndIcon_data();
    void dialogCaptionAndIcon();
    void errorMessageHasNoDetails();
    void detailsSplitAndExpand();
    void exceptionInEventHandlerIsReported();
    void mainWindowTitleAndCloseHandler();
    void windowPlacementRoundTrip();
    void frameProperties();
    void splitterKeptInPropertiesFile();
};

// A minimal TBaseFrame whose property hooks load and save one splitter; the splitter's object name
// MemoSplitter is the prefix of the keys MemoSplitter_State and MemoSplitter_Size read in
// splitterKeptInPropertiesFile.
class SplitFrame : public TBaseFrame
{
public:
    SplitFrame()
    {
        splitter = new QSplitter(Qt::Vertical, this);
        splitter->setObjectName("MemoSplitter");
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        auto *l = new QVBoxLayout(this);
        l->addWidget(splitter);
        resize(400, 400);
    }
    QString EditorCaption() const override { return "Task List Editor"; }
    void SaveContent() override {}
    QSplitter *splitter;

protected:
    void ApplyProperties() override { LoadSplitter(splitter); }
    void RecordProperties() override { SaveSplitter(splitter); }
};

void TestShellUi::dialogCaptionAndIcon_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("warning") << int(mkWarning) << "Warning" << true;
    QTest::newRow("problem") << int(mkProblem) << "Problem Occurred" << true;
    QTest::newRow("information") << int(mkInformation) << "Information" << true;
    QTest::newRow("confirm") << int(mkConfirm) << "Please Confirm" << true;
    // Plain messages are the only kind shown without an icon.
    QTest::newRow("message") << int(mkMessage) << "Message" << false;
}

void TestShellUi::dialogCaptionAndIcon()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(bool, hasIcon);
    TFormSharedDialog dialog;
    dialog.setKind(TMessageKind(kind));
    dialog.setMessage("Something happened");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("Something happened"));
    QCOMPARE(!dialog.iconLabel()->pixmap().isNull(), hasIcon);
    // Whatever the kind, the dialog opens at its collapsed height.
    QCOMPARE(dialog.size(), QSize(438, TFormSharedDialog::CollapsedHeight));
}

void TestShellUi::errorMessageHasNoDetails()
{
    QString caption;
    bool detailsVisible = true;
    int okX = 0;
    // ShowErrorMessage runs a modal loop and returns only when the dialog closes, so the checks
    // run from a zero-delay timer that fires inside that loop and then click OK to end it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<TFormSharedDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        detailsVisible = dialog->detailsButton()->isVisible();
        okX = dialog->okButton()->x();
        dialog->okButton()->click();
    });
    ShowErrorMessage("No valid project found, create a new one first!");
    QCOMPARE(caption, QStringLiteral("Problem Occurred"));
    QVERIFY(!detailsVisible);
    QCOMPARE(okX, 352); // where the details button would be
}

void TestShellUi::detailsSplitAndExpand()
{
    TFormSharedDialog dialog;
    dialog.setKind(mkWarning);
    // Details are split on CRLF and LF and empty lines are dropped, so two entries become four.
    dialog.addDetails({"single line", "first\r\nsecond\n\nthird"});
    dialog.show();
    QCOMPARE(dialog.details(), (QStringList{"single line", "first", "second", "third"}));
    QCOMPARE(dialog.detailList()->count(), 4);
    QVERIFY(dialog.detailsButton()->isVisible());
    QCOMPARE(dialog.okButton()->x(), 272);
    QCOMPARE(dialog.detailsButton()->text(), QStringLiteral("Details >>"));
    // Each click toggles the panel and the arrows on the button; collapsing again uses
    // RecollapsedHeight, which is a separate constant from the initial CollapsedHeight.
    QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
    QCOMPARE(dialog.height(), TFormSharedDialog::ExpandedHeight);
    QCOMPARE(dialog.detailsButton()->text(), QStringLiteral("<< Details"));
    QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
    QCOMPARE(dialog.height(), TFormSharedDialog::RecollapsedHeight);
    QCOMPARE(dialog.detailsButton()->text(), QStringLiteral("Details >>"));
}

class ThrowingButton : public QPushButton
{
protected:
    // Throws from inside Qt's event delivery, where ErrorReportingApplication has to catch it.
    void mousePressEvent(QMouseEvent *) override { throw AppError("Unable to open <x.xml>"); }
};

void TestShellUi::exceptionInEventHandlerIsReported()
{
    auto *app = qobject_cast<ErrorReportingApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QStringList reported;
    // The reporter captures `reported` by reference, so it is cleared at the end before this stack
    // frame goes away.
    app->setReporter([&](const QString &m) { reported.append(m); });
    ThrowingButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(reported, QStringList{"Unable to open <x.xml>"});
    // Still alive and delivering events.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(reported.size(), 2);
    app->setReporter({});
}

void TestShellUi::mainWindowTitleAndCloseHandler()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("Config"));
    AppFolders::initialize(tmp.path(), "tarnwell");
    TmoduleMain module;
    TformMain window(&module);
    QCOMPARE(window.windowTitle(), AppInfo().FormatCaption(QString(), QString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A true result means the close was accepted; the same close is what writes the placement read
    // back below.
    QVERIFY(window.close());
    const IniFile ini(tmp.filePath("Config/Desktop.ini"));
    // The stored width is the normal, unmaximised geometry, and a maximized key is written in
    // either case.
    QCOMPARE(ini.readInteger("info", "width", -1), window.normalGeometry().width());
    QVERIFY(ini.valueExists("info", "maximized"));
}

void TestShellUi::windowPlacementRoundTrip()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath("Desktop.ini");
    QWidget a;
    a.setGeometry(40, 50, 300, 200);
    a.show();
    SaveWindowPlacement(&a, ini);
    QWidget b;
    b.resize(100, 100);
    // b starts at 100x100 and takes a's 300x200 from the file.
    LoadWindowPlacement(&b, ini);
    QCOMPARE(b.size(), QSize(300, 200));
    // A file written on a larger desktop must not put the window out of reach.
    IniFile edit(ini);
    // Coordinates far past any screen; loading must bring the window back within reach.
    edit.writeInteger("info", "left", 90000);
    edit.writeInteger("info", "top", 90000);
    edit.save();
    QWidget c;
    LoadWindowPlacement(&c, ini);
    QVERIFY(c.geometry().left() < 90000);
}

void TestShellUi::frameProperties()
{
    SplitFrame frame;
    frame.SetProperty("a", "1");
    frame.SetProperty("b", "2");
    frame.SetProperty("a", "3"); // replaces, keeps the place
    QCOMPARE(frame.FrameProperties.size(), 2);
    QCOMPARE(frame.FrameProperties.first(), TFrameProperty("a", "3"));
    QCOMPARE(frame.GetProperty("missing", "dflt"), QStringLiteral("dflt"));
    QSignalSpy spy(&frame, &TBaseFrame::modifiedChanged);
    // Setting the same value twice emits modifiedChanged only once.
    frame.setModified(true);
    frame.setModified(true);
    QCOMPARE(spy.count(), 1);
}

void TestShellUi::splitterKeptInPropertiesFile()
{
    QTemporaryDir tmp;
    const QString props = tmp.filePath(".properties");
    const QString section = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    {
        SplitFrame frame;
        frame.setPropertiesLocation(props, section);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.splitter->setSizes({300, 90});
        // The second pane is open, so State is 0; Size is only checked to be positive and then
        // serves as the expected value below.
        frame.writeFrameProperties();
    }
    const IniFile ini(props);
    QCOMPARE(ini.readString(section, "MemoSplitter_State"), QStringLiteral("0"));
    const int saved = ini.readInteger(section, "MemoSplitter_Size");
    QVERIFY(saved > 0);
    SplitFrame again;
    again.setPropertiesLocation(props, section);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.readFrameProperties();
    // Reading the properties restores the second pane's saved size.
    QCOMPARE(again.splitter->sizes().at(1), saved);
    // A collapsed pane is kept as closed, with the last open size left alone.
    again.splitter->setSizes({390, 0});
    again.writeFrameProperties();
    const IniFile after(props);
    QCOMPARE(after.readString(section, "MemoSplitter_State"), QStringLiteral("1"));
    QCOMPARE(after.readInteger(section, "MemoSplitter_Size"), saved);
}

int main(int argc, char **argv)
{
    ErrorReportingApplication app(argc, argv);
    TestShellUi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shellui.moc"
