/*
 * Tests the publishing pieces one at a time and then together: the HtmlText escaping and
 * formatting helpers, the worklist file readers, the item publishers for participants, milestones
 * and roadmaps, and TPublishRun with its output folder rules. Most tests build a PublishFixture,
 * give its settings a compact template whose sections each print one tagged line, fill a
 * TPublishContext for one milestone and call a publisher, then compare the written file line by
 * line. The run tests instead call TPublishRun::Execute and check the file tree and the counts a
 * RecordingProgress collected. initTestCase sets AppFolders for all tests;
 * missingDefaultTemplateNamesTheFile points it at an empty folder and must set it back.
 */
#include "AppError.h"
#include "CollectionPublishers.h"
#include "HtmlText.h"
#include "ItemPublishers.h"
#include "PublishTestSupport.h"
#include "TPublishProgress.h"
#include "TPublishRun.h"
#include "TPublishRunState.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <QTest>

namespace {

// Each section prints one line tagged H, G, R, F or E, so the compared lines show the header, each
// month group with its records and total, and the footer.
const char *participantTemplate = "%HEADER\nH $FULLNAME\n%END\n%GROUP-HEADER\nG $MONTH $YEAR\n%END\n"
                                  "%REPEAT\nR $DATE|$HOURS|$SUBJECT\n%END\n%GROUP-FOOTER\nF $MONTHTOTAL\n%END\n"
                                  "%FOOTER\nE\n%END\n";
// The body prints each milestone placeholder on one of four lines, and each sub-milestone is
// printed in brackets into $SUBMILESTONES.
const char *milestoneTemplate = "%HEADER\nH\n%END\n%BODY\nV=$VERSION S=$STATUS C=$CODE P=$PLANNED X=$EFFECTIVE\n"
                                "M=$COMMENT\nSUB=$SUBMILESTONES\nREF=$REFERENCES\n%END\n%SUBMILESTONE\n"
                                "[$VERSION $CODE]\n%END\n%FOOTER\nE\n%END\n";
// Groups open with "G" and close with "/G", so the lines show which items fell into which group.
const char *roadmapTemplate = "%HEADER\nT=$TITLE S=$STATUS C=$COMMENT\n%END\n%GROUP-HEADER\nG $CATEGORY\n%END\n"
                              "%REPEAT\nR $TYPE $ITEM|$DESCRIPTION\n%END\n%GROUP-FOOTER\n/G\n%END\n%FOOTER\nE\n%END\n";

// Every milestone, section and item the run reported.
class RecordingProgress : public TPublishProgress
{
public:
    // Starts at -1 so a run that never calls SetMaximum is told apart from a maximum of 0.
    int maximum = -1;
    // Counts only the items reported with advance set, the steps a progress bar would move.
    int steps = 0;
    QStringList milestones;
    QStringList items;
    void SetMaximum(int n) override { maximum = n; }
    void SetMilestone(const QString &v) override { milestones.append(v); }
    void SetSection(const QString &) override {}
    void SetItem(const QString &name, bool advance) override
    {
        items.append(name);
        steps += advance ? 1 : 0;
    }
};

// Published pages end their lines in CR LF, so splitting on that pair and dropping the empty piece
// after the last one turns "H\r\nE\r\n" into {"H", "E"}; a lone LF or CR stays inside its line.
QStringList lines(const QString &text)
{
    QStringList result = text.split(QStringLiteral("\r\n"));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

// Expected dates are built in the current locale's short format instead of being written out, so
// the comparisons hold in any locale.
QString d(int y, int m, int day)
{
    return QLocale().toString(QDate(y, m, day), QLocale::ShortFormat);
}

} // namespace

class TestPublishers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }

    void htmlText_data();
    void htmlText();
    void participantMonthGroups_data();
    void participantMonthGroups();
    void participantFilteredOrEmpty();
    void worklistWithoutGuidNamesTheFile();
    void missingDefaultTemplateNamesTheFile();
    void worklistReaders_data();
    void worklistReaders();
    void worklistThatIsNoRegularFile();
    void worklistHours_data();
    void worklistHours();
    void milestonePage_data();
    void milestonePage();
    void roadmapGroups_data();
    void roadmapGroups();
    void collidingNamesAreBothKept();
    void defaultTemplatesGiveWellFormedPages();

    void runAllMilestones();
    void runOneMilestone_data();
    void runOneMilestone();
    void runWithoutAreas();
    void runMilestoneNotFound();
    void refusesFolderThatWouldDeleteProject_data();
    void refusesFolderThatWouldDeleteProject();
    void outputFolderFromProfileOrProject();
};

