/*
 * Tests the WML document form. WmlDocument writes a workflow tree, with its layers, shapes,
 * styles, named styles and textures, as XML text and reads it back into an engine's root workflow.
 * Helpers wrap a workflow body in a fixed wml/workflow envelope and pick the first shape of the
 * first layer, so each case can feed in a small hand-written document. Cases check the exact bytes
 * written, byte-stable round trips of a rich diagram, how missing or unreadable values read, what
 * an error leaves behind, and limits on nesting depth and number size. Others cover file and
 * clipboard transport and how named styles and textures follow paste and undo; the Wml colour and
 * float helpers are checked directly.
 */
#include "AppError.h"
#include "DiagramFixtures.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowCommands.h"
#include "TWorkflowStyleManager.h"
#include "TWorkflowStyleCommands.h"
#include "WmlDocument.h"
#include "WmlValues.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace DiagramFixtures;

namespace {

// Wraps a workflow body in the root element with its version attribute; the envelope carries no
// styles or textures element.
QByteArray wml(const QByteArray &workflowBody)
{
    return "<?xml version=\"1.0\"?>\n<wml wmlversion=\"1.0\"><workflow>" + workflowBody + "</workflow></wml>";
}

QByteArray oneObject(const QByteArray &objectXml)
{
    // Puts the given object markup into one visible layer named L.
    return wml("<layers><layer name=\"L\" visible=\"yes\">" + objectXml + "</layer></layers>");
}

// Returns the first object of the first layer, or null when it has none; cases with a single shape
// use it as that shape.
TWorkflowObject *onlyObject(TWorkflowEngineCore &engine)
{
    const auto &objects = firstLayer(engine)->Objects();
    return objects.empty() ? nullptr : objects.front().get();
}

// A diagram with every kind of content the document form can carry.
void buildRichDiagram(TWorkflowEngineCore &engine)
{
    TWorkflowStyleManager *styles = engine.Styles();
    // Two textures are added first so that index 1 exists below; the engines that read this
    // diagram are given the same two, in the same order, before reading.
    styles->AddTexture(QStringLiteral("textures/one.png"));
    styles->AddTexture(QStringLiteral("textures/two.png"));
    // Base must exist in any engine that reads this diagram, since derived inherits from it.
    styles->AddStyle(QStringLiteral("Base"))->Line()->SetWidth(2.5);

    TWorkflow *root = engine.RootWorkflow();
    root->PageInfo().Zoom = 1.25f;
    root->PageInfo().BgColor = 0x123456;
    root->PageInfo().PageWidth = 1024;
    root->PageInfo().PageHeight = 768;
    TWorkflowLayer *background = root->Layers()->Item(0);
    TWorkflowLayer *second = root->Layers()->AddLayer();
    // The name holds & and <, so the writer's escaping of attribute values is exercised.
    second->SetName(QStringLiteral("Notes & <more>"));
    second->SetVisible(false);
    second->SetPrint(false);
    second->SetLocked(true);
    // The second layer is made active, so the active layer reference is not simply the first
    // layer.
    root->SetActiveLayer(second);

    // The text mixes a newline, quotes, & and <, to exercise escaping in element content.
    TWorkflowRectangle *plain = addRect(background, 10, 20, 100, 50, QStringLiteral("Line one\nline \"two\" & <three>"));
    TObjectInfo &info = plain->Info();
    info.Name = QStringLiteral("Start");
    info.ProtectWidth = true;
    info.ProtectDeletion = true;
    // The comment contains ]]>, which cannot appear inside a CDATA section, so the writer's text
    // escaping must handle it.
    info.Metadata = {QStringLiteral("Title"), QStringLiteral("a, b"), QStringLiteral("Comment ]]> here")};
    info.Hyperlink = {QStringLiteral("http://example.org/?a=1&b=2"), QStringLiteral("_blank"), true};
    // A default custom property is added; such properties are not written (see
    // customPropertiesNotKept), so it drops out of both written forms alike.
    info.CustomProperties.push_back({});

    TWorkflowStyle *s = plain->Style();
    s->Fill()->SetKind(fkGradient);
    TWGradientProperty *g = s->Fill()->Gradient();
    g->GradientStyle = wgsDiamond;
    g->GradientMode = 2;
    g->WrapMode = 3;
    g->GammaCorrect = true;
    g->FocusX = 0.1f;
    g->FocusY = 0.75f;
    g->SetHasTransform(true);
    // Three transform entries of different kinds, which must come back in this order.
    g->Transformation()->Add(ttTranslate, 10, 0);
    g->Transformation()->Add(ttRotate, 45.5f, 0);
    g->Transformation()->Add(ttScale, 2, 0.5f);
    // One stop is added to the default gradient; the copy is expected to read 3 stops in all.
    g->AddStop(0x80FF8000, 0.1f, true);
    s->Shadow()->SetKind(fkHatch);
    s->Shadow()->Hatch()->HatchStyle = 5;
    s->Shadow()->Hatch()->ForeColor = 0x11223344;
    // A negative offset and a hidden shadow check signed and boolean values.
    s->Shadow()->SetOffsetX(-3);
    s->Shadow()->SetVisible(false);
    s->Line()->SetKind(fkTexture);
    s->Line()->Texture()->Texture = styles->Texture(1);
    s->Line()->Texture()->WrapMode = 4;
    s->Line()->Texture()->SetHasTransform(true);
    s->Line()->Texture()->Transformation()->Add(ttScale, 0.5f, 0.5f);
    s->Line()->SetWidth(0.75);
    s->Line()->SetDashStyle(3);
    s->Line()->SetStartCap(2);
    // Start and end caps get different values, so swapped fields would show.
    s->Line()->SetEndCap(0x14);
    s->Font()->SetFontName(QStringLiteral("Liberation Sans"));
    s->Font()->SetSize(14);
    // The four font style flags are set to mixed values.
    s->Font()->SetStyle({true, false, true, false});
    s->Font()->SetColor(0x0000FF);
    s->Font()->SetOrientation(900);
    s->Font()->SetCharSpacing(2);
    s->Font()->SetBackground(0x00FF00);
    s->Font()->SetHasBackground(true);
    s->Paragraph()->SetMargins({1, 2, 3, 4});
    s->Paragraph()->SetWrap(false);
    s->Paragraph()->SetSingleLine(true);
    s->Paragraph()->SetVAlign(wpvBottom);
    s->Paragraph()->SetHAlign(wphRight);
    // The three ellipsis flags are set to mixed values.
    s->Paragraph()->SetEllipsis({true, false, true});

    TWorkflowRectangle *derived = addRect(background, 200, 20, 80, 40, QStringLiteral("Derived"));
    derived->Style()->SetInheritName(QStringLiteral("Base"));
    // derived inherits Base but overrides its font and fill, while its other parts still inherit.
    derived->Style()->Font()->SetInherit(false);
    derived->Style()->Fill()->SetInherit(false);
    // A none fill is written as the object's own value, not as inherited.
    derived->Style()->Fill()->SetKind(fkNone);

    TWorkflowGroup *outer = addGroup(background);
    addRect(outer, 0, 200, 30, 30);
    // A group inside a group checks nested members and their order.
    TWorkflowGroup *inner = static_cast<TWorkflowGroup *>(outer->AddMember(std::make_unique<TWorkflowGroup>(outer)));
    addRect(inner, 40, 200, 30, 30)->Info().Name = QStringLiteral("inner");
    addRect(inner, 80, 210, 30, 30);

    TWorkflowRectangle *nested = addRect(second, 300, 300, 120, 60, QStringLiteral("Has a sub-workflow"));
    // A sub-workflow in a shape on the second layer, with another below it in deep, checks that
    // nested workflows and their parents come back.
    nested->SetHasSubworkflow(true);
    TWorkflow *sub = nested->Subworkflow();
    sub->PageInfo().Zoom = 0.5f;
    TWorkflowRectangle *deep = addRect(sub->Layers()->Item(0), 5, 5, 50, 50, QStringLiteral("Deep"));
    deep->SetHasSubworkflow(true);
    deep->Style()->Fill()->SetKind(fkTexture);
    // The deep shape fills with texture 0 from inside a sub-workflow, so texture links must
    // resolve through the nesting.
    deep->Style()->Fill()->Texture()->Texture = styles->Texture(0);
}

} // namespace

