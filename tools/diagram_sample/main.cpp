// Writes the content files of the sample project's first procedure (a release
// process: styled steps on two layers, a group of checks and a step with a nested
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
#include "UserInteraction.h"
#include "WmlDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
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
    QUuid next() { return QUuid(m_prefix, 0x0000, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, quint8(++m_n)); }

private:
    quint32 m_prefix;
    int m_n = 0;
};

struct Look
{
    TArgb fill;
    TArgb line;
    TColor font; // $00BBGGRR
    bool bold = false;
};

const Look kPlan{0xFFDCE8F8, 0xFF2F5D9E, 0x5D2F00};
const Look kCheck{0xFFDDF2DC, 0xFF2E7D32, 0x1E5B1B};
const Look kBuild{0xFFFFE7C7, 0xFFC26A00, 0x004A7A};
const Look kShip{0xFFECDDF5, 0xFF6A3D9A, 0x5A2A4A, true};

template<typename Parent>
TWorkflowRectangle *step(Parent *parent, Ids &ids, const QString &name, const QString &text, int x, int y,
                         const Look &look, const QString &keywords = QString())
{
    auto shape = std::make_unique<TWorkflowRectangle>(parent);
    TWorkflowRectangle *s = shape.get();
    if constexpr (std::is_same_v<Parent, TWorkflowGroup>)
        parent->AddMember(std::move(shape));
    else
        parent->AddObject(std::move(shape));
    s->SetId(ids.next());
    s->SetBounds(x, y, 150, 56);
    s->SetText(text);
    s->Info().Name = name;
    s->Info().Metadata.Title = name;
    s->Info().Metadata.Keywords = keywords;
    TWorkflowStyle *style = s->Style();
    style->Fill()->SetKind(fkSolid);
    style->Fill()->SetColor(look.fill);
    style->Line()->SetKind(fkSolid);
    style->Line()->SetColor(look.line);
    style->Line()->SetWidth(look.bold ? 2.5 : 1.5);
    style->Shadow()->SetColor(0x40000000);
    style->Shadow()->SetOffsetX(3);
    style->Shadow()->SetOffsetY(3);
    style->Font()->SetFontName(QStringLiteral("DejaVu Sans"));
    style->Font()->SetSize(9);
    style->Font()->SetColor(look.font);
    style->Font()->SetStyle(TFontStyles{look.bold, false, false, false});
    style->Paragraph()->SetHAlign(wphMiddle);
    style->Paragraph()->SetVAlign(wpvCenter);
    style->Paragraph()->SetWrap(true);
    return s;
}

TWorkflowLayer *layer(TWorkflow &workflow, Ids &ids, const QString &name, bool first)
{
    TWorkflowLayer *l = first ? workflow.Layers()->Item(0) : workflow.Layers()->AddLayer();
    l->SetId(ids.next());
    l->SetName(name);
    return l;
}