// Escape keeps line breaks as they are; EscapeWithBreaks turns each CR LF, lone LF or lone CR into
// "<br/>", so "a\r\n\nb\r" becomes "a<br/><br/>b<br/>".
void TestPublishers::htmlText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("withBreaks");
    QTest::newRow("markup") << "<b>A & B</b>" << "&lt;b&gt;A &amp; B&lt;/b&gt;" << "&lt;b&gt;A &amp; B&lt;/b&gt;";
    QTest::newRow("quotes") << "\"x\" 'y'" << "&quot;x&quot; &#39;y&#39;" << "&quot;x&quot; &#39;y&#39;";
    // '$' is escaped too, as the row's name says, so user text does not stand as a template
    // placeholder.
    QTest::newRow("placeholder") << "$DATE" << "&#36;DATE" << "&#36;DATE";
    QTest::newRow("crlf") << "a\r\nb" << "a\r\nb" << "a<br/>b";
    QTest::newRow("lf") << "a\nb" << "a\nb" << "a<br/>b";
    QTest::newRow("cr") << "a\rb" << "a\rb" << "a<br/>b";
    QTest::newRow("mixed") << "a\r\n\nb\r" << "a\r\n\nb\r" << "a<br/><br/>b<br/>";
}

void TestPublishers::htmlText()
{
    QFETCH(QString, input);
    QFETCH(QString, escaped);
    QFETCH(QString, withBreaks);
    QCOMPARE(HtmlText::Escape(input), escaped);
    QCOMPARE(HtmlText::EscapeWithBreaks(input), withBreaks);
    // Hours are rounded to one decimal with no trailing zero and no leading zero: 12.25 gives
    // "12.3", 8 gives "8", 0.5 gives ".5", while 0 stays "0".
    QCOMPARE(HtmlText::FormatHours(7.5), QStringLiteral("7.5"));
    QCOMPARE(HtmlText::FormatHours(8), QStringLiteral("8"));
    QCOMPARE(HtmlText::FormatHours(12.25), QStringLiteral("12.3"));
    QCOMPARE(HtmlText::FormatHours(0.5), QStringLiteral(".5"));
    QCOMPARE(HtmlText::FormatHours(0), QStringLiteral("0"));
    // SafeFileName drops characters such as '/' and ':' and prefixes '_' to ".." and to an empty
    // name, so no result is empty or a parent-folder reference.
    QCOMPARE(HtmlText::SafeFileName(QStringLiteral("..")), QStringLiteral("_.."));
    QCOMPARE(HtmlText::SafeFileName(QStringLiteral("a/b:c")), QStringLiteral("abc"));
    QCOMPARE(HtmlText::SafeFileName(QString()), QStringLiteral("_"));
}

void TestPublishers::participantMonthGroups_data()
{
    // Each row stores the same four records in a different order; every order must give the same
    // page, so the publisher groups by month in date order, not storage order.
    QTest::addColumn<QList<int>>("order");        // indices into the four records below
    QTest::addColumn<bool>("limit");
    QTest::addColumn<QStringList>("expected");
    // Records: 1 Mar 2026 (7.5), 30 Apr 2026 (8), 1 May 2026 (2), 10 Mar 2027 (1).
    const QStringList all = {"H Ann", "G March 2026", "R " + d(2026, 3, 1) + "|7.5|Plan",
                             "F 7.5", "G April 2026", "R " + d(2026, 4, 30) + "|8|Build", "F 8",
                             "G May 2026", "R " + d(2026, 5, 1) + "|2|Ship", "F 2",
                             "G March 2027", "R " + d(2027, 3, 10) + "|1|Next", "F 1", "E"};
    QTest::newRow("stored in date order") << QList<int>{0, 1, 2, 3} << false << all;
    QTest::newRow("stored backwards") << QList<int>{3, 2, 1, 0} << false << all;
    QTest::newRow("stored shuffled") << QList<int>{2, 0, 3, 1} << false << all;
    // 15 March to 2 April: only the month numbers 3 and 4 count, of any year.
    QTest::newRow("limit between months") << QList<int>{3, 1, 2, 0} << true
                                          << QStringList{"H Ann", "G March 2026", "R " + d(2026, 3, 1) + "|7.5|Plan",
                                                         "F 7.5", "G April 2026", "R " + d(2026, 4, 30) + "|8|Build",
                                                         "F 8", "G March 2027", "R " + d(2027, 3, 10) + "|1|Next",
                                                         "F 1", "E"};
}

void TestPublishers::participantMonthGroups()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, limit);
    QFETCH(QStringList, expected);
    PublishFixture f;
    const QString m = uidText(f.m1);
    const QList<PublishFixture::Work> records = {{QDate(2026, 3, 1), 7.5, "Plan", m},
                                                 {QDate(2026, 4, 30), 8, "Build", m},
                                                 {QDate(2026, 5, 1), 2, "Ship", m},
                                                 {QDate(2027, 3, 10), 1, "Next", m}};
    QList<PublishFixture::Work> stored;
    for (int i : order)
        stored.append(records.at(i));
    // A record of another milestone is added; the context publishes m1, so it must not appear in
    // any row's expected lines.
    stored.append({QDate(2026, 3, 2), 5, "Other milestone", uidText(f.m2)});
    TParticipant *ann = f.addParticipant("Ann", stored);
    f.participants()->TemplateText = participantTemplate;
    f.participants()->LimitBetween = limit;
    // From and To are set in every row but only apply where LimitBetween is on.
    f.participants()->LimitFrom = DateTimeUtils::fromDate(QDate(2026, 3, 15));
    f.participants()->LimitTo = DateTimeUtils::fromDate(QDate(2026, 4, 2));

    TPublishContext c{f.site(), f.site(), f.participants(), f.profile, &f.project, f.m1, nullptr};
    QDir().mkpath(f.site());
    ItemPublishers::PublishParticipant(ann, c);
    QCOMPARE(lines(PublishFixture::read(f.site() + "/Ann.html")), expected);
}

