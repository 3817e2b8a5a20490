#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Utf16LE/BE and Utf32LE/BE carry a byte-order mark; the NoBom forms of UTF-16 are
// recognised by their bytes (mostly ASCII characters, every other byte zero).
enum class TTextEncoding : quint8 {
    Utf8,
    Utf8Bom,
    Latin1,
    Utf16LE,
    Utf16BE,
    Utf16LENoBom,
    Utf16BENoBom,
    Utf32LE,
    Utf32BE
};
enum class TLineBreak : quint8 { LF, CRLF, CR, None };

// What load() does besides splitting the text into lines.
struct TTextLoadOptions
{
    // Hash every line (HashLineBytes with these options) in the same pass.
    bool Hash = false;
    bool IgnoreCase = false;
    bool IgnoreBlanks = false;
    // Called now and then with the bytes read so far and the total (-1 for a pipe);
    // returning false stops the load.
    std::function<bool(qint64 done, qint64 total)> Progress;
};

// One line to write with TTextFile::save.
struct TTextFileLine
{
    // The text (ignored when Keep is set).
    QString Text;
    // The line of the loaded file this line stands for, -1 for a new line. It keeps
    // that line's own line break.
    qint32 Source = -1;
    // Write line Source's bytes exactly as they were loaded.
    bool Keep = false;
};

// A text file held as its bytes with an index of line starts. Lines end at CR, LF
// or CR LF. A UTF-16 or UTF-32 byte-order mark, or UTF-16 bytes that plainly say so,
// select that encoding; otherwise valid UTF-8 (with or without a byte-order mark)
// reads as UTF-8 and anything else as Latin-1, which maps every byte to a character,
// so binary files, NUL bytes and stray bytes load without loss. Each line's own line
// break, the encoding and the dominant line-break style are kept so that an edited
// text can be written back the way it came.
//
// Reading, splitting and (on request) hashing happen in one pass over the bytes,
// so the comparison never reads a file twice; pipes and FIFOs are read once as
// streams.
class TTextFile
{
public:
    // Reads path; false with a message in error when it cannot be read.
    bool load(const QString &path, QString *error = nullptr, const TTextLoadOptions &options = {});
    // Takes the bytes of a file (used by load() and by tests and fuzzing).
    bool setBytes(QByteArray bytes, QString *error = nullptr, const TTextLoadOptions &options = {});
    void clear();

    QString fileName() const { return m_fileName; }
    QDateTime lastModified() const { return m_lastModified; }
    // The number of bytes held.
    qsizetype byteSize() const { return m_data.size(); }

    qsizetype lineCount() const { return qsizetype(m_starts.size()) - 1; }
    // The stored bytes of line i, without its line break (in the file's encoding).
    QByteArrayView lineBytes(qsizetype i) const;
    QString lineText(qsizetype i) const;
    // The length of lineText(i) in UTF-16 code units, without decoding the line.
    qint32 lineLength(qsizetype i) const;
    QByteArray lineUtf8(qsizetype i) const;
    // The break that ends line i (None for a last line without one).
    TLineBreak lineBreakOf(qsizetype i) const;
    QStringList lines() const;

    TTextEncoding encoding() const { return m_encoding; }
    // The most frequent line-break style (LF for a file without breaks).
    TLineBreak lineBreak() const { return m_lineBreak; }
    bool endsWithLineBreak() const { return m_finalBreak; }
    // True when the file used more than one line-break style.
    bool mixedLineBreaks() const { return m_mixed; }

    // The hashes computed by load() when asked (empty otherwise).
    const std::vector<quint32> &hashes() const { return m_hashes; }
    bool hashedWith(bool ignoreCase, bool ignoreBlanks) const
    {
        return m_hashed && m_hashIgnoreCase == ignoreCase && m_hashIgnoreBlanks == ignoreBlanks;
    }
    // One hash per line (HashLineBytes), for the diff engine.
    std::vector<quint32> hashLines(bool ignoreCase, bool ignoreBlanks) const;
    // Frees the hashes held (the comparison no longer needs them).
    void dropHashes();

    // Writes lines through QSaveFile in this file's encoding; each line from the
    // file keeps its own line break, new lines take the dominant style.
    bool save(const QString &path, const std::vector<TTextFileLine> &lines, QString *error = nullptr) const;
    // The bytes save() writes; empty with a message in error when a character cannot
    // be stored in the file's encoding.
    QByteArray encode(const std::vector<TTextFileLine> &lines, QString *error = nullptr) const;
    // Writes lines in this file's encoding and dominant line-break style.
    bool save(const QString &path, const QStringList &lines, QString *error = nullptr) const;
    // Writes lines in the given encoding and style; false (file untouched) when a
    // character cannot be stored in Latin-1 or the file cannot be written.
    static bool save(const QString &path, const QStringList &lines, TTextEncoding encoding,
                     TLineBreak lineBreak, bool finalLineBreak, QString *error = nullptr);

    static QString encodingName(TTextEncoding encoding);
    // The encoding the first bytes of a file (up to 64 KB) point to: a byte-order
    // mark, UTF-16 by its bytes, else UTF-8 (which turns into Latin-1 when the whole
    // text is no valid UTF-8).
    static TTextEncoding detectEncoding(QByteArrayView head);
    // The text of a line's bytes in UTF-8 (a byte-order mark at its start kept as a
    // character) or Latin-1.
    static QString decodeBytes(QByteArrayView bytes, bool latin1);
    // How much of a file detectEncoding() looks at.
    static constexpr qsizetype SniffSize = 64 * 1024;
    // Bytes per code unit of an encoding (1, 2 or 4).
    static int unitSize(TTextEncoding encoding);

    // Largest file this class holds (line starts are 32-bit offsets).
    static constexpr qint64 MaxFileSize = qint64(0xFFFFFFF0);

private:
    class Loader;
    friend class Loader;

    quint32 unitAt(quint32 offset) const;
    // The end of line i's text (before its line break), in bytes.
    quint32 contentEnd(qsizetype i) const;

    QString m_fileName;
    QDateTime m_lastModified;
    QByteArray m_data;
    std::vector<quint32> m_starts; // line starts, then the end of the text
    std::vector<bool> m_nonAscii;  // per line, for the byte encodings
    std::vector<quint32> m_hashes;
    bool m_hashed = false, m_hashIgnoreCase = false, m_hashIgnoreBlanks = false;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    TLineBreak m_lineBreak = TLineBreak::LF;
    bool m_finalBreak = false;
    bool m_mixed = false;
    quint32 m_textStart = 0; // after a byte-order mark
};
