/*
 * Keeps an INI file as an ordered list of lines, so that saving reproduces comments, blank lines
 * and untouched entries. loadFromText() splits the text into a preamble and sections; each line
 * keeps its raw text plus a parsed key and value. toText() writes the raw text back for lines as
 * read and rebuilds only the entries that writeString() changed or added. Lookups walk sections
 * and lines in order without regard to case, so the first match wins when a name repeats. load()
 * and save() add the file layer through ReadInputFile() and QSaveFile.
 */
#include "IniFile.h"

#include "InputFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(const QString &fileName)
{
    load(fileName);
}

bool IniFile::load(const QString &fileName)
{
    m_fileName = fileName;
    // The name is kept even when reading fails, so a missing file starts an empty profile that
    // save() can create.
    clear();
    m_error.clear();
    QByteArray bytes;
    const InputFileStatus status = ReadInputFile(fileName, bytes, &m_error);
    if (status != InputFileStatus::Ok) {
        // Only a missing file clears the message; any other failure keeps ReadInputFile()'s reason
        // for errorString().
        if (status == InputFileStatus::Missing)
            m_error.clear();
        return false;
    }
    // The whole buffer is decoded at once; any invalid UTF-8 sequence sets hasError(), and then
    // the whole file is read as Latin-1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes); // never lose bytes of a legacy file
    // A UTF-8 byte order mark decodes to U+FEFF and would otherwise stick to the first key or
    // section name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    loadFromText(text);
    return true;
}

// A value with blanks at either end is written in quotes so that reading keeps
// them. A value already in quotes is written as it is: writers quote values
// themselves to show them that way in the file.
static QString quoted(const QString &v)
{
    if (v.isEmpty())
        return v;
    const QChar first = v.front(), last = v.back();
    const bool looksQuoted = v.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\'')) && last == first;
    // For example, a value with a leading blank is written inside double quotes. 'x', which starts
    // and ends with the same quote, is left alone, and reading will strip those quotes.
    return !looksQuoted && (first.isSpace() || last.isSpace()) ? QLatin1Char('"') + v + QLatin1Char('"') : v;
}

static QString unquote(QString v)
{
    // Trimming comes first, so blanks outside quotes are lost and blanks inside them survive. A
    // value "a' keeps its quotes because the two quote characters differ.
    v = v.trimmed();
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

void IniFile::loadFromText(const QString &text)
{
    clear();
    // A single CR LF anywhere selects CR LF for the whole file on saving; lone CR and LF both
    // become LF.
    m_crlf = text.contains(QLatin1String("\r\n"));
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece. It is dropped so that each load and save does
    // not add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Section *current = nullptr;
    for (const QString &raw : std::as_const(lines)) {
        const QString trimmed = raw.trimmed();
        // A header is any line that starts with "[" and contains "]". The name is the trimmed text
        // up to the first "]"; anything after that survives only in the raw header.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            // Repeated headers each get their own Section, but lookups by name reach only the
            // first.
            m_sections.append(Section{trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed(), {}, raw});
            current = &m_sections.last();
            continue;
        }
        Line line;
        line.text = raw;
        line.asRead = true;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // A key needs text before the first "=". Lines starting with ";", lines starting with "="
        // and lines whose key trims to empty stay plain lines that are kept only for their text.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = unquote(raw.mid(eq + 1));
        }
        (current ? current->lines : m_preamble).append(line);
    }
}

QString IniFile::toText() const
{
    const QLatin1String nl(m_crlf ? "\r\n" : "\n");
    QString out;
    auto writeLines = [&](const QList<Line> &lines) {
        for (const Line &l : lines) {
            // Lines as read stay as they were; a written value is quoted when
            // reading would otherwise trim or unquote it.
            out += l.asRead || l.key.isEmpty() ? l.text : l.key + QLatin1Char('=') + quoted(l.value);
            out += nl;
        }
    };
    writeLines(m_preamble);
    for (const Section &s : m_sections) {
        // A section read from text keeps its original header line; a new section gets "[name]"
        // built from its name.
        out += s.header.isNull() ? QLatin1Char('[') + s.name + QLatin1Char(']') : s.header;
        out += nl;
        writeLines(s.lines);
    }
    return out;
}

bool IniFile::save() const
{
    if (m_fileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file in place.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The text is written as UTF-8 without a byte order mark, even when it was read as Latin-1.
    f.write(toText().toUtf8());
    return f.commit();
}

bool IniFile::saveAs(const QString &fileName)
{
    // The new name is kept even when saving fails.
    m_fileName = fileName;
    return save();
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findKey(const Section &s, const QString &key) const
{
    for (const Line &l : s.lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findKey(*s, key);
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Section &s : m_sections)
        result.append(s.name);
    return result;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                result.append(l.key);
    return result;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    const Line *l = s ? findKey(*s, key) : nullptr;
    return l ? l->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    // For example, "-$1F" gives the sign, base 16 and digits 1F, so -31. "$FFFFFFFF" takes the
    // unsigned hexadecimal branch and yields -1 as an int.
    QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
    bool negative = false;
    if (v.startsWith(QLatin1Char('-')) || v.startsWith(QLatin1Char('+'))) {
        negative = v.front() == QLatin1Char('-');
        v.remove(0, 1);
    }
    int base = 10;
    if (v.startsWith(QLatin1Char('$'))) {
        base = 16;
        v.remove(0, 1);
    } else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        v.remove(0, 2);
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok, base);
    // A bare sign or prefix such as "0x" leaves nothing to parse and falls back to defaultValue.
    if (!ok || v.isEmpty())
        return defaultValue;
    const qlonglong signedValue = negative ? -n : n;
    if (base == 16 && !negative && n <= 0xFFFFFFFFLL)
        return int(quint32(n)); // hexadecimal colours use all 32 bits
    // Decimal values, and negative hexadecimal values, outside the int range give defaultValue
    // rather than wrapping.
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return defaultValue;
    return int(signedValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The text goes through readInteger(), so words such as "true" are not numbers and yield the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    bool ok = false;
    const double v = readString(section, key).trimmed().toDouble(&ok);
    return ok ? v : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Keys and values are single lines; a line break would split the entry.
    QString clean = value;
    // Line breaks become spaces. The rest, leading blanks included, is stored as given and quoted
    // on saving when needed.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}, QString()});
        s = &m_sections.last();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = clean;
            // Clearing asRead makes toText() rebuild the line from key and value. The key keeps
            // the spelling found in the file, and the original spacing around "=" is lost.
            l.asRead = false;
            return;
        }
    }
    // New keys go after the section's last key, before any trailing blank lines.
    qsizetype at = s->lines.size();
    // For example, a section holding "a=1" and then a blank line starts at 2 and stops at 1, so
    // the new key goes between them.
    while (at > 0 && s->lines.at(at - 1).key.isEmpty() && s->lines.at(at - 1).text.trimmed().isEmpty())
        --at;
    // The new line has empty text and asRead false, so it is always written from its key and
    // value.
    s->lines.insert(at, Line{QString(), key, clean});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    // Fifteen significant digits write 0.1 as 0.1 rather than 0.10000000000000001.
    writeString(section, key, QString::number(value, 'g', 15));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section))
        s->lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0; });
}

void IniFile::eraseSection(const QString &section)
{
    // Every section with the name is removed, duplicates included; the preamble is untouched.
    m_sections.removeIf([&](const Section &s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

void IniFile::clear()
{
    // The file name, the line-ending style and the error message are left as they are.
    m_preamble.clear();
    m_sections.clear();
}
