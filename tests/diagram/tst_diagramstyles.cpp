/*
 * Tests the style system of the workflow engine on its own and through rendering. Styles come from
 * a TWorkflowStyleManager, either standalone or owned by an engine core, and each style exposes
 * fill, line, shadow, paragraph and font parts that can inherit from a named parent style. The
 * cases check defaults, how values are stored and resolved along inheritance chains, and what
 * deleting a parent style or a texture leaves behind. Brushes, pens and hatch images are checked
 * directly, and rendered images are checked pixel by pixel. Each slot builds its own manager or
 * engine, so no state carries between cases.
 */
#include "AppError.h"
#include "DiagramFixtures.h"
#include "RecordingEngineHost.h"
#include "ScriptedUserInteraction.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRenderer.h"
#include "TWorkflowStyleManager.h"
#include "WmlDocument.h"
#include "WorkflowBrushes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace DiagramFixtures;

class tst_DiagramStyles : public QObject
{
    Q_OBJECT

private slots:
    void freshStyleDefaults();
    void lineWidthAndHalfWidth_data();
    void lineWidthAndHalfWidth();
    void kindSwitchGivesFreshProperty();
    void inheritanceResolution();
    void inheritanceNeedsParent();
    void inheritanceCycleRefused();
    void addStyle();
    void deleteStyle();
    void textures();
    void stopsSorted();
    void brushesAndPens();
    void hatchPatterns();
    void textFlags();
    void paintedSample();
    void textVerticalPlacement_data();
    void textVerticalPlacement();
};

void tst_DiagramStyles::freshStyleDefaults()
{
    TWorkflowEngineCore engine;
    // A rectangle's own style, built by the engine, not a named style.
    TWorkflowStyle *style = addRect(firstLayer(engine), 0, 0, 10, 10)->Style();
    QCOMPARE(style->Fill()->Kind(), fkSolid);
    QCOMPARE(style->Fill()->Color(), TArgb(0xFFFFFFFF));
    QCOMPARE(style->Line()->Kind(), fkSolid);
    QCOMPARE(style->Line()->Color(), TArgb(0xFF000000));
    QCOMPARE(style->Line()->Width(), 1.0);
    QCOMPARE(style->Shadow()->Kind(), fkSolid);
    QCOMPARE(style->Shadow()->Color(), TArgb(0xFFC0C0C0));
    QCOMPARE(style->Shadow()->OffsetX(), 4);
    QCOMPARE(style->Shadow()->OffsetY(), 4);
    QVERIFY(style->Shadow()->Visible());
    // Default margins are 4 on every side, with wrapping on and text placed at top left.
    QCOMPARE(style->Paragraph()->Margins(), (TWMargins{4, 4, 4, 4}));
    QVERIFY(style->Paragraph()->Wrap());
    QCOMPARE(style->Paragraph()->VAlign(), wpvTop);
    QCOMPARE(style->Paragraph()->HAlign(), wphLeft);
    // A font background colour is set even though it is switched off.
    QCOMPARE(style->Font()->Background(), TColor(0xFFFFFF));
    QVERIFY(!style->Font()->HasBackground());
    QCOMPARE(style->Owner(), static_cast<TWorkflowObject *>(firstLayer(engine)->Objects().front().get()));
    // Object styles are listed with the named ones while their object lives.
    QCOMPARE(engine.Styles()->Styles()->IndexOf(style), 0);
    firstLayer(engine)->DeleteObject(style->Owner());
    QCOMPARE(engine.Styles()->Styles()->Count(), 0);
}

void tst_DiagramStyles::lineWidthAndHalfWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("half");
    // 0.3 is stored as 0.5, while 1.0, 2.0 and 4.0 are kept; at scale 1.0 HalfWidth gives 0, 0, 1
    // and 2, so half of 1.0 rounds down to 0.
    QTest::newRow("0.3") << 0.3 << 0.5 << 0;
    QTest::newRow("1.0") << 1.0 << 1.0 << 0;
    QTest::newRow("2.0") << 2.0 << 2.0 << 1;
    QTest::newRow("4.0") << 4.0 << 4.0 << 2;
}

