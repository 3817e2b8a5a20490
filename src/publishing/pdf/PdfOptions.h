#pragma once

#include <QDateTime>
#include <QFlags>
#include <QPageLayout>
#include <QString>

#include "PdfPageSizes.h"

// Everything that shapes a PDF file apart from its pages: the document information,
// the paper, compression, how a viewer opens it and its protection.

// Document information dictionary. Empty texts are left out of the file; an invalid
// creation date means "now" when the file is written.
struct PdfDocumentInfo
{
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
    QDateTime creationDate;
};

// What the viewer shows beside the page when it opens the file.
enum PdfPageMode { pmNone = 0, pmOutlines = 1, pmThumbnails = 2, pmFullScreen = 3 };

// Viewer preferences; flag n is bit n, in the order the settings store them.
enum PdfViewerPreference {
    vpHideToolBar = 0x01,
    vpHideMenuBar = 0x02,
    vpHideWindowUI = 0x04,
    vpFitWindow = 0x08,
    vpCenterWindow = 0x10,
};
Q_DECLARE_FLAGS(PdfViewerPreferences, PdfViewerPreference)
Q_DECLARE_OPERATORS_FOR_FLAGS(PdfViewerPreferences)

// What a reader who opened the file with the user password may do; flag n is bit n.
enum PdfPermission {
    ppPrint = 0x01,
    ppModifyStructure = 0x02,
    ppCopyContent = 0x04,
    ppModifyAnnotations = 0x08,
};
Q_DECLARE_FLAGS(PdfPermissions, PdfPermission)
Q_DECLARE_OPERATORS_FOR_FLAGS(PdfPermissions)

// Encryption of the file (AES-256). The user password opens the file; the owner
// password lifts the permissions. An empty owner password is replaced by a random
// one, since an empty owner password would let anyone open the file with full
// rights and without the user password.
struct PdfProtection
{
    bool enabled = false;
    QString ownerPassword;
    QString userPassword;
    PdfPermissions permissions;
};

struct PdfOptions
{
    PdfDocumentInfo info;
    int pageSize = PdfDefaultPageSize;                        // index, see PdfPageSizes.h
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int resolution = 96;                                      // canvas pixels per inch
    bool compress = true;                                     // Flate for content, fonts and lossless data
    int jpegQuality = 100;                                    // 1..100, pictures are stored as JPEG
    PdfPageMode pageMode = pmNone;
    PdfViewerPreferences viewerPreferences;
    PdfProtection protection;
};
