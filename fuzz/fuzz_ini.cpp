// The INI reader (settings, "styles.ini", ".properties"): any text loads, and
// what it writes reads back to the same text.
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    // Stateless decoding reports bad UTF-8 through hasError, and such input is then read as
    // Latin-1, so every byte string gives some text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    IniFile ini;
    ini.loadFromText(text);
    const QString written = ini.toText();
    IniFile again;
    again.loadFromText(written);
    // The first write may normalise the input, so only the written text must be a fixed point of
    // load and write.
    FUZZ_CHECK(again.toText() == written);
    FUZZ_CHECK(again.sections() == ini.sections());
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            FUZZ_CHECK(again.readString(section, key) == ini.readString(section, key));
            // These typed reads with defaults run only to exercise conversions on arbitrary
            // values; their results are dropped.
            ini.readInteger(section, key, 7);
            ini.readFloat(section, key, 1.5);
            ini.readBool(section, key, true);
        }
    }
    // Changing a value leaves the rest readable.
    if (!ini.sections().isEmpty()) {
        const QString section = ini.sections().constFirst();
        ini.writeString(section, QStringLiteral("FuzzKey"), QStringLiteral("value"));
        FUZZ_CHECK(ini.readString(section, QStringLiteral("FuzzKey")) == QStringLiteral("value"));
        // Erasing the section must take the key just written with it.
        ini.eraseSection(section);
        FUZZ_CHECK(!ini.valueExists(section, QStringLiteral("FuzzKey")));
    }
    return 0;
}
