/*
 * Serves made-up answers about cheques, payers and bank backups. A picture is drawn pixel by
 * pixel, varied by a hash of the cheque's id, and packed into a PNG by hand. Uploads are never
 * unpacked: their counts come from a hash of the file name, while the names seen and a running
 * count are kept between requests. install() has to run first, since it sets the login check, the
 * business and the payer map the handlers use.
 */
#include "tests/server/DemoCheques.h"

#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>

namespace {

// CRC-32 as PNG wants it, with the register inverted at the start and the end. The first call
// fills the table, one entry per byte value; empty input gives 0.
quint32 pngCrc(const QByteArray &bytes)
{
    static quint32 table[256];
    static bool made = false;
    if (!made) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends one chunk. The length counts the data alone but the checksum covers type and data, so an
// empty IEND has length 0 and still a checksum over its four letters.
void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    char len[4];
    qToBigEndian(quint32(data.size()), len);
    out.append(len, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    char crc[4];
    qToBigEndian(pngCrc(body), crc);
    out.append(crc, 4);
}

} // namespace

QByteArray DemoCheques::chequePng(const QString &id)
{
    // A pale green cheque with a frame, the bank's band, lines for the payee and
    // the amount, a signature stroke and the number line along the bottom.
    const int w = 544;
    const int h = 236;
    const quint32 seed = qHash(id);
    QByteArray raw;
    // A row is its filter byte and three bytes a pixel, 544 * 3 + 1 = 1633 bytes, which makes
    // 385,388 for 236 rows.
    raw.reserve((w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        raw.append(char(0)); // no filter
        for (int x = 0; x < w; ++x) {
            int r = 236, g = 244, b = 236;
            // The first match colours the pixel. The frame is tested first because the band spans
            // the full width and would paint over its sides.
            if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) {
                r = 120, g = 150, b = 130;
            } else if (y >= 14 && y < 40) {
                r = 200, g = 56, b = 56; // the bank's band
            } else if ((y == 96 || y == 97) && x > 60 && x < 420) {
                r = g = b = 90; // pay to
            } else if ((y == 140 || y == 141) && x > 60 && x < 300) {
                r = g = b = 90; // the amount in words
            } else if (y >= 120 && y < 150 && x > 420 && x < 520 && (x == 421 || x == 519 || y == 120 || y == 149)) {
                r = g = b = 70; // the amount box
            } else if (std::abs(y - (178 + int(10 * std::sin((x + int(seed % 40)) / 9.0)))) <= 1 && x > 360 && x < 500) {
                // A sine wave up to 10 pixels around y = 178, three pixels thick; the seed shifts
                // its phase by 0 to 39 pixels.
                r = 30, g = 40, b = 120; // the signature
            } else if (y >= 206 && y < 218 && x > 40 && x < 480 && ((x / 9 + int(seed)) % 3 != 0)) {
                // Cells of 9 pixels, every third one blank: with seed 0, x 45 to 53 is cell 5 and
                // drawn, x 54 to 62 is cell 6 and a gap.
                r = g = b = 40; // the number line
            }
            raw.append(char(r));
            raw.append(char(g));
            raw.append(char(b));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray head(13, '\0');
    qToBigEndian(quint32(w), head.data());
    qToBigEndian(quint32(h), head.data() + 4);
    head[8] = 8; // bits per sample
    head[9] = 2; // RGB
    pngChunk(png, "IHDR", head);
    pngChunk(png, "IDAT", qCompress(raw, 6).mid(4)); // the zlib stream without Qt's length
    pngChunk(png, "IEND", QByteArray());
    return png;
}

void DemoCheques::install(TestServer &server, BusinessOf businessOf, QString business, QHash<QString, QString> &payers)
{
    this->businessOf = std::move(businessOf);
    this->business = std::move(business);
    // Only the address is kept, so the map must outlive the handlers; remember() writes into the
    // caller's own map.
    this->payers = &payers;
    server.on("GET", "/api/bank/cheques/*", [this](const RecordedRequest &r) { return image(r); });
    server.on("PUT", "/api/bank/payers", [this](const RecordedRequest &r) { return remember(r); });
    server.on("POST", "/api/bank/import", [this](const RecordedRequest &r) { return import(r); });
    server.on("GET", "/bank-hapoalim.js",
              ScriptedReply::bytes(200,
                                   "(function(){var l=window.__pelvoLang||'he';var w=window.__pelvoWords||{};"
                                   "alert(w['כרגע אתם שומרים את המידע שלכם']||'כרגע אתם שומרים את המידע שלכם');})();",
                                   "application/javascript; charset=utf-8"));
}

// The path starts with a slash, so part 0 is empty, the id is part 4 and "image" part 5. The id is
// not looked up: a picture is drawn for whatever it holds.
ScriptedReply DemoCheques::image(const RecordedRequest &request) const
{
    // /api/bank/cheques/<id>/image
    const QList<QByteArray> parts = request.path().split('/');
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    if (parts.size() != 6 || parts.at(5) != "image" || businessOf(request) != business)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התמונה לא נמצאה."));
    return ScriptedReply::bytes(200, chequePng(QString::fromUtf8(parts.at(4))), "image/png");
}

ScriptedReply DemoCheques::remember(const RecordedRequest &request)
{
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    const QJsonObject body = request.json();
    const QString name = body.value("name").toString().trimmed();
    const QString client = body.value("clientId").toString();
    if (name.isEmpty() || client.isEmpty())
        return ScriptedReply::error(400, QStringLiteral("invalid"), QStringLiteral("חסר שם המשלם או הלקוח."));
    payers->insert(name, client);
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

// The file name is searched for in the first 4096 bytes only, and "PK" anywhere in the body passes
// for a zip archive.
ScriptedReply DemoCheques::import(const RecordedRequest &request)
{
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    static const QRegularExpression fileName(QStringLiteral("filename=\"([^\"]*)\""));
    const QRegularExpressionMatch m = fileName.match(QString::fromUtf8(request.body.left(4096)));
    if (!m.hasMatch())
        return ScriptedReply::error(400, QStringLiteral("invalid"), QStringLiteral("לא התקבל קובץ."));
    const QString name = m.captured(1);
    if (!request.body.contains("PK"))
        return ScriptedReply::error(422, QStringLiteral("bad_zip"), QStringLiteral("הקובץ אינו גיבוי של בנק הפועלים."));
    // Refused uploads have returned by now and do not count. A repeated name does, so it can use
    // up the turn of the account problem below.
    ++imports;
    QJsonArray accounts{QJsonObject{{"number", "12-600-123456"}, {"added", 0}}};
    if (seen.contains(name))
        return ScriptedReply::json(200, QJsonObject{{"added", 0}, {"cheques", QJsonObject{{"added", 0}}}, {"accounts", accounts}});
    seen.insert(name);
    // Both counts follow from the name: a hash of 100 gives 8 + 26 = 34 transactions and 100 / 37
    // % 4 = 2 cheques. The ranges are 8 to 44 and 0 to 3.
    const int added = 8 + int(qHash(name) % 37);
    const int cheques = int(qHash(name) / 37 % 4);
    if (imports % 3 == 2)
        accounts.append(QJsonObject{{"number", "12-610-777001"},
                                    {"error", QStringLiteral("חשבון 12-610-777001 לא שייך לעסק הזה, ולכן לא נקלט.")}});
    return ScriptedReply::json(200, QJsonObject{{"added", added}, {"cheques", QJsonObject{{"added", cheques}}},
                                                {"accounts", accounts}});
}
