/*
 * Tests for the XML layer: XmlDocument's tree reader and writer, and the Xml:: helpers for
 * attributes, text, CDATA and lists. They also cover the streaming parseRecords and loadRecords
 * reader and XmlRecordWriter, which must match the tree reader and writer byte for byte, and
 * ReadInputFile's checks on what kind of file it will read. Cases cover the exact written layout,
 * number and boolean formatting, line endings, blank and awkward text, and error messages with
 * line numbers. The rest cover refusal of DOCTYPE, control bytes and deep nesting, and keeping the
 * old file when a save fails.
 */
#include "AppError.h"
#include "InputFile.h"
#include "TestFiles.h"
#include "IniFile.h"
#include "RecordTable.h"
#include "XmlDocument.h"
#include "XmlRecordWriter.h"
#include "XmlValues.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <QTest>

class TestXml : public QObject
{
    Q_OBJECT
private slots:
    void writesExactLayout();
    void readsValuesBack();
    void emptyValues();
    void formatReal_data();
    void formatReal();
    void parseNumbers_data();
    void parseNumbers();
    void roundTripAwkwardText_data();
    void roundTripAwkwardText();
    void acceptsAnyLineEnding();
    void loadErrors_data();
    void loadErrors();
    void saveKeepsOldFileOnFailure();
    void recordsReadOneByOneMatchTheTree_data();
    void recordsReadOneByOneMatchTheTree();
    void recordWriterWritesTheSameBytes_data();
    void recordWriterWritesTheSameBytes();
    void blankValuesReadBackAsWritten_data();
    void blankValuesReadBackAsWritten();
    void namespacesAreKeptAsWritten();
    void hostileDocumentsAreRefused_data();
    void hostileDocumentsAreRefused();
    void deepNestingIsRefusedAndFreedWithoutRecursion();
    void encodingErrorNamesItsLine();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
};

// Builds one value of each kind; writesExactLayout compares it with the stored values.xml and
// readsValuesBack reads that file, so all three must agree.
static XmlDocument buildValues()
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("values"));
    XmlNode *item = doc.root()->appendElement(QStringLiteral("item"));
    Xml::writeAttr(item, "name", QStringLiteral("Alpha & <Beta> \"q\""));
    Xml::writeAttr(item, "blank", QStringLiteral("   ")); // left out
    Xml::writeAttrInt(item, "count", 42);
    Xml::writeAttrInt(item, "negative", -7);
    Xml::writeAttrBool(item, "flag", true);
    Xml::writeAttrBool(item, "off", false);
    Xml::writeAttrReal(item, "real", 0.1);
    Xml::writeAttrReal(item, "date", 45000.5);
    Xml::writeAttrReal(item, "whole", 16777216.0);
    Xml::writeAttrGuid(item, "uid", QUuid(QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}")));
    Xml::writeAttrGuid(item, "null", QUuid());
    XmlNode *texts = doc.root()->appendElement(QStringLiteral("texts"));
    Xml::writeText(texts, "Caption", QStringLiteral("Fish & chips <today>"));
    Xml::writeText(texts, "Missing", QString()); // left out
    Xml::writeCData(texts, "Comment", QStringLiteral("line one\nline <two> & \"three\""));
    // Unlike writeText, an empty CDATA value still writes its element, as emptyValues checks.
    Xml::writeCData(texts, "Empty", QString());
    // The empty third entry is kept, so the list reads back with three items.
    Xml::writeList(doc.root(), "Categories", "Category", {"Bug", "Feature", ""});
    doc.root()->appendElement("nested")->appendElement("level1")->appendElement("level2")->setAttribute("a", "1");
    return doc;
}

void TestXml::writesExactLayout()
{
    const QByteArray expected = TestFiles::read(QStringLiteral(TW_SOURCE_DIR "/tests/shell/data/values.xml"));
    // A byte-for-byte comparison with the stored file, so any change in indentation, quoting or
    // order fails here.
    QCOMPARE(buildValues().toBytes(), expected);
}

