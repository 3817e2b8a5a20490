#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

// One issue of an issue list. Dates are seconds since 1970-01-01 (naive); 0 is none.
struct TIssueData
{
    QString id;
    quint8 type = 0;        // IssueTypeNames()
    QString area;
    QString request;
    QUuid submittedby;      // participant; null: nobody
    quint8 priority = 0;    // PriorityNames()
    qint64 completeby = 0;  // due date
    QUuid assignedto;       // participant; null: nobody
    quint8 status = 0;      // IssueStatusNames()
    qint64 completed = 0;   // "Finished:"
    qint64 verified = 0;    // "Verified:"
    QUuid inversion;        // milestone; null: none
    quint8 closurecat = 0;  // IssueClosureNames()
    QString implementation;
    QString newideas;
    QString resolution;

    bool operator==(const TIssueData &) const = default;
};

const QStringList &IssueTypeNames();
const QStringList &IssueStatusNames();
// Eleven entries; the last is empty.
const QStringList &IssueClosureNames();
// The name at index in names, or "" when out of range.
QString IssueName(const QStringList &names, int index);