void tst_DiagramStyles::lineWidthAndHalfWidth()
{
    QFETCH(double, width);
    QFETCH(double, stored);
    QFETCH(int, half);
    TWorkflowStyleManager manager;
    TWorkflowStyle *style = manager.AddStyle(QStringLiteral("s"));
    style->Line()->SetWidth(width);
    QCOMPARE(style->Line()->Width(), stored);
    QCOMPARE(style->Line()->HalfWidth(1.0), half);
    // With the line set to fkNone there is no width to reserve and no pen.
    style->Line()->SetKind(fkNone);
    QCOMPARE(style->Line()->HalfWidth(1.0), 0);
    QVERIFY(!style->Line()->CreatePen(QRectF(0, 0, 10, 10), 1.0));
}

void tst_DiagramStyles::kindSwitchGivesFreshProperty()
{
    TWorkflowStyleManager manager;
    TWFillStyle *fill = manager.AddStyle(QStringLiteral("s"))->Fill();
    // The stop and the diamond style are set so that the later check can show they are gone.
    fill->SetKind(fkGradient);
    fill->Gradient()->AddStop(0xFFFF0000, 0.5f, true);
    fill->Gradient()->GradientStyle = wgsDiamond;
    fill->SetKind(fkHatch);
    // Under fkHatch only the hatch part exists, and the gradient part is dropped.
    QVERIFY(!fill->Gradient());
    QVERIFY(fill->Hatch());
    fill->SetKind(fkGradient);
    // Switching back gives a new gradient with defaults: black at 0, white at 1, linear.
    QCOMPARE(fill->Gradient()->Colors, (std::vector<TArgb>{0xFF000000, 0xFFFFFFFF}));
    QCOMPARE(fill->Gradient()->Stops, (std::vector<float>{0.0f, 1.0f}));
    QCOMPARE(fill->Gradient()->GradientStyle, wgsLinear);
}

void tst_DiagramStyles::inheritanceResolution()
{
    TWorkflowStyleManager manager;
    // This builds the chain A to B to C; B's own width of 2.0 is hidden while B's line still
    // inherits.
    TWorkflowStyle *c = manager.AddStyle(QStringLiteral("C"));
    TWorkflowStyle *b = manager.AddStyle(QStringLiteral("B"));
    TWorkflowStyle *a = manager.AddStyle(QStringLiteral("A"));
    c->Line()->SetWidth(3.0);
    c->Fill()->SetColor(0xFF00FF00);
    b->Line()->SetWidth(2.0);
    b->SetInheritName(QStringLiteral("c")); // case-insensitive
    QCOMPARE(b->ParentStyle(), c);
    a->SetInheritName(QStringLiteral("B"));
    // A's width comes from C through B, and Resolve returns C's line part itself.
    QCOMPARE(a->Line()->Width(), 3.0);
    QCOMPARE(a->Line()->Resolve(), c->Line());
    QCOMPARE(a->Fill()->Color(), TArgb(0xFF00FF00));
    // A part that stops inheriting in the middle of the chain answers itself.
    b->Line()->SetInherit(false);
    QCOMPARE(a->Line()->Width(), 2.0);
    // An empty name drops the parent; flags stay and the own values count.
    a->SetInheritName(QString());
    QVERIFY(!a->ParentStyle());
    QVERIFY(a->Line()->Inherit());
    // The inherit flag is still set, yet A now reads its own default width of 1.0, and its fill
    // gives no brush.
    QCOMPARE(a->Line()->Width(), 1.0);
    QVERIFY(!a->Fill()->CreateBrush(QRectF(0, 0, 1, 1)));
}

