// Writes the content files of the sample project's first procedure (a release
// process: steps on two layers styled through a family of named styles with
// gradients, shadows and fonts, a group of checks and a step with a nested
// sub-workflow) and first package. Ids are fixed, so the output stays the same
// from run to run.

#include "AppError.h"
#include "AppFolders.h"
#include "TProject.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "UserInteraction.h"
#include "WmlDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
// Cancels every question and prints messages to stderr, so opening the project never blocks.
class PrintingInteraction : public UserInteraction
{
public:
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return Cancel; }
    void message(TMessageKind, const QString &text, const QStringList &details) override
    {
        QTextStream(stderr) << text << " " << details.join(QLatin1Char(' ')) << "\n";
    }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

// Fixed identities: a prefix per diagram and a running number.
class Ids
{
public:
    explicit Ids(quint32 prefix) : m_prefix(prefix) {}
    // Only the low 8 bits of the count reach the last byte, so one prefix gives 255 distinct ids
    // before they repeat; the first id ends in 1.
    QUuid next() { return QUuid(m_prefix, 0x0000, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, quint8(++m_n)); }

private:
    quint32 m_prefix;
    int m_n = 0;
};

// Named styles: a family of steps sharing a gradient, an outline, a shadow and
// a font, each kind overriding what sets it apart.
void gradient(TWFillStyleBase *fill, TArgb top, TArgb bottom, int mode = 1)
{
    // Turns the fill into a two-colour gradient with top at stop 0 and bottom at stop 1; mode
    // defaults to 1, and the banner passes 0.
    fill->SetKind(fkGradient);
    TWGradientProperty *g = fill->Gradient();
    g->GradientMode = mode;
    g->Colors = {top, bottom};
    g->Stops = {0.0f, 1.0f};
    g->WrapMode = 4;
}

void font(TWFontStyle *f, const QString &family, int size, TColor color, bool bold = false, bool italic = false)
{
    f->SetFontName(family);
    f->SetSize(size);
    f->SetColor(color);
    // The last two flags are always false; only bold and italic come from the arguments.
    f->SetStyle(TFontStyles{bold, italic, false, false});
}

TWorkflowStyle *family(TWorkflowEngineCore &core, const QString &name, const QString &parent, TArgb light, TArgb line)
{
    // With a parent name, the style inherits from it but turns off inheritance for fill and line,
    // so its own white-to-light gradient and solid 1.5-wide outline apply; with no parent, as for
    // Step, nothing is inherited.
    TWorkflowStyle *style = core.Styles()->AddStyle(name);
    if (!parent.isEmpty()) {
        style->SetInheritName(parent);
        style->Fill()->SetInherit(false);
        style->Line()->SetInherit(false);
    }
    gradient(style->Fill(), 0xFFFFFFFF, light);
    style->Line()->SetKind(fkSolid);
    style->Line()->SetColor(line);
    style->Line()->SetWidth(1.5);
    return style;
}

void addStepStyles(TWorkflowEngineCore &core)
{
    // The base of every step: blue, a soft shadow, centred text.
    TWorkflowStyle *step = family(core, QStringLiteral("Step"), QString(), 0xFFCFE0F7, 0xFF2F5D9E);
    step->Shadow()->SetColor(0x48203040);
    step->Shadow()->SetOffsetX(4);
    step->Shadow()->SetOffsetY(4);
    font(step->Font(), QStringLiteral("DejaVu Sans"), 9, 0x5D2F00);
    step->Paragraph()->SetHAlign(wphMiddle);
    step->Paragraph()->SetVAlign(wpvCenter);
    step->Paragraph()->SetWrap(true);
    // Shadow, font and paragraph are set only on Step, so Check and Build differ only in fill and
    // line and take the rest from Step by name.
    family(core, QStringLiteral("Check"), QStringLiteral("Step"), 0xFFCDEBCB, 0xFF2E7D32);
    family(core, QStringLiteral("Build"), QStringLiteral("Step"), 0xFFFFDDB0, 0xFFC26A00);
    TWorkflowStyle *ship = family(core, QStringLiteral("Ship"), QStringLiteral("Step"), 0xFFE4D0F2, 0xFF6A3D9A);
    ship->Line()->SetWidth(2.5);
    // Ship turns off font inheritance before setting its own bold font, and widens the 1.5 outline
    // from family to 2.5.
    ship->Font()->SetInherit(false);
    font(ship->Font(), QStringLiteral("DejaVu Sans"), 9, 0x5A2A4A, true);
    // Headings: no box, a serif font.
    TWorkflowStyle *title = core.Styles()->AddStyle(QStringLiteral("Title"));
    title->Fill()->SetKind(fkNone);
    title->Line()->SetKind(fkNone);
    title->Shadow()->SetVisible(false);
    font(title->Font(), QStringLiteral("DejaVu Serif"), 17, 0x4A3A2F, true);
    title->Paragraph()->SetVAlign(wpvCenter);
    title->Paragraph()->SetSingleLine(true);
}

