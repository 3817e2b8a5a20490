// The template engine: any template text and any parameter values give output,
// never a crash or a hang. The input is "template \0 name=value lines".
#include "FuzzSupport.h"
#include "TPublishTemplate.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    TPublishTemplate t;
    t.SetText(TPublishTemplate::DecodeText(split < 0 ? bytes : bytes.left(split)));
    if (split >= 0) {
        const QStringList lines = TPublishTemplate::SplitLines(TPublishTemplate::DecodeText(bytes.mid(split + 1)));
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            t.SetParam(line.left(qMax<qsizetype>(eq, 0)), eq < 0 ? line : line.mid(eq + 1), line.size() % 2);
        }
    }
    // Every section the text names, and the usual ones.
    QStringList sections{QStringLiteral("HEADER"), QStringLiteral("REPEAT"), QStringLiteral("FOOTER")};
    static const QRegularExpression sectionLine(QStringLiteral("^%([^\\s]+)"));
    for (const QString &line : std::as_const(t.Lines)) {
        const auto m = sectionLine.match(line);
        if (m.hasMatch() && sections.size() < 64)
            sections.append(m.captured(1));
    }
    for (const QString &s : std::as_const(sections)) {
        t.WriteSection(s);
        t.ExpandText(t.GetSection(s));
    }
    FUZZ_CHECK(t.GetOutput().size() < 64 * 1024 * 1024);
    const QString text = t.Text();
    TPublishTemplate again;
    again.SetText(text);
    FUZZ_CHECK(again.Lines == t.Lines);
    return 0;
}