void tst_DiagramStyles::inheritanceNeedsParent()
{
    TWorkflowStyleManager manager;
    TWorkflowStyle *style = manager.AddStyle(QStringLiteral("s"));
    // Turning inheritance on without a parent style throws and leaves the flag off.
    try {
        style->Fill()->SetInherit(true);
        QFAIL("inherit without parent accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Please assign a parent style for inheritance first."));
    }
    QVERIFY(!style->Fill()->Inherit());
    // An unknown parent name throws, yet the name is kept as given.
    QVERIFY_THROWS_EXCEPTION(AppError, style->SetInheritName(QStringLiteral("missing")));
    QCOMPARE(style->InheritName(), QStringLiteral("missing"));
}

void tst_DiagramStyles::inheritanceCycleRefused()
{
    TWorkflowStyleManager manager;
    TWorkflowStyle *a = manager.AddStyle(QStringLiteral("A"));
    TWorkflowStyle *b = manager.AddStyle(QStringLiteral("B"));
    b->SetInheritName(QStringLiteral("A"));
    // A would inherit from B, which already inherits from A, so the loop is refused, and so is a
    // style naming itself.
    QVERIFY_THROWS_EXCEPTION(AppError, a->SetInheritName(QStringLiteral("B")));
    QVERIFY_THROWS_EXCEPTION(AppError, a->SetInheritName(QStringLiteral("A")));
    QVERIFY(!a->ParentStyle());
    // B still resolves through A and sees the default width.
    QCOMPARE(b->Line()->Width(), 1.0);
}

