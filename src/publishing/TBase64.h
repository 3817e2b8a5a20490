#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Standard Base64 without line breaks. Decoding reports why a text is rejected.
class TBase64
{
public:
    enum Result {
        b64Ok = 0,
        b64InvalidCharacter = 2,  // a data character is needed but missing
        b64InvalidLength = 3,     // not a multiple of four after stripping
        b64MisplacedPadding = 4,  // padding before the end of the text
        b64InvalidPadding = 5     // "=" in the third position without "=" after it
    };

    // Characters outside the alphabet (line breaks, blanks) are dropped before decoding.
    bool StripInvalid = true;

    static QString Encode(const QByteArray &bytes);
    int Decode(const QString &text, QByteArray &output) const;
};

// The whole stream from its start as Base64.
QString StreamToBase64(QIODevice &stream);
// Decodes text into the stream from position 0; raises AppError("Base 64 Decoding Error").
void Base64ToStream(const QString &text, QIODevice &stream);
// The bytes of a Base64 text; raises AppError("Base 64 Decoding Error").
QByteArray Base64ToBytes(const QString &text);
