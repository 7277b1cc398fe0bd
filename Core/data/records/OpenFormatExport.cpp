/*
 * Reads the server's answer about an export into one value, flattening the nested software and
 * transmission objects into plain fields and decoding the archive from base64. The archive's text
 * is padded first, because the decoder takes only whole groups of four. A text the decoder refuses
 * leaves the archive empty, while the other fields are still filled. The two row types get hashes
 * over the same fields as their equality.
 */
#include "Core/data/records/OpenFormatExport.h"

#include "Core/data/records/RecordSupport.h"

#include <optional>

namespace {

// Gives the six-bit value of one base64 digit. The -1 lies outside 0 to 63, so the caller can tell
// a foreign character from a value; "=" gives -1 too, which is why strictBase64 deals with padding
// before it calls this.
int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard base64 (RFC 4648, "+" and "/"), whole groups of four, "=" only as
// the padding of the last group; nothing else, line breaks included, is taken.
std::optional<QByteArray> strictBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype g = 0; g < text.size(); g += 4) {
        const bool last = g + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char16_t c = text.at(g + i).unicode();
            if (c == u'=') {
                // Padding fits only the third and fourth place: a single digit carries six bits,
                // too few for one byte.
                if (!last || i < 2)
                    return std::nullopt;
                ++padding;
                values[i] = 0;
                continue;
            }
            if (padding > 0)
                return std::nullopt; // a character after the padding
            values[i] = base64Value(c);
            if (values[i] < 0)
                return std::nullopt;
        }
        // Four six-bit values make 24 bits, or three bytes. "QUI=" gives 16, 20, 8 and 0, so bits
        // is 0x414200; its one padding sign drops the last byte and leaves 0x41 and 0x42.
        const quint32 bits = quint32(values[0]) << 18 | quint32(values[1]) << 12 | quint32(values[2]) << 6
            | quint32(values[3]);
        out.append(char(bits >> 16 & 0xFF));
        if (padding < 2)
            out.append(char(bits >> 8 & 0xFF));
        if (padding < 1)
            out.append(char(bits & 0xFF));
    }
    return out;
}

} // namespace

OpenFormatExport OpenFormatExport::of(const JObj &o)
{
    OpenFormatExport e;
    const auto software = o.obj("software");
    // The server may send the archive's text with or without its trailing "=".
    QString zipText = o.text("zip");
    // A text one character past a whole group gets three signs here, which puts one in the second
    // place, so the decoder refuses it.
    while (zipText.size() % 4 != 0)
        zipText.append(u'=');

    e.dir = o.text("dir");
    e.primaryId = o.text("primaryId");
    e.from = o.text("from");
    e.to = o.text("to");
    e.createdAt = o.text("createdAt");
    e.businessName = o.text("businessName");
    e.taxId = o.text("taxId");
    if (software) {
        e.softwareName = software->text("name");
        e.softwareVersion = software->text("version");
        e.regNumber = Records::integer(*software, "regNumber");
    }
    for (const auto &r : o.objs("records"))
        e.records.append({r.text("code"), r.text("name"), Records::integer(r, "count")});
    e.total = Records::integer(o, "total");
    for (const auto &t : o.objs("documentTypes"))
        e.documentTypes.append(
            {Records::integer(t, "code"), t.text("name"), Records::integer(t, "count"), Records::decimal(t, "total")});
    e.voided = Records::integer(o, "voided");
    e.warnings = o.strings("warnings");
    e.fileName = o.text("fileName");
    e.zip = strictBase64(zipText).value_or(QByteArray());
    if (const auto ita = o.obj("ita")) {
        e.itaState = ita->text("state");
        e.itaMessage = ita->text("message");
    }
    return e;
}

// Written out by hand, so a field added to the struct must be added here as well. The archive
// stands last: its bytes are compared only when all other fields match.
bool operator==(const OpenFormatExport &a, const OpenFormatExport &b)
{
    return a.dir == b.dir && a.primaryId == b.primaryId && a.from == b.from && a.to == b.to
        && a.createdAt == b.createdAt && a.businessName == b.businessName && a.taxId == b.taxId
        && a.softwareName == b.softwareName && a.softwareVersion == b.softwareVersion && a.regNumber == b.regNumber
        && a.records == b.records && a.total == b.total && a.documentTypes == b.documentTypes
        && a.voided == b.voided && a.itaState == b.itaState && a.itaMessage == b.itaMessage
        && a.warnings == b.warnings && a.fileName == b.fileName && a.zip == b.zip;
}

size_t qHash(const OpenFormatExport::DocTypeTotal &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.code, t.name, t.count, t.total);
}

size_t qHash(const OpenFormatExport::RecordCount &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.code, r.name, r.count);
}