// Each private slot is one QtTest case; slots with a _data twin run once for each row it adds.
class tst_Wml : public QObject
{
    Q_OBJECT

private slots:
    void newWorkflowRoundTrip();
    void documentLayout();
    void richRoundTripIsByteStable();
    void hiddenLayers_data();
    void hiddenLayers();
    void blankNameNotWritten();
    void colourRule_data();
    void colourRule();
    void floatEncoding();
    void fillWithoutTypeIsNone();
    void gradientStopsSortedOnReading();
    void textureIndexOutOfRange();
    void thinLineWidthKept();
    void customPropertiesNotKept();
    void readingDefaults();
    void emptyLayersGetBackground();
    void noActiveLayerWritesFirst();
    void unknownClassSkipped();
    void errorKeepsWhatWasRead();
    void deepNestingRefused_data();
    void deepNestingRefused();
    void malformedDocuments_data();
    void malformedDocuments();
    void hugeNumbers();
    void fileAndClipboard();
    void styleLinksSurviveWriting();
    void markupVariants();
    void namedStylesAndTexturesRoundTrip();
    void olderDocumentWithoutManagerElements();
    void namedStyleErrors_data();
    void namedStyleErrors();
    void danglingInheritNameNamesTheObject();
    void hostileTexturePictures_data();
    void hostileTexturePictures();
    void pasteCarriesNamedStyle_data();
    void pasteCarriesNamedStyle();
    void undoRestoresNamedStyles();
    void pasteMapsTextures();
};

void tst_Wml::newWorkflowRoundTrip()
{
    TWorkflowEngineCore first;
    // A fresh engine's document: one default layer and no shapes.
    const QByteArray bytes = WmlDocument::SaveDocument(*first.RootWorkflow());
    TWorkflowEngineCore second;
    // LoadDocument replaces the second engine's layers with the ones read.
    WmlDocument::LoadDocument(*second.RootWorkflow(), bytes);
    TWorkflowLayerCollection *layers = second.RootWorkflow()->Layers();
    QCOMPARE(layers->Count(), 1);
    TWorkflowLayer *layer = layers->Item(0);
    QCOMPARE(layer->Name(), QStringLiteral("Background"));
    // Layer Ids are written and read back, not made anew.
    QCOMPARE(layer->Id(), firstLayer(first)->Id());
    QVERIFY(layer->Visible());
    QVERIFY(layer->Print());
    QVERIFY(!layer->Locked());
    // The only layer read is made active.
    QCOMPARE(second.RootWorkflow()->ActiveLayer(), layer);
}

void tst_Wml::documentLayout()
{
    TWorkflowEngineCore engine;
    // The values 1, 2, 3 and 4 are all different, so the order x, y, width, height is checked.
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 1, 2, 3, 4, QStringLiteral("T"));
    const QString text = QString::fromUtf8(WmlDocument::SaveDocument(*engine.RootWorkflow()));
    const QString layerId = Wml::FormatGuid(firstLayer(engine)->Id());
    // The start of the text must match exactly: the declaration, a blank line, the root with its
    // version, the active layer Id, page info with a new workflow's defaults (zoom 1, white, 600
    // by 800), then the layer with its flags written as yes or no.
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>\n\n<wml wmlversion=\"1.0\">\n<workflow>\n"
                                           "<activelayer>%1</activelayer>\n"
                                           "<pageinfo>\n<zoom>1</zoom>\n"
                                           "<bgcolor>rgb(255,255,255)</bgcolor>\n"
                                           "<pagewidth>600</pagewidth>\n"
                                           "<pageheight>800</pageheight>\n</pageinfo>\n"
                                           "<layers>\n<layer id=\"%1\" name=\"Background\" "
                                           "visible=\"yes\" print=\"yes\" locked=\"no\">\n")
                                .arg(layerId)));
    QVERIFY(text.contains(QStringLiteral("<object id=\"%1\" class=\"TWorkflowRectangle\" x=\"1\" y=\"2\" "
                                         "width=\"3\" height=\"4\" workflow=\"no\">\n")
                              .arg(Wml::FormatGuid(shape->Id()))));
    // A new shape has an opaque white solid fill; colours with alpha use the argb(...) form.
    QVERIFY(text.contains(QStringLiteral("<fill type=\"solid\">\n<color>argb(255,255,255,255)</color>\n")));
    // An empty properties element is written even when there are no custom properties.
    QVERIFY(text.contains(QStringLiteral("<properties/>\n")));
    QVERIFY(text.contains(QStringLiteral("<text>T</text>\n")));
    QVERIFY(text.endsWith(QStringLiteral("</wml>\n")));
}

void tst_Wml::richRoundTripIsByteStable()
{
    TWorkflowEngineCore engine;
    buildRichDiagram(engine);
    // first is the reference written form.
    const QByteArray first = WmlDocument::SaveDocument(*engine.RootWorkflow());

    TWorkflowEngineCore copy;
    // The copy is given the same textures, in the same order, and a style named Base before
    // reading.
    copy.Styles()->AddTexture(QStringLiteral("textures/one.png"));
    copy.Styles()->AddTexture(QStringLiteral("textures/two.png"));
    copy.Styles()->AddStyle(QStringLiteral("Base"));
    const QStringList warnings = WmlDocument::LoadDocument(*copy.RootWorkflow(), first);
    // No warnings means every element of the rich form was understood.
    QVERIFY(warnings.isEmpty());
    const QByteArray second = WmlDocument::SaveDocument(*copy.RootWorkflow());
    // Compared as strings, so a failure shows readable text; equality means writing stays stable
    // after one read.
    QCOMPARE(QString::fromUtf8(second), QString::fromUtf8(first));

    // Spot checks of what came back.
    TWorkflow *root = copy.RootWorkflow();
    QCOMPARE(root->ActiveLayer(), root->Layers()->Item(1));
    QCOMPARE(root->Layers()->Item(1)->Name(), QStringLiteral("Notes & <more>"));
    auto *plain = static_cast<TWorkflowRectangle *>(root->Layers()->Item(0)->Objects().at(0).get());
    QCOMPARE(plain->Text(), QStringLiteral("Line one\nline \"two\" & <three>"));
    QCOMPARE(plain->Info().Metadata.Comment, QStringLiteral("Comment ]]> here"));
    // The line's texture link is restored to the copy's own manager item at index 1.
    QCOMPARE(plain->Style()->Line()->Texture()->Texture, copy.Styles()->Texture(1));
    QCOMPARE(plain->Style()->Fill()->Gradient()->Stops.size(), size_t(3));
    QCOMPARE(plain->Style()->Font()->Orientation(), 900);
    auto *derived = static_cast<TWorkflowRectangle *>(root->Layers()->Item(0)->Objects().at(1).get());
    QCOMPARE(derived->Style()->ParentStyle(), copy.Styles()->FindStyle(QStringLiteral("Base")));
    // dynamic_cast confirms that the third object came back as a group.
    auto *outer = dynamic_cast<TWorkflowGroup *>(root->Layers()->Item(0)->Objects().at(2).get());
    QVERIFY(outer);
    QCOMPARE(outer->Children().size(), size_t(2));
    auto *nested = static_cast<TWorkflowRectangle *>(root->Layers()->Item(1)->Objects().at(0).get());
    QVERIFY(nested->HasSubworkflow());
    QCOMPARE(nested->Subworkflow()->PageInfo().Zoom, 0.5f);
    auto *deep = static_cast<TWorkflowRectangle *>(nested->Subworkflow()->Layers()->Item(0)->Objects().at(0).get());
    QVERIFY(deep->HasSubworkflow());
    // The deep sub-workflow's parent is the workflow it was nested in.
    QCOMPARE(deep->Subworkflow()->Parent(), nested->Subworkflow());
}

