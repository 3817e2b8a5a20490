#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Writes a diagram document straight to UTF-8 in the project's XML layout
// (declaration, empty line, three blanks per level, text on the element's line,
// short empty elements, LF), without building a tree first: a diagram of many
// thousand shapes is written in one pass.
class WmlWriter
{
public:
    WmlWriter();

    void StartElement(const char *name);
    // Left out when the value is blank after trimming.
    void Attribute(const char *name, const QString &value);
    // Always written (numbers, booleans, colours).
    void AttributeRaw(const char *name, const QString &value);
    // A child element holding the value as text; left out when the value is empty.
    void TextElement(const char *name, const QString &value);
    void EndElement();

    QByteArray Take();

private:
    void closeStartTag();
    void indent();
    void appendEscaped(const QString &text, bool attribute);

    QByteArray m_out;
    std::vector<const char *> m_open;
    bool m_startTagOpen = false;
};
