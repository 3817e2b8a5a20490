#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One placeholder of a template: "$NAME" in the text is replaced by Value.
struct TTemplateParameter
{
    QString Name;
    QString Value;
    QString Description;
};

// The order of entries is the order of replacement: a name that begins with another
// name must be registered before the shorter one.
using TTemplateParams = QList<TTemplateParameter>;

// A text template cut into sections ("%NAME" ... "%END") whose "$NAME" placeholders
// are filled from Params. Knows nothing of HTML: publishers pick the sections.
class TPublishTemplate
{
public:
    TPublishTemplate() = default;
    virtual ~TPublishTemplate() = default;

    QStringList Lines;
    TTemplateParams Params;

    // Lines from a text: breaks are CR LF, CR or LF; a trailing break adds no line.
    void SetText(const QString &text);
    // Lines joined with LF, each line followed by one.
    QString Text() const;
    // Lines from a file; raises AppError when it cannot be read.
    void LoadFromFile(const QString &fileName);

    int IndexOfParam(const QString &name) const;
    void SetParam(const QString &name, const QString &value, bool convertLineBreaks = false);
    void DescribeParam(const QString &name, const QString &description);

    void ClearOutput() { m_output.clear(); }
    QString GetSection(const QString &section) const;
    QString ExpandText(const QString &text) const;
    void AddToOutput(const QString &text);
    void WriteSection(const QString &section);
    void WriteHeader() { WriteSection(QStringLiteral("HEADER")); }
    void WriteGroupHeader() { WriteSection(QStringLiteral("GROUP-HEADER")); }
    void WriteRepeat() { WriteSection(QStringLiteral("REPEAT")); }
    void WriteGroupFooter() { WriteSection(QStringLiteral("GROUP-FOOTER")); }
    void WriteFooter() { WriteSection(QStringLiteral("FOOTER")); }
    const QString &GetOutput() const { return m_output; }
    // Every line of Output followed by CR LF, written atomically; raises AppError.
    void SaveOutput(const QString &fileName) const;

    // Splits at CR LF, CR or LF; a final break does not open another line.
    static QStringList SplitLines(const QString &text);
    // UTF-8 text; bytes that are no UTF-8 are taken as Latin-1 so no byte is lost.
    static QString DecodeText(const QByteArray &bytes);

private:
    QString m_output;
};
