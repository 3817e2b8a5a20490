#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

enum class TTextEncoding : quint8 { Utf8, Utf8Bom, Latin1 };
enum class TLineBreak : quint8 { LF, CRLF, CR };

// A text file held as its bytes with an index of line starts. Lines end at CR, LF
// or CR LF. Valid UTF-8 (with or without a byte-order mark) reads as UTF-8; any
// other content reads as Latin-1, which maps every byte to a character, so binary
// files, NUL bytes and stray bytes load without loss. The encoding, the dominant
// line-break style and whether the last line ended with a break are remembered so
// that an edited text can be written back the way it came.
class TTextFile
{
public:
    // Reads path; false with a message in error when it cannot be read.
    bool load(const QString &path, QString *error = nullptr);
    // Takes the bytes of a file (used by load() and by tests).
    bool setBytes(QByteArray bytes, QString *error = nullptr);
    void clear();

    QString fileName() const { return m_fileName; }
    QDateTime lastModified() const { return m_lastModified; }

    qsizetype lineCount() const { return qsizetype(m_starts.size()) - 1; }
    // The stored bytes of line i, without its line break.
    QByteArrayView lineBytes(qsizetype i) const;
    QString lineText(qsizetype i) const;
    QByteArray lineUtf8(qsizetype i) const;
    QStringList lines() const;

    TTextEncoding encoding() const { return m_encoding; }
    TLineBreak lineBreak() const { return m_lineBreak; }
    bool endsWithLineBreak() const { return m_finalBreak; }
    // True when the file used more than one line-break style.
    bool mixedLineBreaks() const { return m_mixed; }

    // One hash per line (HashLineBytes), for the diff engine.
    std::vector<quint32> hashLines(bool ignoreCase, bool ignoreBlanks) const;

    // Writes lines through QSaveFile in this file's encoding and line-break style.
    bool save(const QString &path, const QStringList &lines, QString *error = nullptr) const;
    // Writes lines in the given encoding and style; false (file untouched) when a
    // character cannot be stored in Latin-1 or the file cannot be written.
    static bool save(const QString &path, const QStringList &lines, TTextEncoding encoding,
                     TLineBreak lineBreak, bool finalLineBreak, QString *error = nullptr);

    static QString encodingName(TTextEncoding encoding);

    // Largest file this class holds (line starts are 32-bit offsets).
    static constexpr qint64 MaxFileSize = qint64(0xFFFFFFF0);

private:
    QString m_fileName;
    QDateTime m_lastModified;
    QByteArray m_data;
    std::vector<quint32> m_starts; // line starts, then the end of the text
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    TLineBreak m_lineBreak = TLineBreak::LF;
    bool m_finalBreak = false;
    bool m_mixed = false;
    quint32 m_textStart = 0; // after a byte-order mark
};