void tst_Wml::hiddenLayers_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("visible");
    QTest::newRow("yes") << QByteArray("visible=\"yes\"") << true;
    // A missing visible attribute reads as hidden.
    QTest::newRow("missing") << QByteArray() << false;
    // Only the exact lower-case "yes" counts as true.
    QTest::newRow("capitalised") << QByteArray("visible=\"Yes\"") << false;
}

void tst_Wml::hiddenLayers()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, visible);
    TWorkflowEngineCore engine;
    WmlDocument::LoadDocument(*engine.RootWorkflow(), wml("<layers><layer " + attributes + "/></layers>"));
    QCOMPARE(firstLayer(engine)->Visible(), visible);
    // print and locked are absent from every row, so they read false.
    QVERIFY(!firstLayer(engine)->Print());
    QVERIFY(!firstLayer(engine)->Locked());
    // A layer without a name attribute gets an empty name, not Background.
    QCOMPARE(firstLayer(engine)->Name(), QString());
}

void tst_Wml::blankNameNotWritten()
{
    TWorkflowEngineCore engine;
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 0, 0, 5, 5);
    // A name made only of spaces counts as blank.
    shape->Info().Name = QStringLiteral("   ");
    firstLayer(engine)->SetName(QStringLiteral("  "));
    const QByteArray bytes = WmlDocument::SaveDocument(*engine.RootWorkflow());
    // Neither the shape's name element nor the layer's name attribute is written.
    QVERIFY(!bytes.contains("<name>"));
    QVERIFY(!bytes.contains("name=\""));
    TWorkflowEngineCore copy;
    WmlDocument::LoadDocument(*copy.RootWorkflow(), bytes);
    // Reading back gives an empty name, not the spaces.
    QCOMPARE(onlyObject(copy)->Info().Name, QString());
}

void tst_Wml::colourRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("expected");
    // keep is the default passed to ParseArgb; rows whose text cannot be read must return it
    // unchanged.
    const quint32 keep = 0xFF010203;
    QTest::newRow("argb") << "argb(128,255,0,0)" << quint32(0x80FF0000);
    // Three parts are too few for argb, so the default comes back.
    QTest::newRow("three parts for argb") << "argb(1,2,3)" << keep;
    QTest::newRow("not a number") << "argb(1,2,3,x)" << keep;
    // A fifth number is ignored; the first four give alpha 255, then 1, 2 and 3.
    QTest::newRow("extra parts ignored") << "argb(255,1,2,3,4)" << quint32(0xFF010203);
    // Each part keeps its low 8 bits: 256 gives 0x00, 300 gives 0x2C, -1 gives 0xFF and 0 gives
    // 0x00, hence 0x002CFF00.
    QTest::newRow("low 8 bits") << "argb(256,300,-1,0)" << quint32(0x002CFF00);
    QTest::newRow("no closing bracket") << "argb(1,2,3,4" << keep;
    // An rgb(...) text is not accepted where argb is parsed.
    QTest::newRow("rgb for argb") << "rgb(1,2,3)" << keep;
    QTest::newRow("empty") << "" << keep;
}

void tst_Wml::colourRule()
{
    QFETCH(QString, text);
    QFETCH(quint32, expected);
    QCOMPARE(Wml::ParseArgb(text, 0xFF010203), expected);
    // The plain colour: red in the low byte.
    QCOMPARE(Wml::ParseRgb(QStringLiteral("rgb(300,0,0)"), 7), TColor(44));
    QCOMPARE(Wml::ParseRgb(QStringLiteral("rgb(1,2,x)"), 7), TColor(7));
    // rgb(1,2,3) packs as 0x030201: red is lowest and blue highest of the three.
    QCOMPARE(Wml::ParseRgb(QStringLiteral("rgb(1,2,3)"), 7), TColor(0x030201));
    QCOMPARE(Wml::FormatRgb(0x030201), QStringLiteral("rgb(1,2,3)"));
    // FormatArgb writes alpha first, then red, green and blue, which is the order ParseArgb reads.
    QCOMPARE(Wml::FormatArgb(0x80FF0001), QStringLiteral("argb(128,255,0,1)"));
}

void tst_Wml::floatEncoding()
{
    // The value is narrowed to single precision and written with 15 significant digits, so 0.1
    // shows the float's error as 0.100000001490116.
    QCOMPARE(Wml::FormatFloat(0.1), QStringLiteral("0.100000001490116"));
    // Whole values are written without a decimal point or trailing zeros.
    QCOMPARE(Wml::FormatFloat(1.0), QStringLiteral("1"));
    QCOMPARE(Wml::FormatFloat(0.5), QStringLiteral("0.5"));
    QCOMPARE(Wml::FormatFloat(-2.25), QStringLiteral("-2.25"));
    // Small and large magnitudes switch to an exponent written with a capital E.
    QCOMPARE(Wml::FormatFloat(1e-5), QStringLiteral("9.99999974737875E-6"));
    QCOMPARE(Wml::FormatFloat(1e20), QStringLiteral("1.00000002004088E20"));
    QCOMPARE(Wml::ParseFloat(QStringLiteral("abc")), 0.0f);
    // A number beyond single precision range reads as 0, just as unreadable text does.
    QCOMPARE(Wml::ParseFloat(QStringLiteral("1e300")), 0.0f);

    TWorkflowEngineCore engine;
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 0, 0, 5, 5);
    shape->Style()->Fill()->SetKind(fkGradient);
    // Stops[0] is the first stop's offset; 0.1f must be written in the same 15-digit form.
    shape->Style()->Fill()->Gradient()->Stops[0] = 0.1f;
    const QByteArray bytes = WmlDocument::SaveDocument(*engine.RootWorkflow());
    QVERIFY(bytes.contains("<stop offset=\"0.100000001490116\" color=\"argb(255,0,0,0)\"/>"));
    // Zoom 1 is written as "1".
    QVERIFY(bytes.contains("<zoom>1</zoom>"));
}

void tst_Wml::fillWithoutTypeIsNone()
{
    TWorkflowEngineCore engine;
    WmlDocument::LoadDocument(*engine.RootWorkflow(),
                              oneObject("<object class=\"TWorkflowRectangle\"><style><fill/></style></object>"));
    // With no type, the fill reads as none.
    QCOMPARE(onlyObject(engine)->Style()->Fill()->OwnKind(), fkNone);
    // A part element that is missing leaves the part alone.
    QCOMPARE(onlyObject(engine)->Style()->Line()->OwnKind(), fkSolid);
}

