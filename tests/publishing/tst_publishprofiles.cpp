#include "AppError.h"
#include "AppFolders.h"
#include "TDocumentPublishSetup.h"
#include "TDocumentsPublishSettings.h"
#include "TMilestonesPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TPublishProfiles.h"
#include "TRoadmapsPublishSettings.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

TPublishAreas projectAreas()
{
    using K = TPublishSettingsKind;
    return {{100, K::pkParticipants, nullptr}, {101, K::pkMilestones, nullptr}, {102, K::pkRoadmaps, nullptr},
            {104, K::pkDocuments, nullptr}, {108, K::pkDocuments, nullptr}};
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

class TestPublishProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }

    void newProfileDefaults()
    {
        TPublishProfiles profiles(projectAreas);
        TPublishProfile *p = profiles.Add();
        QCOMPARE(p->Settings.size(), size_t(5));
        QVERIFY(p->Milestone.isNull());
        QVERIFY(p->SettingsAs<TParticipantsPublishSettings>(100));
        QVERIFY(p->SettingsAs<TRoadmapsPublishSettings>(102));
        QVERIFY(!p->SettingsFor(105));
        auto *docs = p->SettingsAs<TDocumentsPublishSettings>(108);
        QCOMPARE(docs->PublishTypes, int(TDocumentsPublishSettings::ptAll));
        QVERIFY(docs->Includes(QUuid::createUuid()));
        docs->LimitDocuments.append(QUuid::createUuid());
        QVERIFY(!docs->Includes(QUuid::createUuid()));
        auto *parts = p->SettingsAs<TParticipantsPublishSettings>(100);
        QCOMPARE(parts->Template.Params.at(0).Name, QStringLiteral("MONTHTOTAL"));
        QCOMPARE(parts->Template.Params.at(2).Name, QStringLiteral("MONTH"));
        QCOMPARE(p->SettingsAs<TMilestonesPublishSettings>(101)->Template.Params.size(), 8);
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("publish.xml"));
        TPublishProfiles profiles(projectAreas);
        TPublishProfile *a = profiles.Add();
        a->Name = QStringLiteral("Web");
        a->Areas = {100, 104};
        a->Parameters = {{QStringLiteral("k"), QStringLiteral("v")}, {QStringLiteral("blank"), QStringLiteral("  ")}};
        a->SettingsAs<TDocumentsPublishSettings>(104)->PageTemplate = QByteArray("\x01\x02rich", 6);
        a->SettingsAs<TRoadmapsPublishSettings>(102)->GroupBy = TRoadmapsPublishSettings::gbType;
        a->SettingsAs<TMilestonesPublishSettings>(101)->TemplateText = QStringLiteral("%HEADER\n$VERSION\n%END");
        TPublishProfile *b = profiles.Add();
        b->Name = QStringLiteral("Web"); // same name: both kept
        profiles.Active = QStringLiteral("Web");
        profiles.SaveToFile(file);
        const QByteArray bytes = readFile(file);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<profiles active=\"Web\">"));
        QVERIFY(bytes.contains("milestone=\"{00000000-0000-0000-0000-000000000000}\""));
        QVERIFY(!bytes.contains("publish-to"));
        QVERIFY(bytes.contains("<param name=\"blank\"/>"));

        TPublishProfiles back(projectAreas);
        back.LoadFromFile(file);
        QCOMPARE(back.Count(), 2);
        QStringList names;
        back.GetNames(names);
        QCOMPARE(names, QStringList({"Web", "Web"}));
        QCOMPARE(back.FindByName(QStringLiteral("Web")), back.Item(0));
        const TPublishProfile *r = back.Item(0);
        QCOMPARE(r->Areas, QList<int>({100, 104}));
        QCOMPARE(r->Parameters.at(1).Value, QString());
        QCOMPARE(r->SettingsAs<TDocumentsPublishSettings>(104)->PageTemplate, QByteArray("\x01\x02rich", 6));
        QCOMPARE(r->SettingsAs<TRoadmapsPublishSettings>(102)->GroupBy, int(TRoadmapsPublishSettings::gbCategory));
        QCOMPARE(r->SettingsAs<TMilestonesPublishSettings>(101)->TemplateText, QStringLiteral("%HEADER\n$VERSION\n%END"));
        back.SaveToFile(file);
        QCOMPARE(readFile(file), bytes);
    }

    void readingRules()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("publish.xml"));
        writeFile(file, "<profiles><other/><profile name=\"P\">"
                        "<areas><area id=\"101\"/><area id=\"x\"/><area/><note/></areas>"
                        "<settings>"
                        "<setting collection=\"105\"/>"
                        "<setting collection=\"104\" publish-html=\"yes\"><publish-documents><document/>"
                        "<document>{10000000-0000-4000-8000-000000000001}</document></publish-documents></setting>"
                        "<setting collection=\"100\" limit-between=\"yes\"/>"
                        "</settings></profile></profiles>");
        TPublishProfiles profiles(projectAreas);
        profiles.LoadFromFile(file);
        QCOMPARE(profiles.Count(), 1);
        const TPublishProfile *p = profiles.Item(0);
        QVERIFY(p->Milestone.isNull());
        QCOMPARE(p->Areas, QList<int>({101, 0, 0}));
        const auto *spec = p->SettingsAs<TDocumentsPublishSettings>(104);
        QCOMPARE(spec->PublishTypes, int(TDocumentsPublishSettings::ptHtml)); // missing attributes read as "no"
        QCOMPARE(spec->LimitDocuments.size(), 1);                             // the empty selection is skipped
        QCOMPARE(p->SettingsAs<TDocumentsPublishSettings>(108)->PublishTypes, int(TDocumentsPublishSettings::ptAll));
        const auto *parts = p->SettingsAs<TParticipantsPublishSettings>(100);
        QVERIFY(parts->LimitBetween);
        QCOMPARE(parts->LimitFrom, parts->LimitTo); // kept: today

        // Another root is refused (read as empty, the next save would drop every
        // profile); a missing file means no profiles.
        writeFile(file, "<profile/>");
        QVERIFY_THROWS_EXCEPTION(AppError, profiles.LoadFromFile(file));
        QCOMPARE(profiles.Count(), 0);
        profiles.LoadFromFile(dir.filePath(QStringLiteral("none.xml")));
        QCOMPARE(profiles.Count(), 0);
    }

    void badValuesRaise_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("milestone") << QByteArray("<profiles><profile milestone=\"12\"/></profiles>") << "not a valid GUID";
        QTest::newRow("selection") << QByteArray("<profiles><profile><settings><setting collection=\"100\"><limit-reports><participant>x</participant></limit-reports></setting></settings></profile></profiles>") << "not a valid GUID";
        QTest::newRow("page template") << QByteArray("<profiles><profile><settings><setting collection=\"108\"><page-template><![CDATA[YQ=x]]></page-template></setting></settings></profile></profiles>") << "Base 64 Decoding Error";
    }

    void badValuesRaise()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("publish.xml"));
        writeFile(file, content);
        TPublishProfiles profiles(projectAreas);
        try {
            profiles.LoadFromFile(file);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void documentSetup_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("webjpeg");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("compress");
        QTest::newRow("empty webjpeg") << QByteArray("<publish-settings><webjpeg/></publish-settings>") << 100 << 1 << true;
        QTest::newRow("text webjpeg") << QByteArray("<publish-settings><webjpeg>abc</webjpeg></publish-settings>") << 0 << 1 << true;
        QTest::newRow("values") << QByteArray("<publish-settings><webjpeg>55</webjpeg><pdfpagesize>3</pdfpagesize><pdfcompress>no</pdfcompress></publish-settings>") << 55 << 3 << false;
        QTest::newRow("empty keeps") << QByteArray("<publish-settings><pdfpagesize></pdfpagesize><pdfcompress/></publish-settings>") << 100 << 1 << true;
    }

    void documentSetup()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, webjpeg);
        QFETCH(int, pageSize);
        QFETCH(bool, compress);
        TDocumentPublishSetup setup;
        setup.PdfViewPrefs = 31;
        setup.WebJpegQuality = 7;
        setup.LoadFromXml(XmlDocument::parse(xml, QStringLiteral("s")).root());
        QCOMPARE(setup.WebJpegQuality, webjpeg);
        QCOMPARE(setup.PdfPageSize, pageSize);
        QCOMPARE(setup.PdfCompress, compress);
        QCOMPARE(setup.PdfViewPrefs, 0); // flags are cleared first
        QVERIFY(setup.IndexTemplate.Lines.isEmpty());
    }

    void documentSetupRoundTrip()
    {
        TDocumentPublishSetup setup;
        QVERIFY(setup.IndexTemplate.Lines.size() > 10);
        setup.PdfViewPrefs = 0b10100;
        setup.PdfPermissions = 0b1001;
        setup.UserPassword = QStringLiteral("u");
        setup.TextBeginText = QStringLiteral("Intro\nsecond");
        XmlDocument doc = NewXmlDocument(QStringLiteral("publish-settings"));
        setup.SaveToXml(doc.root());
        const QByteArray bytes = doc.toBytes();
        QVERIFY(bytes.contains("<pdfviewpref_2>yes</pdfviewpref_2>"));
        QVERIFY(!bytes.contains("ownerpass"));
        TDocumentPublishSetup back;
        back.LoadFromXml(XmlDocument::parse(bytes, QStringLiteral("s")).root());
        QCOMPARE(back.PdfViewPrefs, 0b10100);
        QCOMPARE(back.PdfPermissions, 0b1001);
        QCOMPARE(back.UserPassword, QStringLiteral("u"));
        QCOMPARE(back.TextBeginText, QStringLiteral("Intro\nsecond"));
        QCOMPARE(back.IndexTemplate.Lines, setup.IndexTemplate.Lines);
        XmlDocument again = NewXmlDocument(QStringLiteral("publish-settings"));
        back.SaveToXml(again.root());
        QCOMPARE(again.toBytes(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestPublishProfiles)
#include "tst_publishprofiles.moc"