void TestPublishers::participantFilteredOrEmpty()
{
    PublishFixture f;
    const QString m = uidText(f.m1);
    // January of two years with nothing between is one group, shown with its first record.
    TParticipant *bob = f.addParticipant("Bob <dev>", {{QDate(2007, 1, 5), 1, "b & <i>", m}, {QDate(2006, 1, 3), 2, "a", m}});
    TParticipant *cid = f.addParticipant("Cid", {});
    TParticipant *dan = f.addParticipant("Dan", {{QDate(2006, 1, 3), 2, "x", m}});
    f.participants()->TemplateText = participantTemplate;
    // Only Bob and Cid are listed, so Dan gets no page at all.
    f.participants()->LimitParticipants = {bob->Uid(), cid->Uid()};
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.participants(), f.profile, &f.project, f.m1, nullptr};
    CollectionPublishers::PublishItems(f.project.Participants.get(), c);

    // The file name drops '<' and '>' from "Bob <dev>", while the page's header keeps them
    // escaped.
    QCOMPARE(PublishFixture::files(f.site()), (QStringList{"Bob dev.html", "Cid.html"}));
    QCOMPARE(lines(PublishFixture::read(f.site() + "/Bob dev.html")),
             (QStringList{"H Bob &lt;dev&gt;", "G January 2006", "R " + d(2006, 1, 3) + "|2|a",
                          "R " + d(2007, 1, 5) + "|1|b &amp; &lt;i&gt;", "F 3", "E"}));
    // A participant with no records still gets a page with only its header and footer.
    QCOMPARE(lines(PublishFixture::read(f.site() + "/Cid.html")), (QStringList{"H Cid", "E"}));
    Q_UNUSED(dan);
}

void TestPublishers::worklistWithoutGuidNamesTheFile()
{
    PublishFixture f;
    // The second record names its milestone as "1.0" instead of a GUID, which must stop the page
    // with an error naming the worklist file and the bad value.
    TParticipant *p = f.addParticipant("Ann", {{QDate(2026, 3, 1), 1, "x", uidText(f.m1)}, {QDate(2026, 3, 2), 1, "y", "1.0"}});
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.participants(), f.profile, &f.project, f.m1, nullptr};
    try {
        ItemPublishers::PublishParticipant(p, c);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(p->ContentFile()), qPrintable(e.message()));
        QVERIFY(e.message().contains("'1.0'"));
    }
    // The error comes before the page is written, so no partial page is left.
    QVERIFY(!QFileInfo::exists(f.site() + "/Ann.html"));
}

void TestPublishers::missingDefaultTemplateNamesTheFile()
{
    PublishFixture f;
    // An empty temporary folder as program folder leaves no default template file to find.
    QTemporaryDir program;
    AppFolders::initialize(program.path(), QStringLiteral("tarnwell-tests"));
    TRoadmap *r = f.addRoadmap("Plan", {}, {});
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.roadmaps(), f.profile, &f.project, f.m1, nullptr};
    QString message;
    try {
        ItemPublishers::PublishRoadmap(r, c);
    } catch (const AppError &e) {
        message = e.message();
    }
    // AppFolders is set back before the check, since a failing QVERIFY2 returns at once and would
    // leave later tests with the empty folder.
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
    QVERIFY2(message.contains("roadmaps_template.xml"), qPrintable(message));
    // The settings' own text needs no default file.
    f.roadmaps()->TemplateText = roadmapTemplate;
    AppFolders::initialize(program.path(), QStringLiteral("tarnwell-tests"));
    ItemPublishers::PublishRoadmap(r, c);
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
    QVERIFY(QFileInfo::exists(f.site() + "/Plan.html"));
}