void tst_Wml::gradientStopsSortedOnReading()
{
    TWorkflowEngineCore engine;
    WmlDocument::LoadDocument(
        *engine.RootWorkflow(),
        oneObject("<object class=\"TWorkflowRectangle\"><style><fill type=\"gradient\"><gradient>"
                  "<type>bogus</type><stops><stop offset=\"1\" color=\"argb(255,255,0,0)\"/>"
                  "<stop offset=\"0\" color=\"argb(255,0,0,255)\"/><stop color=\"junk\"/></stops>"
                  "</gradient></fill></style></object>"));
    // The stops are given out of order: offset 1, offset 0, then one with no offset and an
    // unreadable colour.
    const TWGradientProperty *g = onlyObject(engine)->Style()->Fill()->Gradient();
    // An unknown gradient type reads as linear.
    QCOMPARE(g->GradientStyle, wgsLinear);
    // A stop without an offset reads at 0, and stops are sorted by offset, which gives 0, 0, 1.
    QCOMPARE(g->Stops, (std::vector<float>{0.0f, 0.0f, 1.0f}));
    // The stop at offset 1 keeps its red colour when sorted.
    QCOMPARE(g->Colors.back(), TArgb(0xFFFF0000));
    // Two stops share offset 0, so either may come first: the blue one, or the one whose
    // unreadable colour read as opaque black.
    QVERIFY(g->Colors[0] == 0xFF0000FF || g->Colors[0] == 0xFF000000);
}

void tst_Wml::textureIndexOutOfRange()
{
    TWorkflowEngineCore engine;
    engine.Styles()->AddTexture(QStringLiteral("a.png"));
    engine.Styles()->AddTexture(QStringLiteral("b.png"));
    // With two textures the valid indexes are 0 and 1; 3, -5 and 2 all fall outside.
    for (const char *index : {"3", "-5", "2"}) {
        // Each load replaces the layers, so onlyObject sees the shape from this pass.
        WmlDocument::LoadDocument(*engine.RootWorkflow(),
                                  oneObject(QByteArray("<object class=\"TWorkflowRectangle\"><style><fill "
                                                       "type=\"texture\"><texture index=\"")
                                            + index + "\"/></fill></style></object>"));
        const TWFillStyle *fill = onlyObject(engine)->Style()->Fill();
        // The fill keeps its texture kind even though no texture was found.
        QCOMPARE(fill->OwnKind(), fkTexture);
        // The index is passed as the failure message, so a failing row names its value.
        QVERIFY2(!fill->Texture()->Texture, index);
        // With no texture there is no brush to paint with.
        QVERIFY(!fill->CreateBrush(QRectF(0, 0, 10, 10)));
    }
}

void tst_Wml::thinLineWidthKept()
{
    TWorkflowEngineCore engine;
    WmlDocument::LoadDocument(*engine.RootWorkflow(),
                              oneObject("<object class=\"TWorkflowRectangle\"><style><line inherited=\"no\" "
                                        "type=\"solid\"><width>0.2</width></line></style></object>"));
    // The width goes through a float, so the expected value is 0.2f widened to double, not the
    // double 0.2.
    QCOMPARE(onlyObject(engine)->Style()->Line()->Width(), double(0.2f));
}

void tst_Wml::customPropertiesNotKept()
{
    TWorkflowEngineCore engine;
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 0, 0, 5, 5);
    TCustomPropertyItem item;
    item.Name = QStringLiteral("cost");
    // Any kind would do here, because the property is not written at all.
    item.Kind = ckCurrency;
    shape->Info().CustomProperties.push_back(item);
    TWorkflowEngineCore copy;
    WmlDocument::LoadDocument(*copy.RootWorkflow(), WmlDocument::SaveDocument(*engine.RootWorkflow()));
    // Custom properties are not part of the written form, so the copy has none.
    QVERIFY(onlyObject(copy)->Info().CustomProperties.empty());
    // The name table for custom kinds shows ckDouble as "Float".
    QCOMPARE(CustomKindNames().at(ckDouble), QStringLiteral("Float"));
}

void tst_Wml::readingDefaults()
{
    TWorkflowEngineCore engine;
    // Zoom is set to 3 first, so a missing zoom element must reset it and not keep it.
    engine.RootWorkflow()->PageInfo().Zoom = 3.0f;
    WmlDocument::LoadDocument(*engine.RootWorkflow(),
                              wml("<pageinfo><pagewidth>12x</pagewidth></pageinfo><layers><layer visible=\"yes\">"
                                  "<object class=\"TWorkflowRectangle\" id=\"not a guid\" x=\"5\" workflow=\"yes\">"
                                  "<head><protection><width>yes</width></protection></head>"
                                  "<workflow><layers><layer name=\"inner\"/></layers></workflow>"
                                  "</object></layer></layers>"));
    const TPageInfo &page = engine.RootWorkflow()->PageInfo();
    QCOMPARE(page.Zoom, 1.0f);          // missing zoom reads as 1
    QCOMPARE(page.PageWidth, 0);        // not an integer
    QCOMPARE(page.PageHeight, 800);     // missing keeps
    auto *shape = static_cast<TWorkflowRectangle *>(onlyObject(engine));
    QVERIFY(!shape->Id().isNull());     // unreadable GUID keeps the new one
    // A missing y reads as 0.
    QCOMPARE(shape->GetPosition(), QPoint(5, 0));
    QVERIFY(shape->Info().ProtectWidth);
    // Protections absent from the head read as false.
    QVERIFY(!shape->Info().ProtectHeight);
    QVERIFY(shape->HasSubworkflow());
    // workflow="yes" builds the sub-workflow from the nested element, here with one layer named
    // inner.
    QCOMPARE(shape->Subworkflow()->Layers()->Item(0)->Name(), QStringLiteral("inner"));
    // The first layer of a read sub-workflow is made active.
    QCOMPARE(shape->Subworkflow()->ActiveLayer(), shape->Subworkflow()->Layers()->Item(0));
}

void tst_Wml::emptyLayersGetBackground()
{
    TWorkflowEngineCore engine;
    // A shape on the existing layer lets the test see that the layer was replaced.
    addRect(firstLayer(engine), 0, 0, 5, 5);
    // An empty layers element discards every layer and leaves one fresh Background layer.
    WmlDocument::LoadDocument(*engine.RootWorkflow(), wml("<layers/>"));
    QCOMPARE(engine.RootWorkflow()->Layers()->Count(), 1);
    QCOMPARE(firstLayer(engine)->Name(), QStringLiteral("Background"));
    QVERIFY(firstLayer(engine)->Objects().empty());
    QCOMPARE(engine.RootWorkflow()->ActiveLayer(), firstLayer(engine));
    // A document without "layers" keeps the layers as they are.
    TWorkflowLayer *before = firstLayer(engine);
    // wml("") has no layers element at all.
    WmlDocument::LoadDocument(*engine.RootWorkflow(), wml(""));
    QCOMPARE(firstLayer(engine), before);
}

void tst_Wml::noActiveLayerWritesFirst()
{
    TWorkflowEngineCore engine;
    TWorkflowLayerCollection *layers = engine.RootWorkflow()->Layers();
    // A second layer is added, so deleting the first still leaves one.
    layers->AddLayer();
    layers->DeleteLayer(0, true); // the active layer goes: none is active
    QVERIFY(!engine.RootWorkflow()->ActiveLayer());
    const QByteArray bytes = WmlDocument::SaveDocument(*engine.RootWorkflow());
    // With no active layer, the writer names the first layer as active.
    QVERIFY(bytes.contains("<activelayer>" + Wml::FormatGuid(layers->Item(0)->Id()).toUtf8() + "</activelayer>"));
}

void tst_Wml::unknownClassSkipped()
{
    TWorkflowEngineCore engine;
    const QStringList warnings = WmlDocument::LoadDocument(
        *engine.RootWorkflow(),
        oneObject("<object class=\"TWorkflowEllipse\"/><object class=\"TWorkflowRectangle\" x=\"7\"/>"
                  "<object class=\"TWorkflowGroup\"><object/><object class=\"TWorkflowRectangle\"/></object>"));
    // Two warnings, one for the unknown class and one for the classless object; the first names
    // the class.
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.first().contains(QStringLiteral("TWorkflowEllipse")));
    // The rectangle and the group remain on the layer.
    QCOMPARE(firstLayer(engine)->Objects().size(), size_t(2));
    // The rectangle comes first, since the skipped shape added nothing.
    QCOMPARE(onlyObject(engine)->GetPosition().x(), 7);
}

