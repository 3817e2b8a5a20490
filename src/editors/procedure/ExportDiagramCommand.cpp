/*
 * Runs the command-line diagram export. It checks the output extension first, then installs a
 * StreamInteraction so the project model's messages go to err and its questions are declined. It
 * then opens the project, rejects an output path inside the store, and resolves exactly one
 * procedure or package by uid or title. The item's content is loaded into a standalone
 * TWorkflowEngineCore and written as the page picture. A scope guard puts back the previous
 * interaction on every return path. Usage and lookup problems return 2, read and write failures
 * return 1, and success returns 0.
 */
#include "ExportDiagramCommand.h"

#include "AppError.h"
#include "DiagramContent.h"
#include "DiagramExport.h"
#include "PackageSample.h"
#include "TBaseStructItem.h"
#include "TBaseStructItems.h"
#include "TDevProcedure.h"
#include "TPackage.h"
#include "TProject.h"
#include "TWorkflowEngineCore.h"
#include "UserInteraction.h"
#include "WmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Messages of the project model go to standard error; questions are cancelled.
class StreamInteraction : public UserInteraction
{
public:
    explicit StreamInteraction(QTextStream &err) : m_err(err) {}
    // Each interactive hook declines (false, Cancel, an empty folder), so a step that would ask
    // the user is refused instead of waiting for input.
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return Cancel; }
    void message(TMessageKind, const QString &text, const QStringList &details) override
    {
        m_err << "tarnwell: " << text << '\n';
        for (const QString &d : details)
            m_err << "  " << d << '\n';
        // Flushing after each message keeps these lines in order with the lines written by fail.
        m_err.flush();
    }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }

private:
    QTextStream &m_err;
};

struct Candidate
{
    TBaseStructItem *item;
    bool package;
};

QString kindOf(const Candidate &c)
{
    return c.package ? QStringLiteral("package") : QStringLiteral("procedure");
}

QString describe(const Candidate &c)
{
    // Prints, for example, procedure "Order intake" followed by the uid in upper case with braces,
    // so the user can copy the uid as ITEM.
    return QStringLiteral("%1 \"%2\" %3").arg(kindOf(c), c.item->GetCaption(), c.item->Uid().toString(QUuid::WithBraces).toUpper());
}

QList<Candidate> diagramItems(const TProject &project)
{
    QList<Candidate> items;
    // Procedures come before packages, and this order is the order of the "Diagrams:" listing.
    for (int i = 0; i < project.Procedures->Count(); ++i)
        items.append({project.Procedures->Item(i), false});
    for (int i = 0; i < project.Packages->Count(); ++i)
        items.append({project.Packages->Item(i), true});
    return items;
}

// By uid (with or without braces), else by title: exactly, else ignoring case.
QList<Candidate> find(const QList<Candidate> &items, const QString &wanted)
{
    const QString text = wanted.trimmed();
    // Braces are added when missing so both uid spellings parse. Text that is no uid gives a null
    // QUuid, and the uid search is then skipped.
    const QUuid uid = QUuid::fromString(text.startsWith(QLatin1Char('{')) ? text : QLatin1Char('{') + text + QLatin1Char('}'));
    QList<Candidate> found;
    if (!uid.isNull())
        for (const Candidate &c : items)
            if (c.item->Uid() == uid)
                found.append(c);
    if (!found.isEmpty())
        return found;
    // Case-insensitive matching runs only when no title matches exactly. With both "Orders" and
    // "orders" present, "orders" picks just the exact one, but "ORDERS" matches both and is
    // ambiguous.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const Candidate &c : items)
            if (c.item->GetCaption().compare(wanted, cs) == 0)
                found.append(c);
        if (!found.isEmpty())
            return found;
    }
    return found;
}

