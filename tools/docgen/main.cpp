// Writes Tarnwell documents from their plain-text sources (see DocSource.h):
//
//   tw_docgen ROOT SOURCE...        each source's document in the project at ROOT
//   tw_docgen --init ROOT TITLE VERSION
//                                   a new project with one milestone and a profile
//                                   "Manual" that publishes the Documentation as PDF
//
// A document the project does not have yet is added to its collection. Dates are
// fixed, so an unchanged source writes the same bytes.
#include "AppError.h"
#include "AppFolders.h"
#include "DocSource.h"
#include "TDocumentsPublishSettings.h"
#include "TProject.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Answers every prompt as declined (no input, No, no folder, no property edit) and prints each
// message to stderr, so project code that would ask the user runs unattended.
class StderrInteraction : public UserInteraction
{
public:
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return No; }
    void message(TMessageKind, const QString &text, const QStringList &) override
    {
        std::fprintf(stderr, "tw_docgen: %s\n", qPrintable(text));
    }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

// Creates a project at root with one public milestone of the given version and a profile "Manual"
// that publishes area 108 as PDF only, makes that profile active, builds the tree and saves the
// project and its styles.
int Init(const QString &root, const QString &title, const QString &version)
{
    TProject p;
    p.Title = title;
    p.Author = QStringLiteral("The Tarnwell developers");
    p.Comment = QStringLiteral("The user guide of Tarnwell and Duoscan, written with Tarnwell.");
    p.PublishPath = QStringLiteral("publish");
    p.InitProject(root);
    auto *m = static_cast<TMilestone *>(p.Milestones->Add());
    m->Version = version;
    m->SetPublic(true);
    TPublishProfile *manual = p.Profiles->Add();
    manual->Name = QStringLiteral("Manual");
    manual->Milestone = m->Uid();
    // The area listed here and the key passed to SettingsAs must be the same number, or the PDF
    // setting lands on an area the profile does not publish.
    manual->Areas = {108};
    manual->SettingsAs<TDocumentsPublishSettings>(108)->PublishTypes = TDocumentsPublishSettings::ptPdf;
    p.Profiles->Active = manual->Name;
    p.Structure->BuildTree();
    p.SaveProject(true);
    p.SaveStyles();
    return 0;
}

// Maps a source's collection name to a project collection by exact, case-sensitive match; any name
// other than these two gives nullptr, which main reports as an error for that source.
TDocuments *Collection(TProject &p, const QString &name)
{
    if (name == QLatin1String("Specification"))
        return p.Documents.get();
    if (name == QLatin1String("Documentation"))
        return p.Documentation.get();
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures are drawn with fonts; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tw_docgen"));
    StderrInteraction interaction;
    UserInteraction::install(&interaction);
    // "--init" is recognised only with exactly four arguments; with any other count it is taken as
    // ROOT and fails to open as a project.
    try {
        if (args.size() == 4 && args[0] == QLatin1String("--init"))
            return Init(QDir(args[1]).absolutePath(), args[2], args[3]);
        if (args.size() < 2) {
            std::fprintf(stderr, "usage: tw_docgen ROOT SOURCE...\n       tw_docgen --init ROOT TITLE VERSION\n");
            return 2;
        }
        TProject p;
        if (!p.OpenProject(QDir(args[0]).absolutePath())) {
            std::fprintf(stderr, "tw_docgen: no project in %s\n", qPrintable(args[0]));
            return 2;
        }
        // mkpath succeeds without change when the folder already exists, so this is harmless on
        // repeated runs.
        QDir().mkpath(p.FilesFolder());
        // Styles are ensured once before any source is parsed, and saved at the end even when no
        // document was added.
        EnsureDocSourceStyles(*p.Styles);
        bool added = false;
        for (int i = 1; i < args.size(); ++i) {
            QFile f(args[i]);
            if (!f.open(QIODevice::ReadOnly))
                throw AppError(QStringLiteral("%1: %2").arg(args[i], f.errorString()));
            const DocSource source =
                DocSource::parse(QString::fromUtf8(f.readAll()), QFileInfo(args[i]).fileName(), p);
            TDocuments *collection = Collection(p, source.collection);
            if (!collection)
                throw AppError(QStringLiteral("%1: no collection \"%2\"").arg(args[i], source.collection));
            TDocument *doc = nullptr;
            // Documents are matched by exact title and the first match wins, so with duplicate
            // titles only the first is ever rewritten.
            for (int k = 0; k < collection->Count() && !doc; ++k)
                if (collection->Document(k)->Title == source.document)
                    doc = collection->Document(k);
            // A new document changes the project structure, so the tree is rebuilt and the project
            // saved once after all sources, and only when at least one was added.
            if (!doc) {
                doc = static_cast<TDocument *>(collection->Add());
                doc->Title = source.document;
                added = true;
            }
            // Every source rewrites its document's content file, whether the document is new or
            // not.
            source.table.save(doc->ContentFile());
            std::printf("%s: \"%s\": %d books and topics\n", qPrintable(QFileInfo(doc->ContentFile()).fileName()),
                        qPrintable(doc->Title), source.table.count());
        }
        if (added) {
            p.Structure->BuildTree();
            p.SaveProject(true);
        }
        p.SaveStyles();
    } catch (const AppError &e) {
        std::fprintf(stderr, "tw_docgen: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
