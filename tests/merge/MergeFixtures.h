#pragma once

#include "ProjectTestSupport.h"
#include "TDocTopicTable.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdio>

// Versions of project files for merge tests: the sample project's files, edited.
namespace MergeFixtures {

using ProjectTest::copyTree;

inline QString sampleStore()
{
    return QStringLiteral(TW_SOURCE_DIR "/examples/sample/.tws");
}

inline QByteArray sample(const QString &name)
{
    return TestFiles::read(sampleStore() + QLatin1Char('/') + name);
}

// The text with each change made exactly once; a change that does not apply
// leaves a marker, so the comparison that follows fails and shows it.
inline QByteArray edit(QByteArray text, const QList<QPair<QByteArray, QByteArray>> &changes)
{
    for (const auto &[from, to] : changes) {
        const qsizetype at = text.indexOf(from);
        if (at < 0 || text.indexOf(from, at + 1) >= 0) {
            std::fprintf(stderr, "fixture edit does not apply once: %s\n", from.constData());
            return QByteArrayLiteral("<edit does not apply once: ") + from + '>';
        }
        text.replace(at, from.size(), to);
    }
    return text;
}

// A GUID for test items: {A0000000-0000-4000-8000-00000000000n}.
inline QByteArray uid(int n)
{
    return QStringLiteral("{A0000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')).toLatin1();
}

inline QByteArray cdata(int level, const QByteArray &name, const QByteArray &text)
{
    const QByteArray in(size_t(level) * 3, ' ');
    return in + '<' + name + ">\n" + in + "   <![CDATA[" + text + "]]>\n" + in + "</" + name + ">\n";
}

// A task list element of "tasks.xml".
inline QByteArray taskList(int n, const QByteArray &title, const QByteArray &comment = "New list.")
{
    return "   <tasklist uid=\"" + uid(n) + "\" milestone=\"{00000000-0000-0000-0000-000000000000}\">\n"
           "      <title>" + title + "</title>\n" + cdata(2, "comment", comment) + "   </tasklist>\n";
}

// A topic record as the document page creates one.
inline TDocTopicRecord topic(const QString &title, int parent, int position, bool book = false, const QByteArray &content = {})
{
    TDocTopicRecord r;
    r.title = title;
    r.parentBook = parent;
    r.position = position;
    r.isBook = book;
    r.createDate = r.modifyDate = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
    r.content = content;
    return r;
}

} // namespace MergeFixtures
