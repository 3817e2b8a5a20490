// Document publishing speed: a generated document of 300 topics (2,000 paragraphs,
// 50 tables, 100 pictures) published to the website, text, PDF and RTF, each output
// alone and all four together; beside it, LibreOffice converting the same content as
// one HTML file into a PDF (skipped when soffice is not installed).
//   bench_docpublish [keep-dir]
#include "AppFolders.h"
#include "PathUtils.h"
#include "RichHtmlWriter.h"
#include "RichPage.h"
#include "TDocTopicTable.h"
#include "TDocumentsPublishSettings.h"
#include "TProject.h"
#include "TPublishRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QFileInfo>
#include <cstdio>

namespace {

// Topics divides evenly by Pictures, Tables and Books. This gives a picture every 3 topics, a
// table every 6 and a book every 10, for totals of 100, 50 and 30.
constexpr int Topics = 300, Paragraphs = 2000, Tables = 50, Pictures = 100, Books = 30;

// This is called anew for every page and for the combined page, so each RichPage gets its own
// style sheet.
RichStyleSheet Styles()
{
    RichStyleSheet s;
    TextStyle heading;
    heading.name = QStringLiteral("Heading");
    heading.size = 16;
    heading.bold = true;
    TextStyle link;
    link.name = QStringLiteral("Link");
    link.underline = true;
    link.color = Qt::blue;
    s.textStyles << heading << link;
    ParaStyle title;
    title.name = QStringLiteral("Title");
    title.spaceBefore = 8;
    title.spaceAfter = 6;
    title.keepWithNext = true;
    s.paraStyles << title;
    s.listStyles << ListStyle::bullets();
    return s;
}

// The hue (n * 37) % 360 changes per picture (n = 3 gives 111), and the drawn number keeps every
// picture's pixels distinct.
QImage Picture(int n)
{
    QImage img(240, 140, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 240, 140);
    g.setColorAt(0, QColor::fromHsv((n * 37) % 360, 160, 230));
    g.setColorAt(1, Qt::white);
    p.fillRect(img.rect(), g);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Picture %1").arg(n));
    return img;
}

// The sentence takes 40 words from the 14-word list at (n * 7 + i * 3) % 14, then ends with "end
// n.". For n = 1 it starts "outline style …".
QString Sentence(int n)
{
    static const QStringList words = {"publishing", "topic", "milestone", "document", "page", "layout", "reader",
                                      "outline", "picture", "table", "style", "project", "release", "text"};
    QString s;
    for (int i = 0; i < 40; ++i)
        s += words[(n * 7 + i * 3) % words.size()] + QLatin1Char(' ');
    return s + QStringLiteral("end %1.").arg(n);
}

// The items of every topic, in order.
std::vector<RichItemList> Pages()
{
    // The list is indexed by topic: `pages[t]` holds the items of topic t.
    std::vector<RichItemList> pages(Topics);
    // `para` counts paragraphs across all topics, headings included, so no Sentence number
    // repeats.
    int para = 0;
    for (int t = 0; t < Topics; ++t) {
        RichItemList &l = pages[size_t(t)];
        l.push_back(RichItem::textItem(QStringLiteral("Topic %1").arg(t + 1), 1, true, 1));
        // This spreads Paragraphs evenly, leaving one for the heading. For t = 0 it gives 6 − 0 −
        // 1 = 5 body paragraphs, and for t = 1 it gives 13 − 6 − 1 = 6. Over all topics that is
        // 1700 body paragraphs plus 300 headings = 2000.
        const int count = (Paragraphs * (t + 1)) / Topics - (Paragraphs * t) / Topics - 1;
        for (int i = 0; i < count; ++i, ++para) {
            // The second paragraph of each topic becomes a bullet: a list marker flagged
            // `paraStart` opens it, followed by its text.
            if (i == 1) {
                RichItem bullet = RichItem::listMarker(0, 0);
                bullet.paraStart = true;
                l.push_back(bullet);
                l.push_back(RichItem::textItem(Sentence(para), 0));
                continue;
            }
            l.push_back(RichItem::textItem(Sentence(para), 0, true, 0));
            // The third paragraph is followed by a link whose target wraps through (t + 1) %
            // Topics; the last topic, t = 299, links to 0 + 2 = 2.
            if (i == 2) {
                RichItem link = RichItem::textItem(QStringLiteral("next topic"), 2);
                link.href = QStringLiteral("page://%1").arg((t + 1) % Topics + 2);
                l.push_back(link);
            }
        }
        // The heading was counted in `count` but never consumed a Sentence number, so it is added
        // here to keep `para` in step.
        ++para; // the heading
        // A picture is added when t % 3 == 0, that is t = 0, 3, …, 297, giving 100 pictures.
        if (t % (Topics / Pictures) == 0) {
            RichItem pic = RichItem::picture(Picture(t), QStringLiteral("picture%1.png").arg(t));
            pic.paraStart = true;
            l.push_back(pic);
        }
        // A table is added when t % 6 == 0; each is 4 rows by 3 columns of one-line cells.
        if (t % (Topics / Tables) == 0) {
            RichItem table = RichItem::table(4, 3);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c)
                    table.cellAt(r, c)->items = {RichItem::textItem(QStringLiteral("Cell %1.%2").arg(r).arg(c), 0, true)};
            l.push_back(table);
        }
    }
    return pages;
}

