/*
 * Serves a business's document design over HTTP from memory: a handler of the route table runs
 * only once the request has a business, then reads or changes that business's Book. A Book is made
 * with sample values the first time it is asked for, so reads and writes need no set-up. The
 * design is a loose JSON object that saves merge into, while the logo bytes and the numbering
 * series stand beside it; hasLogo in the design has to follow the bytes.
 */
#include "tests/server/DemoDesign.h"

#include "tests/server/DemoDesignGlyphs.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonDocument>
#include <QUrl>

// A new endpoint is a row here and a member of the Answer shape. texts and numberingPut cut the
// fixed part of their pattern off the path by its length, so those strings must match the ones in
// the handlers.
const DemoDesign::Route DemoDesign::ROUTES[] = {
    {"GET", "/api/design", &DemoDesign::read},
    {"PUT", "/api/design", &DemoDesign::save},
    {"POST", "/api/design/sample", &DemoDesign::sample},
    {"POST", "/api/design/slogans", &DemoDesign::slogans},
    {"PUT", "/api/design/texts/*", &DemoDesign::texts},
    {"GET", "/api/design/logo", &DemoDesign::image},
    {"PUT", "/api/design/logo", &DemoDesign::imagePut},
    {"DELETE", "/api/design/logo", &DemoDesign::imageDelete},
    {"GET", "/api/numbering", &DemoDesign::numbering},
    {"PUT", "/api/numbering/*", &DemoDesign::numberingPut},
};

