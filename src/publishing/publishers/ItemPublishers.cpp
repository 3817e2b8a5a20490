/*
 * Writes the HTML pages of participants, milestones and roadmaps. Each publisher loads its
 * collection's template into the settings' TPublishTemplate and sets escaped parameter values. It
 * then writes the header, the sections and the footer into the template's output buffer, and
 * SavePage writes that buffer to a temporary file that is renamed over the target. Output file
 * names are claimed through the run state, or through a local one when no run is going. Worklist
 * pages go through CompiledSection, which cuts the sections once instead of searching them on
 * every row.
 */
#include "ItemPublishers.h"

#include "AppError.h"
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "HtmlText.h"
#include "ItemStatus.h"
#include "PathUtils.h"
#include "RecordTable.h"
#include "TMilestonesPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TProject.h"
#include "TPublishRunState.h"
#include "TRoadmapsPublishSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

using HtmlText::Escape;

namespace {

// The settings' own template text, or the collection's default file (read once
// per run when there is a run).
void LoadTemplate(TPublishTemplate &tpl, const QString &templateText, const char *defaultFile, TPublishRunState *run)
{
    const QString fileName = AppFolders::current().DefaultsFolder + QLatin1String(defaultFile);
    // Text made only of whitespace counts as no template, so the default file is used.
    if (!templateText.trimmed().isEmpty())
        tpl.SetText(templateText);
    else if (run)
        tpl.Lines = run->TemplateLines(fileName);
    else
        tpl.LoadFromFile(fileName);
}

// The page as SaveOutput writes it (each line followed by CR LF), replaced atomically
// through a rename but without forcing it to disk: a published site is rebuilt from
// the project at any time, and a sync per page would dominate a large run.
void SavePage(const TPublishTemplate &tpl, const QString &fileName)
{
    // Every line break (CR LF, CR or LF) becomes CR LF, and the last line ends with one.
    const QByteArray utf8 = tpl.GetOutput().toUtf8();
    // Normalises line breaks while copying. For example, "a\rb\n" becomes "a\r\nb\r\n", and
    // "a\r\n" keeps a single CR LF because the LF after the CR is skipped.
    QByteArray bytes;
    bytes.reserve(utf8.size() + utf8.size() / 16 + 2);
    const qsizetype n = utf8.size();
    const char *data = utf8.constData();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = i;
        while (run < n && data[run] != '\r' && data[run] != '\n')
            ++run;
        bytes.append(data + i, run - i);
        if (run == n)
            break;
        bytes += "\r\n";
        i = run + 1;
        if (data[run] == '\r' && i < n && data[i] == '\n')
            ++i;
    }
    // Empty output stays empty, and no lone CR LF is written for it.
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        bytes += "\r\n";
    // The temporary file sits beside the target, so the rename stays inside one folder.
    const QString temp = fileName + QStringLiteral(".part~");
    QFile file(temp);
    // A failed open, a short write or a failed flush all remove the temporary file and report Qt's
    // error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(temp);
        throw AppError(QCoreApplication::translate("Publish", "Cannot write the file \"%1\". %2").arg(fileName, reason));
    }
    file.close();
    // The target is replaced only after the whole page was written, so a failed write never leaves
    // a half-written page under the final name.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(temp);
        throw AppError(QCoreApplication::translate("Publish", "Cannot write the file \"%1\".").arg(fileName));
    }
}

