/*
 * Text templates held as lines. They are loaded from text or files, cut into sections between
 * %NAME and %END lines, and filled by replacing $NAME placeholders from Params. The filled pieces
 * are collected into an output string, which is saved as UTF-8 with CR LF breaks.
 */
#include "TPublishTemplate.h"

#include "AppError.h"
#include "InputFile.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

QStringList TPublishTemplate::SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF counts as one break: "a" CR LF "b" LF gives lines a and b, while "a"
        // LF LF "b" gives a, an empty line and b.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString TPublishTemplate::DecodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The stateless decoder reports any invalid sequence, and the whole buffer is then reread as
    // Latin-1, which maps every byte to one character.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A leading byte order mark is dropped after decoding.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void TPublishTemplate::SetText(const QString &text)
{
    Lines = SplitLines(text);
}

QString TPublishTemplate::Text() const
{
    QString result;
    for (const QString &line : Lines) {
        result += line;
        result += QLatin1Char('\n');
    }
    return result;
}

void TPublishTemplate::LoadFromFile(const QString &fileName)
{
    QByteArray bytes;
    QString reason;
    if (ReadInputFile(fileName, bytes, &reason) != InputFileStatus::Ok)
        throw AppError(QCoreApplication::translate("Publish", "Cannot open file \"%1\". %2").arg(fileName, reason));
    SetText(DecodeText(bytes));
}

int TPublishTemplate::IndexOfParam(const QString &name) const
{
    // Only the lookup name is upper-cased, so a stored name is found only if it is already in
    // upper case.
    const QString key = name.toUpper();
    for (int i = 0; i < Params.size(); ++i)
        if (Params.at(i).Name == key)
            return i;
    return -1;
}

void TPublishTemplate::SetParam(const QString &name, const QString &value, bool convertLineBreaks)
{
    QString v = value;
    if (convertLineBreaks)
        v.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    const int i = IndexOfParam(name);
    if (i >= 0)
        Params[i].Value = v;
    else
        Params.append({name, v, QString()});
}

void TPublishTemplate::DescribeParam(const QString &name, const QString &description)
{
    const int i = IndexOfParam(name);
    if (i >= 0)
        Params[i].Description = description;
    else
        Params.append({name, QString(), description});
}

QString TPublishTemplate::GetSection(const QString &section) const
{
    const QString marker = QLatin1Char('%') + section;
    qsizetype i = 0;
    const qsizetype n = Lines.size();
    while (i < n && Lines.at(i).trimmed() != marker)
        ++i;
    // A missing section yields a null string; the lines after the marker are joined with CR LF up
    // to %END or the last line.
    if (i >= n)
        return QString();
    QString result;
    for (++i; i < n; ++i) {
        const QString &line = Lines.at(i);
        if (line.trimmed() == QLatin1String("%END"))
            break;
        if (!result.isEmpty())
            result += QLatin1String("\r\n");
        result += line;
    }
    return result;
}

QString TPublishTemplate::ExpandText(const QString &text) const
{
    QString result = text;
    for (const TTemplateParameter &p : Params)
        result.replace(QLatin1Char('$') + p.Name, p.Value);
    return result;
}

void TPublishTemplate::AddToOutput(const QString &text)
{
    // The separator goes only between pieces, so the first piece starts the output without a
    // break, and an empty piece after others adds a blank line.
    if (!m_output.isEmpty())
        m_output += QLatin1String("\r\n");
    m_output += text;
}

void TPublishTemplate::WriteSection(const QString &section)
{
    AddToOutput(ExpandText(GetSection(section)));
}

void TPublishTemplate::SaveOutput(const QString &fileName) const
{
    QByteArray bytes;
    for (const QString &line : SplitLines(m_output)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    WriteFileAtomically(fileName, bytes);
}
