/*
 * Builds a project for document editor tests in a temporary folder, with three text styles, one
 * participant, a milestone with a sub-milestone and one document. Its pages are made by page(): a
 * heading, body paragraphs, then items from an optional callback, packed by RichPage into the
 * stored form the editor uses. userGuide() first appends every record with add(), so topic ids
 * exist for links, and then fills each page through setPage(). Because dir is declared before
 * project, the folder exists when the constructor sets the project up in it.
 */
#pragma once

#include "RichImport.h"
#include "RichItem.h"
#include "RichPage.h"
#include "TDocStyles.h"
#include "TDocTopicTable.h"
#include "TDocument.h"
#include "TMilestone.h"
#include "TParticipant.h"
#include "TProject.h"
#include "XmlValues.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

// A small project with styles, people and milestones, and a user guide of a
// product with books, topics and pages holding every kind of content.
struct DocumentFixture
{
    // Constructed before project and destroyed after it.
    QTemporaryDir dir;
    TProject project;
    // Set by the constructor; null only before it runs.
    TDocument *document = nullptr;
    TParticipant *author = nullptr;
    TMilestone *release = nullptr;
    TMilestone *patch = nullptr;

    DocumentFixture()
    {
        project.InitProject(dir.path());
        // Removes the existing styles so the project holds only the three added below.
        project.Styles->clear();
        TDocStyle *heading = project.Styles->add(QStringLiteral("Heading 1"));
        heading->TextStyle.fontName = QStringLiteral("Arial");
        heading->TextStyle.size = 16;
        heading->TextStyle.bold = true;
        heading->TextStyle.color = QColor(31, 73, 125);
        heading->ParaStyle.spaceBefore = 8;
        heading->ParaStyle.spaceAfter = 6;
        TDocStyle *body = project.Styles->add(QStringLiteral("Body Text"));
        body->TextStyle.fontName = QStringLiteral("Georgia");
        body->TextStyle.size = 11;
        body->ParaStyle.spaceAfter = 4;
        TDocStyle *note = project.Styles->add(QStringLiteral("Note"));
        note->TextStyle.italic = true;
        note->TextStyle.color = QColor(90, 60, 0);
        note->ParaStyle.background.color = QColor(255, 246, 200);
        note->ParaStyle.border.style = BorderStyle::Single;
        note->ParaStyle.border.color = QColor(200, 160, 40);
        // Flags both the text and the paragraph part of every style as standard.
        for (int i = 0; i < project.Styles->count(); ++i) {
            project.Styles->at(i)->TextStyle.standard = true;
            project.Styles->at(i)->ParaStyle.standard = true;
        }
        author = static_cast<TParticipant *>(project.Participants->Add());
        author->Fullname = QStringLiteral("Ada Mertens");
        release = static_cast<TMilestone *>(project.Milestones->Add());
        release->Version = QStringLiteral("2.0");
        // patch is nested under release, not a top-level milestone.
        patch = static_cast<TMilestone *>(release->SubMilestones->Add());
        patch->Version = QStringLiteral("1");
        document = static_cast<TDocument *>(project.Documentation->Add());
        document->Title = QStringLiteral("User Guide");
    }

    QString file() const { return document->ContentFile(); }

    // The page's sheet: the editor's default styles, then the project styles.
    RichStyleSheet sheet() const
    {
        RichStyleSheet s;
        SyncStyles(s, *project.Styles);
        return s;
    }
    int textStyle(const RichStyleSheet &s, const QString &name) const { return s.findTextStyle(name, true); }
    int paraStyle(const RichStyleSheet &s, const QString &name) const { return s.findParaStyle(name, true); }

