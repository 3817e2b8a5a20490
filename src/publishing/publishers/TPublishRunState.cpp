#include "TPublishRunState.h"

#include "AppError.h"
#include "DateTimeUtils.h"
#include "PathUtils.h"
#include "RecordTable.h"

#include <QCoreApplication>
#include <algorithm>

std::shared_ptr<const TWorklistData> TWorklistData::Load(const QString &fileName)
{
    const RecordTable table = RecordTable::load(fileName);
    const int dateField = table.fieldIndex(QStringLiteral("Date"));
    const int hoursField = table.fieldIndex(QStringLiteral("Hours"));
    const int subjectField = table.fieldIndex(QStringLiteral("Subject"));
    const int milestoneField = table.fieldIndex(QStringLiteral("Milestone"));

    struct Row
    {
        QUuid milestone;
        TWorkRecord record;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(table.recordCount()));
    QHash<QString, QUuid> parsed; // the same milestone text recurs in nearly every record
    for (int r = 0; r < table.recordCount(); ++r) {
        const QString text = milestoneField >= 0 ? table.value(r, milestoneField).toString() : QString();
        auto it = parsed.constFind(text);
        if (it == parsed.constEnd()) {
            const QString t = text.trimmed();
            const QUuid uid = QUuid::fromString(t);
            if (!t.startsWith(QLatin1Char('{')) || (uid.isNull() && t != QLatin1String("{00000000-0000-0000-0000-000000000000}")))
                throw AppError(QCoreApplication::translate("Publish",
                                                           "The worklist \"%1\" cannot be published: record %2 refers "
                                                           "to the milestone '%3', which is not a valid GUID value.")
                                   .arg(fileName)
                                   .arg(r + 1)
                                   .arg(text));
            it = parsed.insert(text, uid);
        }
        Row row;
        row.milestone = *it;
        const QVariant date = dateField >= 0 ? table.value(r, dateField) : QVariant();
        // A missing date counts as the stored date-time zero, as the worklist reads it.
        row.record.Date = date.isNull() ? DateTimeUtils::toDate(0) : date.toDate();
        row.record.Hours = hoursField >= 0 ? table.value(r, hoursField).toDouble() : 0.0;
        row.record.Subject = subjectField >= 0 ? table.value(r, subjectField).toString() : QString();
        rows.push_back(std::move(row));
    }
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