void TestXml::readsValuesBack()
{
    const XmlDocument doc = LoadXmlDocument(QStringLiteral(TW_SOURCE_DIR "/tests/shell/data/values.xml"));
    const XmlNode *item = doc.root()->firstElement("item");
    QVERIFY(item);
    QCOMPARE(Xml::readAttr(item, "name"), QStringLiteral("Alpha & <Beta> \"q\""));
    // "blank" was never written, so the default comes back.
    QCOMPARE(Xml::readAttr(item, "blank", "default"), QStringLiteral("default"));
    QCOMPARE(Xml::readAttrInt(item, "count"), 42);
    QCOMPARE(Xml::readAttrInt(item, "negative"), -7);
    QCOMPARE(Xml::readAttrBool(item, "flag"), true);
    QCOMPARE(Xml::readAttrBool(item, "off", true), false);
    // Reals are kept at single precision, so 0.1 comes back as the float nearest 0.1 widened to
    // double, not as 0.1 itself.
    QCOMPARE(Xml::readAttrReal(item, "real"), double(0.1f));
    QCOMPARE(Xml::readAttrReal(item, "date"), 45000.5);
    QCOMPARE(Xml::readAttrReal(item, "whole"), 16777216.0);
    QCOMPARE(Xml::readAttrGuid(item, "uid"), QUuid(QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}")));
    QVERIFY(Xml::readAttrGuid(item, "null").isNull());
    const XmlNode *texts = doc.root()->firstElement("texts");
    QCOMPARE(Xml::readText(texts, "Caption"), QStringLiteral("Fish & chips <today>"));
    QCOMPARE(Xml::readCData(texts, "Comment"), QStringLiteral("line one\nline <two> & \"three\""));
    QCOMPARE(Xml::readList(doc.root(), "Categories", "Category"), (QStringList{"Bug", "Feature", ""}));
    // Reading and writing again gives the same bytes.
    QCOMPARE(doc.toBytes(), buildValues().toBytes());
}

void TestXml::emptyValues()
{
    XmlDocument doc = NewXmlDocument("r");
    Xml::writeText(doc.root(), "Text", QString());
    Xml::writeCData(doc.root(), "Data", QString());
    const XmlDocument back = XmlDocument::parse(doc.toBytes(), "mem");
    // An empty text value writes no element, so the default applies.
    QVERIFY(!back.root()->firstElement("Text"));
    QCOMPARE(Xml::readText(back.root(), "Text", "dflt"), QStringLiteral("dflt"));
    QVERIFY(back.root()->firstElement("Data"));
    QCOMPARE(Xml::readCData(back.root(), "Data"), QString());
}

void TestXml::formatReal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("half") << 2.5 << "2.5";
    // Values are rounded to single precision and printed with up to 15 significant digits; 0.1 as
    // a float is 0.100000001490116 to that many digits.
    QTest::newRow("single precision") << 0.1 << "0.100000001490116";
    QTest::newRow("negative") << -1.25 << "-1.25";
    QTest::newRow("largest exact whole") << 16777216.0 << "16777216";
    // 16777217 has no exact float, so it rounds to 16777216.
    QTest::newRow("beyond single precision") << 16777217.0 << "16777216";
    // Small magnitudes switch to exponent form with a capital E.
    QTest::newRow("tiny uses exponent") << 0.00001 << "9.99999974737875E-6";
}

void TestXml::formatReal()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Xml::formatReal(value), expected);
}

void TestXml::parseNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("asInt");
    QTest::addColumn<double>("asReal");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("integer") << "12" << qint64(12) << 12.0 << false;
    QTest::newRow("not a number") << "abc" << qint64(0) << 0.0 << false;
    // parseInt refuses a decimal point and returns 0, while parseReal accepts it.
    QTest::newRow("real is no integer") << "1.5" << qint64(0) << 1.5 << false;
    QTest::newRow("yes") << "yes" << qint64(0) << 0.0 << true;
    // Only lower-case "yes" counts as true.
    QTest::newRow("Yes is not yes") << "Yes" << qint64(0) << 0.0 << false;
    // A comma is not a decimal separator, so parseReal gives 0 for the whole text.
    QTest::newRow("comma decimal") << "1,5" << qint64(0) << 0.0 << false;
}

void TestXml::parseNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, asInt);
    QFETCH(double, asReal);
    QFETCH(bool, asBool);
    QCOMPARE(Xml::parseInt(text), asInt);
    QCOMPARE(Xml::parseReal(text), asReal);
    QCOMPARE(Xml::parseBool(text), asBool);
}

