// Base64: any text decodes or is refused with a reason; every byte string
// encodes to a text that decodes back to it.
#include "FuzzSupport.h"
#include "TBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString encoded = TBase64::Encode(bytes);
    TBase64 strict;
    strict.StripInvalid = false;
    QByteArray decoded;
    FUZZ_CHECK(strict.Decode(encoded, decoded) == TBase64::b64Ok);
    FUZZ_CHECK(decoded == bytes);

    const QString text = QString::fromLatin1(bytes);
    for (bool strip : {false, true}) {
        TBase64 b;
        b.StripInvalid = strip;
        QByteArray out;
        const int result = b.Decode(text, out);
        if (result == TBase64::b64Ok) {
            QByteArray back;
            FUZZ_CHECK(strict.Decode(TBase64::Encode(out), back) == TBase64::b64Ok && back == out);
        }
    }
    return 0;
}