namespace {

ScriptedReply designAnswer(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

QJsonObject seriesOf(const char *type, const QString &name, const QString &prefix, int digits, bool yearly,
                     int next, int issued, bool locked)
{
    return QJsonObject{{"type", type},     {"typeName", name},         {"prefix", prefix},
                       {"digits", digits}, {"resetYearly", yearly},    {"nextNumber", next},
                       {"issuedCount", issued}, {"locked", locked}};
}

// PDF text strings are Latin-1 literals or UTF-16BE with a byte-order mark.
QByteArray pdfText(const QString &text)
{
    // Each UTF-16 unit becomes four hex digits, padded so that they can be split again: א, U+05D0,
    // gives 05D0. Written as hex, a bracket or backslash in the slogan needs no escaping.
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + ">";
}

} // namespace

void DemoDesign::install(TestServer &server, BusinessOf resolver)
{
    // Kept in the object because the handlers run after install returns; they hold this, so the
    // DemoDesign must outlive them.
    businessOf = std::move(resolver);
    for (const Route &route : ROUTES) {
        const Answer handler = route.answer;
        server.on(route.method, route.pattern, [this, handler](const RecordedRequest &request) {
            const std::optional<QString> business =
                businessOf ? businessOf(request) : std::optional<QString>(QStringLiteral("b1"));
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר כדי להמשיך."));
            return (this->*handler)(request, *business);
        });
    }
}

// The reference points into the hash and may stop being valid when another business's first Book
// is inserted. Handlers therefore ask for one Book, once, and finish with it before returning.
DemoDesign::Book &DemoDesign::book(const QString &business)
{
    auto found = books.find(business);
    if (found != books.end())
        return *found;
    Book b;
    b.design = QJsonObject{
        {"template", "classic"},
        {"accent", "#2a78d6"},
        {"showLogo", true},
        {"slogan", QStringLiteral("עיצוב שמספר את הסיפור שלכם")},
        {"sloganEn", "Design that tells your story"},
        {"copies", "both"},
        {"showBank", true},
        {"bankDetails", QStringLiteral("בנק הפועלים, סניף 532, חשבון 123456")},
        {"bankParts", QJsonObject{{"code", "12"}, {"branch", "532"}, {"account", "123456"}, {"iban", ""}}},
        {"hasLogo", false},
        {"hasSignature", false},
        {"logoClean", true},
        {"texts", QJsonArray{QJsonObject{{"type", ""},
                                         {"body", QStringLiteral("תודה שבחרתם בנו!")},
                                         {"footer", ""},
                                         {"bodyEn", ""},
                                         {"footerEn", ""}},
                             QJsonObject{{"type", "quote"},
                                         {"body", QStringLiteral("ההצעה בתוקף ל-30 יום.")},
                                         {"footer", QStringLiteral("המחירים אינם כוללים מע״מ")},
                                         {"bodyEn", ""},
                                         {"footerEn", ""}}}},
    };
    // The four series cover the cases numberingPut tells apart: tax_invoice is locked, receipt and
    // quote are open but have issued numbers, so their next number stays, and delivery_note has
    // issued none, so its next number can be set.
    b.series = QJsonArray{
        seriesOf("tax_invoice", QStringLiteral("חשבונית מס"), QString(), 5, false, 1043, 42, true),
        seriesOf("receipt", QStringLiteral("קבלה"), QStringLiteral("R"), 4, true, 60, 59, false),
        seriesOf("quote", QStringLiteral("הצעת מחיר"), QString(), 4, false, 34, 33, false),
        seriesOf("delivery_note", QStringLiteral("תעודת משלוח"), QStringLiteral("DN-"), 6, false, 1, 0, false),
    };
    return books.insert(business, b).value();
}

ScriptedReply DemoDesign::read(const RecordedRequest &, const QString &business)
{
    return designAnswer(QJsonObject{{"design", book(business).design}});
}

ScriptedReply DemoDesign::save(const RecordedRequest &request, const QString &business)
{
    Book &b = book(business);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Merges key by key, so a key that isn't sent keeps its value, and a body that isn't a JSON
    // object changes nothing but updatedAt. texts and hasLogo are passed over because their own
    // routes write them; taking hasLogo here could claim a logo with no bytes behind it.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (it.key() != u"texts" && it.key() != u"hasLogo")
            b.design.insert(it.key(), it.value());
    b.design.insert("updatedAt", QStringLiteral("2026-12-17T10:00:00Z"));
    return designAnswer(QJsonObject{{"design", b.design}});
}

QByteArray DemoDesign::samplePdf(const QJsonObject &design)
{
    // One A4 page: a bar in the accent colour, a Hebrew title and greeting (drawn
    // as outlines, so no font is needed), the design's choices in words; the
    // slogan, Hebrew included, rides in the document's title.
    const QString accent = design.value("accent").toString(QStringLiteral("#2a78d6"));
    // #2a78d6 is read past its # and split into 42, 120 and 214, which PDF wants as 0.165, 0.471
    // and 0.839. Text that is no hex number reads as 0, black.
    const uint hex = accent.mid(1).toUInt(nullptr, 16);
    const struct
    {
        double r, g, b;
    } rgb{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
    const QByteArray line = "Sample document - accent " + accent.toLatin1() + " - copies "
                            + design.value("copies").toString().toLatin1();
    // PDF measures from the bottom left, so the bar from y 800 with height 42 reaches the page's
    // top at 842. The Hebrew outlines are right-aligned by starting at 539 less their width, the
    // greeting's width scaled by 0.6 as its outlines are. Each q and Q pair keeps one shift from
    // adding to the next and brings black back for the last line.
    const QByteArray stream = QByteArray::number(rgb.r, 'f', 3) + " " + QByteArray::number(rgb.g, 'f', 3) + " "
                              + QByteArray::number(rgb.b, 'f', 3) + " rg 0 800 595 42 re f "
                              + "0 0 0 rg q 1 0 0 1 " + QByteArray::number(539 - DemoDesignGlyphs::TITLE_WIDTH, 'f', 1)
                              + " 740 cm " + DemoDesignGlyphs::TITLE + " Q q 0.3 0.3 0.3 rg 1 0 0 1 "
                              + QByteArray::number(539 - DemoDesignGlyphs::THANKS_WIDTH * 0.6, 'f', 1)
                              + " 690 cm 0.6 0 0 0.6 0 0 cm " + DemoDesignGlyphs::THANKS + " Q "
                              + "BT /F1 11 Tf 56 120 Td (" + line + ") Tj ET";
    // The references are written by hand and count this list from 1: page 3 names font 4 and
    // contents 5, and Info is 6. Inserting an object anywhere but at the end means renumbering
    // them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Title " + pdfText(QStringLiteral("מסמך לדוגמה: ") + design.value("slogan").toString()) + " >>",
    };
    return DemoPdf::assemble(objects, "/Info 6 0 R");
}

ScriptedReply DemoDesign::sample(const RecordedRequest &request, const QString &business)
{
    // A copy: the values sent are tried over the saved design for this one PDF and are not saved.
    QJsonObject design = book(business).design;
    const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
    for (auto it = sent.begin(); it != sent.end(); ++it)
        design.insert(it.key(), it.value());
    ScriptedReply reply = ScriptedReply::bytes(200, samplePdf(design), "application/pdf");
    return reply;
}

ScriptedReply DemoDesign::slogans(const RecordedRequest &, const QString &business)
{
    Book &b = book(business);
    static const QList<std::pair<QString, QString>> rounds[] = {
        {{QStringLiteral("עיצוב שמדבר בשפה שלכם"), "Design that speaks your language"},
         {QStringLiteral("מהרעיון ועד המותג"), "From idea to brand"},
         {QStringLiteral("עיצוב גרפי בגובה העיניים"), ""}},
        {{QStringLiteral("כל מותג מתחיל בסקיצה"), "Every brand starts with a sketch"},
         {QStringLiteral("הופכים רעיונות לתמונה"), "Turning ideas into pictures"}},
    };
    // The counter belongs to the business and goes up after use: the first request gets three
    // slogans, the second two, the third the first three again.
    const auto &round = rounds[b.sloganRound++ % 2];
    QJsonArray list;
    for (const auto &[he, en] : round)
        list.append(QJsonObject{{"he", he}, {"en", en}});
    return designAnswer(QJsonObject{{"slogans", list}});
}

ScriptedReply DemoDesign::texts(const RecordedRequest &request, const QString &business)
{
    Book &b = book(business);
    // The prefix is cut off first and the rest decoded; the scope "all" becomes the empty type,
    // which the first seeded entry has.
    const QString scope = QUrl::fromPercentEncoding(request.path().mid(int(qstrlen("/api/design/texts/"))));
    const QString type = scope == u"all" ? QString() : scope;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QJsonObject entry{{"type", type},
                      {"body", body.value("body").toString()},
                      {"footer", body.value("footer").toString()},
                      {"bodyEn", body.value("bodyEn").toString()},
                      {"footerEn", body.value("footerEn").toString()}};
    // One entry a type: a PUT for quote overwrites the seeded quote entry whole, a field not sent
    // becoming empty text, while a type not there yet is appended.
    QJsonArray list = b.design.value("texts").toArray();
    bool replaced = false;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].toObject().value("type").toString() == type) {
            list[i] = entry;
            replaced = true;
        }
    if (!replaced)
        list.append(entry);
    b.design.insert("texts", list);
    return designAnswer(QJsonObject{{"design", b.design}});
}