template<typename Parent>
TWorkflowRectangle *step(Parent *parent, Ids &ids, const QString &name, const QString &text, int x, int y,
                         const QString &style, const QString &keywords = QString())
{
    // Once moved in, the shape is owned by the parent, so the raw pointer taken before the move is
    // the one kept and returned; groups take it through AddMember and layers through AddObject,
    // chosen at compile time.
    auto shape = std::make_unique<TWorkflowRectangle>(parent);
    TWorkflowRectangle *s = shape.get();
    if constexpr (std::is_same_v<Parent, TWorkflowGroup>)
        parent->AddMember(std::move(shape));
    else
        parent->AddObject(std::move(shape));
    s->SetId(ids.next());
    // Every step starts at 150 by 56; title, banner and legend call SetBounds again afterwards for
    // other sizes.
    s->SetBounds(x, y, 150, 56);
    s->SetText(text);
    s->Info().Name = name;
    s->Info().Metadata.Title = name;
    s->Info().Metadata.Keywords = keywords;
    s->Style()->SetInheritName(style);
    return s;
}

TWorkflowLayer *layer(TWorkflow &workflow, Ids &ids, const QString &name, bool first)
{
    // The first layer reuses the workflow's existing item 0 instead of adding one, and each later
    // call appends a layer.
    TWorkflowLayer *l = first ? workflow.Layers()->Item(0) : workflow.Layers()->AddLayer();
    l->SetId(ids.next());
    l->SetName(name);
    return l;
}

