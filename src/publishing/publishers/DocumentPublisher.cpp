/*
 * Publishes one document's topics for a milestone as a website, a text file, a PDF and an RTF
 * file, each only when the settings select it. PublishDocuments reports each document and hands it
 * to PublishDocument, which builds a Publisher and calls Run. Run loads the topic table and keeps
 * the topics meant for the milestone. It assembles each kept topic into an AssembledPage and
 * writes its HTML page right away. It then merges all pages into one combined page that the text,
 * PDF and RTF writers share. The set of published ids decides which topic links, index entries and
 * outline entries appear.
 */
#include "DocumentPublisher.h"

#include "AppError.h"
#include "AppFolders.h"
#include "CollectionPublishers.h"
#include "HtmlText.h"
#include "ItemPublishers.h"
#include "ItemStatus.h"
#include "PathUtils.h"
#include "PdfWriter.h"
#include "RichContentCodec.h"
#include "RichHtmlWriter.h"
#include "RichPage.h"
#include "RichPageLayout.h"
#include "RichPageRoutines.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"
#include "TAppInfoReader.h"
#include "TDocTopicTable.h"
#include "TDocumentsPublishSettings.h"
#include "TProject.h"
#include "TPublishProgress.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentPublisher", text);
}

void MakeFolder(const QString &folder)
{
    // QDir::mkpath also succeeds when the folder already exists, so repeated calls for the same
    // folder do not fail.
    if (!QDir().mkpath(folder))
        throw AppError(tr("Cannot create the folder \"%1\".").arg(folder));
}

// A GUID in registry text form, braced or not.
bool IsGuidText(const QString &text)
{
    static const QRegularExpression guid(QStringLiteral(
        "^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
    const QString t = text.trimmed();
    // Braces must come as a pair or not at all: a braced GUID and a bare GUID pass, while a GUID
    // with only an opening brace fails even though the pattern allows it.
    return guid.match(t).hasMatch() && t.startsWith(QLatin1Char('{')) == t.endsWith(QLatin1Char('}'));
}

// One topic page after assembly: its items with their own style sheet.
struct AssembledPage
{
    int id = 0;
    QString title;
    RichItemList items;
    RichStyleSheet styles;
    RichBackground background;
};

// Picture files of a document's website: one "images" folder for all topic pages,
// numbered across the whole document so two topics never share a file name; a
// picture that appears again (same name and same image) reuses its file.
class PictureCache
{
public:
    PictureCache(QString imagesFolder, int quality) : m_folder(std::move(imagesFolder)), m_quality(quality) {}

    // An empty target keeps the picture inside the page. A target with only src reuses a file
    // already written. A target with fileName and src asks the writer to save a new file.
    HtmlPictureTarget target(const RichItem &picture)
    {
        // Pictures without a name and linked pictures stay inside the page.
        if (picture.text.trimmed().isEmpty() || !picture.href.isEmpty())
            return {};
        const QImage &img = picture.image;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes()));
        // The key joins the lowercased name, the SHA-1 of the pixel bytes and the size, so the
        // same name with a different image gets its own file. For example, a "Logo" picture of
        // 64x64 that appears on two topics is written once.
        const QString key = picture.text.trimmed().toLower() + QLatin1Char('\n')
                            + QString::fromLatin1(hash.result().toHex()) + QLatin1Char('/')
                            + QString::number(img.width()) + QLatin1Char('x') + QString::number(img.height());
        HtmlPictureTarget t;
        t.jpegQuality = m_quality;
        if (const auto it = m_written.constFind(key); it != m_written.constEnd()) {
            t.src = *it;
            return t;
        }
        // Files are numbered from 0 in order of first use (0.jpg, 1.jpg, and so on). The folder is
        // made only when the first file is needed, so a site without pictures has no images
        // folder.
        const QString name = QString::number(m_next++) + QStringLiteral(".jpg");
        if (!m_made) {
            MakeFolder(m_folder);
            m_made = true;
        }
        t.fileName = JoinPath(m_folder, name);
        // src is relative to the topic pages, which sit next to the images folder.
        t.src = QStringLiteral("images/") + name;
        m_written.insert(key, t.src);
        return t;
    }

private:
    QString m_folder;
    int m_quality;
    int m_next = 0;
    bool m_made = false;
    // Maps a picture key to the src already handed out for it.
    QHash<QString, QString> m_written;
};

QString InternalTarget(const QString &href)
{
    if (!href.startsWith(QLatin1String("page://"), Qt::CaseInsensitive))
        return QString();
    return href.mid(7).trimmed();
}

