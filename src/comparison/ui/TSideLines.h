#pragma once

#include "TLines.h"
#include "TTextFile.h"

#include <algorithm>
#include <climits>
#include <vector>

// A side's text as the panes read it. Every line says how a save writes it back:
// a line of the loaded file byte for byte, or a text of its own.
class TSideLines : public TLineSource
{
public:
    virtual qint32 Count() const = 0;
    virtual TTextFileLine Record(qint32 line) const = 0;
};

// The loaded file itself: line texts are made when a row is painted or read. The
// frame keeps the file (and gives the pane a new source with each load).
class TLoadedLines final : public TSideLines
{
public:
    explicit TLoadedLines(const TTextFile &file) : m_file(file) {}
    QString SourceText(qint32 line) const override
    {
        return line < m_file.lineCount() ? m_file.lineText(line) : QString();
    }
    qint32 SourceLength(qint32 line) const override
    {
        return line < m_file.lineCount() ? m_file.lineLength(line) : 0;
    }
    qint32 Count() const override { return qint32(std::min<qsizetype>(m_file.lineCount(), INT_MAX / 4)); }
    TTextFileLine Record(qint32 line) const override
    {
        TTextFileLine record;
        record.Source = line;
        record.Keep = true;
        return record;
    }

private:
    const TTextFile &m_file;
};

// An edited text (what a recompare after typing compared, or a pane taken back out
// of a comparison): lines still as loaded are read from the file, the others are held.
class TEditedLines final : public TSideLines
{
public:
    TEditedLines(const TTextFile &file, std::vector<TTextFileLine> lines) : m_file(file), m_lines(std::move(lines))
    {
    }
    QString SourceText(qint32 line) const override
    {
        const TTextFileLine &r = m_lines[size_t(line)];
        return r.Keep ? m_file.lineText(r.Source) : r.Text;
    }
    qint32 SourceLength(qint32 line) const override
    {
        const TTextFileLine &r = m_lines[size_t(line)];
        return r.Keep ? m_file.lineLength(r.Source) : qint32(r.Text.size());
    }
    qint32 Count() const override { return qint32(m_lines.size()); }
    TTextFileLine Record(qint32 line) const override { return m_lines[size_t(line)]; }

private:
    const TTextFile &m_file;
    std::vector<TTextFileLine> m_lines;
};
