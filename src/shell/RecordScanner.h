#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Reads the records of a record table file one by one, without building a tree:
// for each "record" element under the root "records", the names and text of its
// child elements. Publishing reads hundreds of large worklists this way.
//
// Files as this program writes them (UTF-8, LF line ends, no comments, CDATA,
// document type or namespaces) go through a small scanner that checks every byte
// as strictly as the general XML reader; any other file is read by the general
// reader, so both give the same records and refuse the same files.
class RecordScanner
{
public:
    struct Field
    {
        QString name; // local name of the element
        QString text; // its character data, that of nested elements included
    };
    using RecordFn = std::function<void(int record, const QList<Field> &fields)>;

    enum Mode { Auto, GeneralReaderOnly };

    struct Result
    {
        enum Status { Ok, NotATable, XmlError } status = Ok;
        QString error; // XmlError: the reader's message
        qint64 line = 0;
        qint64 column = 0;
    };

    // Calls onRecord for every record in file order (record counts from 1); an
    // exception thrown by onRecord ends the scan. onRestart is called when the
    // scanner hands over to the general reader after some records were given:
    // they are given again from the first. A document type declaration is an
    // XmlError.
    static Result scan(const QByteArray &bytes, const RecordFn &onRecord, const std::function<void()> &onRestart,
                       Mode mode = Auto);
};