void tst_DiagramStyles::addStyle()
{
    TWorkflowStyleManager manager;
    manager.AddStyle(QStringLiteral("Blue"));
    try {
        // Names are compared without regard to case, so "BLUE" collides with "Blue".
        manager.AddStyle(QStringLiteral("BLUE"));
        QFAIL("duplicate accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("The Style-Name is already existing!"));
    }

    ScriptedUserInteraction ui;
    // The inputs are taken in order: a cancelled prompt (nullopt) and blank input both give no
    // style, while " Red " is accepted and stored with its spaces, so only the blank check looks
    // past whitespace.
    ui.inputs.enqueue(std::nullopt);
    ui.inputs.enqueue(QStringLiteral("   "));
    ui.inputs.enqueue(QStringLiteral(" Red "));
    QVERIFY(!manager.AddStyleInteractive());
    QVERIFY(!manager.AddStyleInteractive());
    TWorkflowStyle *red = manager.AddStyleInteractive();
    QVERIFY(red);
    QCOMPARE(red->Name(), QStringLiteral(" Red "));
    // One prompt is shown per attempt, including the two that failed.
    QCOMPARE(ui.prompts.size(), 3);
    QVERIFY(ui.prompts.first().contains(QStringLiteral("Name for new style (must be unique):")));
    QCOMPARE(manager.Styles()->Count(), 2);
}

void tst_DiagramStyles::deleteStyle()
{
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowStyleManager *manager = engine.Styles();
    // Base sets fill, line and font; Derived keeps its own line width of 2; Grandchild inherits
    // from Derived, not from Base.
    TWorkflowStyle *base = manager->AddStyle(QStringLiteral("Base"));
    base->Fill()->SetColor(0xFFFF0000);
    base->Line()->SetWidth(3);
    base->Font()->SetSize(21);
    TWorkflowStyle *derived = manager->AddStyle(QStringLiteral("Derived"));
    derived->SetInheritName(QStringLiteral("Base"));
    derived->Line()->SetInherit(false);
    derived->Line()->SetWidth(2);
    TWorkflowStyle *grandChild = manager->AddStyle(QStringLiteral("Grandchild"));
    grandChild->SetInheritName(QStringLiteral("Derived"));
    TWorkflowGroup *group = addGroup(firstLayer(engine));
    TWorkflowRectangle *inGroup = addRect(group, 0, 0, 10, 10);
    TWorkflowRectangle *top = addRect(firstLayer(engine), 0, 0, 10, 10);
    top->SetHasSubworkflow(true);
    TWorkflowRectangle *nested = addRect(top->Subworkflow()->Layers()->Item(0), 0, 0, 10, 10);
    const QList<TWorkflowStyle *> heirs{derived, group->Style(), inGroup->Style(), top->Style(), nested->Style()};
    // Derived already inherits from Base, so only the object styles (the group, its member, a top
    // shape and a shape inside its nested workflow) are pointed at Base here.
    for (TWorkflowStyle *heir : heirs.mid(1))
        heir->SetInheritName(QStringLiteral("Base"));

    // Deleting Base copies the values it supplied into each heir, clears their parent names and
    // triggers one repaint.
    manager->DeleteStyle(base);
    QVERIFY(!manager->FindStyle(QStringLiteral("Base")));
    QCOMPARE(host.repaints, 1);
    // Every style that inherited keeps the look it had and no longer names the
    // freed style: named styles, groups' styles and objects at any depth.
    for (TWorkflowStyle *heir : heirs) {
        QCOMPARE(heir->InheritName(), QString());
        QVERIFY(!heir->ParentStyle());
        QCOMPARE(heir->Fill()->Color(), TArgb(0xFFFF0000));
        QCOMPARE(heir->Font()->Size(), 21);
        QVERIFY(!heir->Fill()->Inherit());
    }
    QCOMPARE(derived->Line()->Width(), 2.0);
    // The top shape had inherited its line width, so Base's 3.0 is copied in; Derived keeps its
    // own 2.0.
    QCOMPARE(top->Style()->Line()->Width(), 3.0);
    // A style inheriting from an heir keeps its link and what it showed.
    QCOMPARE(grandChild->ParentStyle(), derived);
    QCOMPARE(grandChild->Fill()->Color(), TArgb(0xFFFF0000));

    // The diagram written now reads back whole, to the same bytes.
    const QByteArray bytes = WmlDocument::SaveDocument(*engine.RootWorkflow());
    TWorkflowEngineCore copy;
    WmlDocument::LoadDocument(*copy.RootWorkflow(), bytes);
    QCOMPARE(WmlDocument::SaveDocument(*copy.RootWorkflow()), bytes);
}

void tst_DiagramStyles::textures()
{
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pics")));
    QVERIFY(picture.save(dir.filePath(QStringLiteral("pics/red.png"))));
    // An empty document file in the temporary folder gives AddTexture a folder to store texture
    // names against.
    const QString document = dir.filePath(QStringLiteral("diagram.wml"));
    QFile f(document);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    engine.SetDocumentFileName(document);
    TWorkflowStyleManager *manager = engine.Styles();
    TTextureItem *texture = manager->AddTexture(dir.filePath(QStringLiteral("pics/red.png")));
    // The stored name is relative to the document's folder.
    QCOMPARE(texture->Filename(), QStringLiteral("pics/red.png"));
    QVERIFY(texture->HasImage());
    // A texture whose file is missing is still added, only without an image.
    TTextureItem *missing = manager->AddTexture(dir.filePath(QStringLiteral("none.png")));
    QVERIFY(!missing->HasImage());

    TWorkflowStyle *named = manager->AddStyle(QStringLiteral("Textured"));
    named->Line()->SetKind(fkTexture);
    named->Line()->Texture()->Texture = texture;
    named->Line()->SetColor(0xFF123456);
    QVERIFY(named->Line()->CreatePen(QRectF(0, 0, 10, 10), 1.0));
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 0, 0, 10, 10);
    shape->Style()->Fill()->SetKind(fkTexture);
    shape->Style()->Fill()->Texture()->Texture = missing;
    // A texture fill without an image gives no brush.
    QVERIFY(!shape->Style()->Fill()->CreateBrush(QRectF(0, 0, 10, 10)));

    // Deleting a texture in use turns the line back to fkSolid, keeps its own colour, leaves the
    // missing texture at index 0 and repaints once.
    manager->DeleteTexture(texture);
    QCOMPARE(named->Line()->OwnKind(), fkSolid);
    QCOMPARE(named->Line()->OwnColor(), TArgb(0xFF123456));
    QCOMPARE(manager->TextureCount(), 1);
    QCOMPARE(manager->IndexOfTexture(missing), 0);
    QCOMPARE(host.repaints, 1);
}