void tst_Wml::errorKeepsWhatWasRead()
{
    TWorkflowEngineCore engine;
    // The middle shape inherits a style the engine does not hold, so the first shape is read
    // before the error and the third never is.
    const QByteArray doc = oneObject("<object class=\"TWorkflowRectangle\" x=\"1\"/>"
                                     "<object class=\"TWorkflowRectangle\" x=\"2\"><style inherit=\"Nope\"/></object>"
                                     "<object class=\"TWorkflowRectangle\" x=\"3\"/>");
    try {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), doc);
        QFAIL("a missing parent style was accepted");
    } catch (const AppError &e) {
        // The documented message first, then where (danglingInheritNameNamesTheObject).
        QVERIFY2(e.message().startsWith(QStringLiteral("Please assign a parent style for inheritance first. It concerns "
                                                       "the style of the object {")),
                 qPrintable(e.message()));
    }
    // Only the first shape stays.
    QCOMPARE(firstLayer(engine)->Objects().size(), size_t(1));
    // After the error, the layer read so far is active.
    QCOMPARE(engine.RootWorkflow()->ActiveLayer(), firstLayer(engine));

    // An error before any layer was read still leaves a layer to work on.
    TWorkflowEngineCore other;
    // Here the error comes inside the very first layer.
    QVERIFY_THROWS_EXCEPTION(
        AppError, WmlDocument::LoadDocument(*other.RootWorkflow(),
                                            wml("<layers><layer><object class=\"TWorkflowRectangle\">"
                                                "<style inherit=\"x\"/></object></layer></layers>")));
    // Still exactly one layer, and it is active.
    QCOMPARE(other.RootWorkflow()->Layers()->Count(), 1);
    QVERIFY(other.RootWorkflow()->ActiveLayer());
}

void tst_Wml::deepNestingRefused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("message");
    QByteArray groups;
    // 200 nested groups, far past the 64-level limit.
    for (int i = 0; i < 200; ++i)
        groups += "<object class=\"TWorkflowGroup\">";
    for (int i = 0; i < 200; ++i)
        groups += "</object>";
    QTest::newRow("groups") << oneObject(groups) << "more than 64 levels";

    QByteArray flows;
    // 100 nested sub-workflows, also past 64.
    for (int i = 0; i < 100; ++i)
        flows += "<layers><layer><object class=\"TWorkflowRectangle\" workflow=\"yes\"><workflow>";
    for (int i = 0; i < 100; ++i)
        flows += "</workflow></object></layer></layers>";
    QTest::newRow("sub-workflows") << wml(flows) << "more than 64 levels";

    // 200000 unclosed elements hit the XML reader's own depth limit, which has a message of its
    // own.
    QByteArray elements = "<wml>";
    for (int i = 0; i < 200000; ++i)
        elements += "<a>";
    QTest::newRow("elements") << elements << "nested too deeply";
}

void tst_Wml::deepNestingRefused()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, message);
    TWorkflowEngineCore engine;
    try {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), document);
        QFAIL("deep nesting accepted");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // After the refusal the root still has an active layer.
    QVERIFY(engine.RootWorkflow()->ActiveLayer());
    // What was read stays and can be written again.
    QVERIFY(!WmlDocument::SaveDocument(*engine.RootWorkflow()).isEmpty());
}

void tst_Wml::malformedDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    // The rows cover empty input, broken nesting, a DTD with an entity, unknown or invalid
    // references, unquoted or repeated attributes, two roots, text outside the root, another root
    // name, < inside an attribute and an unterminated comment.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<wml><workflow>");
    QTest::newRow("mismatch") << QByteArray("<wml><workflow></wml></workflow>");
    // A document type declaration is refused even when it only declares a small entity.
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE wml [<!ENTITY a \"aaaa\">]><wml>&a;</wml>");
    QTest::newRow("entity") << QByteArray("<wml>&bogus;</wml>");
    QTest::newRow("bad reference") << QByteArray("<wml>&#0;</wml>");
    QTest::newRow("attribute") << QByteArray("<wml a=b/>");
    QTest::newRow("duplicate attribute") << QByteArray("<wml a=\"1\" a=\"2\"/>");
    QTest::newRow("two roots") << QByteArray("<wml/><wml/>");
    QTest::newRow("text outside") << QByteArray("x<wml/>");
    // The root element must be wml.
    QTest::newRow("other root") << QByteArray("<xml/>");
    QTest::newRow("lt in attribute") << QByteArray("<wml a=\"<\"/>");
    QTest::newRow("cut comment") << QByteArray("<wml><!-- </wml>");
}

void tst_Wml::malformedDocuments()
{
    QFETCH(QByteArray, document);
    TWorkflowEngineCore engine;
    TWorkflowLayer *layer = firstLayer(engine);
    // The file name is passed only for the error text.
    QVERIFY_THROWS_EXCEPTION(AppError, WmlDocument::LoadDocument(*engine.RootWorkflow(), document, "bad.wml"));
    // Markup errors are found before anything changes.
    QCOMPARE(firstLayer(engine), layer);
}

void tst_Wml::hugeNumbers()
{
    TWorkflowEngineCore engine;
    // Every number is at or past a limit: a zoom beyond float range, the largest and smallest
    // 32-bit coordinates, a height past 32 bits, the largest shadow offset and a line width near
    // the float maximum.
    WmlDocument::LoadDocument(
        *engine.RootWorkflow(),
        wml("<pageinfo><zoom>1e39</zoom><pagewidth>2147483647</pagewidth></pageinfo><layers><layer>"
            "<object class=\"TWorkflowRectangle\" x=\"2147483647\" y=\"-2147483648\" width=\"2147483647\" "
            "height=\"99999999999999999999\"><style><shadow type=\"solid\"><xoffset>2147483647</xoffset>"
            "</shadow><line type=\"solid\"><width>3e38</width></line></style></object></layer></layers>"));
    // 1e39 is outside float range, so the zoom reads as 0.
    QCOMPARE(engine.RootWorkflow()->PageInfo().Zoom, 0.0f);
    TWorkflowObject *shape = onlyObject(engine);
    // A height that does not fit in 32 bits reads as 0.
    QCOMPARE(shape->Height(), 0);
    // Geometry stays computable: nothing overflows.
    const Workflow::Rect bounds = shape->GetBounds(true);
    // Bounds of a shape at the 32-bit edges still keep right no less than left.
    QVERIFY(bounds.right >= bounds.left);
    // These calls must finish without overflowing; their results are not checked.
    shape->GetPaintBounds();
    shape->HitTest(0, 0);
    // Offsetting by the largest int must still leave X within kCoordinateLimit.
    shape->OffsetBy(2147483647, 2147483647);
    QVERIFY(shape->X() <= Workflow::kCoordinateLimit);
    QVERIFY(!WmlDocument::SaveDocument(*engine.RootWorkflow()).isEmpty());
}