namespace {

// Milestone id that record() gives every record unless told otherwise.
const char *const G = "{11111111-1111-1111-1111-111111111111}";

// Builds a whole worklist with a root, its field list and the given records; declaration can be
// swapped or left empty to test readers on other file heads.
QByteArray worklistFile(const QByteArray &records, const QByteArray &declaration = "<?xml version=\"1.0\"?>\n\n")
{
    return declaration + "<records next-id=\"1\">\n   <fields>\n      <field name=\"Hours\" type=\"float\" required=\"yes\"/>\n"
                         "      <field name=\"Subject\" type=\"string\" size=\"255\"/>\n   </fields>\n"
           + records + "</records>\n";
}

QByteArray record(const QByteArray &subject, const QByteArray &date = "2026-03-01", const QByteArray &milestone = G)
{
    return "   <record>\n      <Hours>1.5</Hours>\n      <Date>" + date + "</Date>\n      <Subject>" + subject
         + "</Subject>\n      <Milestone>" + milestone + "</Milestone>\n   </record>\n";
}

// The records of a worklist as text, or the error.
QString readWorklist(const QByteArray &bytes, RecordScanner::Mode mode)
{
    try {
        const auto data = TWorklistData::FromBytes(bytes, QStringLiteral("w.xml"), mode);
        QStringList out;
        QList<QUuid> keys = data->ByMilestone.keys();
        // Keys are sorted so both readers list milestones in the same order whatever order the
        // container keeps.
        std::sort(keys.begin(), keys.end());
        for (const QUuid &key : keys)
            for (const TWorkRecord &r : data->ByMilestone.value(key))
                out.append(QStringLiteral("%1 %2 %3 [%4]")
                               .arg(key.toString(), r.Date.toString(Qt::ISODate))
                               .arg(r.Hours)
                               .arg(r.Subject));
        return QString::number(out.size()) + QLatin1Char('\n') + out.join(QLatin1Char('\n'));
    } catch (const AppError &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

} // namespace

void TestPublishers::worklistReaders_data()
{
    // Files as the program writes them are read by a fast scanner, anything else by
    // the general reader: both must give the same records or refuse alike.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records"); // -1: refused
    // These subjects use entity and character references, a character beyond the basic plane, a
    // "]" not followed by "]>", padding blanks, and one date with a time part.
    const QByteArray three = record("a &amp; b &lt;i&gt; &quot;q&quot; &apos;s&apos;") + record("caf&#233; &#x1F600; ]x", "2026-01-05")
                           + record("  spaced  ", "2025-12-31T10:00:00");
    QTest::newRow("as written") << worklistFile(three) << 3;
    QTest::newRow("declared UTF-8") << worklistFile(three, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") << 3;
    QTest::newRow("no declaration") << worklistFile(three, "") << 3;
    QTest::newRow("CR LF line ends") << worklistFile(three).replace("\n", "\r\n") << 3;
    QTest::newRow("CDATA") << worklistFile(record("<![CDATA[a <b> & c]]>")) << 1;
    QTest::newRow("comment") << worklistFile("<!-- x -->\n" + record("a")) << 1;
    QTest::newRow("nested element in a field") << worklistFile(record("a<b>c</b>d")) << 1;
    QTest::newRow("empty field") << worklistFile(record("").replace("<Subject></Subject>", "<Subject/>")) << 1;
    QTest::newRow("empty root") << QByteArray("<?xml version=\"1.0\"?>\n<records/>\n") << 0;
    // A tab inside an attribute value is accepted.
    QTest::newRow("blank in attribute value") << worklistFile(record("a")).replace("next-id=\"1\"", "next-id=\"1\t2\"") << 1;
    // Three hundred levels of an unknown element before the record are skipped, and the record is
    // still read.
    QTest::newRow("unknown deep element")
        << worklistFile(QByteArray("<x>").repeated(300) + QByteArray("</x>").repeated(300) + record("a")) << 1;
    // A record with none of its fields is refused.
    QTest::newRow("empty record") << worklistFile("<record/>\n") << -1;
    // A document type is refused even though it declares the entity the record uses.
    QTest::newRow("document type") << worklistFile(record("&e;"), "<?xml version=\"1.0\"?>\n<!DOCTYPE records [<!ENTITY e \"x\">]>\n") << -1;
    // Cut after 300 bytes, the file ends inside the document and must be refused.
    QTest::newRow("truncated") << worklistFile(three).left(300) << -1;
    QTest::newRow("wrong end tag") << worklistFile(record("a").replace("</Subject>", "</Subjet>")) << -1;
    QTest::newRow("unknown entity") << worklistFile(record("&nbsp;")) << -1;
    QTest::newRow("bare ampersand") << worklistFile(record("a & b")) << -1;
    QTest::newRow("char ref to NUL") << worklistFile(record("&#0;")) << -1;
    QTest::newRow("]]> in text") << worklistFile(record("a ]]> b")) << -1;
    QTest::newRow("< in attribute") << worklistFile(record("a")).replace("next-id=\"1\"", "next-id=\"<\"") << -1;
    QTest::newRow("duplicate attribute") << worklistFile(record("a")).replace("next-id=\"1\"", "a=\"1\" a=\"2\"") << -1;
    QTest::newRow("control character") << worklistFile(record("a\x01")) << -1;
    QTest::newRow("invalid UTF-8") << worklistFile(record("a\xC3(")) << -1;
    QTest::newRow("undeclared prefix") << worklistFile(record("a")).replace("<record>", "<x:record>").replace("</record>", "</x:record>") << -1;
    QTest::newRow("not a table") << QByteArray("<?xml version=\"1.0\"?>\n<other/>\n") << -1;
    // Reading stops at the end of the root, as it always did.
    QTest::newRow("second root") << worklistFile(record("a")) + "<records/>\n" << 1;
    // A bad date in the second record refuses the whole file, not only that record.
    QTest::newRow("bad date in record 2") << worklistFile(record("a") + record("b", "2026-02-30")) << -1;
    QTest::newRow("no GUID") << worklistFile(record("a", "2026-03-01", "1.0")) << -1;
}

void TestPublishers::worklistReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    const QString fast = readWorklist(bytes, RecordScanner::Auto);
    const QString general = readWorklist(bytes, RecordScanner::GeneralReaderOnly);
    // Both readers must agree exactly, error text included, not only in the count.
    QCOMPARE(fast, general);
    if (records < 0)
        QVERIFY2(fast.startsWith("error: ") && fast.contains("w.xml"), qPrintable(fast));
    else
        QVERIFY2(fast.startsWith(QString::number(records) + '\n'), qPrintable(fast));
}

void TestPublishers::worklistThatIsNoRegularFile()
{
    // A FIFO in place of the worklist would block the run for ever.
    PublishFixture f;
    TParticipant *p = f.addParticipant("Ann", {});
    QDir().mkpath(QFileInfo(p->ContentFile()).path());
    // A FIFO is made where the participant's worklist belongs; the publisher must refuse it with
    // an error instead of opening it.
    QCOMPARE(::mkfifo(QFile::encodeName(p->ContentFile()).constData(), 0600), 0);
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.participants(), f.profile, &f.project, f.m1, nullptr};
    try {
        ItemPublishers::PublishParticipant(p, c);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains("is not a regular file"), qPrintable(e.message()));
    }
}