    // A page of a heading, body paragraphs and whatever extra adds.
    void page(TDocTopicRecord &record, const QString &heading, const QStringList &paragraphs,
              const std::function<void(RichItemList &, RichStyleSheet &)> &extra = {}) const
    {
        // A fresh sheet on each call; extra receives it by reference, so styles it adds end up in
        // the stored page.
        RichStyleSheet s = sheet();
        const int h = textStyle(s, QStringLiteral("Heading 1")), hp = paraStyle(s, QStringLiteral("Heading 1"));
        const int b = textStyle(s, QStringLiteral("Body Text")), bp = paraStyle(s, QStringLiteral("Body Text"));
        RichItemList items{RichItem::textItem(heading, h, true, hp)};
        for (const QString &p : paragraphs)
            items.push_back(RichItem::textItem(p, b, true, bp));
        if (extra)
            extra(items, s);
        RichPage page;
        page.setStyles(s);
        page.setItems(items);
        // As the editor stores pages: without the styles nothing uses.
        page.compactStoredForm(record.content, record.style);
    }

    // Appends a record; returns its id.
    int add(TDocTopicTable &table, const QString &title, bool book, int parent = -1) const
    {
        // Books get status 0 and start expanded; pages get status 2. Fixed creation and
        // modification times keep the output the same on every run.
        TDocTopicRecord r;
        r.title = title;
        r.isBook = book;
        r.parentBook = parent;
        r.author = Xml::formatGuid(author->Uid());
        r.status = book ? 0 : 2;
        r.createDate = QDateTime(QDate(2026, 11, 2), QTime(9, 30));
        r.modifyDate = QDateTime(QDate(2026, 12, 1), QTime(14, 5));
        r.expanded = book;
        // Returns the id rather than the row, so callers later locate the record with rowOf.
        const int row = table.append(r);
        return table.record(row).id;
    }

    void setPage(TDocTopicTable &table, int id, const QString &heading, const QStringList &paragraphs,
                 const std::function<void(RichItemList &, RichStyleSheet &)> &extra = {}) const
    {
        // Works on a copy of the record and writes it back, since page() fills content and style
        // in place.
        const int row = table.rowOf(id);
        TDocTopicRecord r = table.record(row);
        page(r, heading, paragraphs, extra);
        table.setRecord(row, r);
    }

    static QImage screenshotPicture()
    {
        // Draws a 180x90 picture of a frame with a bar and two white panels, so no image file is
        // needed.
        QImage image(180, 90, QImage::Format_RGB32);
        image.fill(QColor(235, 241, 250));
        QPainter p(&image);
        p.setPen(QColor(60, 90, 150));
        p.drawRect(0, 0, 179, 89);
        p.fillRect(10, 10, 160, 14, QColor(60, 90, 150));
        p.fillRect(10, 32, 70, 48, Qt::white);
        p.fillRect(90, 32, 80, 48, Qt::white);
        return image;
    }

