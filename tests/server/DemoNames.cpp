/*
 * Answers a test server's requests about a business's trading names, holding everything in memory.
 * The handlers that change a name find the business through the callback given to install(), take
 * its list by reference from namesOf() and edit it in place, so decorate() and later requests see
 * the result. Logo pictures sit in a separate table shared by all businesses, and a name points to
 * its picture by logoId. Removing a name only hides it: the entry stays in the list, where
 * restore() can find it and refused() can detect a clash with it.
 */
#include "tests/server/DemoNames.h"

#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QUrl>
#include <QtEndian>

#include <array>
#include <cmath>

namespace {

// The country is fixed to "IL". A missing zip is passed as an empty string, so the key is still
// present in the object.
QJsonObject address(const QString &street, const QString &city, const QString &zip)
{
    return QJsonObject{{"street", street}, {"city", city}, {"zip", zip}, {"country", "IL"}};
}

// The "iban" key is present but blank in every seeded name, so a reader finds the same four keys
// whether or not the other details are filled in.
QJsonObject bank(const QString &code, const QString &branch, const QString &account)
{
    return QJsonObject{{"code", code}, {"branch", branch}, {"account", account}, {"iban", ""}};
}

// One trading name as the server lists it; every name carries the same fields.
QJsonObject tradingName(const char *id, const QString &name, const QString &nameEn, const QJsonObject &at,
                        const QString &phone, const QString &email, const QJsonObject &bankParts, const QString &logoId,
                        bool hidden)
{
    return QJsonObject{{"id", id},       {"name", name},         {"nameEn", nameEn},     {"address", at},
                       {"phone", phone}, {"email", email},       {"bankParts", bankParts}, {"logoId", logoId},
                       {"hidden", hidden}};
}

// Builds the first business's starting list: two names in use and one hidden. The ids are fixed
// because uses() recognises "bn-photo" by its id, and the logo ids must match the keys that
// install() puts in the logo table.
QJsonArray seed()
{
    QJsonObject old = tradingName("bn-old", QStringLiteral("סטודיו גל הישן"), "",
                                  address(QStringLiteral("הגפן 3"), QStringLiteral("רמת גן"), ""), "", "",
                                  bank("", "", ""), "", true);
    // Only the hidden name starts with these two keys. The names in use get them once remove() or
    // restore() has run on them.
    old.insert("removedNote", QStringLiteral("2 לקוחות קבועים ממשיכים להפיק בו"));
    old.insert("removedUses", QJsonArray{QStringLiteral("2 לקוחות קבועים")});
    return QJsonArray{
        tradingName("bn-photo", QStringLiteral("גל צילום ואירועים"), "Gal Photo & Events",
                    address(QStringLiteral("שדרות רוטשילד 22"), QStringLiteral("תל אביב"), "6688122"), "03-5551234",
                    "studio@galim.co.il", bank("12", "600", "345678"), "logo-studio", false),
        tradingName("bn-print", QStringLiteral("גל הדפסות"), "Gal Printing",
                    address(QStringLiteral("המלאכה 8"), QStringLiteral("חולון"), "5852208"), "03-5559876",
                    "print@galim.co.il", bank("10", "912", "22113344"), "logo-print", false),
        old,
    };
}

// The CRC-32 that PNG requires, worked out a byte at a time with a lookup table. The register
// starts with all bits set and is inverted at the end, so empty input gives 0.
quint32 crc32(const QByteArray &data)
{
    // The table is filled once, on the first call, and reused afterwards. Entry i is the remainder
    // of byte value i after eight shifts, one per bit.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    // The low byte of the register, combined with the input byte, picks the table entry. The mask
    // keeps the index within the 256 entries.
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Frames one PNG chunk: a big-endian length, the four-letter type, the data and a CRC. The length
// counts the data alone while the CRC covers type and data, so the empty IEND chunk has length 0
// and still takes 12 bytes.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

// The form in which names are compared, without outer spaces or case differences: " Gal Printing"
// and "gal printing" give the same key. It is used for comparing only; the stored name keeps its
// spelling.
QString nameKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

// Draws the pixels row by row, compresses them and wraps them in the three chunks a minimal PNG
// needs: IHDR first, then IDAT, then IEND. The side must be positive, since the distance below is
// divided by it.
QByteArray DemoNames::png(quint32 rgb, int side)
{
    // IHDR is exactly 13 bytes: width, height, bit depth, colour type, then compression, filter
    // and interlace, which stay zero for the default methods and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // RGB
    QByteArray raw;
    // The brand's colour with a white ring in the middle: it reads as a mark at
    // any size, never as a blank square.
    const double mid = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y) {
        // Each PNG row begins with a filter byte, and 0 means the pixels are stored unfiltered.
        // With it, a 64-pixel row takes 1 + 64 * 3 = 193 bytes.
        raw.append('\0');
        for (int x = 0; x < side; ++x) {
            // The distance from the centre is measured as a share of the side, so the ring scales
            // with the picture. At 64 pixels it lies between about 10.2 and 17.9 pixels from the
            // middle.
            const double r = std::hypot(x - mid, y - mid) / side;
            const bool inner = r > 0.16 && r < 0.28;
            raw.append(char(inner ? 0xFF : (rgb >> 16) & 0xFF));
            raw.append(char(inner ? 0xFF : (rgb >> 8) & 0xFF));
            raw.append(char(inner ? 0xFF : rgb & 0xFF));
        }
    }
    const QByteArray zlib = qCompress(raw).mid(4); // qCompress puts the length before the zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

// Must run before requests arrive, since the handlers use the callback stored here. They also
// capture this object, which therefore has to outlive their use by the server.
void DemoNames::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    logos.insert(QStringLiteral("logo-studio"), png(0x2A78D6));
    logos.insert(QStringLiteral("logo-print"), png(0xE58A3A));
    server.on("POST", "/api/business/names", [this](const RecordedRequest &r) { return create(r); });
    // "/api/business/names/<id>/logo" and ".../restore" under the same prefixes.
    server.on("POST", "/api/business/names/*", [this](const RecordedRequest &r) { return restore(r); });
    // Both edits arrive by PUT under one pattern, so the end of the path decides: "bn-print/logo"
    // replaces the picture, "bn-print" the details.
    server.on("PUT", "/api/business/names/*", [this](const RecordedRequest &r) {
        return r.path().endsWith("/logo") ? logo(r) : update(r);
    });
    server.on("DELETE", "/api/business/names/*", [this](const RecordedRequest &r) { return remove(r); });
    server.on("GET", "/api/business/name-uses/*", [this](const RecordedRequest &r) { return uses(r); });
    server.on("GET", "/api/business/logos/*", [this](const RecordedRequest &r) { return logoFile(r); });
}

// Creates the list on first access, which is why a const method can insert into the mutable hash.
// The reference points into that hash, so use it before another business's list is asked for, as
// that may insert and move the entries.
QJsonArray &DemoNames::namesOf(const QString &biz) const
{
    auto it = names.find(biz);
    // The photo studio trades under its names; the other demo businesses under
    // their own name alone, until the user adds one.
    if (it == names.end())
        it = names.insert(biz, biz == QLatin1String(DemoService::FIRST_BUSINESS) ? seed() : QJsonArray());
    return *it;
}

// Hidden names are included, each with its flag, so the reader of the record has to tell them
// apart.
void DemoNames::decorate(const QString &biz, QJsonObject &record) const
{
    record.insert(QStringLiteral("names"), namesOf(biz));
}

namespace {

// The id in /api/business/names/<id>[/...]
QString idIn(const RecordedRequest &r, const char *prefix)
{
    // The prefix is cut by length without being compared, so pass the one the route was registered
    // with, including its last slash. "/api/business/names/bn-photo/logo" leaves "bn-photo/logo"
    // and then "bn-photo". Decoding follows the split, so an encoded slash does not cut the id
    // short.
    const QByteArray rest = r.path().mid(int(qstrlen(prefix)));
    return QUrl::fromPercentEncoding(rest.split('/').value(0));
}

// Returns the position, or -1 when no entry has the id. Hidden names are found too, which
// restore() depends on.
int indexOf(const QJsonArray &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].toObject().value("id").toString() == id)
            return i;
    }
    return -1;
}