void tst_Wml::fileAndClipboard()
{
    TWorkflowEngineCore engine;
    buildRichDiagram(engine);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("diagram.wml"));
    // Written into a temporary directory that is removed when dir goes out of scope.
    WmlDocument::SaveDocumentToFile(*engine.RootWorkflow(), file);
    TWorkflowEngineCore copy;
    copy.Styles()->AddTexture(QStringLiteral("textures/one.png"));
    copy.Styles()->AddTexture(QStringLiteral("textures/two.png"));
    // The copy is prepared as in richRoundTripIsByteStable.
    copy.Styles()->AddStyle(QStringLiteral("Base"));
    WmlDocument::LoadDocumentFromFile(*copy.RootWorkflow(), file);
    // The copy read from file writes as many bytes as the source.
    QCOMPARE(WmlDocument::SaveDocument(*copy.RootWorkflow()).size(),
             WmlDocument::SaveDocument(*engine.RootWorkflow()).size());
    // A missing file throws AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, WmlDocument::LoadDocumentFromFile(*copy.RootWorkflow(), file + ".missing"));

    // CreateMimeData returns a new object, and the unique_ptr deletes it.
    std::unique_ptr<QMimeData> data(WmlDocument::CreateMimeData(*engine.RootWorkflow()));
    QVERIFY(WmlDocument::HasDocument(data.get()));
    // The clipboard payload is the same bytes that SaveDocument writes.
    QCOMPARE(WmlDocument::DocumentBytes(data.get()), WmlDocument::SaveDocument(*engine.RootWorkflow()));
    QCOMPARE(WmlDocument::ClipboardDescription(), QStringLiteral("WML FORMAT"));
    // The payload also travels under a format named "WML FORMAT", and a clipboard
    // offering only that one still pastes.
    QVERIFY(data->formats().contains(QStringLiteral("application/x-qt-windows-mime;value=\"WML FORMAT\"")));
    QMimeData named;
    named.setData(QStringLiteral("application/x-qt-windows-mime;value=\"WML FORMAT\""), "<wml/>");
    // A mime data offering only the named format is enough for HasDocument and DocumentBytes.
    QVERIFY(WmlDocument::HasDocument(&named));
    QCOMPARE(WmlDocument::DocumentBytes(&named), QByteArray("<wml/>"));
    QMimeData text;
    text.setText(QStringLiteral("x"));
    // Plain text is not taken as a document.
    QVERIFY(!WmlDocument::HasDocument(&text));
}

void tst_Wml::styleLinksSurviveWriting()
{
    TWorkflowEngineCore engine;
    // Base has a green fill.
    engine.Styles()->AddStyle(QStringLiteral("Base"))->Fill()->SetColor(0xFF00FF00);
    TWorkflowRectangle *overriding = addRect(firstLayer(engine), 0, 0, 5, 5);
    overriding->Style()->SetInheritName(QStringLiteral("Base"));
    // The fill stops inheriting and becomes red, while the other parts keep inheriting.
    overriding->Style()->Fill()->SetInherit(false);
    overriding->Style()->Fill()->SetColor(0xFFFF0000);
    TWorkflowRectangle *nested = addRect(firstLayer(engine), 10, 0, 5, 5);
    nested->SetHasSubworkflow(true);
    // A shape inside a sub-workflow also inherits Base, so deleting the style must reach nested
    // workflows.
    TWorkflowRectangle *inner = addRect(nested->Subworkflow()->Layers()->Item(0), 0, 0, 5, 5);
    inner->Style()->SetInheritName(QStringLiteral("Base"));

    // An own fill in a style with a parent comes back as its own.
    TWorkflowEngineCore copy;
    // Base exists in the copy, so the inherit link resolves on reading.
    copy.Styles()->AddStyle(QStringLiteral("Base"));
    WmlDocument::LoadDocument(*copy.RootWorkflow(), WmlDocument::SaveDocument(*engine.RootWorkflow()));
    const TWorkflowStyle *read = onlyObject(copy)->Style();
    QVERIFY(read->ParentStyle());
    QVERIFY(!read->Fill()->Inherit());
    QCOMPARE(read->Fill()->Color(), TArgb(0xFFFF0000));
    QVERIFY(read->Line()->Inherit());

    // Deleting the parent style leaves documents that read back, nested workflows included.
    engine.Styles()->DeleteStyle(engine.Styles()->FindStyle(QStringLiteral("Base")));
    QCOMPARE(inner->Style()->InheritName(), QString());
    const QByteArray bytes = WmlDocument::SaveDocument(*engine.RootWorkflow());
    // Once the link is gone, no part is written as inherited.
    QVERIFY(!bytes.contains("inherited=\"yes\""));
    TWorkflowEngineCore third;
    WmlDocument::LoadDocument(*third.RootWorkflow(), bytes);
    // The document reads back and writes the same bytes again.
    QCOMPARE(WmlDocument::SaveDocument(*third.RootWorkflow()), bytes);
}

void tst_Wml::markupVariants()
{
    // Another writer's spelling: BOM, CR LF, comments, single quotes, references, CDATA.
    const QByteArray doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- saved elsewhere -->\r\n"
                           "<wml wmlversion='1.0'><workflow><layers>\r\n"
                           "<layer name='A &amp; B&#10;&#x43;' visible='yes'>"
                           "<object class='TWorkflowRectangle'><text>x<!-- c --><![CDATA[<y>]]>&lt;z&gt;\r\nw</text>"
                           "<head><name>  </name></head></object></layer></layers></workflow></wml>";
    TWorkflowEngineCore engine;
    WmlDocument::LoadDocument(*engine.RootWorkflow(), doc);
    // &amp; and the character references &#10; and &#x43; are resolved in attribute values.
    QCOMPARE(firstLayer(engine)->Name(), QStringLiteral("A & B\nC"));
    auto *shape = static_cast<TWorkflowRectangle *>(onlyObject(engine));
    // The comment inside the text is dropped, CDATA is taken literally, &lt; and &gt; are
    // resolved, and CR LF becomes one newline.
    QCOMPARE(shape->Text(), QStringLiteral("x<y><z>\nw"));
    // A blank name read from a file is kept as it is; only writing leaves it out.
    QCOMPARE(shape->Info().Name, QStringLiteral("  "));
}