void TestXml::roundTripAwkwardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("entity-like text") << "R&D; notes &amp; more";
    // Contains the CDATA terminator, which the CDATA round trip below still has to carry.
    QTest::newRow("cdata terminator") << "a ]]> b ]]>";
    QTest::newRow("line breaks and tabs") << "one\r\ntwo\tthree\rfour";
    QTest::newRow("quotes") << "'single' \"double\"";
    QTest::newRow("non-latin") << QString::fromUtf8("Größe 尺寸 😀");
    // Leading blanks must not be trimmed on reading.
    QTest::newRow("leading blanks") << "   indented";
}

void TestXml::roundTripAwkwardText()
{
    QFETCH(QString, text);
    XmlDocument doc = NewXmlDocument("r");
    doc.root()->setAttribute("a", text);
    Xml::writeText(doc.root(), "t", text);
    const XmlDocument back = XmlDocument::parse(doc.toBytes(), "mem");
    QCOMPARE(back.root()->attribute("a"), text);
    QCOMPARE(Xml::readText(back.root(), "t"), text);
    // CDATA cannot carry a lone CR; everything else survives.
    Xml::writeCData(doc.root(), "c", text);
    const XmlDocument again = XmlDocument::parse(doc.toBytes(), "mem");
    QString expected = text;
    // CRLF is folded first so that it becomes one LF rather than two.
    expected.replace("\r\n", "\n").replace('\r', '\n');
    QCOMPARE(Xml::readCData(again.root(), "c"), expected);
}

void TestXml::acceptsAnyLineEnding()
{
    const QByteArray lf = "<?xml version=\"1.0\"?>\n\n<r>\n   <a x=\"1\"/>\n   <b>t</b>\n</r>\n";
    QByteArray cr = lf;
    // Every LF becomes CR, so this copy uses bare CR line ends only.
    cr.replace('\n', '\r');
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    for (const QByteArray &bytes : {lf, cr, crlf}) {
        const XmlDocument doc = XmlDocument::parse(bytes, "mem");
        // Only <a> and <b> are elements; the layout blanks between them are not counted.
        QCOMPARE(doc.root()->elements().size(), 2);
        QCOMPARE(Xml::readText(doc.root(), "b"), QStringLiteral("t"));
        // Whatever line ends came in, writing back gives the LF form.
        QCOMPARE(doc.toBytes(), lf);
    }
}

void TestXml::loadErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("no root") << QByteArray("<?xml version=\"1.0\"?>\n") << "No Root Element found!";
    QTest::newRow("empty file") << QByteArray() << "No Root Element found!";
    QTest::newRow("malformed") << QByteArray("<?xml version=\"1.0\"?>\n\n<r>\n<a>\n</r>\n") << "(line 5";
}

void TestXml::loadErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, messagePart);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("bad.xml");
    TestFiles::write(file, bytes);
    try {
        LoadXmlDocument(file);
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
    try {
        // A missing file gives exactly "Unable to open <path>" with nothing after it.
        LoadXmlDocument(tmp.filePath("missing.xml"));
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to open <%1>").arg(tmp.filePath("missing.xml")));
    }
}

void TestXml::saveKeepsOldFileOnFailure()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("keep.xml");
    TestFiles::write(file, "old");
    // The folder becomes read and execute only while the file itself stays writable, so the save
    // is expected to fail and leave the file untouched.
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool raised = false;
    try {
        NewXmlDocument("r").save(file);
    } catch (const AppError &) {
        raised = true;
    }
    // Write permission is restored before any check so QTemporaryDir can still delete the folder
    // when a check fails.
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!raised)
        QSKIP("running with rights that ignore folder permissions");
    QCOMPARE(TestFiles::read(file), QByteArray("old"));
}


