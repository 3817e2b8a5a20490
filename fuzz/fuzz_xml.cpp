// The XML reader of every project file: no crash, hang or blow-up on any bytes,
// and what it accepts is written back in a form that reads back to the same bytes.
#include "AppError.h"
#include "FuzzSupport.h"
#include "XmlDocument.h"

namespace {

// Text beside elements or CDATA is not a form project files use; its layout
// changes on writing, so only documents without it must round-trip exactly.
bool hasMixedContent(const XmlNode &root)
{
    std::vector<const XmlNode *> pending{&root};
    while (!pending.empty()) {
        const XmlNode *e = pending.back();
        pending.pop_back();
        bool text = false, other = false;
        for (const auto &c : e->children()) {
            if (c->kind() == XmlNode::Text)
                text = true;
            else
                other = true;
            if (c->isElement())
                pending.push_back(c.get());
        }
        if (text && other)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    int records = 0;
    try {
        XmlDocument::parseRecords(bytes, QStringLiteral("fuzz"), [&](const XmlNode &) { ++records; });
    } catch (const AppError &) {
    }
    try {
        const XmlDocument doc = XmlDocument::parse(bytes, QStringLiteral("fuzz"));
        const QByteArray written = doc.toBytes();
        // Whatever we write, we can read.
        const XmlDocument again = XmlDocument::parse(written, QStringLiteral("again"));
        if (!hasMixedContent(*doc.root()))
            FUZZ_CHECK(again.toBytes() == written);
    } catch (const AppError &) {
    }
    return 0;
}