void buildRelease(TWorkflowEngineCore &core)
{
    // Each diagram draws ids from its own prefix, so the sub-workflow's count restarts at 1
    // without clashing with these.
    Ids ids(0x5EED0001);
    addStepStyles(core);
    TWorkflow &w = *core.RootWorkflow();
    w.PageInfo().PageWidth = 840;
    w.PageInfo().PageHeight = 560;
    // Ids follow call order, so adding or reordering a shape or layer shifts every later id in the
    // saved file.
    TWorkflowLayer *background = layer(w, ids, QStringLiteral("Background"), true);
    TWorkflowRectangle *title = step(background, ids, QStringLiteral("Title"), QStringLiteral("Release process"), 30, 16,
                                     QStringLiteral("Title"));
    title->SetBounds(30, 16, 560, 48);
    // The title is fixed on both axes, and the banner below cannot be selected.
    title->Info().ProtectXPosition = true;
    title->Info().ProtectYPosition = true;
    // A banner behind the heading: a gradient from the left, no outline.
    TWorkflowRectangle *banner = step(background, ids, QStringLiteral("Banner"), QString(), 20, 70, QString());
    banner->SetBounds(20, 70, 800, 4);
    // The end colour has the same RGB as the start but zero alpha, so the bar fades out; mode 0
    // replaces the default 1.
    gradient(banner->Style()->Fill(), 0xFF2F5D9E, 0x002F5D9E, 0);
    banner->Style()->Line()->SetKind(fkNone);
    banner->Style()->Shadow()->SetVisible(false);
    banner->Info().ProtectSelection = true;

    TWorkflowLayer *steps = layer(w, ids, QStringLiteral("Steps"), false);
    step(steps, ids, QStringLiteral("Freeze"), QStringLiteral("Feature freeze"), 40, 100, QStringLiteral("Step"),
         QStringLiteral("plan, branch"));
    step(steps, ids, QStringLiteral("Branch"), QStringLiteral("Branch release/x.y"), 240, 100, QStringLiteral("Step"),
         QStringLiteral("plan, branch"));
    step(steps, ids, QStringLiteral("Changelog"), QStringLiteral("Update the changelog"), 440, 100, QStringLiteral("Step"),
         QStringLiteral("plan, docs"));

    // The group is moved into the Steps layer, and only then are its three checks added through
    // AddMember, so they belong to the group rather than the layer.
    auto groupOwner = std::make_unique<TWorkflowGroup>(steps);
    TWorkflowGroup *gate = groupOwner.get();
    steps->AddObject(std::move(groupOwner));
    gate->SetId(ids.next());
    gate->Info().Name = QStringLiteral("Quality gate");
    gate->Info().Metadata.Comment = QStringLiteral("All three must pass before packages are built.");
    step(gate, ids, QStringLiteral("Unit tests"), QStringLiteral("Unit tests"), 40, 200, QStringLiteral("Check"),
         QStringLiteral("qa, ci"));
    step(gate, ids, QStringLiteral("Integration"), QStringLiteral("Integration tests"), 240, 200, QStringLiteral("Check"),
         QStringLiteral("qa, ci"));
    step(gate, ids, QStringLiteral("Smoke test"), QStringLiteral("Manual smoke test"), 440, 200, QStringLiteral("Check"),
         QStringLiteral("qa"));

    TWorkflowRectangle *build = step(steps, ids, QStringLiteral("Build"), QStringLiteral("Build packages\n(see inside)"),
                                     40, 300, QStringLiteral("Build"), QStringLiteral("build, ci"));
    build->Info().Hyperlink = {QStringLiteral("https://ci.example.org/release"), QStringLiteral("_blank"), true};
    step(steps, ids, QStringLiteral("Tag"), QStringLiteral("Tag the version"), 240, 300, QStringLiteral("Build"),
         QStringLiteral("build, vcs"));
    step(steps, ids, QStringLiteral("Notes"), QStringLiteral("Publish the release notes"), 440, 300, QStringLiteral("Ship"),
         QStringLiteral("docs, publish"));
    step(steps, ids, QStringLiteral("Announce"), QStringLiteral("Announce the release"), 240, 400, QStringLiteral("Ship"),
         QStringLiteral("publish"));
    // The retrospective glows from its centre: its own fill, a path gradient.
    TWorkflowRectangle *retro = step(steps, ids, QStringLiteral("Retrospective"), QStringLiteral("Retrospective"), 440,
                                     400, QStringLiteral("Step"), QStringLiteral("plan"));
    // The retrospective keeps the Step style but changes fill and font locally, turning
    // inheritance off for each before setting it.
    retro->Style()->Fill()->SetInherit(false);
    gradient(retro->Style()->Fill(), 0xFFCFE0F7, 0xFFFFFFFF);
    // The colours run from light blue to white, the reverse of Step's order, with an ellipse
    // gradient style.
    retro->Style()->Fill()->Gradient()->GradientStyle = wgsEllipse;
    retro->Style()->Font()->SetInherit(false);
    font(retro->Style()->Font(), QStringLiteral("DejaVu Sans"), 9, 0x5D2F00, false, true);
    // A side path: a hatched warning with a dashed outline.
    TWorkflowRectangle *hotfix = step(steps, ids, QStringLiteral("Hotfix"), QStringLiteral("Hotfix? Back to the branch"),
                                      640, 200, QStringLiteral("Check"), QStringLiteral("qa"));
    // The hotfix overrides fill and line but keeps the Check and Step font and shadow through the
    // named style.
    hotfix->Style()->Fill()->SetInherit(false);
    hotfix->Style()->Fill()->SetKind(fkHatch);
    hotfix->Style()->Fill()->Hatch()->HatchStyle = 18;
    hotfix->Style()->Fill()->Hatch()->ForeColor = 0xFFF2D98A;
    hotfix->Style()->Fill()->Hatch()->BackColor = 0xFFFFF8E0;
    hotfix->Style()->Line()->SetInherit(false);
    hotfix->Style()->Line()->SetColor(0xFFB7791F);
    hotfix->Style()->Line()->SetWidth(1.5);
    hotfix->Style()->Line()->SetDashStyle(1);
    TWorkflowRectangle *legend = step(steps, ids, QStringLiteral("Legend"),
                                      QStringLiteral("Blue: planning - green: checks - orange: building - purple: "
                                                     "shipping. Each colour is a named style; edit it once to restyle its steps."),
                                      640, 300, QString());
    // The legend has no named style, so its fill, line, shadow, font and margins are all set on
    // the shape itself, in a larger box for the wrapped text.
    legend->SetBounds(640, 300, 170, 118);
    legend->Style()->Fill()->SetColor(0xFFF7F9FC);
    legend->Style()->Line()->SetColor(0xFF9AA6B8);
    legend->Style()->Shadow()->SetVisible(false);
    font(legend->Style()->Font(), QStringLiteral("DejaVu Sans"), 8, 0x5A4A3A, false, true);
    legend->Style()->Paragraph()->SetMargins({8, 8, 8, 8});

    // The build step holds its own small workflow.
    build->SetHasSubworkflow(true);
    // Subworkflow() is dereferenced only after SetHasSubworkflow(true); the inner workflow gets
    // its own page size, layer and steps.
    TWorkflow &inner = *build->Subworkflow();
    Ids innerIds(0x5EED0002);
    inner.PageInfo().PageWidth = 640;
    inner.PageInfo().PageHeight = 300;
    TWorkflowLayer *innerLayer = layer(inner, innerIds, QStringLiteral("Background"), true);
    step(innerLayer, innerIds, QStringLiteral("Debian"), QStringLiteral("Build the Debian package"), 30, 40,
         QStringLiteral("Build"));
    step(innerLayer, innerIds, QStringLiteral("Sign"), QStringLiteral("Sign the packages"), 230, 40, QStringLiteral("Build"));
    step(innerLayer, innerIds, QStringLiteral("Upload"), QStringLiteral("Upload to the archive"), 430, 40,
         QStringLiteral("Ship"));
    // The active layer is set last on each workflow: Background inside the build step and Steps at
    // the top level.
    inner.SetActiveLayer(innerLayer);
    w.SetActiveLayer(steps);
}