ScriptedReply DemoDesign::image(const RecordedRequest &, const QString &business)
{
    const Book &b = book(business);
    if (b.logo.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין לוגו"));
    return ScriptedReply::bytes(200, b.logo, "image/png");
}

ScriptedReply DemoDesign::imagePut(const RecordedRequest &request, const QString &business)
{
    Book &b = book(business);
    // Only the first four bytes of the PNG signature are looked at, before anything is stored, so
    // a refused upload leaves the old logo in place.
    if (!request.body.startsWith("\x89PNG"))
        return ScriptedReply::error(400, QStringLiteral("bad_image"), QStringLiteral("הקובץ אינו תמונה תקינה"));
    b.logo = request.body;
    b.design.insert("hasLogo", true);
    return designAnswer(QJsonObject{{"ok", true}});
}

ScriptedReply DemoDesign::imageDelete(const RecordedRequest &, const QString &business)
{
    Book &b = book(business);
    b.logo.clear();
    b.design.insert("hasLogo", false);
    return designAnswer(QJsonObject{{"ok", true}});
}

ScriptedReply DemoDesign::numbering(const RecordedRequest &, const QString &business)
{
    return designAnswer(QJsonObject{{"series", book(business).series}});
}

// Two requests share this path: with digits it saves a series' whole format, with nextNumber alone
// it sets the first number. The list is worked on as a copy, so a success has to write it back to
// the Book and a refusal leaves the series as it was.
ScriptedReply DemoDesign::numberingPut(const RecordedRequest &request, const QString &business)
{
    Book &b = book(business);
    const QString type = QUrl::fromPercentEncoding(request.path().mid(int(qstrlen("/api/numbering/"))));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The first-document guide sets only the first number, on the same path.
    const bool firstNumber = !body.contains("digits") && body.contains("nextNumber");
    QJsonArray list = b.series;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject s = list[i].toObject();
        if (s.value("type").toString() != type)
            continue;
        if (firstNumber) {
            // A business's first document: taken while nothing of the type was issued.
            if (body.value("nextNumber").isDouble() && s.value("issuedCount").toInt() == 0)
                s.insert("nextNumber", body.value("nextNumber").toInteger());
            list[i] = s;
            b.series = list;
            return designAnswer(QJsonObject{{"series", s}});
        }
        if (s.value("locked").toBool())
            return ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("המספור של סוג זה נעול"));
        // Missing or non-numeric digits read as 0 and are refused like any value outside 1 to 12.
        const int digits = body.value("digits").toInt();
        if (digits < 1 || digits > 12)
            return ScriptedReply::error(400, QStringLiteral("bad_digits"), QStringLiteral("מספר הספרות אינו תקין"));
        s.insert("prefix", body.value("prefix").toString());
        s.insert("digits", digits);
        // A next number sent for a series with issued documents is passed over and the rest still
        // saved: quote, with 33 issued, keeps 34.
        if (body.value("nextNumber").isDouble() && s.value("issuedCount").toInt() == 0)
            s.insert("nextNumber", body.value("nextNumber").toInteger());
        list[i] = s;
        b.series = list;
        return designAnswer(QJsonObject{{"series", s}});
    }
    if (firstNumber)
        return designAnswer(QJsonObject{{"ok", true}});
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("סדרת המספור לא נמצאה"));
}