void buildRelease(TWorkflowEngineCore &core)
{
    Ids ids(0x5EED0001);
    TWorkflow &w = *core.RootWorkflow();
    w.PageInfo().PageWidth = 820;
    w.PageInfo().PageHeight = 640;
    TWorkflowLayer *background = layer(w, ids, QStringLiteral("Background"), true);
    TWorkflowRectangle *title = step(background, ids, QStringLiteral("Title"), QStringLiteral("Release process"), 30, 20,
                                     kShip);
    title->SetBounds(30, 20, 760, 44);
    title->Style()->Fill()->SetKind(fkNone);
    title->Style()->Line()->SetKind(fkNone);
    title->Style()->Shadow()->SetVisible(false);
    title->Style()->Font()->SetSize(16);
    title->Style()->Paragraph()->SetHAlign(wphLeft);
    title->Info().ProtectSelection = false;
    title->Info().ProtectXPosition = true;
    title->Info().ProtectYPosition = true;

    TWorkflowLayer *steps = layer(w, ids, QStringLiteral("Steps"), false);
    step(steps, ids, QStringLiteral("Freeze"), QStringLiteral("Feature freeze"), 40, 90, kPlan, QStringLiteral("plan, branch"));
    step(steps, ids, QStringLiteral("Branch"), QStringLiteral("Branch release/x.y"), 240, 90, kPlan, QStringLiteral("plan, branch"));
    step(steps, ids, QStringLiteral("Changelog"), QStringLiteral("Update the changelog"), 440, 90, kPlan,
         QStringLiteral("plan, docs"));

    auto groupOwner = std::make_unique<TWorkflowGroup>(steps);
    TWorkflowGroup *gate = groupOwner.get();
    steps->AddObject(std::move(groupOwner));
    gate->SetId(ids.next());
    gate->Info().Name = QStringLiteral("Quality gate");
    gate->Info().Metadata.Comment = QStringLiteral("All three must pass before packages are built.");
    step(gate, ids, QStringLiteral("Unit tests"), QStringLiteral("Unit tests"), 40, 200, kCheck, QStringLiteral("qa, ci"));
    step(gate, ids, QStringLiteral("Integration"), QStringLiteral("Integration tests"), 240, 200, kCheck,
         QStringLiteral("qa, ci"));
    step(gate, ids, QStringLiteral("Smoke test"), QStringLiteral("Manual smoke test"), 440, 200, kCheck, QStringLiteral("qa"));

    TWorkflowRectangle *build = step(steps, ids, QStringLiteral("Build"), QStringLiteral("Build packages\n(see inside)"),
                                     40, 310, kBuild, QStringLiteral("build, ci"));
    build->Info().Hyperlink = {QStringLiteral("https://ci.example.org/release"), QStringLiteral("_blank"), true};
    step(steps, ids, QStringLiteral("Tag"), QStringLiteral("Tag the version"), 240, 310, kBuild, QStringLiteral("build, vcs"));
    step(steps, ids, QStringLiteral("Notes"), QStringLiteral("Publish the release notes"), 440, 310, kShip,
         QStringLiteral("docs, publish"));
    step(steps, ids, QStringLiteral("Announce"), QStringLiteral("Announce the release"), 240, 420, kShip,
         QStringLiteral("publish"));
    step(steps, ids, QStringLiteral("Retrospective"), QStringLiteral("Retrospective"), 440, 420, kPlan,
         QStringLiteral("plan"));
    TWorkflowRectangle *hotfix = step(steps, ids, QStringLiteral("Hotfix"), QStringLiteral("Hotfix? Back to the branch"),
                                      640, 200, kCheck, QStringLiteral("qa"));
    hotfix->Style()->Line()->SetDashStyle(1);
    hotfix->Style()->Fill()->SetColor(0xFFFFF4C2);

    // The build step holds its own small workflow.
    build->SetHasSubworkflow(true);
    TWorkflow &inner = *build->Subworkflow();
    Ids innerIds(0x5EED0002);
    inner.PageInfo().PageWidth = 640;
    inner.PageInfo().PageHeight = 300;
    TWorkflowLayer *innerLayer = layer(inner, innerIds, QStringLiteral("Background"), true);
    step(innerLayer, innerIds, QStringLiteral("Debian"), QStringLiteral("Build the Debian package"), 30, 40, kBuild);
    step(innerLayer, innerIds, QStringLiteral("Sign"), QStringLiteral("Sign the packages"), 230, 40, kBuild);
    step(innerLayer, innerIds, QStringLiteral("Upload"), QStringLiteral("Upload to the archive"), 430, 40, kShip);
    inner.SetActiveLayer(innerLayer);
    w.SetActiveLayer(steps);
}

void buildPackage(TWorkflowEngineCore &core)
{
    Ids ids(0x5EED0003);
    TWorkflow &w = *core.RootWorkflow();
    w.PageInfo().PageWidth = 700;
    w.PageInfo().PageHeight = 400;
    TWorkflowLayer *l = layer(w, ids, QStringLiteral("Background"), true);
    TWorkflowRectangle *title = step(l, ids, QStringLiteral("Title"), QStringLiteral("Installer contents"), 30, 20, kShip);
    title->SetBounds(30, 20, 600, 40);
    title->Style()->Fill()->SetKind(fkNone);
    title->Style()->Line()->SetKind(fkNone);
    title->Style()->Shadow()->SetVisible(false);
    title->Style()->Font()->SetSize(14);
    title->Style()->Paragraph()->SetHAlign(wphLeft);
    step(l, ids, QStringLiteral("tarnwell"), QStringLiteral("tarnwell\n(program)"), 40, 90, kBuild);
    step(l, ids, QStringLiteral("duoscan"), QStringLiteral("duoscan\n(program)"), 240, 90, kBuild);
    step(l, ids, QStringLiteral("Templates"), QStringLiteral("Data/defaults\n(templates)"), 440, 90, kPlan);
    step(l, ids, QStringLiteral("Manual"), QStringLiteral("Manual pages"), 40, 200, kCheck);
    step(l, ids, QStringLiteral("Desktop"), QStringLiteral("Desktop entries\nand icons"), 240, 200, kCheck);
    step(l, ids, QStringLiteral("AppStream"), QStringLiteral("AppStream files"), 440, 200, kCheck);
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
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    PrintingInteraction printing;
    UserInteraction::install(&printing);
    try {
        TProject project;
        if (!project.OpenProject(QDir(QString::fromLocal8Bit(argv[1])).absolutePath()))
            return 1;
        if (project.Procedures->Count() == 0 || project.Packages->Count() == 0) {
            err << "the project needs a procedure and a package\n";
            return 1;
        }
        {
            TWorkflowEngineCore core;
            buildRelease(core);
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