void TestPublishers::worklistHours_data()
{
    QTest::addColumn<QString>("text");
    for (const char *t : {"7.5", "0.1", "0.30000000000000004", "00012.50", "123456789012.345678", "8", " 7.5", "1e3",
                          ".5", "5.", "1.2.3", "-1", "+2", "inf", "nan", "x", ""})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestPublishers::worklistHours()
{
    // Hours are read exactly as QString::toDouble() reads them, or refused alike.
    QFETCH(QString, text);
    QByteArray bytes = worklistFile(record("a"));
    bytes.replace("<Hours>1.5</Hours>", "<Hours>" + text.toUtf8() + "</Hours>");
    bool ok = false;
    // ok decides whether the reader must succeed or refuse the record.
    const double expected = text.toDouble(&ok);
    try {
        const auto data = TWorklistData::FromBytes(bytes, QStringLiteral("w.xml"));
        QVERIFY(ok);
        const double hours = data->ByMilestone.value(QUuid::fromString(QLatin1String(G))).value(0).Hours;
        // NaN never equals itself, so it is checked with isnan.
        if (std::isnan(expected))
            QVERIFY(std::isnan(hours));
        else
            QCOMPARE(std::memcmp(&hours, &expected, sizeof hours), 0);
    } catch (const AppError &e) {
        QVERIFY2(!ok, qPrintable(e.message()));
    }
}

void TestPublishers::milestonePage_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("subs");
    // The profile's area ids decide which references the milestone page lists.
    QTest::addColumn<QList<int>>("areas");
    QTest::addColumn<QStringList>("expected");
    const QString planned = d(2026, 3, 1), effective = d(2026, 4, 1);
    const QString body = "V=1 S=In Progress C=Dawn P=" + planned + " X=" + effective;
    QTest::newRow("links") << "1" << true << true << QList<int>{100, 101, 102, 104}
                           << QStringList{"H", body, "M=First release",
                                          "SUB=[<a href=\"../1.2/index.html\" target=\"_new\">1.2</a> &lt;NONE&gt;]",
                                          "REF=<a target=\"_new\" href=\"Worklist/.\">Participants&nbsp;(/Worklist)</a><br/>"
                                          "<a target=\"_new\" href=\"Roadmaps/.\">Roadmaps&nbsp;(/Roadmaps)</a><br/>"
                                          "<a target=\"_new\" href=\"Specification/.\">Specification&nbsp;(/Specification)</a>",
                                          "E"};
    QTest::newRow("no links") << "1" << false << true << QList<int>{102, 101}
                              << QStringList{"H", body, "M=First release", "SUB=[1.2 &lt;NONE&gt;]",
                                             "REF=Roadmaps&nbsp;(/Roadmaps)", "E"};
    // With sub-milestones switched off, the list reads "Not generated." instead of the
    // sub-milestones.
    QTest::newRow("not generated, only milestones") << "1" << true << false << QList<int>{101}
                                                    << QStringList{"H", body, "M=First release", "SUB=Not generated.",
                                                                   "REF=&nbsp;", "E"};
    // An empty code prints as "<NONE>" escaped, an empty comment as "&nbsp;".
    QTest::newRow("no sub-milestones, empty code and comment")
        << "2.0" << true << true << QList<int>{101}
        << QStringList{"H", "V=2.0 S=In Progress C=&lt;NONE&gt; P=" + planned + " X=" + effective, "M=&nbsp;", "SUB=",
                       "REF=&nbsp;", "E"};
    // A sub-milestone's page names its parent instead of listing sub-milestones.
    QTest::newRow("sub-milestone") << "1.2" << true << true << QList<int>{101}
                                   << QStringList{"H", "V=1.2 S=In Progress C=&lt;NONE&gt; P=" + planned + " X=" + effective,
                                                  "M=&nbsp;", "SUB=Milestone 2 is a Sub-Milestone of Milestone 1",
                                                  "REF=&nbsp;", "E"};
}