void TestXml::recordsReadOneByOneMatchTheTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("error"); // part of the message; empty when none
    const QByteArray head = "<?xml version=\"1.0\"?>\n\n";
    // Records are only the root's direct child elements: the inner <t> stays inside the first
    // record, so the first <t> and <u/> make two.
    QTest::newRow("nested records") << head + "<r a=\"1\">\n   <t x=\"y\">\n      <s>one</s>\n      <t>\n         <s>two</s>\n      </t>\n   </t>\n   <u/>\n</r>\n" << 2 << "";
    // Text and CDATA directly in the root are not records; they stay on the returned root.
    QTest::newRow("text and cdata in the root stay") << head + "<r>text<t/><![CDATA[c]]><t>&amp;</t></r>\n" << 2 << "";
    QTest::newRow("empty root") << head + "<r/>\n" << 0 << "";
    QTest::newRow("error after two records") << head + "<r>\n<t/>\n<t>x</t>\n<t><oops</t>\n</r>\n" << 2 << "(line 6";
    QTest::newRow("garbage after the root") << head + "<r><t/></r>\n<second/>\n" << 1 << "(line 4";
    QTest::newRow("no root") << head << 0 << "No Root Element found!";
}

void TestXml::recordsReadOneByOneMatchTheTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(QString, error);
    // Each record as the tree reader sees it, written out for comparison.
    auto asText = [](const XmlNode &node) {
        XmlDocument doc = NewXmlDocument(QStringLiteral("wrap"));
        XmlNode *copy = doc.root();
        // A std::function lets the lambda call itself for nested elements.
        std::function<void(XmlNode *, const XmlNode &)> clone = [&](XmlNode *to, const XmlNode &from) {
            for (const XmlNode::Attribute &a : from.attributes())
                to->setAttribute(a.name, a.value);
            for (const auto &c : from.children()) {
                if (c->kind() == XmlNode::Element)
                    clone(to->appendElement(c->name()), *c);
                else if (c->kind() == XmlNode::Text)
                    to->appendText(c->value());
                else
                    to->appendCData(c->value());
            }
        };
        // Wrapping each record under a <wrap> root makes it a whole document that toBytes can
        // write.
        clone(copy->appendElement(node.name()), node);
        return doc.toBytes();
    };
    QList<QByteArray> streamed;
    QString streamedError;
    try {
        // The callback sees each record as it is parsed; the returned document keeps the root's
        // attributes, text and CDATA but no child elements.
        const XmlDocument rest = XmlDocument::parseRecords(bytes, QStringLiteral("mem"), [&](const XmlNode &record) {
            streamed << asText(record);
        });
        QVERIFY(rest.root()->elements().isEmpty());
        const XmlDocument whole = XmlDocument::parse(bytes, QStringLiteral("mem"));
        QList<QByteArray> expected;
        for (const XmlNode *e : whole.root()->elements())
            expected << asText(*e);
        QCOMPARE(streamed, expected);
        QCOMPARE(rest.root()->attributes().size(), whole.root()->attributes().size());
        QCOMPARE(rest.root()->firstText(), whole.root()->firstText());
        QCOMPARE(rest.root()->firstCData(), whole.root()->firstCData());
    } catch (const AppError &e) {
        streamedError = e.message();
    }
    // Checked outside the try, so records delivered before an error are counted too.
    QCOMPARE(streamed.size(), records);
    if (error.isEmpty()) {
        QVERIFY2(streamedError.isEmpty(), qPrintable(streamedError));
        return;
    }
    QVERIFY2(streamedError.contains(error), qPrintable(streamedError));
    // The same message as the tree reader's.
    try {
        XmlDocument::parse(bytes, QStringLiteral("mem"));
        QFAIL("the tree reader accepted it");
    } catch (const AppError &e) {
        // The streaming reader must fail with exactly the message the tree reader gives.
        QCOMPARE(streamedError, e.message());
    }
}

void TestXml::recordWriterWritesTheSameBytes_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("rootAttributes");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("no records") << 0 << false << "";
    QTest::newRow("no records, attributes") << 0 << true << "";
    QTest::newRow("a few records") << 3 << false << "";
    QTest::newRow("attributes and an encoding") << 3 << true << "UTF-8";
    // Enough records for the writer's output to span more than one chunk.
    QTest::newRow("more than one chunk") << 4000 << false << "";
}

