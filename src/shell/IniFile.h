#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An INI file with the semantics of the Windows profile API: section and key names
// compared without regard to case, the file's order of sections, keys and comments
// kept, CR LF or LF accepted (the style found is kept when saving). Values are
// trimmed and one pair of enclosing quotes is removed. Changes stay in memory
// until save().
class IniFile
{
public:
    IniFile() = default;
    // Reads fileName when it exists; a missing file is an empty profile.
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return m_fileName; }
    // False for a missing file and for one that cannot be read (a directory, a FIFO,
    // no permission, too large: see ReadInputFile()); errorString() says why for the
    // latter and is empty for a missing file. Either way the profile is empty.
    bool load(const QString &fileName);
    const QString &errorString() const { return m_error; }
    void loadFromText(const QString &text);
    QString toText() const;
    // Writes through QSaveFile; false when the file cannot be written.
    bool save() const;
    bool saveAs(const QString &fileName);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // Decimal, or hexadecimal with "$" or "0x"; a missing key or a text that is no
    // integer gives defaultValue.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // Read as an integer; non-zero is true.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    double readFloat(const QString &section, const QString &key, double defaultValue = 0) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeFloat(const QString &section, const QString &key, double value);

    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);
    void clear();

private:
    struct Line
    {
        QString text;    // the raw line for comments and blank lines
        QString key;     // empty for non-key lines
        QString value;
        bool asRead = false; // text is the line as read: written back unchanged
    };
    struct Section
    {
        QString name;
        QList<Line> lines;
        QString header;  // the section line as read; null for a new section
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Line *findKey(const Section &s, const QString &key) const;

    QString m_fileName;
    QList<Line> m_preamble;
    QList<Section> m_sections;
    bool m_crlf = false;
    QString m_error;
};