void tst_DiagramStyles::stopsSorted()
{
    TWGradientProperty gradient(nullptr);
    // The default stops are cleared so that only the two added here remain.
    gradient.Colors.clear();
    gradient.Stops.clear();
    gradient.AddStop(0xFFFF0000, 0.7f, true);
    gradient.AddStop(0xFF0000FF, 0.2f, true);
    // Stops are kept in ascending order, and each colour moves with its stop.
    QCOMPARE(gradient.Stops, (std::vector<float>{0.2f, 0.7f}));
    QCOMPARE(gradient.Colors, (std::vector<TArgb>{0xFF0000FF, 0xFFFF0000}));
}

void tst_DiagramStyles::brushesAndPens()
{
    TWorkflowStyleManager manager;
    TWorkflowStyle *style = manager.AddStyle(QStringLiteral("s"));
    const QRectF rect(10, 20, 100, 50);

    auto brush = style->Fill()->CreateBrush(rect);
    QVERIFY(brush);
    QCOMPARE(brush->color(), QColor(Qt::white));

    // The colour is ARGB, so 0x80 becomes alpha 128 on pure red.
    style->Fill()->SetColor(0x80FF0000);
    QCOMPARE(style->Fill()->CreateBrush(rect)->color(), QColor(255, 0, 0, 128));

    style->Fill()->SetKind(fkGradient);
    // With GradientMode 1, the linear gradient runs from the rectangle's top left to its bottom
    // left, so the colour changes vertically.
    style->Fill()->Gradient()->GradientMode = 1;
    brush = style->Fill()->CreateBrush(rect);
    QCOMPARE(brush->style(), Qt::LinearGradientPattern);
    const auto *linear = static_cast<const QLinearGradient *>(brush->gradient());
    QCOMPARE(linear->start(), rect.topLeft());
    QCOMPARE(linear->finalStop(), rect.bottomLeft());
    QCOMPARE(linear->stops().size(), 2);

    style->Fill()->Gradient()->GradientStyle = wgsEllipse;
    brush = style->Fill()->CreateBrush(rect);
    // An elliptic gradient is drawn into a texture image rather than expressed as a Qt gradient.
    QCOMPARE(brush->style(), Qt::TexturePattern);
    // The centre takes the last stop's colour (white), corners are outside the ellipse.
    const QImage image = brush->textureImage();
    QVERIFY(QColor(image.pixel(image.width() / 2, image.height() / 2)).red() > 240);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

    style->Fill()->SetKind(fkNone);
    QVERIFY(!style->Fill()->CreateBrush(rect));

    TWLineStyle *line = style->Line();
    line->SetWidth(3.0);
    line->SetDashStyle(2);
    line->SetLineJoin(2);
    line->SetStartCap(2);
    // The pen width is the line width times the scale, 3.0 × 2.0 = 6.0; dash, join and cap value 2
    // map to DotLine, RoundJoin and RoundCap.
    auto pen = line->CreatePen(rect, 2.0);
    QVERIFY(pen);
    QCOMPARE(pen->widthF(), 6.0);
    QCOMPARE(pen->style(), Qt::DotLine);
    QCOMPARE(pen->joinStyle(), Qt::RoundJoin);
    QCOMPARE(pen->capStyle(), Qt::RoundCap);
    // A hatched line paints through a texture brush.
    line->SetKind(fkHatch);
    pen = line->CreatePen(rect, 1.0);
    QCOMPARE(pen->brush().style(), Qt::TexturePattern);
}

void tst_DiagramStyles::hatchPatterns()
{
    // Each pattern is an 8 by 8 tile: pattern 0 puts the fore colour on row 0 and the back colour
    // on row 1, and pattern 1 does the same for columns.
    const QImage horizontal = WorkflowBrushes::HatchImage(0, 0xFFFF0000, 0xFF000000);
    QCOMPARE(horizontal.size(), QSize(8, 8));
    QCOMPARE(horizontal.pixel(3, 0), QRgb(0xFFFF0000));
    QCOMPARE(horizontal.pixel(3, 1), QRgb(0xFF000000));
    const QImage vertical = WorkflowBrushes::HatchImage(1, 0xFFFF0000, 0xFF000000);
    QCOMPARE(vertical.pixel(0, 5), QRgb(0xFFFF0000));
    QCOMPARE(vertical.pixel(1, 5), QRgb(0xFF000000));
    // Any number gives a pattern, also ones the platform does not know.
    QCOMPARE(WorkflowBrushes::HatchImage(-7, 0xFFFFFFFF, 0xFF000000).size(), QSize(8, 8));
}