// A section cut into literal text and placeholders once, so a page of thousands of
// rows does not search the text for every placeholder on every row. Gives what
// ExpandText gives as long as no value holds a "$" (escaped values never do).
class CompiledSection
{
public:
    // At each "$", parameters are tried in Params order, and the first whose name follows the "$"
    // is taken, so only names present in Params at construction are recognised. A "$" followed by
    // no known name stays literal text.
    CompiledSection(const TPublishTemplate &tpl, const QString &text)
    {
        QString literal;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            int match = -1;
            if (text.at(i) == QLatin1Char('$'))
                for (int p = 0; p < tpl.Params.size() && match < 0; ++p)
                    if (QStringView(text).mid(i + 1).startsWith(tpl.Params.at(p).Name))
                        match = p;
            if (match < 0) {
                literal += text.at(i++);
                continue;
            }
            // Each part is the literal text before a placeholder plus that parameter's index. For
            // example, "a$X b" gives {"a", X} and then {" b", -1}.
            m_parts.append({literal, match});
            literal.clear();
            i += 1 + tpl.Params.at(match).Name.size();
        }
        // The final part carries the trailing literal and no parameter (-1).
        m_parts.append({literal, -1});
    }
    // Values are read from tpl.Params at expansion time, so values set after construction are the
    // ones written.
    void Expand(const TPublishTemplate &tpl, QString &out) const
    {
        out.truncate(0); // keeps the buffer for the next row
        for (const Part &part : m_parts) {
            out += part.literal;
            if (part.param >= 0)
                out += tpl.Params.at(part.param).Value;
        }
    }

private:
    struct Part
    {
        QString literal;
        int param;
    };
    QList<Part> m_parts;
};

// Cleans the name with SafeFileName and lets the run state claim it below TargetFolder; local
// stands in when the context has no run.
QString OutputFile(const TPublishContext &context, const QString &name, TPublishRunState &local)
{
    TPublishRunState &run = context.Run ? *context.Run : local;
    QString cleaned = HtmlText::SafeFileName(name);
    return run.ClaimFile(context.TargetFolder, cleaned);
}

} // namespace

