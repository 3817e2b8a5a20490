#pragma once

#include "TTextFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TLinePuller;

// A regular text file read as a stream of lines and never held whole: a first pass
// keeps one hash and the size of each line; readers then go through the lines again,
// in order. Lines, encodings and hashes are those TTextFile::load finds for the same
// file. UTF-16 and UTF-32 files are not streamed: needsWholeFile() says so after
// scan(), and such a file is read by TTextFile.
class TStreamedText
{
public:
    static constexpr qsizetype DefaultChunk = 256 * 1024;
    static constexpr qsizetype DefaultCarry = 1 << 20;

    // Tests shrink the pieces read at a time and the longest line held whole.
    explicit TStreamedText(qsizetype chunkSize = DefaultChunk, qsizetype carryLimit = DefaultCarry);
    ~TStreamedText();

    // Reads path once, hashing its lines (options.Hash is implied). False with a
    // message when it cannot be read, holds too many lines, or the hashes would take
    // more memory than texts may.
    bool scan(const QString &path, const TTextLoadOptions &options, QString *error = nullptr);
    bool needsWholeFile() const { return m_wide; }

    QString fileName() const { return m_fileName; }
    QDateTime lastModified() const { return m_lastModified; }
    qint64 byteSize() const { return m_size; }
    TTextEncoding encoding() const { return m_encoding; }
    qsizetype lineCount() const { return m_count; }
    const std::vector<quint32> &hashes() const { return m_hashes; }
    void dropHashes() { m_hashes = {}; }
    // The bytes line i takes in the file, without its line break.
    quint32 lineSize(qsizetype i) const { return m_sizes[size_t(i)]; }

    // Goes through the lines once more, from the first to the last.
    class Reader
    {
    public:
        explicit Reader(const TStreamedText &text);
        ~Reader();
        // Line `line` (not before the line read last) in UTF-8, handed over in pieces.
        bool utf8(qsizetype line, const std::function<void(QByteArrayView)> &put);
        // Line `line` as text (for lines short enough to hold).
        QString text(qsizetype line);
        bool ok() const { return m_error.isEmpty(); }
        QString error() const { return m_error; }

    private:
        bool start();
        bool skipTo(qsizetype line);
        bool fail(const QString &message);

        const TStreamedText &m_text;
        QFile m_file;
        std::unique_ptr<TLinePuller> m_puller;
        qsizetype m_line = 0;
        bool m_started = false;
        QString m_error;
    };

private:
    bool pass(QFile &file, qint64 start, bool latin1, const TTextLoadOptions &options, QString *error,
              bool &validUtf8);

    qsizetype m_chunk, m_carry;
    QString m_fileName;
    QDateTime m_lastModified;
    qint64 m_size = 0;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    bool m_wide = false;
    qsizetype m_count = 0;
    // The file offsets of lines 0, CheckpointStep, 2 x CheckpointStep, ...
    static constexpr qsizetype CheckpointStep = 256;
    std::vector<qint64> m_checkpoints;
    std::vector<quint32> m_hashes;
    std::vector<quint32> m_sizes;
    std::vector<bool> m_nonAscii;
};