// True when path lies in folder (both existing or not; symbolic links resolved where they exist).
bool isInside(const QString &path, const QString &folder)
{
    auto resolved = [](const QString &p) {
        QFileInfo info(p);
        // The file itself may not exist yet: resolve its folder.
        const QString dir = info.absoluteDir().canonicalPath();
        // If the folder does not exist, canonicalPath is empty and the cleaned absolute path is
        // used instead.
        return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(dir).filePath(info.fileName());
    };
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString f = canonicalFolder.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonicalFolder;
    const QString p = resolved(path);
    // The trailing '/' stops a folder "/p/store" from matching "/p/store2/x.png". The folder
    // itself also counts as inside.
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

} // namespace

int RunExportDiagramCommand(const QString &root, const QString &itemName, const QString &out, QTextStream &err)
{
    // Writes the message and returns the code, so each failing check ends with a single return
    // fail(...).
    auto fail = [&err](int code, const QString &text) {
        err << "tarnwell: " << text << '\n';
        err.flush();
        return code;
    };
    // Checked before the project is opened, so an unknown format costs no project read.
    if (DiagramExport::FormatOf(out) == DiagramExport::Format::Unknown)
        return fail(2, QStringLiteral("%1: the picture is written as PNG, SVG or PDF; name it .png, .svg or .pdf").arg(out));

    StreamInteraction interaction(err);
    // install returns the interaction it replaces. Restore's destructor reinstalls it on every
    // return, including the early ones.
    UserInteraction *previous = UserInteraction::install(&interaction);
    struct Restore
    {
        UserInteraction *previous;
        ~Restore() { UserInteraction::install(previous); }
    } restore{previous};

    TProject project;
    // Returns 2 without adding a message of its own.
    if (!project.OpenProject(QDir(root).absolutePath()))
        return 2;
    // Checked only after opening, since StoreFolder is known only then.
    if (isInside(out, project.StoreFolder))
        return fail(2, QStringLiteral("%1 lies in the project's store %2; write the picture elsewhere").arg(out, project.StoreFolder));

    const QList<Candidate> items = diagramItems(project);
    const QList<Candidate> found = find(items, itemName);
    if (found.size() != 1) {
        err << "tarnwell: "
            << (found.isEmpty() ? QStringLiteral("the project has no procedure or package \"%1\"").arg(itemName)
                                : QStringLiteral("\"%1\" names more than one diagram; give its uid").arg(itemName))
            << '\n';
        // With no match, every diagram is listed. With several matches, only those are listed,
        // with their uids, so one can be chosen.
        const QList<Candidate> &listed = found.isEmpty() ? items : found;
        if (!listed.isEmpty()) {
            err << "Diagrams:\n";
            for (const Candidate &c : listed)
                err << "  " << describe(c) << '\n';
        }
        err.flush();
        return 2;
    }
    const Candidate &target = found.first();
    const QString contentFile = target.item->ContentFile();

    TWorkflowEngineCore core;
    core.SetDocumentFileName(contentFile);
    try {
        const DiagramContent::ReadResult content = DiagramContent::Read(contentFile);
        // A missing content file gives an empty workflow for a procedure and the sample for a
        // package. An unreadable one raises AppError and returns 1.
        if (content.exists)
            WmlDocument::LoadDocument(*core.RootWorkflow(), content.bytes, contentFile);
        else if (target.package)
            AddPackageSample(core); // what a package page shows before its first save
    } catch (const AppError &e) {
        return fail(1, QStringLiteral("the diagram of %1 (%2) cannot be read: %3").arg(describe(target), contentFile, e.message()));
    }
    DiagramExport::PageLook look;
    // The frame follows the item kind, as on the package and procedure pages.
    look.PageFrame = target.package;
    try {
        DiagramExport::SavePage(core, *core.RootWorkflow(), out, target.item->GetCaption(), look);
    } catch (const AppError &e) {
        // SavePage's message already names the file, so it is passed on unchanged.
        return fail(1, e.message());
    }
    return 0;
}