void TestXml::recordWriterWritesTheSameBytes()
{
    QFETCH(int, records);
    QFETCH(bool, rootAttributes);
    QFETCH(QString, encoding);
    XmlDocument doc = NewXmlDocument(QStringLiteral("items"));
    doc.setDeclaredEncoding(encoding);
    // The writer gets the same root name, encoding and root attribute as the document, and each
    // item as soon as it is built; finish() must equal the tree's bytes.
    XmlRecordWriter writer(QStringLiteral("items"), encoding);
    if (rootAttributes) {
        doc.root()->setAttribute(QStringLiteral("v"), QStringLiteral("1 & \"2\""));
        writer.setRootAttribute(QStringLiteral("v"), QStringLiteral("1 & \"2\""));
    }
    // One string carrying markup characters, a CDATA terminator, non-ASCII letters, a character
    // outside the BMP and a line break.
    const QString awkward = QString::fromUtf8("R&D <x> ]]> Größe 😀 line\nbreak");
    for (int i = 0; i < records; ++i) {
        XmlNode *item = doc.root()->appendElement(QStringLiteral("item"));
        item->setAttribute(QStringLiteral("n"), QString::number(i));
        Xml::writeText(item, QStringLiteral("name"), awkward + QString::number(i));
        Xml::writeCData(item, QStringLiteral("note"), awkward);
        // Odd items get a nested element so both depths are covered.
        if (i % 2)
            Xml::writeText(item->appendElement(QStringLiteral("sub")), QStringLiteral("deep"), QStringLiteral("d"));
        item->appendElement(QStringLiteral("empty"));
        writer.write(*item);
    }
    const QByteArray bytes = writer.finish();
    QCOMPARE(bytes, doc.toBytes());
    QTemporaryDir tmp;
    // A second writer fed from the finished tree checks that save() puts the same bytes on disk.
    XmlRecordWriter again(QStringLiteral("items"), encoding);
    if (rootAttributes)
        again.setRootAttribute(QStringLiteral("v"), QStringLiteral("1 & \"2\""));
    for (const XmlNode *item : doc.root()->elements())
        again.write(*item);
    again.save(tmp.filePath(QStringLiteral("items.xml")));
    QCOMPARE(TestFiles::read(tmp.filePath(QStringLiteral("items.xml"))), doc.toBytes());
}

void TestXml::blankValuesReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // the text of <v>; null when it has none
    QTest::newRow("one blank") << QByteArray("<v> </v>") << " ";
    QTest::newRow("blanks and a tab") << QByteArray("<v>  \t </v>") << "  \t ";
    QTest::newRow("a line break") << QByteArray("<v>\n</v>") << "\n";
    QTest::newRow("text keeps its blanks") << QByteArray("<v> a </v>") << " a ";
    QTest::newRow("empty") << QByteArray("<v></v>") << QString();
    // Blanks around a child element or CDATA are layout and give no text, while content made only
    // of blanks is a value.
    QTest::newRow("layout around a child") << QByteArray("<v>\n   <w/>\n</v>") << QString();
    QTest::newRow("layout around cdata") << QByteArray("<v>\n   <![CDATA[x]]>\n</v>") << QString();
    // &#32; decodes to one blank.
    QTest::newRow("character reference") << QByteArray("<v>&#32;</v>") << " ";
}

// A hand-edited file with namespaces is read and written back as it was, never
// into a file that cannot be read again.
void TestXml::namespacesAreKeptAsWritten()
{
    // y:c uses a prefix that is never declared, yet the document is still accepted and written
    // back unchanged.
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n\n<r xmlns:x=\"urn:x\" x:a=\"1\">\n   <x:b/>\n   <y:c/>\n</r>\n";
    const XmlDocument doc = XmlDocument::parse(bytes, "mem");
    QCOMPARE(doc.toBytes(), bytes);
    QCOMPARE(doc.root()->attribute("x:a"), QStringLiteral("1"));
}

void TestXml::blankValuesReadBackAsWritten()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n\n<r>\n   " + body + "\n</r>\n";
    // Each case runs through both the tree reader and the streaming reader.
    for (bool records : {false, true}) {
        QString text = QStringLiteral("unset");
        if (records) {
            const XmlDocument rest = XmlDocument::parseRecords(bytes, "mem", [&](const XmlNode &v) { text = v.firstText(); });
            // Layout between records never becomes the root's text.
            QVERIFY(rest.root()->firstText().isNull());
        } else {
            const XmlDocument doc = XmlDocument::parse(bytes, "mem");
            text = doc.root()->firstElement("v")->firstText();
            QVERIFY(doc.root()->firstText().isNull());
        }
        // Null and empty are told apart: a <v> with no text must give a null string, not an empty
        // one.
        QCOMPARE(text.isNull(), expected.isNull());
        QCOMPARE(text, expected);
    }
    // A value of blanks survives a round trip.
    XmlDocument doc = NewXmlDocument("r");
    // A blank-only text element is kept as a value, unlike the blank attribute in buildValues,
    // which is left out.
    Xml::writeText(doc.root(), "company", QStringLiteral(" "));
    QCOMPARE(Xml::readText(XmlDocument::parse(doc.toBytes(), "mem").root(), "company", "dflt"), QStringLiteral(" "));
}

