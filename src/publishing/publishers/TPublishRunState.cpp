/*
 * Reads worklist files into TWorklistData and holds the per-run caches of TPublishRunState.
 * FromBytes streams records through RecordScanner and converts the Date, Hours and Milestone
 * fields, taking fast paths for their plain forms. Any value it cannot read raises AppError naming
 * the file and the record; the rows are then stable-sorted by date and grouped by milestone uid.
 * TPublishRunState keys worklists and template lines by file name, short dates by date and claimed
 * page names by folder. Each value is computed on first request and returned from the hash
 * afterwards.
 */
#include "TPublishRunState.h"

#include "AppError.h"
#include "DateTimeUtils.h"
#include "PathUtils.h"
#include "TPublishTemplate.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QLocale>
#include <QFile>
#include <algorithm>
#include <charconv>

namespace {

// "yyyy-MM-dd" as the record table writes dates; an invalid QDate for anything else.
QDate PlainIsoDate(const QString &text)
{
    // Accepts exactly four digits, dash, two digits, dash, two digits; "12-34-5678" fails at once
    // because its dashes sit at 2 and 5.
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return QDate();
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = starts[k]; i < starts[k] + lengths[k]; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return QDate();
            parts[k] = parts[k] * 10 + (c - u'0');
        }
    // QDate marks impossible values such as month 13 as invalid, so the caller falls back to the
    // general parsers, which reject them as well.
    return QDate(parts[0], parts[1], parts[2]);
}

// QString::toDouble's value of a plain decimal ("7.5"), parsed without its
// locale machinery; the general conversion for any other text.
double ToDouble(const QString &text, bool *ok)
{
    char digits[24];
    const qsizetype n = text.size();
    bool plain = n > 0 && n < qsizetype(sizeof digits);
    int dots = 0;
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.')
            ++dots;
        else if (c < u'0' || c > u'9')
            plain = false;
        // A non-digit character is still copied, but plain is already false and the loop stops on
        // the next test.
        digits[i] = char(c);
    }
    // Digits with at most one inner dot only: "7.5" is taken here, while ".5", "5.", "-1" or "1e3"
    // go to the general conversion.
    if (plain && dots <= 1 && text.at(0) != QLatin1Char('.') && text.at(n - 1) != QLatin1Char('.')) {
        double value = 0;
        // from_chars rounds correctly, as the general conversion does.
        const auto [end, error] = std::from_chars(digits, digits + n, value);
        // from_chars must consume every character; otherwise the general conversion decides.
        if (error == std::errc() && end == digits + n) {
            *ok = true;
            return value;
        }
    }
    return text.toDouble(ok);
}

} // namespace

std::shared_ptr<const TWorklistData> TWorklistData::Load(const QString &fileName)
{
    return FromBytes(ReadXmlFile(fileName), fileName);
}