    // The user guide: two books and topics with headings, lists, a table, a picture,
    // links, milestone sections and placeholders.
    TDocTopicTable userGuide() const
    {
        TDocTopicTable t;
        // Every record is added before any page is filled, so ids such as install's exist for the
        // page links below.
        const int start = add(t, QStringLiteral("Getting Started"), true);
        const int welcome = add(t, QStringLiteral("Welcome"), false, start);
        const int install = add(t, QStringLiteral("Installing Lumen"), false, start);
        const int first = add(t, QStringLiteral("Your First Project"), false, start);
        const int reference = add(t, QStringLiteral("Reference"), true);
        const int options = add(t, QStringLiteral("Options"), false, reference);
        const int shortcuts = add(t, QStringLiteral("Keyboard Shortcuts"), false, reference);
        // Parent -1: a top-level page outside any book.
        const int history = add(t, QStringLiteral("Release Notes"), false);
        setPage(t, welcome, QStringLiteral("Welcome to Lumen"),
                {QStringLiteral("Lumen keeps the photographs of a whole team in one catalogue. This guide, "
                                "${TITLE}, was last changed on ${MODIFIED}."),
                 QStringLiteral("Read the chapters in order, or jump to the Reference when you need details.")},
                [&](RichItemList &items, RichStyleSheet &s) {
                    RichItem link = RichItem::textItem(QStringLiteral("Installing Lumen"), textStyle(s, QStringLiteral("Body Text")),
                                                       true, paraStyle(s, QStringLiteral("Body Text")));
                    link.href = QStringLiteral("page://%1").arg(install);
                    items.push_back(link);
                    RichItem web = RichItem::textItem(QStringLiteral("lumen.example.org"), textStyle(s, QStringLiteral("Body Text")), true,
                                                      paraStyle(s, QStringLiteral("Body Text")));
                    web.href = QStringLiteral("https://lumen.example.org/");
                    items.push_back(web);
                    items.push_back(RichItem::textItem(QStringLiteral("Tip: every page of this guide is also in the Help menu."),
                                                       textStyle(s, QStringLiteral("Note")), true, paraStyle(s, QStringLiteral("Note"))));
                });
        setPage(t, install, QStringLiteral("Installing Lumen"),
                {QStringLiteral("Lumen runs on any desktop with 4 GB of memory. To install it:")},
                [&](RichItemList &items, RichStyleSheet &s) {
                    const RichItemList list = RichImport::fromHtml(
                        QStringLiteral("<ol><li>Download the package.</li><li>Open it and follow the steps.</li>"
                                       "<li>Start Lumen from the menu.</li></ol>"
                                       "<ul><li>Windows 10 or later</li><li>macOS 13 or later</li></ul>"),
                        s, textStyle(s, QStringLiteral("Body Text")), paraStyle(s, QStringLiteral("Body Text")));
                    items.insert(items.end(), list.begin(), list.end());
                    items.push_back(RichItem::picture(screenshotPicture(), QStringLiteral("setup.png")));
                    // The picture starts its own paragraph.
                    items.back().paraStart = true;
                    // Milestone section: an opening marker in a new paragraph, the text inside it,
                    // then a closing marker in the same paragraph.
                    RichItem open = RichItem::markerItem(TMilestoneDiv::opening(Xml::formatGuid(release->Uid()), release->FullVersion()));
                    open.paraStart = true;
                    items.push_back(open);
                    items.push_back(RichItem::textItem(QStringLiteral(" New in 2.0: installs without administrator rights. "),
                                                       textStyle(s, QStringLiteral("Body Text"))));
                    RichItem close = RichItem::markerItem(TMilestoneDiv::closing());
                    close.paraStart = false;
                    items.push_back(close);
                });
        setPage(t, first, QStringLiteral("Your First Project"),
                {QStringLiteral("Choose File, New Project and name the catalogue."),
                 QStringLiteral("Drop a folder of pictures onto the window; Lumen imports them.")});
        setPage(t, options, QStringLiteral("Options"), {QStringLiteral("The options dialog has these pages:")},
                [&](RichItemList &items, RichStyleSheet &s) {
                    // The HTML table is imported as items styled from the sheet and placed after
                    // the intro paragraph.
                    const RichItemList table = RichImport::fromHtml(
                        QStringLiteral("<table border=1><tr><td><b>Page</b></td><td><b>What it sets</b></td></tr>"
                                       "<tr><td>General</td><td>Language and start folder</td></tr>"
                                       "<tr><td>Import</td><td>Naming and duplicates</td></tr></table>"),
                        s, textStyle(s, QStringLiteral("Body Text")), paraStyle(s, QStringLiteral("Body Text")));
                    items.insert(items.end(), table.begin(), table.end());
                });
        setPage(t, shortcuts, QStringLiteral("Keyboard Shortcuts"),
                {QStringLiteral("Ctrl+I imports, Ctrl+E exports, F2 renames a picture.")});
        setPage(t, history, QStringLiteral("Release Notes"), {QStringLiteral("Changes of each version.")},
                [&](RichItemList &items, RichStyleSheet &s) {
                    // The same section pattern as the install page, tied to the sub-milestone.
                    RichItem open = RichItem::markerItem(TMilestoneDiv::opening(Xml::formatGuid(patch->Uid()), patch->FullVersion()));
                    open.paraStart = true;
                    items.push_back(open);
                    items.push_back(RichItem::textItem(QStringLiteral(" 2.0.1 fixes the import of large folders. "),
                                                       textStyle(s, QStringLiteral("Body Text"))));
                    RichItem close = RichItem::markerItem(TMilestoneDiv::closing());
                    close.paraStart = false;
                    items.push_back(close);
                });
        return t;
    }
};