void buildPackage(TWorkflowEngineCore &core)
{
    Ids ids(0x5EED0003);
    // The package reuses the step styles and adds three: Program repeats the Build colours under
    // another name, Data replaces only its fill with a hatch and keeps Step's line, and Docs
    // reshapes family's gradient.
    addStepStyles(core);
    // Parts of the installer: programs, data and documentation, each a style of its own.
    family(core, QStringLiteral("Program"), QStringLiteral("Step"), 0xFFFFDDB0, 0xFFC26A00);
    TWorkflowStyle *data = core.Styles()->AddStyle(QStringLiteral("Data"));
    data->SetInheritName(QStringLiteral("Step"));
    data->Fill()->SetInherit(false);
    data->Fill()->SetKind(fkHatch);
    data->Fill()->Hatch()->HatchStyle = 19;
    data->Fill()->Hatch()->ForeColor = 0xFFBFD3EE;
    data->Fill()->Hatch()->BackColor = 0xFFF5F9FF;
    TWorkflowStyle *docs = family(core, QStringLiteral("Docs"), QStringLiteral("Step"), 0xFFFFFFFF, 0xFF2E7D32);
    docs->Fill()->Gradient()->GradientStyle = wgsRectangle;
    // Replacing Colors keeps the two stops set by gradient, so the pair still runs from stop 0 to
    // 1.
    docs->Fill()->Gradient()->Colors = {0xFFCDEBCB, 0xFFFFFFFF};
    TWorkflow &w = *core.RootWorkflow();
    w.PageInfo().PageWidth = 700;
    w.PageInfo().PageHeight = 360;
    TWorkflowLayer *l = layer(w, ids, QStringLiteral("Background"), true);
    TWorkflowRectangle *title = step(l, ids, QStringLiteral("Title"), QStringLiteral("Installer contents"), 30, 16,
                                     QStringLiteral("Title"));
    title->SetBounds(30, 16, 600, 44);
    // These steps keep the default 150 by 56 size, 200 apart across and 110 apart down.
    step(l, ids, QStringLiteral("tarnwell"), QStringLiteral("tarnwell\n(program)"), 40, 90, QStringLiteral("Program"));
    step(l, ids, QStringLiteral("duoscan"), QStringLiteral("duoscan\n(program)"), 240, 90, QStringLiteral("Program"));
    step(l, ids, QStringLiteral("Templates"), QStringLiteral("Data/defaults\n(templates)"), 440, 90, QStringLiteral("Data"));
    step(l, ids, QStringLiteral("Manual"), QStringLiteral("Manual pages"), 40, 200, QStringLiteral("Docs"));
    step(l, ids, QStringLiteral("Desktop"), QStringLiteral("Desktop entries\nand icons"), 240, 200, QStringLiteral("Data"));
    step(l, ids, QStringLiteral("AppStream"), QStringLiteral("AppStream files"), 440, 200, QStringLiteral("Docs"));
    w.SetActiveLayer(l);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: tw_diagram_sample <project folder>\n";
        return 2;
    }
    // Folders are initialized before OpenProject because the project reads the default templates
    // beside the program while it opens.
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    PrintingInteraction printing;
    UserInteraction::install(&printing);
    try {
        TProject project;
        // Returns 2 for wrong usage, and 1 when the project does not open, lacks a procedure or
        // package, or throws an AppError.
        if (!project.OpenProject(QDir(QString::fromLocal8Bit(argv[1])).absolutePath()))
            return 1;
        if (project.Procedures->Count() == 0 || project.Packages->Count() == 0) {
            err << "the project needs a procedure and a package\n";
            return 1;
        }
        {
            // Each diagram gets its own core in its own scope, so the release's styles and shapes
            // go away once its file is saved, and the package builds its own set.
            TWorkflowEngineCore core;
            buildRelease(core);
            // Only the first procedure and the first package receive content.
            WmlDocument::SaveDocumentToFile(*core.RootWorkflow(), project.Procedures->Item(0)->ContentFile());
        }
        {
            TWorkflowEngineCore core;
            buildPackage(core);
            WmlDocument::SaveDocumentToFile(*core.RootWorkflow(), project.Packages->Item(0)->ContentFile());
        }
    } catch (const AppError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