namespace ItemPublishers {

QString ShortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString MilestoneFolderName(const TMilestone *milestone)
{
    return HtmlText::SafeFileName(milestone->FullVersion());
}

QString RoadmapTypeName(const QVariant &type)
{
    // A null value and any number other than 1 to 4 (including non-numbers, which toInt reads as
    // 0) give "OTHER".
    if (type.isNull())
        return QStringLiteral("OTHER");
    switch (type.toInt()) {
    case 1: return QStringLiteral("NEW");
    case 2: return QStringLiteral("IMPROVE");
    case 3: return QStringLiteral("FIXED");
    case 4: return QStringLiteral("CHANGED");
    default: return QStringLiteral("OTHER");
    }
}

// The template is loaded before the Includes check, so an excluded participant still loads the
// template but writes no file.
void PublishParticipant(const TParticipant *participant, const TPublishContext &context)
{
    auto *settings = static_cast<TParticipantsPublishSettings *>(context.Settings);
    TPublishTemplate &tpl = settings->Template;
    LoadTemplate(tpl, settings->TemplateText, "participants_template.xml", context.Run);
    if (!settings->Includes(participant->Uid()))
        return;
    // Used only when context.Run is nullptr, both for claiming the file name and for reading the
    // worklist.
    TPublishRunState local;
    const QString outputFile = OutputFile(context, participant->Fullname, local);

    tpl.SetParam(QStringLiteral("FULLNAME"), Escape(participant->Fullname));
    tpl.ClearOutput();
    tpl.WriteHeader();

    const QString contentFile = participant->ContentFile();
    // Without a content file, the page holds only the header and the footer.
    if (QFileInfo::exists(contentFile)) {
        TPublishRunState &run = context.Run ? *context.Run : local;
        const auto worklist = run.Worklist(contentFile);
        const int limitFrom = DateTimeUtils::toDate(settings->LimitFrom).month();
        const int limitTo = DateTimeUtils::toDate(settings->LimitTo).month();
        // A worklist page can hold thousands of rows: the sections are cut out once
        // and the values set by index (the same output as WriteSection and SetParam).
        auto param = [&tpl](const char *name) {
            if (tpl.IndexOfParam(QLatin1String(name)) < 0)
                tpl.SetParam(QLatin1String(name), QString());
            return tpl.IndexOfParam(QLatin1String(name));
        };
        const int pMonthTotal = param("MONTHTOTAL"), pMonth = param("MONTH"), pYear = param("YEAR");
        const int pHours = param("HOURS"), pDate = param("DATE"), pSubject = param("SUBJECT");
        // The sections are compiled after all six parameters exist, so their placeholders are
        // recognised as parameters and not kept as literal text.
        const CompiledSection groupHeader(tpl, tpl.GetSection(QStringLiteral("GROUP-HEADER")));
        const CompiledSection repeat(tpl, tpl.GetSection(QStringLiteral("REPEAT")));
        const CompiledSection groupFooter(tpl, tpl.GetSection(QStringLiteral("GROUP-FOOTER")));
        QString text;
        auto write = [&tpl, &text](const CompiledSection &section) {
            section.Expand(tpl, text);
            tpl.AddToOutput(text);
        };
        // The date text is rebuilt only when the date changes, so consecutive records of the same
        // day reuse it.
        QDate shownDate;
        QHash<double, QString> hourTexts;
        const QLocale locale;
        // 0 means no month group is open yet; valid month numbers run from 1 to 12.
        int month = 0;
        double total = 0;
        const QList<TWorkRecord> records = worklist->ByMilestone.value(context.Milestone->Uid());
        for (const TWorkRecord &record : records) {
            const int m = record.Date.month();
            // Only month numbers count: a limit of March to April takes March of any year.
            if (settings->LimitBetween && (m < limitFrom || m > limitTo))
                continue;
            // Groups follow the month number of consecutive records. For example, Jan 2h, Jan 1.5h
            // and Feb 3h give a January header, two rows and a footer of "3.5", then a February
            // header, one row and a footer of "3". The year shown is that of a group's first
            // record.
            if (m != month) {
                if (month > 0) {
                    tpl.Params[pMonthTotal].Value = HtmlText::FormatHours(total);
                    write(groupFooter);
                }
                tpl.Params[pMonth].Value = Escape(locale.monthName(m, QLocale::LongFormat));
                tpl.Params[pYear].Value = QString::number(record.Date.year());
                write(groupHeader);
                month = m;
                total = 0;
            }
            // A worklist holds few distinct hour values.
            if (std::isnan(record.Hours)) {
                tpl.Params[pHours].Value = HtmlText::FormatHours(record.Hours);
            } else {
                auto hours = hourTexts.constFind(record.Hours);
                if (hours == hourTexts.constEnd())
                    hours = hourTexts.insert(record.Hours, HtmlText::FormatHours(record.Hours));
                tpl.Params[pHours].Value = *hours;
            }
            if (record.Date != shownDate) {
                shownDate = record.Date;
                tpl.Params[pDate].Value = Escape(run.ShortDate(record.Date));
            }
            tpl.Params[pSubject].Value = Escape(record.Subject);
            write(repeat);
            // The total is added after the row is written and is reset at each month change.
            total += record.Hours;
        }
        // Closes the last open group; when no record passed the filter, no header or footer is
        // written.
        if (month > 0) {
            tpl.Params[pMonthTotal].Value = HtmlText::FormatHours(total);
            write(groupFooter);
        }
    }
    tpl.WriteFooter();
    SavePage(tpl, outputFile);
}

QString References(const TPublishContext &context, bool links)
{
    QString text;
    // The areas are taken in the profile's order; id 101 and ids with no collection in the project
    // are left out.
    for (int id : std::as_const(context.Profile->Areas)) {
        if (id == 101)
            continue;
        const TBaseStructItems *c = context.Project->CollectionById(id);
        if (!c)
            continue;
        // "<br/>" goes only between entries, never before the first.
        if (!text.isEmpty())
            text += QLatin1String("<br/>");
        const QString folder = c->PublishFolder();
        const QString caption = Escape(c->GetCaption());
        // The link points at the collection's folder itself ("folder/."), uses the SafeFileName
        // form of the folder, and opens in a new target.
        if (links)
            text += QStringLiteral("<a target=\"_new\" href=\"%1/.\">%2&nbsp;(/%3)</a>")
                        .arg(HtmlText::LinkSegment(HtmlText::SafeFileName(folder)), caption, Escape(folder));
        else
            text += QStringLiteral("%1&nbsp;(/%2)").arg(caption, Escape(folder));
    }
    if (text.trimmed().isEmpty())
        text = QStringLiteral("&nbsp;");
    return text;
}

void SetMilestoneParams(TPublishTemplate &tpl, const TMilestone *milestone, bool link)
{
    const QString fullVersion = milestone->FullVersion();
    // With link, the href climbs to the sibling milestone folder and its index.html, for example
    // "../1.2/index.html".
    if (link)
        tpl.SetParam(QStringLiteral("VERSION"), QStringLiteral("<a href=\"../%1/index.html\" target=\"_new\">%2</a>")
                                                    .arg(HtmlText::LinkSegment(MilestoneFolderName(milestone)),
                                                         Escape(fullVersion)));
    else
        tpl.SetParam(QStringLiteral("VERSION"), Escape(fullVersion));
    tpl.SetParam(QStringLiteral("STATUS"), Escape(StatusNameOf(milestone->Status)));
    // The fallback is already written as HTML references, so it is not escaped again.
    tpl.SetParam(QStringLiteral("CODE"),
                 milestone->Codename.isEmpty() ? QStringLiteral("&lt;NONE&gt;") : Escape(milestone->Codename));
    tpl.SetParam(QStringLiteral("PLANNED"), Escape(ShortDate(DateTimeUtils::toDate(milestone->PlanDate))));
    tpl.SetParam(QStringLiteral("EFFECTIVE"), Escape(ShortDate(DateTimeUtils::toDate(milestone->EffectDate))));
    tpl.SetParam(QStringLiteral("COMMENT"),
                 milestone->Comment.isEmpty() ? QStringLiteral("&nbsp;") : Escape(milestone->Comment));
}

// Returns before loading any template when GenerateIndex is off.
void PublishMilestone(const TPublishContext &context)
{
    auto *settings = static_cast<TMilestonesPublishSettings *>(context.Settings);
    const TMilestone *m = context.Milestone;
    const QString outputFile = JoinPath(context.TargetFolder, QStringLiteral("index.html"));
    if (!settings->GenerateIndex)
        return;
    TPublishTemplate &tpl = settings->Template;
    LoadTemplate(tpl, settings->TemplateText, "milestones_template.xml", context.Run);

    const QString references = References(context, settings->IncludeLinks);
    QString subList;
    // The sub-milestone list is one of three cases: not generated, a note naming the owner
    // milestone, or one SUBMILESTONE section per child.
    if (!settings->IncludeSubMilestones) {
        subList = QStringLiteral("Not generated.");
    } else if (m->IsSubMilestone()) {
        const TMilestones *owner = m->Milestones();
        // The owner's version is empty when the milestone has no owner list or the list has no
        // owner.
        subList = QStringLiteral("Milestone %1 is a Sub-Milestone of Milestone %2")
                      .arg(Escape(m->Version), Escape(owner && owner->Owner ? owner->Owner->Version : QString()));
    } else {
        // The template's output buffer is borrowed to render the sub-milestone list, so it is
        // cleared here and captured before the page itself is written.
        tpl.ClearOutput();
        for (int i = 0; i < m->SubMilestones->Count(); ++i) {
            SetMilestoneParams(tpl, m->SubMilestones->Milestone(i), settings->IncludeLinks);
            tpl.WriteSection(QStringLiteral("SUBMILESTONE"));
        }
        subList = tpl.GetOutput();
    }
    // Must follow the loop, because each child overwrote VERSION, STATUS and the other milestone
    // parameters.
    SetMilestoneParams(tpl, m, false);
    tpl.SetParam(QStringLiteral("REFERENCES"), references);
    tpl.SetParam(QStringLiteral("SUBMILESTONES"), subList);
    // Drops the sub-milestone sections from the buffer; they are kept only in subList.
    tpl.ClearOutput();
    tpl.WriteHeader();
    tpl.WriteSection(QStringLiteral("BODY"));
    tpl.WriteFooter();
    SavePage(tpl, outputFile);
}

void PublishRoadmap(const TRoadmap *roadmap, const TPublishContext &context)
{
    auto *settings = static_cast<TRoadmapsPublishSettings *>(context.Settings);
    TPublishRunState local;
    // The output file is claimed before the template is loaded, so the name is taken even when no
    // content file exists.
    const QString outputFile = OutputFile(context, roadmap->Title, local);
    TPublishTemplate &tpl = settings->Template;
    LoadTemplate(tpl, settings->TemplateText, "roadmaps_template.xml", context.Run);

    tpl.SetParam(QStringLiteral("TITLE"), Escape(roadmap->Title));
    tpl.SetParam(QStringLiteral("STATUS"), Escape(StatusNameOf(roadmap->Status)));
    tpl.SetParam(QStringLiteral("COMMENT"), HtmlText::EscapeWithBreaks(roadmap->Comment));
    tpl.ClearOutput();
    tpl.WriteHeader();

    const QString contentFile = roadmap->ContentFile();
    if (QFileInfo::exists(contentFile)) {
        const RecordTable table = RecordTable::load(contentFile);
        const int categoryField = table.fieldIndex(QStringLiteral("Category"));
        const int typeField = table.fieldIndex(QStringLiteral("Type"));
        const int titleField = table.fieldIndex(QStringLiteral("Title"));
        const int descriptionField = table.fieldIndex(QStringLiteral("Description"));
        auto text = [&table](int row, int field) { return field >= 0 ? table.value(row, field).toString() : QString(); };
        // Any GroupBy other than gbType groups by category.
        const bool byType = settings->GroupBy == TRoadmapsPublishSettings::gbType;

        struct Entry
        {
            QString category;
            int typeKey; // 0: no type (or one no editor writes), so they share the group OTHER
            QString typeName;
            int row;
        };
        std::vector<Entry> entries;
        for (int r = 0; r < table.recordCount(); ++r) {
            const QVariant type = typeField >= 0 ? table.value(r, typeField) : QVariant();
            const QString name = RoadmapTypeName(type);
            // Every type that reads "OTHER" shares key 0, so in type grouping OTHER sorts first
            // and then 1 to 4. For example, types 3, null and 1 come out as OTHER, NEW, FIXED.
            const int key = name == QLatin1String("OTHER") ? 0 : type.toInt();
            entries.push_back({text(r, categoryField), key, name, r});
        }
        // The stable sort keeps table order inside each group; categories compare
        // case-insensitively.
        std::stable_sort(entries.begin(), entries.end(), [byType](const Entry &a, const Entry &b) {
            if (byType)
                return a.typeKey < b.typeKey;
            return a.category.compare(b.category, Qt::CaseInsensitive) < 0;
        });

        bool haveGroup = false;
        QString group;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry &e = entries[i];
            const QString key = byType ? e.typeName : e.category;
            // A header opens at the first entry and at each change of key; the previous group's
            // footer is written first.
            if (!haveGroup || key != group) {
                if (haveGroup)
                    tpl.WriteGroupFooter();
                // A blank key reads "No Category". Type names are never blank, so in type grouping
                // the header reads "Category: " followed by the type name.
                tpl.SetParam(QStringLiteral("CATEGORY"), key.trimmed().isEmpty()
                                                             ? QStringLiteral("No Category")
                                                             : QStringLiteral("Category: ") + Escape(key));
                tpl.WriteGroupHeader();
                group = key;
                haveGroup = true;
            }
            // The TYPE cell shows whichever value is not the group key: the escaped category when
            // grouping by type, otherwise the type name, followed by a colon.
            tpl.SetParam(QStringLiteral("TYPE"), (byType ? Escape(e.category) : e.typeName) + QLatin1Char(':'));
            tpl.SetParam(QStringLiteral("ITEM"), Escape(text(e.row, titleField)));
            tpl.SetParam(QStringLiteral("DESCRIPTION"), Escape(text(e.row, descriptionField)));
            tpl.WriteRepeat();
            // The last entry closes its group; an empty table writes no group at all.
            if (i + 1 == entries.size())
                tpl.WriteGroupFooter();
        }
    }
    tpl.WriteFooter();
    SavePage(tpl, outputFile);
}

} // namespace ItemPublishers