std::shared_ptr<const TWorklistData> TWorklistData::FromBytes(const QByteArray &bytes, const QString &fileName,
                                                              RecordScanner::Mode mode)
{
    // The worklist is read record by record: a record table file of tens of
    // thousands of records would otherwise be built as a whole tree first, for four
    // values a record.
    auto damaged = [&fileName](const QString &why) {
        // Builds rather than throws, so each failure site throws the AppError with its own reason.
        return AppError(QCoreApplication::translate("Publish", "The worklist \"%1\" cannot be published: %2").arg(fileName, why));
    };

    struct Row
    {
        QUuid milestone;
        TWorkRecord record;
    };
    std::vector<Row> rows;
    QHash<QString, QUuid> parsed; // the same milestone text recurs in nearly every record
    // r is the record number the scanner passes; it only appears in error messages.
    const auto onRecord = [&](int r, const QList<RecordScanner::Field> &fields) {
        QString text;
        Row row;
        // A missing date counts as the stored date-time zero, as the worklist reads it.
        row.record.Date = DateTimeUtils::toDate(0);
        for (const RecordScanner::Field &field : fields) {
            const QString &name = field.name;
            const QString &value = field.text;
            if (name == QLatin1String("Date")) {
                // Three tries from cheapest to most general: the plain form, then Qt's ISO date,
                // then an ISO date-time from which only the date is kept.
                QDate date = PlainIsoDate(value);
                if (!date.isValid())
                    date = QDate::fromString(value, Qt::ISODate);
                if (!date.isValid())
                    date = QDateTime::fromString(value, Qt::ISODateWithMs).date();
                if (!date.isValid())
                    throw damaged(QCoreApplication::translate("Publish", "record %1 holds \"%2\" in field \"Date\"").arg(r).arg(value));
                row.record.Date = date;
            } else if (name == QLatin1String("Hours")) {
                bool ok = false;
                row.record.Hours = ToDouble(value, &ok);
                if (!ok)
                    throw damaged(QCoreApplication::translate("Publish", "record %1 holds \"%2\" in field \"Hours\"").arg(r).arg(value));
            } else if (name == QLatin1String("Subject")) {
                row.record.Subject = value;
            } else if (name == QLatin1String("Milestone")) {
                // Only the last Milestone field counts. A record with no Milestone leaves text
                // empty, which fails the brace test below and raises AppError.
                text = value;
            }
        }
        // The cache is keyed by the untrimmed text, so each distinct spelling is parsed once.
        auto it = parsed.constFind(text);
        if (it == parsed.constEnd()) {
            const QString t = text.trimmed();
            const QUuid uid = QUuid::fromString(t);
            // QUuid::fromString returns a null uid on failure, so a null result is accepted only
            // when the text is literally the braced null GUID.
            if (!t.startsWith(QLatin1Char('{')) || (uid.isNull() && t != QLatin1String("{00000000-0000-0000-0000-000000000000}")))
                throw damaged(QCoreApplication::translate("Publish", "record %1 refers to the milestone '%2', which is not a "
                                                                     "valid GUID value.")
                                  .arg(r)
                                  .arg(text));
            it = parsed.insert(text, uid);
        }
        row.milestone = *it;
        rows.push_back(std::move(row));
    };
    // The scanner also gets a callback that empties rows, discarding records gathered before it
    // calls it.
    const RecordScanner::Result result = RecordScanner::scan(bytes, onRecord, [&rows] { rows.clear(); }, mode);
    if (result.status == RecordScanner::Result::NotATable)
        throw damaged(QCoreApplication::translate("Publish", "it is not a record table"));
    if (result.status == RecordScanner::Result::XmlError)
        throw damaged(QCoreApplication::translate("Publish", "%1 (line %2, column %3)")
                          .arg(result.error)
                          .arg(result.line)
                          .arg(result.column));
    // stable_sort keeps records of equal date in file order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.record.Date < b.record.Date; });

    auto data = std::make_shared<TWorklistData>();
    // Appending in sorted order keeps every milestone's list sorted by date.
    for (Row &row : rows)
        data->ByMilestone[row.milestone].append(std::move(row.record));
    return data;
}

std::shared_ptr<const TWorklistData> TPublishRunState::Worklist(const QString &fileName)
{
    // The cache is keyed by the exact file name string.
    auto it = m_worklists.constFind(fileName);
    if (it != m_worklists.constEnd())
        return *it;
    // Load throws before the insert, so a failed file is not cached and is read again on the next
    // request.
    auto data = TWorklistData::Load(fileName);
    m_worklists.insert(fileName, data);
    return data;
}

const QStringList &TPublishRunState::TemplateLines(const QString &fileName)
{
    auto it = m_templates.constFind(fileName);
    // As with worklists, a template whose loading throws is not stored.
    if (it == m_templates.constEnd()) {
        TPublishTemplate tpl;
        tpl.LoadFromFile(fileName);
        it = m_templates.insert(fileName, tpl.Lines);
    }
    return *it;
}

const QString &TPublishRunState::ShortDate(const QDate &date)
{
    auto it = m_shortDates.constFind(date);
    // QLocale() is the default locale at the first request; later requests for that date reuse the
    // same text.
    if (it == m_shortDates.constEnd())
        it = m_shortDates.insert(date, QLocale().toString(date, QLocale::ShortFormat));
    return *it;
}

QString TPublishRunState::ClaimFile(const QString &folder, const QString &name)
{
    // operator[] creates an empty set the first time a folder is seen; folders are compared as
    // exact strings.
    QSet<QString> &claimed = m_claimed[folder];
    QString candidate = name;
    // Names are claimed in lower case. With "Intro" already written, a request for "intro" gives
    // "intro (2)", and a third gives "intro (3)"; the suffix keeps the requested spelling.
    for (int n = 2; claimed.contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    claimed.insert(candidate.toLower());
    return JoinPath(folder, candidate + QStringLiteral(".html"));
}