void TestPublishers::milestonePage()
{
    QFETCH(QString, which);
    QFETCH(bool, links);
    QFETCH(bool, subs);
    QFETCH(QList<int>, areas);
    QFETCH(QStringList, expected);
    PublishFixture f;
    const TMilestone *m = which == "1" ? f.m1 : which == "2.0" ? f.m2 : f.m12;
    f.profile->Areas = areas;
    f.milestones()->TemplateText = milestoneTemplate;
    f.milestones()->IncludeLinks = links;
    f.milestones()->IncludeSubMilestones = subs;
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.milestones(), f.profile, &f.project, m, nullptr};
    ItemPublishers::PublishMilestone(c);
    QCOMPARE(lines(PublishFixture::read(f.site() + "/index.html")), expected);

    // With GenerateIndex off, the publisher writes no index page; the old one is removed first so
    // a leftover file does not count.
    f.milestones()->GenerateIndex = false;
    QFile::remove(f.site() + "/index.html");
    ItemPublishers::PublishMilestone(c);
    QVERIFY(!QFileInfo::exists(f.site() + "/index.html"));
}

void TestPublishers::roadmapGroups_data()
{
    QTest::addColumn<int>("groupBy");
    QTest::addColumn<QStringList>("expected");
    // The title is escaped and each of the comment's CR LF, LF and CR breaks becomes "<br/>".
    const QString head = "T=Plan &amp; more S=Planning C=one<br/>two<br/>three<br/>four";
    // Items with no category come first under "No Category", and the other groups follow by
    // category name.
    QTest::newRow("by category") << int(TRoadmapsPublishSettings::gbCategory)
                                 << QStringList{head, "G No Category", "R OTHER: Loose|", "/G",
                                                "G Category: Core", "R NEW: Parser|fast", "and small", "R OTHER: Odd|",
                                                "/G", "G Category: UI &lt;x&gt;", "R FIXED: Crash|", "R CHANGED: Menu|",
                                                "/G", "E"};
    // Grouped by type, each item's category prints before its name, and the uncategorised item
    // prints as "R : Loose".
    QTest::newRow("by type") << int(TRoadmapsPublishSettings::gbType)
                             << QStringList{head, "G Category: OTHER", "R Core: Odd|", "R : Loose|", "/G",
                                            "G Category: NEW", "R Core: Parser|fast", "and small", "/G",
                                            "G Category: FIXED", "R UI &lt;x&gt;: Crash|", "/G", "G Category: CHANGED",
                                            "R UI &lt;x&gt;: Menu|", "/G", "E"};
}

void TestPublishers::roadmapGroups()
{
    QFETCH(int, groupBy);
    QFETCH(QStringList, expected);
    PublishFixture f;
    TRoadmap *r = f.addRoadmap("Plan & more", "one\r\ntwo\nthree\rfour",
                               {{"UI <x>", 3, "Crash", {}},
                                {"Core", 1, "Parser", "fast\r\nand small"},
                                {"UI <x>", 4, "Menu", {}},
                                {"Core", 9, "Odd", {}},
                                {"", QVariant(), "Loose", {}}});
    f.roadmaps()->TemplateText = roadmapTemplate;
    f.roadmaps()->GroupBy = groupBy;
    QDir().mkpath(f.site());
    TPublishContext c{f.site(), f.site(), f.roadmaps(), f.profile, &f.project, f.m1, nullptr};
    ItemPublishers::PublishRoadmap(r, c);
    // The output's lines end in CR LF, so a description's own line break splits its line.
    QCOMPARE(lines(PublishFixture::read(f.site() + "/Plan & more.html")), expected);
}