void tst_DiagramStyles::textFlags()
{
    TWorkflowStyleManager manager;
    TWParagraphStyle *p = manager.AddStyle(QStringLiteral("s"))->Paragraph();
    // Defaults are wrapping text placed at top left.
    QCOMPARE(p->TextFlags(), int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop));
    p->SetVAlign(wpvCenter);
    p->SetHAlign(wphMiddle);
    // Vertical alignment acts on single lines only.
    QCOMPARE(p->TextFlags(), int(Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop));
    p->SetSingleLine(true);
    QCOMPARE(p->TextFlags(), int(Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignVCenter));
}

// Paints one shape per kind of fill and outline the way the control will and saves
// the picture for a look (build/screenshots/diagram_styles.png).
void tst_DiagramStyles::paintedSample()
{
    TWorkflowEngineCore engine;
    TWorkflowLayer *layer = firstLayer(engine);
    // A yellow tile with a green diagonal, so tile positions can be told apart in the picture.
    QImage texture(16, 16, QImage::Format_ARGB32);
    texture.fill(Qt::yellow);
    for (int i = 0; i < 16; ++i)
        texture.setPixel(i, i, qRgb(0, 128, 0));
    QTemporaryDir dir;
    QVERIFY(texture.save(dir.filePath(QStringLiteral("t.png"))));
    TTextureItem *item = engine.Styles()->AddTexture(dir.filePath(QStringLiteral("t.png")));

    QList<TWorkflowRectangle *> shapes;
    for (int i = 0; i < 8; ++i)
        shapes.append(addRect(layer, 20 + (i % 4) * 140, 20 + (i / 4) * 110, 110, 80));
    shapes[1]->Style()->Fill()->SetKind(fkHatch);
    shapes[1]->Style()->Fill()->Hatch()->HatchStyle = 5;
    shapes[1]->Style()->Fill()->Hatch()->ForeColor = 0xFF0050C0;
    shapes[1]->Style()->Fill()->Hatch()->BackColor = 0xFFFFFFFF;
    const TWGradientStyle kinds[] = {wgsLinear, wgsEllipse, wgsRectangle, wgsDiamond};
    for (int k = 0; k < 4; ++k) {
        TWFillStyle *fill = shapes[2 + k]->Style()->Fill();
        fill->SetKind(fkGradient);
        fill->Gradient()->GradientStyle = kinds[k];
        fill->Gradient()->Colors = {0xFF2040A0, 0xFFFFFFFF};
    }
    shapes[6]->Style()->Fill()->SetKind(fkTexture);
    shapes[6]->Style()->Fill()->Texture()->Texture = item;
    shapes[7]->Style()->Line()->SetWidth(4);
    shapes[7]->Style()->Line()->SetDashStyle(1);
    shapes[7]->Style()->Line()->SetColor(0xFFC00000);
    shapes[7]->Style()->Fill()->SetColor(0x8000C000);

    QImage image(600, 250, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each shape paints its shadow first, offset by the shadow offsets, then its fill, then its
    // outline.
    for (TWorkflowRectangle *shape : std::as_const(shapes)) {
        QPainterPath path;
        QVERIFY(shape->BuildPath(path));
        const QRectF rect = shape->GetBounds(true).toQRect();
        const TWShadowStyle *shadow = shape->Style()->Shadow()->Resolve();
        if (shadow->Visible())
            if (const auto brush = shadow->CreateBrush(rect))
                painter.fillPath(path.translated(shadow->OffsetX(), shadow->OffsetY()), *brush);
        if (const auto brush = shape->Style()->Fill()->CreateBrush(rect))
            painter.fillPath(path, *brush);
        if (const auto pen = shape->Style()->Line()->CreatePen(rect, 1.0))
            painter.strokePath(path, *pen);
    }
    painter.end();
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(image.save(QStringLiteral(TW_BINARY_DIR "/screenshots/diagram_styles.png")));
    // The texture shows through, the hatch has both colours.
    QCOMPARE(image.pixel(20 + 2 * 140 + 5, 20 + 110 + 2), qRgb(255, 255, 0));
    QCOMPARE(image.pixel(20 + 2 * 140 + 5, 20 + 110 + 5), qRgb(0, 128, 0));
}

void tst_DiagramStyles::textVerticalPlacement_data()
{
    QTest::addColumn<int>("valign");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("singleLine");
    // Bounds on the middle of the inked rows, as a share of the shape's height.
    QTest::addColumn<double>("low");  // the inked rows' middle, as a share of the shape's height
    QTest::addColumn<double>("high");
    const QString twoLines = QStringLiteral("First line\nsecond line");
    QTest::newRow("top, two lines") << int(wpvTop) << twoLines << false << 0.0 << 0.3;
    QTest::newRow("centre, two lines") << int(wpvCenter) << twoLines << false << 0.4 << 0.6;
    QTest::newRow("bottom, two lines") << int(wpvBottom) << twoLines << false << 0.7 << 1.0;
    QTest::newRow("centre, wrapped") << int(wpvCenter) << QStringLiteral("words that wrap in a narrow shape")
                                     << false << 0.4 << 0.6;
    QTest::newRow("centre, single line") << int(wpvCenter) << QStringLiteral("one") << true << 0.4 << 0.6;
    QTest::newRow("bottom, single line") << int(wpvBottom) << QStringLiteral("one") << true << 0.7 << 1.0;
}

void tst_DiagramStyles::textVerticalPlacement()
{
    QFETCH(int, valign);
    QFETCH(QString, text);
    QFETCH(bool, singleLine);
    QFETCH(double, low);
    QFETCH(double, high);
    TWorkflowEngineCore engine;
    // The grid, outline and shadow are switched off, so only the text leaves dark pixels inside
    // the shape.
    engine.Options()->Grid.Visible = false;
    const int height = 200;
    TWorkflowRectangle *shape = addRect(firstLayer(engine), 10, 10, 120, height, text);
    shape->Style()->Line()->SetKind(fkNone);
    shape->Style()->Shadow()->SetVisible(false);
    shape->Style()->Paragraph()->SetVAlign(TWParagraphVAlign(valign));
    shape->Style()->Paragraph()->SetSingleLine(singleLine);
    TWorkflowPaintOptions options;
    options.PaintPage = false;
    // The shape covers rows 10 to 209, and the image adds 10 pixels of space below it.
    const QImage image = TWorkflowRenderer::RenderImage(engine, *engine.RootWorkflow(),
                                                        Workflow::Rect{0, 0, 140, height + 20}, 1.0, options);
    int first = -1, last = -1;
    // Finds the first and last rows within the shape that hold any pixel darker than mid grey; the
    // inner loop stops at the first such pixel in a row.
    for (int y = 10; y < 10 + height; ++y)
        for (int x = 10; x < 130; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    QVERIFY2(first >= 0, "no text was drawn");
    // For example, first row 100 and last row 120 give (110 − 10) / 200 = 0.5, which is within the
    // centre rows' 0.4 to 0.6.
    const double middle = ((first + last) / 2.0 - 10) / height;
    QVERIFY2(middle >= low && middle <= high, qPrintable(QString::number(middle)));
    // Only one row of the table saves its picture.
    if (QTest::currentDataTag() == QLatin1String("centre, two lines")) {
        QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
        QVERIFY(image.save(QStringLiteral(TW_BINARY_DIR "/screenshots/diagram_text_centred.png")));
    }
}

QTEST_MAIN(tst_DiagramStyles)
#include "tst_diagramstyles.moc"