void TestXml::hostileDocumentsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("messagePart");
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    // A 4,000-character entity referenced 200,000 times would grow to 800 million characters.
    QByteArray expansion = head + "<!DOCTYPE r [\n<!ENTITY e \"" + QByteArray(4000, 'x') + "\">\n]>\n<r>";
    for (int i = 0; i < 200000; ++i)
        expansion += "&e;";
    expansion += "</r>\n";
    // Any DOCTYPE is refused outright, so no entity is ever declared or expanded.
    QTest::newRow("entity expansion") << expansion << "document type declaration (DOCTYPE) is not allowed";
    QTest::newRow("doctype alone") << head + "<!DOCTYPE r>\n<r/>\n" << "document type declaration (DOCTYPE) is not allowed";
    QTest::newRow("external entity") << head + "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]>\n<r>&x;</r>\n"
                                     << "document type declaration (DOCTYPE) is not allowed";
    // &nbsp; is not one of XML's predefined entities, and without a DOCTYPE it cannot be declared.
    QTest::newRow("undeclared entity") << head + "<r>&nbsp;</r>\n" << "(line 2";
    // sizeof minus one drops the literal's closing NUL but keeps the embedded one.
    static const char nulInName[] = "<r>\n<m mile\0stone=\"1\"/>\n</r>\n";
    QTest::newRow("NUL in an attribute name") << head + QByteArray(nulInName, sizeof nulInName - 1) << "(line 3";
    QTest::newRow("control byte in an attribute name") << head + "<r>\n<m mile\x01stone=\"1\"/>\n</r>\n" << "(line 3";
    static const char nulInText[] = "<r>a\0b</r>\n";
    QTest::newRow("NUL in text") << head + QByteArray(nulInText, sizeof nulInText - 1) << "(line 2";
}

void TestXml::hostileDocumentsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, messagePart);
    QElapsedTimer clock;
    clock.start();
    for (bool records : {false, true}) {
        try {
            if (records)
                XmlDocument::parseRecords(bytes, "mem", [](const XmlNode &) {});
            else
                XmlDocument::parse(bytes, "mem");
            QFAIL("accepted");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
            // Whatever the file holds, the message shows no raw control character.
            for (const QChar c : e.message())
                QVERIFY2(c.unicode() >= 0x20, qPrintable(e.message()));
        }
    }
    // Both readers together must finish within five seconds, which the large expansion case can
    // only meet if it is refused before any expansion.
    QVERIFY2(clock.elapsed() < 5000, "refusing took seconds");
}

void TestXml::deepNestingIsRefusedAndFreedWithoutRecursion()
{
    auto nested = [](int depth) {
        QByteArray bytes = "<?xml version=\"1.0\"?>\n";
        // Seven bytes per level for <a> and </a>, plus room for the declaration.
        bytes.reserve(depth * 7 + 64);
        for (int i = 0; i < depth; ++i)
            bytes += "<a>";
        for (int i = 0; i < depth; ++i)
            bytes += "</a>";
        return bytes;
    };
    // 256 levels is the deepest accepted; 257 is the first refused.
    const XmlDocument ok = XmlDocument::parse(nested(256), "mem");
    QVERIFY(ok.root()->firstElement("a"));
    // A depth far past the limit must give the same message rather than fail some other way.
    for (int depth : {257, 300000}) {
        try {
            XmlDocument::parse(nested(depth), "mem");
            QFAIL("accepted");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("nested deeper than 256 levels")), qPrintable(e.message()));
        }
    }
    // A tree built in memory is freed without a call per level.
    {
        XmlDocument doc = NewXmlDocument("r");
        XmlNode *node = doc.root();
        // A chain one million levels deep; the block ends right after, so the document is
        // destroyed here.
        for (int i = 0; i < 1000000; ++i)
            node = node->appendElement("a");
    }
}