void TestPublishers::collidingNamesAreBothKept()
{
    PublishFixture f;
    // "Ann/Lee" and "AnnLee" both become the file name "AnnLee", and "annlee" collides with them
    // when case is ignored.
    f.addParticipant("Ann/Lee", {});
    f.addParticipant("AnnLee", {});
    f.addParticipant("annlee", {});
    f.addRoadmap("Plan?", {}, {});
    f.addRoadmap("Plan", {}, {});
    f.profile->Milestone = f.m1->Uid();
    TPublishRun run(f.project, *f.profile);
    QCOMPARE(run.Execute(nullptr), TPublishRun::rsPublished);
    // The first participant keeps the plain name and later ones get " (2)" and " (3)", so no page
    // overwrites another; "Plan?" takes "Plan.html" before "Plan".
    QCOMPARE(PublishFixture::files(f.site() + "/1"),
             (QStringList{"Roadmaps/Plan (2).html", "Roadmaps/Plan.html", "Worklist/AnnLee (2).html",
                          "Worklist/AnnLee.html", "Worklist/annlee (3).html", "index.html"}));
    QVERIFY(PublishFixture::read(f.site() + "/1/Worklist/AnnLee.html").contains("Ann/Lee"));
}

void TestPublishers::defaultTemplatesGiveWellFormedPages()
{
    // User text that looks like markup stays text in the default pages.
    PublishFixture f;
    // No template text is set, so the default templates are used.
    f.m1->Comment = "<script>alert(1)</script>";
    f.addParticipant("Eve <b>", {{QDate(2026, 3, 1), 1, "</td></tr>", uidText(f.m1)}});
    f.addRoadmap("R&D", "line\nbreak", {{"<Core>", 1, "\"quoted\"", "a < b"}});
    f.profile->Milestone = f.m1->Uid();
    QCOMPARE(TPublishRun(f.project, *f.profile).Execute(nullptr), TPublishRun::rsPublished);
    const QString index = PublishFixture::read(f.site() + "/1/index.html");
    QVERIFY(index.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    QVERIFY(!index.contains("<script>"));
    const QString worklist = PublishFixture::read(f.site() + "/1/Worklist/Eve b.html");
    QVERIFY(worklist.contains("&lt;/td&gt;&lt;/tr&gt;"));
    QVERIFY(worklist.contains("<h1>Eve &lt;b&gt;</h1>"));
    const QString roadmap = PublishFixture::read(f.site() + "/1/Roadmaps/R&D.html");
    QVERIFY(roadmap.contains("line<br/>break"));
    QVERIFY(roadmap.contains("Category: &lt;Core&gt;"));
    QVERIFY(roadmap.contains("&quot;quoted&quot;"));
}

void TestPublishers::runAllMilestones()
{
    PublishFixture f;
    f.addParticipant("Ann", {{QDate(2026, 3, 1), 1, "x", uidText(f.m12)}});
    f.addRoadmap("Plan", {}, {});
    // A full run must clear what was in the output folder, including this nested stale file.
    QDir().mkpath(f.site() + "/old/deep");
    PublishFixture::files(f.site());
    QFile stale(f.site() + "/old/deep/stale.html");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    RecordingProgress progress;
    TPublishRun run(f.project, *f.profile);
    QCOMPARE(run.Execute(&progress), TPublishRun::rsPublished);
    // Three milestones (1, 1.2, 2.0) times four items (Ann, 1, 2.0, Plan).
    QCOMPARE(progress.maximum, 12);
    QCOMPARE(progress.steps, 12);
    QCOMPARE(progress.milestones, (QStringList{"1", "1.2", "2.0"}));
    QCOMPARE(PublishFixture::files(f.site()),
             (QStringList{"1.2/Roadmaps/Plan.html", "1.2/Worklist/Ann.html", "1.2/index.html", "1/Roadmaps/Plan.html",
                          "1/Worklist/Ann.html", "1/index.html", "2.0/Roadmaps/Plan.html", "2.0/Worklist/Ann.html",
                          "2.0/index.html"}));
    QVERIFY(!QFileInfo::exists(f.site() + "/old"));
    // Ann's record belongs to milestone 1.2, so only that milestone's worklist page shows it.
    QVERIFY(PublishFixture::read(f.site() + "/1.2/Worklist/Ann.html").contains("<td>x</td>"));
    QVERIFY(!PublishFixture::read(f.site() + "/1/Worklist/Ann.html").contains("<td>x</td>"));
}

void TestPublishers::runOneMilestone_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("expected");
    // Publishing one milestone replaces only its own folder and the loose top-level file:
    // "1/old.html" goes when milestone 1 is published, while "2.0/keep.html" stays either way.
    QTest::newRow("milestone 1") << "1" << QStringList{"1/Roadmaps/Plan.html", "1/index.html", "2.0/keep.html"};
    QTest::newRow("sub-milestone 1.2") << "1.2"
                                       << QStringList{"1.2/Roadmaps/Plan.html", "1.2/index.html", "1/old.html",
                                                      "2.0/keep.html"};
}