// Checks a name before it is saved; an empty result means it may be. Only hidden names clash, so
// two names in use may be equal. The entry being edited is skipped through self: bn-old can be
// saved under its own name, while giving that name to bn-print is answered with 409 and the id
// bn-old.
std::optional<ScriptedReply> refused(const QJsonObject &body, const QJsonArray &list, const QString &self)
{
    const QString name = body.value("name").toString();
    if (name.trimmed().isEmpty())
        return ScriptedReply::error(400, QStringLiteral("name_required"), QStringLiteral("חסר שם"));
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        if (o.value("id").toString() != self && o.value("hidden").toBool() && nameKey(o.value("name").toString()) == nameKey(name))
            return ScriptedReply::error(409, QStringLiteral("name_removed"), QStringLiteral("השם הזה הוסר בעבר"),
                                        QJsonObject{{"id", o.value("id").toString()}});
    }
    return std::nullopt;
}

// Lays the editable fields over the kept entry. The id, the logo and the hidden flag are not read
// from the body, so a request cannot change them here.
QJsonObject record(QJsonObject kept, const QJsonObject &body)
{
    // A field missing from the body reads as undefined, and inserting that removes the key, so a
    // request has to send all six fields and not just the changed ones.
    for (const char *key : {"name", "nameEn", "address", "phone", "email", "bankParts"})
        kept.insert(QLatin1String(key), body.value(QLatin1String(key)));
    return kept;
}

} // namespace