void TestXml::encodingErrorNamesItsLine()
{
    QByteArray bytes = "<?xml version=\"1.0\"?>\n\n<r>\n";
    for (int i = 0; i < 3000; ++i)
        bytes += "   <item>" + QByteArray::number(i) + "</item>\n";
    bytes += "   <bad>caf\xE9</bad>\n"; // Latin-1, not UTF-8: line 3004
    for (int i = 0; i < 3000; ++i)
        bytes += "   <item>" + QByteArray::number(i) + "</item>\n";
    bytes += "</r>\n";
    try {
        XmlDocument::parse(bytes, "mem");
        QFAIL("accepted");
    } catch (const AppError &e) {
        // Column 12 is the byte after "   <bad>caf" (3 + 5 + 3 = 11 characters), and the message
        // quotes that byte as 0xE9.
        QVERIFY2(e.message().contains(QStringLiteral("(line 3004, column 12)")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("0xE9")), qPrintable(e.message()));
    }
    // A file that says it is Latin-1 reads as such.
    bytes.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const XmlDocument doc = XmlDocument::parse(bytes, "mem");
    QCOMPARE(Xml::readText(doc.root(), "bad"), QString::fromUtf8("caf\u00e9"));
}

void TestXml::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory" << "is a directory";
    QTest::newRow("fifo") << "fifo" << "is not a regular file";
    QTest::newRow("link to a device") << "device" << "is not a regular file";
    QTest::newRow("unreadable") << "unreadable" << "permission denied";
    QTest::newRow("too large") << "large" << "is larger than 1 MiB";
    QTest::newRow("link to a file") << "link" << "";
}

void TestXml::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString target = tmp.filePath("tasks.xml");
    const QByteArray valid = "<?xml version=\"1.0\"?>\n\n<tasks/>\n";
    // The normal size limit, lowered only for the large case.
    qint64 limit = MaxInputFileSize;
    if (kind == "directory") {
        QVERIFY(QDir().mkdir(target));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (kind == "device") {
        // A link whose target is a device, so the check must look at what the link points to.
        QVERIFY(QFile::link("/dev/zero", target));
    } else if (kind == "unreadable") {
        if (::geteuid() == 0)
            QSKIP("root reads files whatever their permissions say");
        TestFiles::write(target, valid);
        // Write-only for the owner, so opening for reading fails.
        QFile::setPermissions(target, QFileDevice::WriteOwner);
    } else if (kind == "large") {
        // The valid bytes plus 1 MiB of blanks against a limit of exactly 1 MiB: the file is over
        // by the length of the valid bytes.
        TestFiles::write(target, valid + QByteArray(1 << 20, ' '));
        limit = 1 << 20;
    } else if (kind == "link") {
        TestFiles::write(tmp.filePath("real.xml"), valid);
        QVERIFY(QFile::link(tmp.filePath("real.xml"), target));
    }
    QByteArray bytes;
    QString why;
    // On failure the reason comes back through why and bytes stays empty.
    const InputFileStatus status = ReadInputFile(target, bytes, &why, limit);
    if (reason.isEmpty()) {
        QCOMPARE(status, InputFileStatus::Ok);
        QCOMPARE(bytes, valid);
        // A link to a regular file is followed and read like the file itself.
        QCOMPARE(LoadXmlDocument(target).root()->name(), QStringLiteral("tasks"));
        return;
    }
    QCOMPARE(status, InputFileStatus::Failed);
    QCOMPARE(why, reason);
    QVERIFY(bytes.isEmpty());
    // Only ReadInputFile was given the lowered limit, so the large case stops here.
    if (kind == "large")
        return;
    // All three loaders must report the same reason in the form "Unable to open <path>: reason".
    for (int loader = 0; loader < 3; ++loader) {
        try {
            if (loader == 0)
                LoadXmlDocument(target);
            else if (loader == 1)
                XmlDocument::loadRecords(target, [](const XmlNode &) {});
            else
                RecordTable::load(target);
            QFAIL("read");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to open <%1>: %2").arg(target, reason));
        }
    }
    IniFile ini;
    // IniFile::load returns false instead of throwing and keeps the same reason in errorString.
    QVERIFY(!ini.load(target));
    QCOMPARE(ini.errorString(), reason);
}

QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
