#pragma once

#include "TPublishTemplate.h"

#include <QString>

class XmlNode;

// How one document is rendered as website, RTF, PDF and text. Owned by the document
// item and kept in its "publish-settings" element.
class TDocumentPublishSetup
{
public:
    enum { ViewPrefCount = 5, PermissionCount = 4 };

    // Loads the default web index template; raises AppError when it cannot be read.
    TDocumentPublishSetup();

    bool PageBreak = false;
    TPublishTemplate IndexTemplate;
    int WebJpegQuality = 100;
    bool WordCreateIndex = true;
    int PdfPageSize = 1;
    int PdfOrientation = 0;
    int PdfMargins[4] = {20, 20, 20, 20}; // left, top, right, bottom (mm)
    bool PdfAutoUrl = true;
    bool PdfCompress = true;
    bool PdfEmbedFonts = false;
    int PdfViewMode = 1;
    int PdfViewPrefs = 0;   // bit n: flag n
    bool PdfProtect = false;
    QString OwnerPassword;
    QString UserPassword;
    int PdfPermissions = 0; // bit n: flag n
    int PdfJpegQuality = 100;
    bool TextCreateIndex = true;
    int TextLineWidth = 72;
    QString TextBeginText;

    void Assign(const TDocumentPublishSetup &other);
    void LoadFromXml(const XmlNode *element);
    void SaveToXml(XmlNode *element) const;

    static QString DefaultTemplateFile();
    static QStringList PageSizeNames();
    static QStringList ViewModeNames();
    static QStringList ViewPrefNames();
    static QStringList PermissionNames();
};