ScriptedReply DemoNames::create(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    QJsonArray &list = namesOf(*biz);
    const QJsonObject body = request.json();
    if (auto no = refused(body, list, QString()))
        return *no;
    // The counter is shared with logo uploads and across businesses, so numbers are unique but may
    // skip: a name made first is brand-new-1, and a logo uploaded next is logo-up-2.
    const QString id = QStringLiteral("brand-new-%1").arg(++made);
    list.append(record(QJsonObject{{"id", id}, {"logoId", ""}, {"hidden", false}}, body));
    return ScriptedReply::json(200, QJsonObject{{"id", id}});
}

ScriptedReply DemoNames::update(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    QJsonArray &list = namesOf(*biz);
    const QString id = idIn(request, "/api/business/names/");
    const int at = indexOf(list, id);
    if (at < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("השם לא נמצא"));
    const QJsonObject body = request.json();
    if (auto no = refused(body, list, id))
        return *no;
    // toObject() gives a copy, so the merged entry has to be written back into the list. Its
    // hidden flag is carried over: an update does not restore a removed name.
    list[at] = record(list[at].toObject(), body);
    return ScriptedReply::json(200, QJsonObject{{"id", id}});
}

ScriptedReply DemoNames::remove(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    QJsonArray &list = namesOf(*biz);
    const int at = indexOf(list, idIn(request, "/api/business/names/"));
    if (at < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("השם לא נמצא"));
    QJsonObject o = list[at].toObject();
    o.insert("hidden", true);
    // "keep=1" means the existing uses go on with the removed name, and the entry then says so.
    // The counts in these texts are fixed samples, not taken from the demo's documents.
    const bool keep = request.queryItem(QStringLiteral("keep")) == u"1";
    o.insert("removedNote", keep ? QStringLiteral("3 מסמכים ו-2 לקוחות ממשיכים להפיק בו") : QString());
    o.insert("removedUses", keep ? QJsonArray{QStringLiteral("3 מסמכים"), QStringLiteral("2 לקוחות")} : QJsonArray());
    list[at] = o;
    return ScriptedReply::json(200, QJsonObject{});
}

ScriptedReply DemoNames::restore(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    QJsonArray &list = namesOf(*biz);
    const int at = indexOf(list, idIn(request, "/api/business/names/"));
    if (at < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("השם לא נמצא"));
    // The note and the uses are blanked along with the flag, so a restored name no longer carries
    // the text of its removal.
    QJsonObject o = list[at].toObject();
    o.insert("hidden", false);
    o.insert("removedNote", QString());
    o.insert("removedUses", QJsonArray());
    list[at] = o;
    return ScriptedReply::json(200, QJsonObject{});
}

ScriptedReply DemoNames::logo(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    QJsonArray &list = namesOf(*biz);
    const int at = indexOf(list, idIn(request, "/api/business/names/"));
    if (at < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("השם לא נמצא"));
    // 524288 bytes is 512 * 1024: a picture of exactly that size is accepted and one byte more is
    // refused. The type is judged by the first four bytes of the body.
    if (request.body.size() > 524288 || !request.body.startsWith("\x89PNG"))
        return ScriptedReply::error(400, QStringLiteral("bad_logo"), QStringLiteral("הלוגו לא נקלט"));
    // Each upload gets a new id instead of overwriting the old picture, so the earlier logo can
    // still be fetched by its own id.
    const QString logoId = QStringLiteral("logo-up-%1").arg(++made);
    logos.insert(logoId, request.body);
    QJsonObject o = list[at].toObject();
    o.insert("logoId", logoId);
    list[at] = o;
    return ScriptedReply::json(200, QJsonObject{});
}

// The answer is a fixed sample for "bn-photo". Any other id, even an unknown one, gets an empty
// list with status 200, not a 404.
ScriptedReply DemoNames::uses(const RecordedRequest &request)
{
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
    const QString id = idIn(request, "/api/business/name-uses/");
    if (id == u"bn-photo")
        return ScriptedReply::json(200, QJsonObject{{"uses", QJsonArray{
            QJsonObject{{"label", QStringLiteral("טיוטות מסמכים")}, {"count", 3}},
            QJsonObject{{"label", QStringLiteral("לקוחות קבועים")}, {"count", 2}},
            QJsonObject{{"label", QStringLiteral("מסמכים חוזרים")}, {"count", 1}}}}});
    return ScriptedReply::json(200, QJsonObject{{"uses", QJsonArray()}});
}

// Looks in the one table that holds both the two logos from install() and the uploads, and returns
// the stored bytes unchanged.
ScriptedReply DemoNames::logoFile(const RecordedRequest &request) const
{
    const QString id = idIn(request, "/api/business/logos/");
    const auto it = logos.constFind(id);
    if (it == logos.cend())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין לוגו"));
    return ScriptedReply::bytes(200, *it, "image/png");
}