void tst_Wml::namedStylesAndTexturesRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // pictures holds a 4 by 4 green image for the texture.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 0));
    QVERIFY(picture.save(dir.filePath(QStringLiteral("pictures/green.png"))));
    const QString docFile = dir.filePath(QStringLiteral("diagram.wml"));

    TWorkflowEngineCore engine;
    TWorkflowStyleManager *styles = engine.Styles();
    // The document file exists first, so the texture is stored relative to it.
    engine.SetDocumentFileName(docFile);
    WmlDocument::SaveDocumentToFile(*engine.RootWorkflow(), docFile);
    TTextureItem *texture = styles->AddTexture(dir.filePath(QStringLiteral("pictures/green.png")));
    // The path is kept relative to the document's directory.
    QCOMPARE(texture->Filename(), QStringLiteral("pictures/green.png"));
    // The picture is loaded when the texture is added.
    QVERIFY(texture->HasImage());
    // A leaf listed before the styles it inherits from.
    TWorkflowStyle *leaf = styles->AddStyle(QStringLiteral("Leaf"));
    // The name holds & and <, to exercise escaping.
    TWorkflowStyle *base = styles->AddStyle(QStringLiteral("Base & <Co>"));
    base->Line()->SetWidth(3.5);
    base->Fill()->SetKind(fkTexture);
    base->Fill()->Texture()->Texture = texture;
    TWorkflowStyle *middle = styles->AddStyle(QStringLiteral("Middle"));
    // This builds the chain Leaf, then Middle, then Base.
    middle->SetInheritName(base->Name());
    middle->Font()->SetInherit(false);
    middle->Font()->SetSize(17);
    leaf->SetInheritName(QStringLiteral("Middle"));
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 10, 10, 40, 40, QStringLiteral("styled"));
    shape->Style()->SetInheritName(QStringLiteral("Leaf"));
    // Saved again now that styles and textures exist.
    WmlDocument::SaveDocumentToFile(*engine.RootWorkflow(), docFile);
    const QByteArray first = WmlDocument::SaveDocument(*engine.RootWorkflow());
    // The manager's elements come before the workflow that needs them.
    QVERIFY(first.indexOf("<textures>") < first.indexOf("<styles>"));
    QVERIFY(first.indexOf("<styles>") < first.indexOf("<workflow>"));

    TWorkflowEngineCore copy;
    // Reading from the file finds the picture relative to it and records the file name in the
    // copy.
    WmlDocument::LoadDocumentFromFile(*copy.RootWorkflow(), docFile);
    QCOMPARE(copy.DocumentFileName(), docFile);
    // The copy writes exactly the same bytes as the source.
    QCOMPARE(WmlDocument::SaveDocument(*copy.RootWorkflow()), first);
    TWorkflowStyleManager *read = copy.Styles();
    QCOMPARE(read->TextureCount(), 1);
    QVERIFY(read->Texture(0)->HasImage());
    QCOMPARE(read->Texture(0)->Image().pixelColor(1, 1), QColor(0, 128, 0));
    // Style lookup ignores case, so "leaf" finds Leaf.
    const TWorkflowStyle *readLeaf = read->FindStyle(QStringLiteral("leaf"));
    QVERIFY(readLeaf);
    QCOMPARE(readLeaf->ParentStyle(), read->FindStyle(QStringLiteral("Middle")));
    QCOMPARE(readLeaf->ParentStyle()->ParentStyle(), read->FindStyle(QStringLiteral("Base & <Co>")));
    const TWorkflowStyle *object = onlyObject(copy)->Style();
    QCOMPARE(object->ParentStyle(), readLeaf);
    // The width 3.5 comes from Base through Middle and Leaf.
    QCOMPARE(object->Line()->Width(), 3.5);
    // The size 17 comes from Middle's own font.
    QCOMPARE(object->Font()->Size(), 17);
    QCOMPARE(object->Fill()->Kind(), fkTexture);
    // Resolve follows the chain to the part that holds the fill, Base's, whose texture is the
    // copy's texture 0.
    QCOMPARE(object->Fill()->Resolve()->Texture()->Texture, read->Texture(0));
    // With a loaded picture, a brush can be made.
    QVERIFY(object->Fill()->CreateBrush(QRectF(0, 0, 10, 10)));
}

void tst_Wml::olderDocumentWithoutManagerElements()
{
    // A diagram without named styles or textures is written as it always was.
    TWorkflowEngineCore plain;
    addRect(firstLayer(plain), 0, 0, 10, 10);
    const QByteArray bytes = WmlDocument::SaveDocument(*plain.RootWorkflow());
    // A manager with nothing in it writes neither element.
    QVERIFY(!bytes.contains("<styles"));
    QVERIFY(!bytes.contains("<textures"));

    // Reading such a document leaves what the manager holds alone.
    TWorkflowEngineCore engine;
    engine.Styles()->AddStyle(QStringLiteral("Base"))->Line()->SetWidth(4);
    engine.Styles()->AddTexture(QStringLiteral("t.png"));
    // The document has no styles element, so the object links to the Base already held by the
    // manager.
    WmlDocument::LoadDocument(*engine.RootWorkflow(),
                              oneObject("<object class=\"TWorkflowRectangle\"><style inherit=\"Base\"/></object>"));
    QCOMPARE(engine.Styles()->TextureCount(), 1);
    // Base keeps its width 4, and the shape resolves to it.
    QCOMPARE(engine.Styles()->FindStyle(QStringLiteral("Base"))->Line()->Width(), 4.0);
    QCOMPARE(onlyObject(engine)->Style()->Line()->Width(), 4.0);
}

void tst_Wml::namedStyleErrors_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("message");
    const QString cycle = QStringLiteral("A style cannot inherit from itself.");
    const QString noParent = QStringLiteral("Please assign a parent style for inheritance first.");
    // A inherits B and B inherits A; the message names B.
    QTest::newRow("cycle") << QByteArray("<style name=\"A\" inherit=\"B\"/><style name=\"B\" inherit=\"A\"/>")
                           << cycle + QStringLiteral(" It concerns the style \"B\".");
    // Inheriting from "a" is inheriting from A itself, since names match regardless of case.
    QTest::newRow("self") << QByteArray("<style name=\"A\" inherit=\"a\"/>")
                          << cycle + QStringLiteral(" It concerns the style \"A\".");
    // The documented message, and which style it is about: the rest of the diagram
    // is not read, so the user must learn where to look.
    QTest::newRow("unknown parent")
        << QByteArray("<style name=\"A\" inherit=\"Nope\"/>")
        << noParent + QStringLiteral(" It concerns the style \"A\". It inherits from \"Nope\", which the diagram does not hold.");
}

void tst_Wml::namedStyleErrors()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, message);
    TWorkflowEngineCore engine;
    // Each row's styles are followed by one style with no name and one with a blank name, then an
    // empty workflow.
    const QByteArray doc = "<wml><styles>" + styles + "<style/><style name=\" \"/></styles><workflow/></wml>";
    try {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), doc);
        QFAIL("a bad style chain was accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
    // Blank names are never added, and the diagram still has a layer to work on.
    QVERIFY(!engine.Styles()->FindStyle(QStringLiteral(" ")));
    // Even after the error the workflow has one layer.
    QCOMPARE(engine.RootWorkflow()->Layers()->Count(), 1);
    // Whatever chain was built can be resolved without looping.
    for (TWorkflowStyle *style : engine.Styles()->Styles()->Items())
        QVERIFY(style->Fill()->Resolve());
}

void tst_Wml::danglingInheritNameNamesTheObject()
{
    // A shape inheriting from a style the document does not hold: the message
    // names the shape, so the user can find it in the file.
    TWorkflowEngineCore engine;
    const QByteArray doc = oneObject("<object class=\"TWorkflowRectangle\" id=\"{0000000A-0000-4000-8000-000000000001}\">"
                                     "<head><name>Build</name></head><style inherit=\"Gone\"/></object>");
    try {
        WmlDocument::LoadDocument(*engine.RootWorkflow(), doc);
        QFAIL("a dangling inherit name was accepted");
    } catch (const AppError &e) {
        // The message names the object by its head name and its Id as written, then the missing
        // parent's name.
        QCOMPARE(e.message(), QStringLiteral("Please assign a parent style for inheritance first. It concerns the style of "
                                             "\"Build\" {0000000A-0000-4000-8000-000000000001}. It inherits from "
                                             "\"Gone\", which the diagram does not hold."));
    }
}

void tst_Wml::hostileTexturePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // No file exists at all.
    QTest::newRow("missing") << QStringLiteral("none.png") << QByteArray();
    // A directory stands where a picture file is expected.
    QTest::newRow("directory") << QStringLiteral("folder") << QByteArray();
    // A device file stands where a picture file is expected.
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray();
    QTest::newRow("broken png") << QStringLiteral("broken.png") << QByteArray("\x89PNG\r\n\x1a\nnot really", 18);
    // The header announces 60000 by 60000 pixels but only two bytes of data follow.
    QTest::newRow("huge dimensions") << QStringLiteral("huge.pgm") << QByteArray("P5\n60000 60000\n255\n\x01\x02");
    QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray("");
}