// Every call overwrites PublishTypes on the same profile, so a run publishes only the outputs
// given. `elapsed` is in milliseconds, so /1000 yields seconds. No progress object is passed.
double Publish(TProject &project, TPublishProfile &profile, int types)
{
    profile.SettingsAs<TDocumentsPublishSettings>(108)->PublishTypes = types;
    QElapsedTimer timer;
    timer.start();
    TPublishRun(project, profile).Execute(nullptr);
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    // QGuiApplication needs a platform plugin. Offscreen lets the bench run without a display
    // while Picture still paints, unless the caller already chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("bench_docpublish"));
    QTemporaryDir temp;
    // Given keep-dir, the outputs remain after exit; otherwise `temp` removes them.
    const QString work = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temp.path();
    // Whatever was already in `work` is deleted first, so earlier outputs never sit beside this
    // run's.
    QDir(work).removeRecursively();
    QDir().mkpath(work);

    TProject project;
    project.InitProject(JoinPath(work, QStringLiteral("project")));
    project.PublishPath = QStringLiteral("../site");
    auto *m = static_cast<TMilestone *>(project.Milestones->Add());
    m->Version = QStringLiteral("1.0");
    // The profile is tied to the one milestone and to area 108, the same number Publish passes to
    // `SettingsAs`.
    TPublishProfile *profile = project.Profiles->Add();
    profile->Name = QStringLiteral("Bench");
    profile->Milestone = m->Uid();
    profile->Areas = {108};
    auto *doc = static_cast<TDocument *>(project.Documentation->Add());
    doc->Title = QStringLiteral("Large Document");

    const std::vector<RichItemList> pages = Pages();
    TDocTopicTable table;
    int book = -1;
    // Records are appended in order with position = current count, so books interleave with
    // topics: book 1 at 0, topics 1–10 at 1–10, book 2 at 11.
    for (int t = 0; t < Topics; ++t) {
        if (t % (Topics / Books) == 0) {
            TDocTopicRecord b;
            b.title = QStringLiteral("Book %1").arg(t / (Topics / Books) + 1);
            b.isBook = true;
            b.position = table.count();
            // `append` returns the new record's index, but topics store the record's id as
            // parentBook. Since t = 0 always opens a book, `book` is never −1 when used.
            book = table.record(table.append(b)).id;
        }
        TDocTopicRecord r;
        r.title = QStringLiteral("Topic %1").arg(t + 1);
        r.parentBook = book;
        r.position = table.count();
        // A RichPage per topic turns the item list and style sheet into the content and style text
        // the record keeps.
        RichPage page;
        page.setStyles(Styles());
        page.setItems(pages[size_t(t)]);
        r.content = page.content();
        r.style = page.styleText();
        table.append(r);
    }
    QDir().mkpath(project.FilesFolder());
    table.save(doc->ContentFile());

    using S = TDocumentsPublishSettings;
    // The runs happen one after another on the same project and profile, each timed on its own,
    // with all four outputs last.
    const double html = Publish(project, *profile, S::ptHtml);
    const double text = Publish(project, *profile, S::ptText);
    const double pdf = Publish(project, *profile, S::ptPdf);
    const double rtf = Publish(project, *profile, S::ptWord);
    const double all = Publish(project, *profile, S::ptAll);
    std::printf("document: %d topics, %d paragraphs, %d tables, %d pictures\n", Topics, Paragraphs, Tables, Pictures);
    std::printf("website %.2f s, text %.2f s, PDF %.2f s, RTF %.2f s\n", html, text, pdf, rtf);
    std::printf("all four outputs: %.2f s (goal: under 5 s)\n", all);

    // `findExecutable` searches PATH. An empty result ends the bench successfully, without the
    // comparison.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice: soffice is not installed, no comparison\n");
        return 0;
    }
    // The same content as one HTML file (pictures inside it), turned into a PDF.
    RichPage combined;
    // The items of every topic are concatenated in topic order into one page.
    RichItemList all4;
    combined.setStyles(Styles());
    for (const RichItemList &p : pages)
        all4.insert(all4.end(), p.begin(), p.end());
    combined.setItems(all4);
    const QString htmlFile = JoinPath(work, QStringLiteral("combined.html"));
    RichHtmlWriter::save(combined, htmlFile);
    const QString outDir = JoinPath(work, QStringLiteral("lo"));
    QTemporaryDir profileDir;
    // A UserInstallation in a temporary folder keeps LibreOffice away from any existing user
    // profile, and the warm-up and timed run share it. Each conversion waits at most 600,000 ms,
    // which is 10 minutes.
    auto convert = [&](const QString &file) {
        QProcess lo;
        lo.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf:writer_web_pdf_Export"), QStringLiteral("--outdir"), outDir, file});
        lo.waitForFinished(600000);
    };
    // A first conversion sets up LibreOffice's profile, which is not part of the work.
    const QString small = JoinPath(work, QStringLiteral("small.html"));
    RichPage tiny;
    tiny.setItems({RichItem::textItem(QStringLiteral("warm-up"), 0, true)});
    RichHtmlWriter::save(tiny, small);
    convert(small);
    QElapsedTimer timer;
    timer.start();
    convert(htmlFile);
    const double loTime = timer.elapsed() / 1000.0;
    // The PDF is looked for under the input's base name. If it is missing a note is printed, but
    // the time is still reported.
    const bool made = QFileInfo::exists(JoinPath(outDir, QStringLiteral("combined.pdf")));
    std::printf("LibreOffice HTML to PDF: %.2f s%s\n", loTime, made ? "" : " (no PDF was written)");
    // Values below 1 mean faster than LibreOffice; for example, PDF 1.2 s against 6.0 s prints
    // 0.20.
    std::printf("ratio: Tarnwell's PDF alone takes %.2f of LibreOffice's time, all four outputs %.2f\n",
                pdf / loTime, all / loTime);
    return 0;
}
