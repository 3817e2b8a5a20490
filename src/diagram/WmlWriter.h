#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <string_view>
#include <vector>

// Writes a diagram document straight to UTF-8 without building a tree first, so
// undo snapshots of diagrams with many thousand shapes stay cheap. Layout: the
// declaration and an empty line, then one element per line without indentation
// (whitespace between elements carries no meaning), text on the element's line,
// short empty elements, LF. Escaping follows the project's XML files.
class WmlWriter
{
public:
    // sizeHint: the expected document size in bytes.
    explicit WmlWriter(qsizetype sizeHint = 0);

    void StartElement(const char *name);
    // Left out when the value is blank after trimming.
    void Attribute(const char *name, const QString &value);
    // Always written.
    void AttributeRaw(const char *name, const QString &value);
    void AttributeAscii(const char *name, std::string_view value);
    // A child element holding the value as text; left out when the value is empty.
    void TextElement(const char *name, const QString &value);
    void TextAscii(const char *name, std::string_view value);
    void EndElement();

    QByteArray Take();

private:
    void closeStartTag();
    void appendEscaped(const QString &text, bool attribute);
    void append(const char *s, qsizetype n);
    void append(char c);
    void appendName(const char *name);

    QByteArray m_out;
    qsizetype m_size = 0; // bytes used in m_out
    std::vector<const char *> m_open;
    bool m_startTagOpen = false;
};

// Value texts in a small buffer, for writing without allocations.
namespace Wml {

struct Ascii
{
    char data[48];
    int size = 0;
    std::string_view view() const { return std::string_view(data, size_t(size)); }
};

std::string_view BoolText(bool value);
Ascii IntText(qint64 value);
Ascii FloatText(double value);
Ascii GuidText(const QUuid &value);
Ascii RgbText(quint32 value);
Ascii ArgbText(quint32 value);

} // namespace Wml