void tst_Wml::hostileTexturePictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    // Files are written for rows with content and for the empty row; the other rows rely on what
    // already exists or on nothing.
    if (!content.isNull() || name == QStringLiteral("empty.png")) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString docFile = dir.filePath(QStringLiteral("d.wml"));
    QFile doc(docFile);
    QVERIFY(doc.open(QIODevice::WriteOnly));
    // The document points texture 0 at the named file and fills one shape with it.
    doc.write("<wml><textures><texture filename=\"" + name.toUtf8() + "\"/></textures><workflow><layers><layer>"
              "<object class=\"TWorkflowRectangle\"><style><fill type=\"texture\"><texture index=\"0\"/></fill>"
              "</style></object></layer></layers></workflow></wml>");
    doc.close();

    TWorkflowEngineCore engine;
    WmlDocument::LoadDocumentFromFile(*engine.RootWorkflow(), docFile);
    // The texture entry is kept even though its picture did not load, and reading does not fail.
    QCOMPARE(engine.Styles()->TextureCount(), 1);
    QCOMPARE(engine.Styles()->Texture(0)->Filename(), name);
    QVERIFY(!engine.Styles()->Texture(0)->HasImage());
    const TWFillStyle *fill = onlyObject(engine)->Style()->Fill();
    QCOMPARE(fill->Texture()->Texture, engine.Styles()->Texture(0));
    // Without an image, no brush is made.
    QVERIFY(!fill->CreateBrush(QRectF(0, 0, 10, 10)));
}

void tst_Wml::pasteCarriesNamedStyle_data()
{
    QTest::addColumn<bool>("targetHasStyle");
    QTest::addColumn<double>("expectedWidth");
    // Base's width 6 comes with the paste when the target has no such style.
    QTest::newRow("new to the target") << false << 6.0;
    // The target's "base" matches Base regardless of case and keeps its width 2.
    QTest::newRow("the target's own wins") << true << 2.0;
}

void tst_Wml::pasteCarriesNamedStyle()
{
    QFETCH(bool, targetHasStyle);
    QFETCH(double, expectedWidth);
    TWorkflowEngineCore source;
    source.Styles()->AddStyle(QStringLiteral("Base"))->Line()->SetWidth(6);
    source.Styles()->AddStyle(QStringLiteral("Derived"))->SetInheritName(QStringLiteral("Base"));
    TWorkflowRectangle *shape = addRect(firstLayer(source), 0, 0, 20, 20);
    shape->Style()->SetInheritName(QStringLiteral("Derived"));
    source.Selection()->Add(shape);
    // The payload carries the shape together with the named styles it needs.
    const QByteArray payload = TWorkflowCommands::CopySelection(source);

    TWorkflowEngineCore target;
    if (targetHasStyle)
        target.Styles()->AddStyle(QStringLiteral("base"))->Line()->SetWidth(2);
    // Paste returns the number of shapes pasted.
    QCOMPARE(TWorkflowCommands::Paste(target, payload, 0), 1);
    const TWorkflowStyle *pasted = onlyObject(target)->Style();
    // Derived was added to the target and linked to the target's Base, whichever one that is.
    QCOMPARE(pasted->ParentStyle(), target.Styles()->FindStyle(QStringLiteral("Derived")));
    QCOMPARE(pasted->ParentStyle()->ParentStyle(), target.Styles()->FindStyle(QStringLiteral("Base")));
    QCOMPARE(pasted->Line()->Width(), expectedWidth);
    // The target's document now reads back on its own.
    TWorkflowEngineCore reread;
    WmlDocument::LoadDocument(*reread.RootWorkflow(), WmlDocument::SaveDocument(*target.RootWorkflow()));
    // The target's saved document reads into an empty engine with the same width, so the styles
    // went into its own document.
    QCOMPARE(onlyObject(reread)->Style()->Line()->Width(), expectedWidth);
}

void tst_Wml::undoRestoresNamedStyles()
{
    // Named styles are part of each step: undo brings back the style as the step
    // found it, and the same style object, so every link to it holds.
    TWorkflowEngineCore engine;
    TWorkflowStyle *base = engine.Styles()->AddStyle(QStringLiteral("Base"));
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 0, 0, 20, 20);
    shape->Style()->SetInheritName(QStringLiteral("Base"));
    engine.Selection()->Add(shape);
    // First step: deleting the shape.
    QVERIFY(TWorkflowCommands::DeleteSelection(engine));
    TWorkflowStyle values(nullptr, nullptr);
    values.Line()->SetWidth(5);
    TWorkflowStyleCommands::TStyleEdit edit;
    // Only Values is set on the edit, holding a line width of 5.
    edit.Values = &values;
    // Second step: editing Base.
    QVERIFY(TWorkflowStyleCommands::EditStyle(engine, QStringLiteral("Base"), edit));
    QCOMPARE(base->Line()->Width(), 5.0);
    QVERIFY(engine.UndoRedo()->Undo());
    // Undo restores the style into the same object, not a new one.
    QCOMPARE(engine.Styles()->FindStyle(QStringLiteral("Base")), base);
    // The line width is back to its default of 1.
    QCOMPARE(base->Line()->Width(), 1.0);
    QVERIFY(engine.UndoRedo()->Undo());
    // The second Undo brings back the shape, linked to that same Base.
    QCOMPARE(onlyObject(engine)->Style()->ParentStyle(), base);
}

void tst_Wml::pasteMapsTextures()
{
    TWorkflowEngineCore source;
    // The source has shared.png at index 0 and own.png at index 1.
    source.Styles()->AddTexture(QStringLiteral("shared.png"));
    TTextureItem *own = source.Styles()->AddTexture(QStringLiteral("own.png"));
    TWorkflowStyle *textured = source.Styles()->AddStyle(QStringLiteral("Textured"));
    textured->Line()->SetKind(fkTexture);
    textured->Line()->Texture()->Texture = own;
    TWorkflowRectangle *shape = addRect(firstLayer(source), 0, 0, 20, 20);
    shape->Style()->SetInheritName(QStringLiteral("Textured"));
    // Both the shape's own fill and its style's line use own.png, so both kinds of link must be
    // mapped.
    shape->Style()->Fill()->SetInherit(false);
    shape->Style()->Fill()->SetKind(fkTexture);
    shape->Style()->Fill()->Texture()->Texture = own;
    source.Selection()->Add(shape);
    const QByteArray payload = TWorkflowCommands::CopySelection(source);

    // The target has other textures at those indexes.
    TWorkflowEngineCore target;
    // The target has other.png at 0 and shared.png at 1, so the source's index 1 would point to
    // the wrong picture here.
    TTextureItem *other = target.Styles()->AddTexture(QStringLiteral("other.png"));
    TTextureItem *shared = target.Styles()->AddTexture(QStringLiteral("shared.png"));
    QCOMPARE(TWorkflowCommands::Paste(target, payload, 0), 1);
    // Textures are matched by file name: shared.png is found, and own.png is appended at index 2.
    QCOMPARE(target.Styles()->TextureCount(), 3);
    QCOMPARE(target.Styles()->Texture(0), other);
    QCOMPARE(target.Styles()->Texture(1), shared);
    TTextureItem *added = target.Styles()->Texture(2);
    QCOMPARE(added->Filename(), QStringLiteral("own.png"));
    const TWorkflowStyle *pasted = onlyObject(target)->Style();
    QCOMPARE(pasted->Fill()->Texture()->Texture, added);
    // The pasted style's line, resolved through Textured, also uses the new item.
    QCOMPARE(pasted->Line()->Resolve()->Texture()->Texture, added);

    // Pasting into the same diagram finds the same textures.
    QCOMPARE(TWorkflowCommands::Paste(source, payload, 5), 1);
    // No texture is added.
    QCOMPARE(source.Styles()->TextureCount(), 2);
    const TWorkflowStyle *again = firstLayer(source)->Objects().back()->Style();
    QCOMPARE(again->Fill()->Texture()->Texture, own);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_Wml)
#include "tst_wml.moc"