// Words that read as web addresses become links (for the PDF's automatic links).
void LinkWebAddresses(RichItemList &items)
{
    static const QRegularExpression url(QStringLiteral("(?:https?://|www\\.)[^\\s<>\"]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Cell items are handled recursively before the item itself is checked.
    for (size_t i = 0; i < items.size(); ++i) {
        RichItem &item = items[i];
        for (RichCell &cell : item.cells)
            LinkWebAddresses(cell.items);
        // Only unlinked text items of at least five characters are searched, and each pass splits
        // off only the first address in the item.
        if (item.kind != RichItemKind::Text || !item.href.isEmpty() || item.text.size() < 5)
            continue;
        QRegularExpressionMatch m = url.match(item.text);
        if (!m.hasMatch())
            continue;
        QString found = m.captured();
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(found.back()))
            found.chop(1);
        if (found.size() < 5)
            continue;
        const qsizetype start = m.capturedStart();
        RichItem before = item, link = item, after = item;
        before.text = item.text.left(start);
        link.text = found;
        link.href = found.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + found
                                                                                 : found;
        link.paraStart = false;
        after.text = item.text.mid(start + found.size());
        after.paraStart = false;
        RichItemList parts;
        // When the address opens the item, the link takes over the item's paragraph start; the
        // other parts always continue the paragraph.
        if (!before.text.isEmpty()) {
            parts.push_back(before);
        } else {
            link.paraStart = item.paraStart;
        }
        parts.push_back(link);
        if (!after.text.isEmpty())
            parts.push_back(after);
        // The item is replaced by its parts, then i moves so that the loop's ++i lands on the
        // after part. With before, link and after (3 parts), i grows by 1 and the next pass reads
        // i+2. With link and after, i grows by 0 and the next pass reads i+1. Without an after
        // part, the link is skipped.
        items.erase(items.begin() + qsizetype(i));
        items.insert(items.begin() + qsizetype(i), parts.begin(), parts.end());
        // The rest of the text may hold another address: it is looked at next.
        i += parts.size() - (after.text.isEmpty() ? 1 : 2);
    }
}

// Runs one document's publishing. Run fills the state (folders, tree, published ids, pages,
// combined page) in the order the writers need it.
class Publisher
{
public:
    // m_context is kept as a reference, so a Publisher must not outlive the caller's context;
    // PublishDocument only uses it as a temporary.
    Publisher(const TDocument *document, const TPublishContext &context)
        : m_doc(document)
        , m_context(context)
        , m_settings(static_cast<TDocumentsPublishSettings *>(context.Settings))
        , m_setup(*document->PublishSetup)
    {
    }

    void Run();

private:
    [[noreturn]] void Fail(const QString &topic, const QString &reason) const
    {
        // Every message starts with the document title; WriteHtmlPage relies on this to tell its
        // own errors from the writer's.
        if (topic.isEmpty())
            throw AppError(tr("The document \"%1\" cannot be published: %2").arg(m_doc->Title, reason));
        throw AppError(tr("The document \"%1\" cannot be published: topic \"%2\": %3").arg(m_doc->Title, topic, reason));
    }

    // PublishTypes is a bit set with one flag for each output type.
    bool Selected(int type) const { return (m_settings->PublishTypes & type) != 0; }
    AssembledPage Assemble(const TDocTopicRecord &record);
    QStringList PlaceHolderValues(const TDocTopicRecord &record) const;
    void BuildCombined();
    void WriteHtmlPage(const AssembledPage &page);
    void WriteHtmlFiles();
    void WriteWebIndex(const QString &fileName);
    void WriteText();
    void WritePdf();
    void WriteRtf();
    // Books and nodes with a negative id always show, so a book is listed even when none of its
    // topics was published.
    bool Shown(const TDocTopic &node) const { return node.IsBook || node.Id < 0 || m_published.contains(node.Id); }
    // A link to a topic as the written file names it: prefix + id + suffix for a
    // published topic, nothing (the text stays, unlinked) for a topic that is not
    // written; other links as they are.
    QString PublishedTopicLink(const QString &href, const QString &suffix, const QString &prefix = QString()) const;
    const TDocTopic *FirstShownTopic(const TDocTopic &book) const;

    const TDocument *m_doc;
    const TPublishContext &m_context;
    TDocumentsPublishSettings *m_settings;
    TDocumentPublishSetup &m_setup;

    // The document's output folder, as DocumentFolder builds it.
    QString m_base;   // B
    // The title as a safe file name, used for every output file and for the HTML folder.
    QString m_name;   // C
    // html/<m_name> under m_base; the topic pages, images, Topics.html and Styles.css go here.
    QString m_htmlFolder;
    QString m_milestone; // braced GUID of the milestone being published
    std::unique_ptr<TDocTopic> m_tree;
    std::vector<AssembledPage> m_pages;
    // Ids of the topics that get a page; filled completely before any page is written.
    QSet<int> m_published;
    // Id of the first topic written as HTML, or -1 while none is; the frameset opens this page.
    int m_firstWritten = -1;
    std::unique_ptr<PictureCache> m_pictures;
    std::unique_ptr<RichPage> m_template; // the page template with the project styles, when there is one
    RichPage m_combined;
    // The combined items kept apart so WritePdf can link web addresses in a copy.
    RichItemList m_combinedItems;
};

QString Publisher::PublishedTopicLink(const QString &href, const QString &suffix, const QString &prefix) const
{
    if (!href.startsWith(QLatin1String("page://"), Qt::CaseInsensitive))
        return href;
    bool ok = false;
    const int id = InternalTarget(href).toInt(&ok);
    return ok && m_published.contains(id) ? prefix + QString::number(id) + suffix : QString();
}

void Publisher::Run()
{
    m_base = DocumentPublisher::DocumentFolder(m_doc, m_context.TargetFolder);
    m_name = HtmlText::SafeFileName(m_doc->Title);
    // The base folder is made even when the content file is missing and nothing else gets written.
    MakeFolder(m_base);
    m_htmlFolder = JoinPath(JoinPath(m_base, QStringLiteral("html")), m_name);
    // The quality is clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
    m_pictures = std::make_unique<PictureCache>(JoinPath(m_htmlFolder, QStringLiteral("images")),
                                                std::clamp(m_setup.WebJpegQuality, 1, 100));

    const QString contentFile = m_doc->ContentFile();
    // A document without a content file publishes nothing, and this is not an error.
    if (!QFileInfo::exists(contentFile))
        return;
    TDocTopicTable table;
    try {
        table = TDocTopicTable::load(contentFile);
    } catch (const AppError &e) {
        Fail(QString(), e.message());
    }
    m_tree = table.buildTree();
    // The milestone as a braced GUID, the form FilterMilestoneSections receives.
    m_milestone = m_context.Milestone->Uid().toString(QUuid::WithBraces);

    if (!m_settings->PageTemplate.isEmpty()) {
        m_template = std::make_unique<RichPage>();
        try {
            m_template->load(m_settings->PageTemplate, m_settings->PageStyle);
        } catch (const AppError &e) {
            Fail(QString(), tr("the page template cannot be read: %1").arg(e.message()));
        }
        // The template's styles are synced with the project styles, as every topic sheet is in
        // Assemble.
        if (m_context.Project && m_context.Project->Styles)
            SyncStyles(*m_template, *m_context.Project->Styles);
    }

    if (Selected(TDocumentsPublishSettings::ptHtml))
        MakeFolder(m_htmlFolder);
    // Which topics get a page is known before the first page is written, so
    // links between topics can tell a written page from one that is left out.
    QList<int> rows;
    for (int row = 0; row < table.count(); ++row) {
        const TDocTopicRecord record = table.record(row);
        // A topic with a milestone is kept only for that milestone, and one without a milestone is
        // kept for every milestone. A milestone text that is not a GUID stops the whole document.
        if (!record.milestone.trimmed().isEmpty()) {
            if (!IsGuidText(record.milestone))
                Fail(record.title, tr("its milestone \"%1\" is not a GUID.").arg(record.milestone));
            if (QUuid::fromString(record.milestone.trimmed()) != m_context.Milestone->Uid())
                continue;
        }
        // Books get no page of their own; they appear only in the web index, the text index and
        // the PDF outline.
        if (record.isBook)
            continue;
        rows << row;
        m_published.insert(record.id);
    }
    TPublishProgress *progress = TPublishProgress::Current();
    for (int row : std::as_const(rows)) {
        const TDocTopicRecord record = table.record(row);
        if (progress)
            progress->SetItem(m_doc->Title + QLatin1Char('/') + record.title, false);
        m_pages.push_back(Assemble(record));
        if (Selected(TDocumentsPublishSettings::ptHtml)) {
            WriteHtmlPage(m_pages.back());
            // Set only after a successful write, so it always names a page that exists.
            if (m_firstWritten < 0)
                m_firstWritten = record.id;
        }
    }

    // Built even for HTML alone, because Styles.css is taken from the combined sheet.
    BuildCombined();
    if (Selected(TDocumentsPublishSettings::ptHtml))
        WriteHtmlFiles();
    if (Selected(TDocumentsPublishSettings::ptText))
        WriteText();
    if (Selected(TDocumentsPublishSettings::ptPdf))
        WritePdf();
    if (Selected(TDocumentsPublishSettings::ptWord))
        WriteRtf();
}

QStringList Publisher::PlaceHolderValues(const TDocTopicRecord &record) const
{
    const QLocale locale;
    QString author;
    if (record.author.size() >= 6 && m_context.Project && m_context.Project->Participants) {
        // The author field is read as a participant GUID. Texts shorter than six characters, texts
        // that do not parse, or GUIDs with no matching participant leave the author empty.
        const QUuid uid = QUuid::fromString(record.author.trimmed());
        const TParticipants &people = *m_context.Project->Participants;
        for (int i = 0; !uid.isNull() && i < people.Count(); ++i)
            if (people.Participant(i)->Uid() == uid) {
                author = people.Participant(i)->Fullname;
                break;
            }
    }
    // The time is read once, so the date value and the time value belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The values in their fixed order: title, status name, author, created date, modified date,
    // milestone full version, today's date, current time, and an empty last value.
    return {record.title,
            StatusNameOf(record.status),
            author,
            record.createDate.isValid() ? locale.toString(record.createDate.date(), QLocale::ShortFormat) : QString(),
            record.modifyDate.isValid() ? locale.toString(record.modifyDate.date(), QLocale::ShortFormat) : QString(),
            m_context.Milestone->FullVersion(),
            locale.toString(now.date(), QLocale::ShortFormat),
            locale.toString(now.time(), QLocale::LongFormat),
            QString()};
}

AssembledPage Publisher::Assemble(const TDocTopicRecord &record)
{
    AssembledPage result;
    result.id = record.id;
    result.title = record.title;

    // The page is read as items and styles; an editor is only built for the template.
    RichStyleSheet sheet;
    // The sheet is cleared first, so a topic without style text starts with no styles of its own.
    sheet.clear();
    RichItemList items;
    RichBackground background;
    try {
        if (!record.style.trimmed().isEmpty())
            sheet.fromStyleText(record.style);
        if (!record.content.isEmpty())
            items = DecodeRichItems(record.content, &background);
    } catch (const AppError &e) {
        // Parse errors are reported under the topic's title.
        Fail(record.title, e.message());
    }
    if (m_context.Project && m_context.Project->Styles)
        SyncStyles(sheet, *m_context.Project->Styles);

    // With a template, the topic is poured into it, and the result's items and styles replace the
    // topic's. The template's background then goes on every page, so the combined file keeps it.
    if (m_template) {
        RichPage topic;
        topic.setStyles(sheet);
        topic.setItems(items);
        RichPage page;
        ApplyPageTemplate(page, *m_template, topic);
        items = page.items();
        result.styles = page.styles();
        result.background = m_template->background();
    } else {
        result.styles = sheet;
        result.background = background;
    }
    // An empty topic still gets one paragraph; BuildCombined reads the first item of every page.
    if (items.empty())
        items.push_back(RichItem::textItem(QString(), 0, true));
    FilterMilestoneSections(items, m_milestone);
    ReplacePlaceHolders(items, PlaceHolderNames(), PlaceHolderValues(record));
    NormalizePage(items);

    QSet<int> text, para, list;
    RichPage::collectUsedStyles(items, text, para, list);
    // Styles that no item uses are dropped and the items are renumbered to the shorter sheet, so
    // later merges and Styles.css carry only used styles.
    RichPage::remapStyles(items, result.styles.removeUnused(text, para, list));
    result.items = std::move(items);
    return result;
}

void Publisher::WriteHtmlPage(const AssembledPage &assembled)
{
    RichPage page;
    page.setStyles(assembled.styles);
    page.setItems(assembled.items);
    page.setBackground(assembled.background);
    HtmlExportOptions options;
    options.title = assembled.title;
    // Pictures go through the cache shared by the whole document, so numbering and reuse span all
    // pages.
    options.picture = [this](const RichItem &picture, int) { return m_pictures->target(picture); };
    options.link = [this](const QString &href) { return PublishedTopicLink(href, QStringLiteral(".html")); };
    // Each page is named by its topic id, the name that PublishedTopicLink and the web index point
    // to.
    const QString fileName = JoinPath(m_htmlFolder, QString::number(assembled.id) + QStringLiteral(".html"));
    try {
        if (!RichHtmlWriter::save(page, fileName, options))
            Fail(assembled.title, tr("the file \"%1\" cannot be written.").arg(fileName));
    } catch (const AppError &e) {
        // An error that already names the document, as Fail's messages do, is rethrown unchanged;
        // any other is wrapped with the topic's title.
        if (e.message().contains(m_doc->Title))
            throw;
        Fail(assembled.title, e.message());
    }
}

// Like appending every page to one editor, without rebuilding the editor per page.
void Publisher::BuildCombined()
{
    RichStyleSheet sheet;
    sheet.clear();
    RichItemList all;
    for (const AssembledPage &page : m_pages) {
        RichItemList add = page.items;
        RichStyleSheet styles = page.styles;
        // A page with no paragraph style or no text style gets a default one before merging.
        if (styles.paraStyles.isEmpty())
            styles.paraStyles.append(ParaStyle{});
        if (styles.textStyles.isEmpty())
            styles.textStyles.append(TextStyle{});
        // Each page opens with a checkpoint named by its id; WritePdf reads these to find where
        // each topic starts.
        RichItem checkpoint = RichItem::checkpoint(QString::number(page.id));
        checkpoint.paraStart = true;
        // Unless the page begins with a table, the checkpoint takes over the first paragraph's
        // number and page break and starts that paragraph itself.
        if (!add.front().isTable()) {
            checkpoint.paraNo = add.front().paraNo;
            checkpoint.pageBreakBefore = add.front().pageBreakBefore;
            add.front().paraStart = false;
        }
        add.insert(add.begin(), checkpoint);
        // Only pages after the first get a page break, and only when the setup asks for one.
        add.front().pageBreakBefore = m_setup.PageBreak && !all.empty();
        // merge returns how this page's style numbers map into the growing sheet, and the page
        // items are renumbered with it before they are appended.
        RichPage::remapStyles(add, sheet.merge(styles));
        all.insert(all.end(), std::make_move_iterator(add.begin()), std::make_move_iterator(add.end()));
    }
    // A document with no pages still gets one text style and one paragraph style.
    if (sheet.textStyles.isEmpty())
        sheet.textStyles.append(TextStyle{});
    if (sheet.paraStyles.isEmpty())
        sheet.paraStyles.append(ParaStyle{});
    m_combined.setStyles(sheet);
    m_combined.setItems(all);
    // One file has one background: the one every page shares (a page template's),
    // none when the topics differ.
    if (!m_pages.empty()
        && std::all_of(m_pages.begin(), m_pages.end(),
                       [&](const AssembledPage &p) { return p.background == m_pages.front().background; }))
        m_combined.setBackground(m_pages.front().background);
    m_combinedItems = std::move(all);
}

void Publisher::WriteWebIndex(const QString &fileName)
{
    // tpl refers to the setup's own template, so its output is cleared before this run writes to
    // it.
    TPublishTemplate &tpl = m_setup.IndexTemplate;
    tpl.SetParam(QStringLiteral("TITLE"), HtmlText::Escape(m_doc->Title));
    tpl.ClearOutput();
    tpl.WriteHeader();
    // Depth-first without recursion: a deep tree from a damaged file cannot exhaust the stack.
    struct Step
    {
        const TDocTopic *node;
        bool leaving;
    };
    std::vector<Step> stack{{m_tree.get(), false}};
    while (!stack.empty()) {
        // The root and each book are pushed again as a leaving step below their children, so the
        // footer follows them. Children are pushed in reverse so they come out in order.
        const Step step = stack.back();
        stack.pop_back();
        const TDocTopic &node = *step.node;
        const bool root = node.Parent == nullptr;
        if (step.leaving) {
            tpl.SetParam(QStringLiteral("ITEM"), HtmlText::Escape(node.Title));
            tpl.WriteSection(root ? QStringLiteral("ROOT-FOOTER") : QStringLiteral("GROUP-FOOTER"));
            continue;
        }
        tpl.SetParam(QStringLiteral("ITEM"), HtmlText::Escape(node.Title));
        if (root) {
            tpl.WriteSection(QStringLiteral("ROOT-HEADER"));
        } else if (node.IsBook) {
            tpl.WriteGroupHeader();
        } else {
            // A topic links to its page by id and opens in the frame named "Content".
            tpl.SetParam(QStringLiteral("HREF"), QString::number(node.Id) + QStringLiteral(".html"));
            tpl.SetParam(QStringLiteral("TARGET"), QStringLiteral("Content"));
            tpl.WriteRepeat();
        }
        if (root || node.IsBook) {
            stack.push_back({&node, true});
            for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
                if (Shown(**it))
                    stack.push_back({it->get(), false});
        }
    }
    tpl.WriteFooter();
    tpl.SaveOutput(fileName);
}

void Publisher::WriteHtmlFiles()
{
    const QString css = JoinPath(m_htmlFolder, QStringLiteral("Styles.css"));
    // Styles.css holds the combined sheet, which is the styles of every page, so one file serves
    // every topic page.
    WriteFileAtomically(css, RichHtmlWriter::css(m_combined.styles()).toUtf8());
    WriteWebIndex(JoinPath(m_htmlFolder, QStringLiteral("Topics.html")));

    // A document without a published topic still gets a page to open.
    QString mainPage = QString::number(m_firstWritten) + QStringLiteral(".html");
    // No page was written, so a notice page, Empty.html, becomes the page the frameset opens.
    if (m_firstWritten < 0) {
        mainPage = QStringLiteral("Empty.html");
        RichPage empty;
        empty.setItems({RichItem::textItem(tr("This document has no topics for this milestone."), 0, true)});
        HtmlExportOptions options;
        options.title = m_doc->Title;
        if (!RichHtmlWriter::save(empty, JoinPath(m_htmlFolder, mainPage), options))
            Fail(QString(), tr("the file \"%1\" cannot be written.").arg(JoinPath(m_htmlFolder, mainPage)));
    }

    TPublishTemplate frameset;
    // The frameset is written to html/<name>.html beside the document's folder, and points into
    // that folder with relative paths such as "<name>/Topics.html".
    frameset.LoadFromFile(AppFolders::current().DefaultsFolder + QStringLiteral("webindex_frameset.xml"));
    frameset.SetParam(QStringLiteral("TITLE"), HtmlText::Escape(m_doc->Title));
    // Forward slashes: the page is read by browsers on every system.
    const QString folder = HtmlText::LinkSegment(m_name);
    frameset.SetParam(QStringLiteral("TOPICFILE"), folder + QStringLiteral("/Topics.html"));
    frameset.SetParam(QStringLiteral("MAINFILE"), folder + QLatin1Char('/') + mainPage);
    frameset.ClearOutput();
    frameset.WriteSection(QStringLiteral("FRAMESET"));
    frameset.SaveOutput(JoinPath(JoinPath(m_base, QStringLiteral("html")), m_name + QStringLiteral(".html")));
}

void Publisher::WriteText()
{
    const QString folder = JoinPath(m_base, QStringLiteral("text"));
    MakeFolder(folder);
    const QString fileName = JoinPath(folder, m_name + QStringLiteral(".txt"));
    // A negative line width is raised to 0.
    QString text = RichTextWriter::toText(m_combined, std::max(0, m_setup.TextLineWidth));
    const QString beginText = m_setup.TextBeginText;
    // The head is the begin text (each line ending in CRLF), then the topic index and three line
    // breaks; it goes before the document text.
    if (m_setup.TextCreateIndex || !beginText.trimmed().isEmpty()) {
        QString head;
        if (!beginText.trimmed().isEmpty()) {
            for (const QString &line : TPublishTemplate::SplitLines(beginText))
                head += line + QStringLiteral("\r\n");
        }
        if (m_setup.TextCreateIndex)
            head += DocumentPublisher::TextIndex(*m_tree, [this](const TDocTopic &n) { return Shown(n); })
                    + QStringLiteral("\r\n\r\n\r\n");
        text = head + text;
    }
    WriteFileAtomically(fileName, text.toUtf8());
}

const TDocTopic *Publisher::FirstShownTopic(const TDocTopic &book) const
{
    // Walks the book's subtree in document order without recursion and returns the first published
    // non-book topic, or nullptr when there is none.
    std::vector<const TDocTopic *> stack;
    for (auto it = book.Children.rbegin(); it != book.Children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const TDocTopic *n = stack.back();
        stack.pop_back();
        if (!n->IsBook) {
            if (m_published.contains(n->Id))
                return n;
            continue;
        }
        for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

void Publisher::WritePdf()
{
    const QString folder = JoinPath(m_base, QStringLiteral("pdf"));
    MakeFolder(folder);
    const QString fileName = JoinPath(folder, m_name + QStringLiteral(".pdf"));

    PdfOptions options;
    // Layout and drawing use 96 pixels per inch, and the millimetre margins are converted to this
    // unit.
    options.resolution = 96;
    options.info.title = m_doc->Title;
    options.info.subject = m_doc->Title;
    options.info.author = m_context.Project ? m_context.Project->Author : QString();
    const TAppInfoReader &app = TAppInfoReader::instance();
    options.info.creator = app.GetTitle(true);
    if (!app.Meta.Website.isEmpty())
        options.info.creator += QStringLiteral(", ") + app.Meta.Website;
    options.info.creationDate = QDateTime::currentDateTime();
    options.jpegQuality = std::clamp(m_setup.PdfJpegQuality, 1, 100);
    options.compress = m_setup.PdfCompress;
    // View modes outside 0..3 fall back to pmNone.
    options.pageMode = m_setup.PdfViewMode >= 0 && m_setup.PdfViewMode <= 3 ? PdfPageMode(m_setup.PdfViewMode) : pmNone;
    options.viewerPreferences = PdfViewerPreferences::fromInt(m_setup.PdfViewPrefs & 0x1f);
    options.protection.enabled = m_setup.PdfProtect;
    options.protection.ownerPassword = m_setup.OwnerPassword;
    options.protection.userPassword = m_setup.UserPassword;
    options.protection.permissions = PdfPermissions::fromInt(m_setup.PdfPermissions & 0x0f);
    options.pageSize = m_setup.PdfPageSize;
    options.orientation = m_setup.PdfOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;

    PdfWriter writer(options);
    const QSize paper = writer.pageSize();
    // Converts millimetres to pixels with rounding: 25.4 mm is 127/5 inch, so px = (mm*res*5 +
    // 63)/127. For example, 20 mm at 96 gives (9600+63)/127 = 76. Negative margins count as 0.
    const auto px = [&](int mm) { return (std::max(0, mm) * options.resolution * 5 + 63) / 127; };
    const int left = px(m_setup.PdfMargins[0]), top = px(m_setup.PdfMargins[1]);
    const int right = px(m_setup.PdfMargins[2]), bottom = px(m_setup.PdfMargins[3]);
    const int width = paper.width() - left - right, height = paper.height() - top - bottom;
    // An inch of room at least, or the layout has nowhere to go.
    if (width < options.resolution || height < options.resolution)
        Fail(QString(), tr("the PDF margins leave no room on the page."));

    // Web addresses are linked only in a copy of the combined items, so m_combined reaches
    // WriteRtf unchanged.
    const RichPage *page = &m_combined;
    RichPage linked;
    if (m_setup.PdfAutoUrl) {
        RichItemList items = m_combinedItems;
        LinkWebAddresses(items);
        linked.setStyles(m_combined.styles());
        linked.setItems(items);
        linked.setBackground(m_combined.background());
        page = &linked;
    }
    // The layout gets the paper size minus the margins.
    const RichPageLayout layout(*page, QSizeF(width, height));

    writer.begin(fileName);
    QPainter &canvas = writer.canvas();
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        canvas.save();
        // The background fills the whole sheet, while the content is drawn shifted by the left and
        // top margins.
        layout.drawBackground(canvas, QRectF(0, 0, paper.width(), paper.height()));
        canvas.translate(left, top);
        layout.drawPage(canvas, i);
        canvas.restore();
    }
    // Web links of the drawn text become annotations; links to topics do not.
    writer.setUriLinkFilter([](const PdfLink &link) {
        PdfLink decided = link;
        if (link.uri.startsWith(QLatin1String("page://"), Qt::CaseInsensitive))
            decided.kind = PdfLink::lkRemove;
        return decided;
    });
    // Pictures are drawn as objects, so their links are added here.
    for (const RichPageLayout::Link &link : layout.links())
        if (link.textStyleNo < 0 && !link.href.startsWith(QLatin1String("page://"), Qt::CaseInsensitive))
            writer.addLink(PdfLink::uriLink(link.page, link.rect.translated(left, top), link.href));

    // The first position of each topic, as a page and a y with the top margin added. Only the
    // first checkpoint per id counts, and names that are not numbers share one key.
    QHash<int, std::pair<int, qreal>> starts;
    for (const RichPageLayout::Checkpoint &cp : layout.checkpoints()) {
        bool ok = false;
        const int id = cp.name.toInt(&ok);
        if (!starts.contains(ok ? id : -100))
            starts.insert(ok ? id : -100, {cp.page, cp.y + top});
    }
    // A book points to its first published topic. A book without one, or a topic with no
    // checkpoint, points to page 0 at y 0.
    auto targetOf = [&](const TDocTopic &node) -> std::pair<int, qreal> {
        const TDocTopic *topic = node.IsBook ? FirstShownTopic(node) : &node;
        if (!topic)
            return {0, 0};
        return starts.value(topic->Id, {0, 0});
    };
    struct Step
    {
        const TDocTopic *node;
        PdfOutlineItem *parent;
    };
    // Children are added in order, so a parent's list is complete before any entry
    // of it is used as a parent (the references stay valid).
    std::vector<Step> queue{{m_tree.get(), &writer.outlines()}};
    // Breadth-first over the tree: each step adds its shown children under its outline entry, then
    // queues the ones that have children of their own.
    for (size_t q = 0; q < queue.size(); ++q) {
        const Step step = queue[q];
        std::vector<std::pair<const TDocTopic *, size_t>> added;
        for (const auto &child : step.node->Children) {
            if (!Shown(*child))
                continue;
            const auto [pg, y] = targetOf(*child);
            step.parent->add(child->Title, pg, y);
            added.push_back({child.get(), step.parent->children.size() - 1});
        }
        for (const auto &[node, index] : added)
            if (!node->Children.empty())
                queue.push_back({node, &step.parent->children[index]});
    }
    writer.finish();
}

void Publisher::WriteRtf()
{
    const QString folder = JoinPath(m_base, QStringLiteral("doc"));
    MakeFolder(folder);
    const QString fileName = JoinPath(folder, m_name + QStringLiteral(".rtf"));
    RtfExportOptions options;
    // Links to published topics go to their bookmarks inside the file.
    options.link = [this](const QString &href) { return PublishedTopicLink(href, QString(), QStringLiteral("#")); };
    if (!RichRtfWriter::save(m_combined, fileName, options))
        Fail(QString(), tr("the file \"%1\" cannot be written.").arg(fileName));
}

} // namespace

namespace DocumentPublisher {

QString DocumentFolder(const TDocument *document, const QString &targetFolder)
{
    QStringList names;
    const TProject *project = document->Project();
    if (project && project->Folders) {
        QSet<QUuid> seen;
        QUuid uid = document->FolderUid();
        // A damaged folders file may hold a cycle: each folder is taken once.
        while (!uid.isNull() && !seen.contains(uid)) {
            seen.insert(uid);
            const TFolder *folder = project->Folders->FindByUid(uid);
            // An unknown folder ends the walk, keeping the names found below it.
            if (!folder)
                break;
            names.prepend(HtmlText::SafeFileName(folder->Name));
            uid = folder->ParentUid;
        }
    }
    QString path = targetFolder;
    for (const QString &name : std::as_const(names))
        path = JoinPath(path, name);
    return path;
}

QString TextIndex(const TDocTopic &root, const std::function<bool(const TDocTopic &)> &shown)
{
    QStringList lines;
    // Lists the tree in document order, root included, one title per line. Indentation is two
    // spaces per level, starting at two: the root gets 2 spaces and its children 4. A hidden child
    // is left out with its whole subtree, and with no filter every node shows.
    std::vector<std::pair<const TDocTopic *, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        lines << QString(2 * (level + 1), QLatin1Char(' ')) + node->Title;
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
            if (!shown || shown(**it))
                stack.push_back({it->get(), level + 1});
    }
    return lines.join(QStringLiteral("\r\n"));
}

void PublishDocument(const TDocument *document, const TPublishContext &context)
{
    auto *settings = static_cast<TDocumentsPublishSettings *>(context.Settings);
    // Returns without output when there are no documents settings or milestone, or when the
    // settings do not include this document.
    if (!settings || !context.Milestone || !settings->Includes(document->Uid()))
        return;
    Publisher(document, context).Run();
}

void PublishDocuments(TBaseStructItems *collection, const TPublishContext &context)
{
    auto *documents = static_cast<TDocuments *>(collection);
    for (int i = 0; i < documents->Count(); ++i) {
        const TDocument *d = documents->Document(i);
        // Every document counts one progress step before it publishes, including documents that
        // PublishDocument skips.
        CollectionPublishers::ReportItem(d->Title);
        PublishDocument(d, context);
    }
}

} // namespace DocumentPublisher