void TestPublishers::runOneMilestone()
{
    QFETCH(QString, which);
    QFETCH(QStringList, expected);
    PublishFixture f;
    f.profile->Areas = {101, 102};
    f.addRoadmap("Plan", {}, {});
    for (const char *name : {"/top.html", "/2.0/keep.html", "/1/old.html"}) {
        QDir().mkpath(QFileInfo(f.site() + name).path());
        QFile file(f.site() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    f.profile->Milestone = which == "1" ? f.m1->Uid() : f.m12->Uid();
    RecordingProgress progress;
    QCOMPARE(TPublishRun(f.project, *f.profile).Execute(&progress), TPublishRun::rsPublished);
    QCOMPARE(progress.maximum, 3); // one milestone times (two milestones + one roadmap)
    QCOMPARE(PublishFixture::files(f.site()), expected);
}

void TestPublishers::runWithoutAreas()
{
    PublishFixture f;
    // With no areas, no item pages are written, but a folder is still made for each milestone.
    f.profile->Areas.clear();
    f.addRoadmap("Plan", {}, {});
    RecordingProgress progress;
    QCOMPARE(TPublishRun(f.project, *f.profile).Execute(&progress), TPublishRun::rsPublished);
    QCOMPARE(progress.maximum, 0);
    QCOMPARE(PublishFixture::files(f.site()), QStringList());
    QCOMPARE(QDir(f.site()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"1", "1.2", "2.0"}));
}

void TestPublishers::runMilestoneNotFound()
{
    PublishFixture f;
    QDir().mkpath(f.site());
    QFile file(f.site() + "/keep.html");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A fresh random id matches no milestone in the fixture.
    f.profile->Milestone = QUuid::createUuid();
    QCOMPARE(TPublishRun(f.project, *f.profile).Execute(nullptr), TPublishRun::rsMilestoneNotFound);
    // The run stops before deleting anything in the output folder.
    QCOMPARE(PublishFixture::files(f.site()), QStringList{"keep.html"});
    QVERIFY(TPublishRun::NotFoundText().startsWith("One of the Milestones that should be published has not been found."));
}

void TestPublishers::refusesFolderThatWouldDeleteProject_data()
{
    QTest::addColumn<QString>("publishTo");
    QTest::addColumn<bool>("allMilestones");
    QTest::newRow("root, all") << "." << true;
    QTest::newRow("root, one") << "./" << false;
    // With the project's own path cleared, a blank profile path resolves to the project root.
    QTest::newRow("blank path is the root") << "" << true;
    QTest::newRow("parent of root") << ".." << true;
    // Backslashes count as separators, so this is the root's parent too.
    QTest::newRow("parent, backslashes") << "..\\" << false;
    QTest::newRow("inside the store") << ".tws/site" << true;
    QTest::newRow("the store") << ".tws" << false;
}

void TestPublishers::refusesFolderThatWouldDeleteProject()
{
    QFETCH(QString, publishTo);
    QFETCH(bool, allMilestones);
    PublishFixture f;
    // Clearing the project's path keeps a blank profile path from falling back to the usual site
    // folder.
    f.project.PublishPath.clear();
    f.profile->PublishTo = publishTo;
    if (!allMilestones)
        f.profile->Milestone = f.m1->Uid();
    // Saving writes the project's files so that the snapshot has something a deleting run would
    // remove.
    f.project.SaveProject(true);
    const QStringList before = PublishFixture::files(f.dir.path());
    QVERIFY(!before.isEmpty());
    try {
        TPublishRun(f.project, *f.profile).Execute(nullptr);
        QFAIL("publishing was not refused");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains("publish path"), qPrintable(e.message()));
    }
    // Refused before anything was touched: the project's file list is unchanged.
    QCOMPARE(PublishFixture::files(f.dir.path()), before);
}

void TestPublishers::outputFolderFromProfileOrProject()
{
    PublishFixture f;
    QCOMPARE(TPublishRun::OutputFolder(f.project, *f.profile), f.site());
    // A blank or whitespace-only PublishTo falls back to the usual site folder.
    f.profile->PublishTo = "  ";
    QCOMPARE(TPublishRun::OutputFolder(f.project, *f.profile), f.site());
    // Backslashes are read as separators and the path is taken relative to the project root, so
    // "..\out\web" lands beside it.
    f.profile->PublishTo = "..\\out\\web";
    QCOMPARE(TPublishRun::OutputFolder(f.project, *f.profile), QDir::cleanPath(f.dir.path() + "/out/web"));
    f.profile->PublishTo = "doc";
    QCOMPARE(TPublishRun::OutputFolder(f.project, *f.profile), f.root() + "/doc");
    QVERIFY(TPublishRun::CheckOutputFolder(f.project, f.root() + "/doc").isEmpty());
    // An empty result means the folder is accepted; ".twsx" is accepted because only the store's
    // own path and what lies inside it are refused, not every name that starts the same way.
    QVERIFY(TPublishRun::CheckOutputFolder(f.project, f.root() + "/.twsx").isEmpty());
    QVERIFY(!TPublishRun::CheckOutputFolder(f.project, f.root() + "/.tws/Files").isEmpty());
}

QTEST_GUILESS_MAIN(TestPublishers)
#include "tst_publishers.moc"
