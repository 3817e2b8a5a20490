#include "TPublishRunState.h"

#include "AppError.h"
#include "DateTimeUtils.h"
#include "PathUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>

std::shared_ptr<const TWorklistData> TWorklistData::Load(const QString &fileName)
{
    // The worklist is read as a stream: a record table file of tens of thousands of
    // records would otherwise be built as a whole tree first, for four values a record.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(fileName));
    auto damaged = [&fileName](const QString &why) {
        return AppError(QCoreApplication::translate("Publish", "The worklist \"%1\" cannot be published: %2").arg(fileName, why));
    };

    struct Row
    {
        QUuid milestone;
        TWorkRecord record;
    };
    std::vector<Row> rows;
    QHash<QString, QUuid> parsed; // the same milestone text recurs in nearly every record
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("records"))
        throw damaged(xml.hasError() ? xml.errorString() : QCoreApplication::translate("Publish", "it is not a record table"));
    int r = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("record")) {
            xml.skipCurrentElement();
            continue;
        }
        ++r;
        QString text;
        Row row;
        // A missing date counts as the stored date-time zero, as the worklist reads it.
        row.record.Date = DateTimeUtils::toDate(0);
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name == QLatin1String("Date")) {
                QDate date = QDate::fromString(value, Qt::ISODate);
                if (!date.isValid())
                    date = QDateTime::fromString(value, Qt::ISODateWithMs).date();
                if (!date.isValid())
                    throw damaged(QCoreApplication::translate("Publish", "record %1 holds \"%2\" in field \"Date\"").arg(r).arg(value));
                row.record.Date = date;
            } else if (name == QLatin1String("Hours")) {
                bool ok = false;
                row.record.Hours = value.toDouble(&ok);
                if (!ok)
                    throw damaged(QCoreApplication::translate("Publish", "record %1 holds \"%2\" in field \"Hours\"").arg(r).arg(value));
            } else if (name == QLatin1String("Subject")) {
                row.record.Subject = value;
            } else if (name == QLatin1String("Milestone")) {
                text = value;
            }
        }
        auto it = parsed.constFind(text);
        if (it == parsed.constEnd()) {
            const QString t = text.trimmed();
            const QUuid uid = QUuid::fromString(t);
            if (!t.startsWith(QLatin1Char('{')) || (uid.isNull() && t != QLatin1String("{00000000-0000-0000-0000-000000000000}")))
                throw damaged(QCoreApplication::translate("Publish", "record %1 refers to the milestone '%2', which is not a "
                                                                     "valid GUID value.")
                                  .arg(r)
                                  .arg(text));
            it = parsed.insert(text, uid);
        }
        row.milestone = *it;
        rows.push_back(std::move(row));
    }
    if (xml.hasError())
        throw damaged(QCoreApplication::translate("Publish", "%1 (line %2, column %3)")
                          .arg(xml.errorString())
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber()));
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.record.Date < b.record.Date; });

    auto data = std::make_shared<TWorklistData>();
    for (Row &row : rows)
        data->ByMilestone[row.milestone].append(std::move(row.record));
    return data;
}

std::shared_ptr<const TWorklistData> TPublishRunState::Worklist(const QString &fileName)
{
    auto it = m_worklists.constFind(fileName);
    if (it != m_worklists.constEnd())
        return *it;
    auto data = TWorklistData::Load(fileName);
    m_worklists.insert(fileName, data);
    return data;
}

QString TPublishRunState::ClaimFile(const QString &folder, const QString &name)
{
    QSet<QString> &claimed = m_claimed[folder];
    QString candidate = name;
    for (int n = 2; claimed.contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    claimed.insert(candidate.toLower());
    return JoinPath(folder, candidate + QStringLiteral(".html"));
}
