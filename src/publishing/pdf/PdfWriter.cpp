/*
 * Writes a PDF file in two stages. begin opens a QSaveFile at the target and a temporary file,
 * then points a QPdfWriter and a QPainter at the temporary file. finish ends the painter, flushes
 * the temporary file and runs PdfFinisher from it into the save file, which is then committed.
 * abort tears everything down and cancels the save file, so the target keeps its old contents.
 */
#include "PdfWriter.h"

#include "AppError.h"
#include "PdfFinisher.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

QString shown(const QString &fileName) { return QDir::toNativeSeparators(fileName); }

} // namespace

PdfWriter::PdfWriter(PdfOptions options) : m_options(std::move(options))
{
    // PageGeometry divides 72 by the resolution, so a resolution of zero or less is replaced by
    // 96.
    if (m_options.resolution <= 0)
        m_options.resolution = 96;
}

PdfWriter::~PdfWriter() { abort(); }

bool PdfWriter::isActive() const { return m_painter != nullptr; }

void PdfWriter::begin(const QString &fileName)
{
    // Any file still being written is dropped first, together with its links and outline.
    abort();
    m_fileName = fileName;
    m_links.clear();
    m_outlines = PdfOutlineItem();

    // The target is opened before anything is drawn, so an unwritable path fails at once.
    m_target = std::make_unique<QSaveFile>(fileName);
    if (!m_target->open(QIODevice::WriteOnly)) {
        const QString reason = m_target->errorString();
        m_target.reset();
        throw AppError(QStringLiteral("The PDF file \"%1\" cannot be written: %2").arg(shown(fileName), reason));
    }
    m_drawn = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tw-pdf-XXXXXX.pdf"));
    if (!m_drawn->open()) {
        const QString reason = m_drawn->errorString();
        abort();
        throw AppError(QStringLiteral("No temporary file for the PDF file \"%1\": %2").arg(shown(fileName), reason));
    }

    // The painter draws into the open temporary file, not into the target.
    m_pdf = std::make_unique<QPdfWriter>(m_drawn.get());
    m_pdf->setResolution(m_options.resolution);
    m_pdf->setTitle(m_options.info.title);
    m_pdf->setCreator(m_options.info.creator);
    // No margins: the caller places everything on the whole paper.
    m_pdf->setPageLayout(QPageLayout(PdfPageSize(m_options.pageSize), m_options.orientation, QMarginsF(0, 0, 0, 0)));

    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_pdf.get())) {
        abort();
        throw AppError(QStringLiteral("The PDF file \"%1\" cannot be started.").arg(shown(fileName)));
    }
    // Pictures reach the finisher losslessly and are stored as JPEG once, at the
    // chosen quality.
    m_painter->setRenderHint(QPainter::LosslessImageRendering);
    // begin already provides the first page, so page 0 exists; the first newPage returns 1.
    m_pageCount = 1;
}

QPainter &PdfWriter::canvas()
{
    Q_ASSERT(m_painter);
    return *m_painter;
}

int PdfWriter::newPage()
{
    if (!m_pdf)
        throw AppError(QStringLiteral("No PDF file is being written."));
    if (!m_pdf->newPage())
        throw AppError(QStringLiteral("No new page could be started in the PDF file \"%1\".").arg(shown(m_fileName)));
    // The old count is the index of the page just started.
    return m_pageCount++;
}

QSize PdfWriter::pageSize() const
{
    // Built from the options alone, so the size is known even before begin: A4 at 96 dpi is about
    // 794 by 1123 pixels.
    const QPageLayout layout(PdfPageSize(m_options.pageSize), m_options.orientation, QMarginsF(0, 0, 0, 0));
    return layout.fullRectPixels(m_options.resolution).size();
}

void PdfWriter::addLink(const PdfLink &link) { m_links.push_back(link); }

void PdfWriter::finish()
{
    if (!m_painter)
        throw AppError(QStringLiteral("No PDF file is being written."));
    try {
        // Ending the painter makes QPdfWriter complete the drawn file; the painter is released
        // before the writer it paints on.
        if (!m_painter->end())
            throw AppError(QStringLiteral("The pages of the PDF file \"%1\" could not be drawn.").arg(shown(m_fileName)));
        m_painter.reset();
        m_pdf.reset();
        // The finisher opens the temporary file by name, so its buffered bytes must reach the disk
        // first.
        if (!m_drawn->flush())
            throw AppError(QStringLiteral("The pages of the PDF file \"%1\" could not be stored: %2")
                               .arg(shown(m_fileName), m_drawn->errorString()));

        PdfFinisher(m_options, m_links, m_uriFilter, m_outlines).run(m_drawn->fileName(), *m_target);
        // The commit replaces the target in one step.
        if (!m_target->commit()) {
            const QString reason = m_target->errorString();
            throw AppError(QStringLiteral("The PDF file \"%1\" could not be written: %2").arg(shown(m_fileName), reason));
        }
        m_target.reset();
        m_drawn.reset();
    } catch (const AppError &e) {
        // The message gets the file name added unless it already mentions it.
        abort();
        if (e.message().contains(shown(m_fileName)))
            throw;
        throw AppError(QStringLiteral("The PDF file \"%1\" could not be written. %2").arg(shown(m_fileName), e.message()));
    }
}

void PdfWriter::abort()
{
    // The painter is ended before its device is destroyed. Every step checks or resets, so calling
    // this with nothing in progress, as the destructor and begin do, just leaves everything empty.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_pdf.reset();
    if (m_target)
        m_target->cancelWriting();
    m_target.reset();
    m_drawn.reset();
    m_pageCount = 0;
}
