/*
 * Plays the expense intake in memory: each business has a list of messages, each message a list of
 * papers, seeded with samples on first use. Every routed request first fills in the papers whose
 * reading time has passed, so no timer is needed. Sharing a file or joining papers puts a new
 * message on top with a paper still being read, and notes in readAt when it will be done. Saving
 * marks a paper as saved but leaves it listed, while removing takes it out. JSON values are
 * copies, so each change is written back from paper to message to list.
 */
#include "tests/server/DemoIntake.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <QUrl>

namespace {

// Three small pictures of papers (48 × 64 PNG), told apart by their ink.
const QByteArray THUMBS[] = {
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAADAAAABACAIAAADTQmMRAAAAWklEQVR42u3WMQ0AIAxFwQpDCeqqkqETEkhY2uGSCrjh8UNUnVEXc0FrZ+MBfYBEDWSHvDIgDWlIQxoCArJDdghIQxrSkIaAgICAgICA/Ic0pCENAQEBAT3uAqTL5vqf2P+mAAAAAElFTkSuQmCC"),
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAADAAAABACAIAAADTQmMRAAAAW0lEQVR42u3VMQ0AIAwEwMpBCZoqGwEkIIGkCx0uqYAb/vtx9mp10ReUc3w8oAJIqIGAfGp/CEiGZAhIy7QMSMu0DAgICAjIltkyGZIhICAgICBbZsuAgIAedwEGi7WetOFTPwAAAABJRU5ErkJggg=="),
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAADAAAABACAIAAADTQmMRAAAAW0lEQVR42u3W0QkAIAhAQcdpnMZp8aCPPtwhgiQOHOCgFxpz7VITdUFt9IcDdAASNdB3396TaUhDGtIQkIY0BAQEBGSX2WVAGtIQEBAQEBCQ88P5AQQEBAR0exKN47FO+ypVpQAAAABJRU5ErkJggg=="),
};

// Kept in UTC, as waiting and waitingWithin parse this text again; the calendar day is worked out
// only in dayOf.
QString stamp(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODate);
}

// The sample amounts include VAT at 18 percent, so a total of 350.00 goes with 350 × 18 / 118 =
// 53.39. A document without VAT passes "0", and a field that was not read is passed empty.
QJsonObject reading(const char *supplier, const char *taxId, const QString &date, const char *ref, const char *total,
                    const char *vat, const QJsonObject &extra = {})
{
    QJsonObject d{{"supplierName", QString::fromUtf8(supplier)},
                  {"supplierTaxId", QString::fromUtf8(taxId)},
                  {"date", date},
                  {"reference", QString::fromUtf8(ref)},
                  {"total", QString::fromUtf8(total)},
                  {"vat", QString::fromUtf8(vat)},
                  {"currency", "ILS"}};
    // Goes in before the filled list is built, so that a description given as an extra is listed
    // too. An extra replaces a field of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    // What the reader filled, as the service lists it.
    QJsonArray filled;
    // Only non-empty strings count. A paper with no supplier but a date, reference, total and VAT
    // lists those four; a VAT of "0" is listed as well, and a paper still being read lists
    // nothing. Flags such as reading and notInvoice are not among the keys.
    for (const char *key : {"supplierName", "supplierTaxId", "date", "reference", "total", "vat", "description",
                            "categoryId", "allocationNumber"})
        if (!d.value(QLatin1String(key)).toString().isEmpty())
            filled.append(QLatin1String(key));
    d.insert("filled", filled);
    return d;
}

// A paper starts as "new", and whatever is not "saved" counts as waiting. The page range runs from
// 1 to the number of pages, and join adds the pages up from it.
QJsonObject paper(const QString &id, const QString &upload, const QJsonObject &doc, const char *fileName,
                  const char *type = "application/pdf", int pages = 1)
{
    QJsonObject item{{"id", id}, {"state", "new"}, {"upload", upload}, {"pageFrom", 1}, {"pageTo", pages},
                     {"file", QJsonObject{{"name", QString::fromUtf8(fileName)}, {"type", QString::fromUtf8(type)},
                                          {"size", 48211}, {"pages", pages}}}};
    // An empty doc is left out altogether; share and join pass none and then insert one that is
    // marked as being read.
    if (!doc.isEmpty())
        item.insert("doc", doc);
    return item;
}

// The message has no share key of its own. Those that wait for a reading get it from share or join
// afterwards, and settleReadings passes over the others.
QJsonObject message(const QString &id, const char *subject, const char *from, const char *channel,
                    const QDateTime &at, const QJsonArray &items)
{
    return QJsonObject{{"id", id},
                       {"subject", QString::fromUtf8(subject)},
                       {"from", QString::fromUtf8(from)},
                       {"channel", QString::fromUtf8(channel)},
                       {"receivedAt", stamp(at)},
                       {"items", items}};
}

ScriptedReply intakeAnswer(const QJsonObject &o)
{
    return ScriptedReply::json(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString lastSegment(const RecordedRequest &r, int fromEnd = 0)
{
    // Splits before decoding, so an encoded slash stays inside its segment. For
    // /api/expense-uploads/up-iec/thumb, fromEnd 0 gives "thumb" and 1 gives "up-iec"; a path with
    // too few segments gives an empty string.
    const QStringList parts = QString::fromUtf8(r.path()).split(u'/', Qt::SkipEmptyParts);
    return parts.size() > fromEnd ? QUrl::fromPercentEncoding(parts.at(parts.size() - 1 - fromEnd).toUtf8()) : QString();
}

QString dayOf(const QDateTime &at)
{
    // The zone decides the day: where it is two hours ahead, 22:30 UTC on 20 November already
    // belongs to 21 November. An invalid time gives an empty string, which waitingWithin relies on
    // to pass over such a message.
    return at.toTimeZone(DemoClock::israel()).date().toString(Qt::ISODate);
}

// The studio's papers, from the suppliers its expenses list has: every state of the
// review page (ready, supplier or date missing, twins, saved, still read, not an
// invoice).
QJsonArray studioPapers(const QDateTime &now)
{
    const QString today = dayOf(now);
    const QString lastWeek = dayOf(now.addDays(-6));
    // Already saved at the start, with an expense that repeats the reading's values. It is listed
    // but not counted as waiting.
    QJsonObject savedPaper = paper("m-saved", "up-saved", reading("פז", "520018078", lastWeek, "88120", "350.00", "53.39"),
                                   "פז-תדלוק.pdf");
    savedPaper.insert("state", "saved");
    savedPaper.insert("expense", QJsonObject{{"id", "exp-demo-1"}, {"supplierName", "פז"}, {"date", lastWeek},
                                             {"reference", "88120"}, {"total", "350.00"}, {"vat", "53.39"}});
    // The twins agree in supplier, date and amounts and differ only in how the reference is
    // written, "INV-3390" and "INV 3390". The last paper stays in reading for good, because its
    // message has no share key and so settleReadings never fills it.
    return QJsonArray{
        message("g-mail-1", "חשבונית חשמל לתקופה ינואר–פברואר", "billing@iec.co.il", "mail", now.addSecs(-3600),
                QJsonArray{paper("m-iec", "up-iec", reading("חברת החשמל", "520000472", today, "4410277", "1,284.60", "195.96"),
                                 "חשבון-חשמל.pdf", "application/pdf", 2),
                           savedPaper}),
        message("g-wa-1", "", "+972 52-718-4402", "whatsapp", now.addDays(-1),
                QJsonArray{paper("m-wa-nosupplier", "up-wa-1", reading("", "", lastWeek, "5531", "96.00", "14.64"), "IMG_2207.jpg",
                                 "image/jpeg"),
                           paper("m-wa-nodate", "up-wa-2", reading("מאפיית אנג׳ל", "510867563", "", "7781", "64.50", "9.84"),
                                 "IMG_2208.jpg", "image/jpeg")}),
        message("g-share-1", "קבלות-משרד.pdf", "", "share", now.addDays(-2),
                QJsonArray{paper("m-twin-1", "up-share-1", reading("אופיס דיפו", "513457854", lastWeek, "INV-3390", "459.90", "70.15"),
                                 "קבלות-משרד.pdf", "application/pdf", 1),
                           paper("m-twin-2", "up-share-2", reading("אופיס דיפו", "513457854", lastWeek, "INV 3390", "459.90", "70.15"),
                                 "קבלות-משרד.pdf", "application/pdf", 1),
                           paper("m-delivery", "up-share-3",
                                 reading("KSP מחשבים", "513843780", lastWeek, "T-12", "0", "0",
                                         QJsonObject{{"notInvoice", "delivery_note"}}),
                                 "תעודת-משלוח.pdf")}),
        message("g-mail-2", "Fwd: קבלה מספר 20931", "dana.levi@gmail.com", "mail", now.addDays(-9),
                QJsonArray{paper("m-reading", "up-mail-2", reading("", "", "", "", "", "", QJsonObject{{"reading", true}}),
                                 "receipt-20931.pdf")}),
    };
}

// The law office's: a court fee paid on a case (no VAT on it), the month's legal
// database subscription and a courier's photographed slip, its date not read.
QJsonArray lawOfficePapers(const QDateTime &now)
{
    // The fee's VAT is "0" and so counts as filled, while the courier's empty date is left out of
    // the filled list.
    return QJsonArray{
        message("g-law-court", "קבלה על תשלום אגרה – ת״א 48213-11-26", "noreply@court.gov.il", "mail", now.addSecs(-5400),
                QJsonArray{paper("m-law-court", "up-law-court",
                                 reading("הנהלת בתי המשפט", "500100904", dayOf(now.addDays(-1)), "48213-11-26", "1,198.00", "0"),
                                 "קבלה-אגרה.pdf")}),
        message("g-law-nevo", "חשבונית חודשית – מנוי מאגר משפטי", "billing@nevo.co.il", "mail", now.addDays(-3),
                QJsonArray{paper("m-law-nevo", "up-law-nevo",
                                 reading("נבו הוצאה לאור בע״מ", "513527416", dayOf(now.addDays(-3)), "NV-260418", "1,062.00",
                                         "162.00"),
                                 "נבו-חשבונית.pdf")}),
        message("g-law-courier", "", "+972 54-330-1187", "whatsapp", now.addDays(-4),
                QJsonArray{paper("m-law-courier", "up-law-courier",
                                 reading("מסר שליחויות בע״מ", "514688209", "", "88461", "94.40", "14.40"), "IMG_4410.jpg",
                                 "image/jpeg")}),
    };
}

// The landlord's: the plumber of a flat, the electricity of the building's shared
// parts and the property tax of the office standing empty.
QJsonArray landlordPapers(const QDateTime &now)
{
    // The plumber's paper is the one with a description, given as an extra; it therefore appears
    // in that paper's filled list.
    return QJsonArray{
        message("g-gefen-plumber", "", "+972 50-642-9913", "whatsapp", now.addSecs(-7200),
                QJsonArray{paper("m-gefen-plumber", "up-gefen-plumber",
                                 reading("אינסטלציה גולן", "033182742", dayOf(now.addDays(-1)), "1187", "850.00", "129.66",
                                         QJsonObject{{"description", QStringLiteral("החלפת ברז ראשי, הגפן 12 דירה 7")}}),
                                 "IMG_8821.jpg", "image/jpeg")}),
        message("g-gefen-iec", "חשבון חשמל – הגפן 12, חיפה (שטחים משותפים)", "billing@iec.co.il", "mail", now.addDays(-2),
                QJsonArray{paper("m-gefen-iec", "up-gefen-iec",
                                 reading("חברת החשמל לישראל", "520000472", dayOf(now.addDays(-2)), "7302218", "642.30", "97.98"),
                                 "חשבון-חשמל-הגפן-12.pdf", "application/pdf", 2)}),
        message("g-gefen-arnona", "הודעת תשלום ארנונה – שדרות הנשיא 88, משרד 303", "arnona@haifa.muni.il", "mail",
                now.addDays(-5),
                QJsonArray{paper("m-gefen-arnona", "up-gefen-arnona",
                                 reading("עיריית חיפה", "500200001", dayOf(now.addDays(-5)), "40-118203", "2,316.00", "0"),
                                 "ארנונה-הנשיא-88.pdf")}),
    };
}

// The café's: its roaster's invoice and the dairy's, sent by mail.
QJsonArray cafePapers(const QDateTime &now)
{
    // Each paper is dated on the day its message came in, as both are counted back from the same
    // now.
    return QJsonArray{
        message("g-cafe-roaster", "חשבונית – פולי קפה", "office@kalia-carmel.co.il", "mail", now.addDays(-1),
                QJsonArray{paper("m-cafe-roaster", "up-cafe-roaster",
                                 reading("בית הקלייה הכרמל", "515993269", dayOf(now.addDays(-1)), "2290", "1,416.00", "216.00"),
                                 "חשבונית-2290.pdf")}),
        message("g-cafe-dairy", "חשבונית אספקה שבועית", "invoices@galil-dairy.co.il", "mail", now.addDays(-3),
                QJsonArray{paper("m-cafe-dairy", "up-cafe-dairy",
                                 reading("מחלבות הגליל", "514772136", dayOf(now.addDays(-3)), "55120", "388.80", "59.31"),
                                 "אספקה-55120.pdf")}),
    };
}

// The company's: its internet line's monthly bill.
QJsonArray companyPapers(const QDateTime &now)
{
    return QJsonArray{
        message("g-co-bezeq", "החשבונית החודשית שלך מבזק", "e-invoice@bezeq.co.il", "mail", now.addDays(-2),
                QJsonArray{paper("m-co-bezeq", "up-co-bezeq",
                                 reading("בזק", "520031931", dayOf(now.addDays(-2)), "B-9920417", "259.60", "39.60"),
                                 "bezeq-invoice.pdf")}),
    };
}

} // namespace

// The handlers copy businessOf but hold this as a plain pointer, so the object must outlive the
// server's use of them. An empty businessOf puts all requests in one inbox; one that returns
// nothing gives a 401 before an inbox is made.
void DemoIntake::install(TestServer &server, BusinessOf businessOf)
{
    using Answer = ScriptedReply (DemoIntake::*)(const RecordedRequest &, Inbox &);
    const auto route = [&](const char *method, const char *pattern, Answer a) {
        server.on(method, pattern, [this, businessOf, a](const RecordedRequest &r) {
            const std::optional<QString> business = businessOf ? businessOf(r) : std::optional<QString>(QString());
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר שוב."));
            Inbox &in = of(*business);
            // Comes before the handler, so that a list fetched after the reading time already
            // shows the finished paper.
            settleReadings(in);
            return (this->*a)(r, in);
        });
    };
    route("GET", "/api/expenses/mail", &DemoIntake::list);
    route("DELETE", "/api/expenses/mail/*", &DemoIntake::remove);
    route("POST", "/api/expenses/mail/join", &DemoIntake::join);
    route("POST", "/api/expenses", &DemoIntake::save);
    route("POST", "/api/expenses/share", &DemoIntake::share);
    route("GET", "/api/expense-shares/*", &DemoIntake::shareDone);
    route("GET", "/api/expense-uploads/*", &DemoIntake::thumb);
}

DemoIntake::Inbox &DemoIntake::of(const QString &business)
{
    Inbox &in = inboxes[business];
    // The flag keeps the samples from returning once the user has removed every paper.
    if (!in.seeded) {
        in.seeded = true;
        seed(in, business);
    }
    return in;
}

void DemoIntake::seed(Inbox &in, const QString &business)
{
    // The samples' dates are counted back from the moment of first use and then stay fixed; they
    // do not move on with later requests.
    const QDateTime now = demoNow();
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        in.mails = studioPapers(now);
    else if (business == QLatin1String(DemoService::LAW_BUSINESS))
        in.mails = lawOfficePapers(now);
    else if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        in.mails = landlordPapers(now);
    else if (business == QLatin1String(DemoService::CAFE_BUSINESS))
        in.mails = cafePapers(now);
    else if (business == QLatin1String(DemoService::SECOND_BUSINESS))
        in.mails = companyPapers(now);
    // A business opened a moment ago has received nothing yet.
}

// Counts papers, not messages, and gives the time of the newest message that still has an open
// one. The studio's samples make 1 + 2 + 3 + 1 = 7 with the stamp of an hour ago. Once the
// electricity bill is saved, its message has nothing open: the count is 6 and the stamp is that of
// the message from a day ago.
DemoIntake::Waiting DemoIntake::waiting(const QString &business)
{
    Inbox &in = of(business);
    settleReadings(in);
    Waiting w;
    QDateTime newest;
    for (const QJsonValue &g : in.mails) {
        const QJsonObject group = g.toObject();
        int open = 0;
        for (const QJsonValue &item : group.value("items").toArray())
            open += item.toObject().value("state").toString() == u"saved" ? 0 : 1;
        if (open == 0)
            continue;
        w.count += open;
        // Compared as times, but handed on as the original text, so the caller gets exactly the
        // stamp that the list shows. A stamp that cannot be parsed still adds to the count without
        // becoming the newest.
        const QDateTime at = QDateTime::fromString(group.value("receivedAt").toString(), Qt::ISODate);
        if (at.isValid() && (!newest.isValid() || at > newest)) {
            newest = at;
            w.at = group.value("receivedAt").toString();
        }
    }
    return w;
}

// Goes by the day the message arrived, not by the date on the paper. Both ends are included, so
// from equal to to asks for a single day.
int DemoIntake::waitingWithin(const QString &business, const QDate &from, const QDate &to)
{
    Inbox &in = of(business);
    settleReadings(in);
    int count = 0;
    for (const QJsonValue &g : in.mails) {
        const QJsonObject group = g.toObject();
        const QDate day = QDate::fromString(dayOf(QDateTime::fromString(group.value("receivedAt").toString(), Qt::ISODate)),
                                            Qt::ISODate);
        if (!day.isValid() || day < from || day > to)
            continue;
        for (const QJsonValue &item : group.value("items").toArray())
            count += item.toObject().value("state").toString() == u"saved" ? 0 : 1;
    }
    return count;
}

// Uploads whose reading time has come get what the server "found".
void DemoIntake::settleReadings(Inbox &in)
{
    // The reading delay is time going by, not the demo's calendar (which a test may pin).
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype g = 0; g < in.mails.size(); ++g) {
        QJsonObject group = in.mails.at(g).toObject();
        const QString share = group.value("share").toString();
        // Passes over messages that wait for no reading, those not due yet and those already
        // filled. Without the read mark the document would be written anew on every request, and
        // its reference would change as next moves on.
        if (share.isEmpty() || !in.readAt.contains(share) || in.readAt.value(share) > now || group.value("read").toBool())
            continue;
        QJsonArray items = group.value("items").toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            // Replaces the whole doc, which also drops the reading flag; the paper's state is left
            // alone. The reference follows the counter, so with next at 4 it is 7004. The
            // temporary byte array lives until the end of the statement, and reading has copied it
            // by then.
            item.insert("doc", reading("דפוס המרכז בע״מ", "516677889", now.toString(QStringLiteral("yyyy-MM-dd")),
                                       QString::number(7000 + next).toUtf8().constData(), "468.00", "71.39"));
            items[i] = item;
        }
        group.insert("items", items);
        group.insert("read", true);
        in.mails[g] = group;
    }
}

ScriptedReply DemoIntake::list(const RecordedRequest &, Inbox &in)
{
    // Saved papers are sent along too, told apart by their state.
    return intakeAnswer(QJsonObject{{"mails", in.mails}});
}

ScriptedReply DemoIntake::remove(const RecordedRequest &r, Inbox &in)
{
    const QString id = lastSegment(r);
    for (qsizetype g = 0; g < in.mails.size(); ++g) {
        QJsonObject group = in.mails.at(g).toObject();
        QJsonArray items = group.value("items").toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).toObject().value("id").toString() != id)
                continue;
            items.removeAt(i);
            // A message goes together with its last paper, so the list holds no empty ones. The
            // removal shifts the indexes, which is harmless only because the method returns right
            // after it.
            if (items.isEmpty()) {
                in.mails.removeAt(g);
            } else {
                group.insert("items", items);
                in.mails[g] = group;
            }
            return intakeAnswer(QJsonObject{{"ok", true}});
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("החשבונית כבר לא ברשימה"));
}

// Takes the chosen papers out of their messages and puts one new paper in their place, which is
// then read like a shared file. The minimum of 2 is checked on the ids as sent. An id that is not
// found adds no pages, and neither does the second mention of one already taken.
ScriptedReply DemoIntake::join(const RecordedRequest &r, Inbox &in)
{
    const QJsonArray ids = r.json().value("items").toArray();
    if (ids.size() < 2)
        return ScriptedReply::error(422, QStringLiteral("too_few"), QStringLiteral("לאיחוד צריך לבחור לפחות 2"));
    int pages = 0;
    for (const QJsonValue &v : ids) {
        for (qsizetype g = 0; g < in.mails.size(); ++g) {
            QJsonObject group = in.mails.at(g).toObject();
            QJsonArray items = group.value("items").toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QJsonObject item = items.at(i).toObject();
                if (item.value("id").toString() != v.toString())
                    continue;
                // Both ends count: pages 1 to 2 make 2, so joined with a one-page paper the result
                // has 3. A paper adds at least one page.
                pages += qMax(1, item.value("pageTo").toInt() - item.value("pageFrom").toInt() + 1);
                items.removeAt(i);
                if (items.isEmpty())
                    in.mails.removeAt(g);
                else {
                    group.insert("items", items);
                    in.mails[g] = group;
                }
                // Ends the search through the messages, as the break leaves only the inner loop.
                // The next id starts again from the first message, since a removal may have
                // shifted them.
                g = in.mails.size();
                break;
            }
        }
    }
    // The counter is used twice: with next at 4 the share is "share-4", its paper "m-5" and its
    // message "g-share-4".
    const QString share = QStringLiteral("share-%1").arg(next++);
    QJsonObject joined = paper(QStringLiteral("m-%1").arg(next++), QStringLiteral("up-%1").arg(share), {}, "מסמך-מאוחד.pdf",
                               "application/pdf", pages);
    joined.insert("doc", reading("", "", "", "", "", "", QJsonObject{{"reading", true}}));
    QJsonObject group = message(QStringLiteral("g-%1").arg(share), "מסמך מאוחד", "", "share",
                                demoNow(), QJsonArray{joined});
    // Ties the message to its entry in readAt; without this key settleReadings would pass it over
    // and the paper would stay in reading.
    group.insert("share", share);
    in.mails.prepend(group);
    // Set by the real clock, unlike the message's own time from demoNow, because settleReadings
    // and shareDone compare it with the real clock.
    in.readAt.insert(share, QDateTime::currentDateTimeUtc().addMSecs(READ_MS));
    return intakeAnswer(QJsonObject{{"share", share}});
}

// Makes the expense and, when the request names a mail item, marks that paper as saved. With
// makeExpense set, its answer goes back unchanged; without it, an expense is put together from the
// request.
ScriptedReply DemoIntake::save(const RecordedRequest &r, Inbox &in)
{
    const QJsonObject body = r.json();
    std::optional<ScriptedReply> made;
    if (makeExpense) {
        // Comes before any change to the inbox, so that a refused expense leaves the paper
        // waiting.
        made = makeExpense(r);
        if (made->status() != 200)
            return *made;
    }
    const QString id = QStringLiteral("exp-demo-%1").arg(++next);
    // An empty total or VAT becomes "0", so the expense has an amount in both fields.
    QJsonObject expense{{"id", id},
                        {"supplierName", body.value("supplierName").toString()},
                        {"date", body.value("date").toString()},
                        {"reference", body.value("reference").toString()},
                        {"total", body.value("total").toString().isEmpty() ? QStringLiteral("0") : body.value("total").toString()},
                        {"vat", body.value("vat").toString().isEmpty() ? QStringLiteral("0") : body.value("vat").toString()}};
    // The paper should carry the expense as it was really made, so the one built from the request
    // gives way to the one in the answer's body.
    if (made)
        expense = QJsonDocument::fromJson(made->body()).object().value("expense").toObject();
    const QString mailItem = body.value("mailItem").toString();
    // An expense entered without a paper names no mail item and leaves the inbox as it is. An id
    // that is not in the list changes nothing either, and the expense is still answered.
    if (!mailItem.isEmpty()) {
        for (qsizetype g = 0; g < in.mails.size(); ++g) {
            QJsonObject group = in.mails.at(g).toObject();
            QJsonArray items = group.value("items").toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items.at(i).toObject();
                if (item.value("id").toString() != mailItem)
                    continue;
                // The paper stays in its place with its expense attached; from here on waiting and
                // waitingWithin no longer count it.
                item.insert("state", "saved");
                item.insert("expense", expense);
                items[i] = item;
                group.insert("items", items);
                in.mails[g] = group;
            }
        }
    }
    return made ? *made : intakeAnswer(QJsonObject{{"expense", expense}});
}

// The sender chooses the id and later asks shareDone about it. The file only has to be non-empty:
// its content is not kept, and the reading comes from settleReadings. Sending the same id again
// adds another message and sets a new reading time.
ScriptedReply DemoIntake::share(const RecordedRequest &r, Inbox &in)
{
    const QJsonObject body = r.json();
    const QString id = body.value("id").toString();
    const QString name = body.value("name").toString();
    if (id.isEmpty() || body.value("file").toString().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("bad_file"), QStringLiteral("הקובץ לא הגיע שלם. שלחו שוב."));
    // The type is judged by the name alone: "scan.JPG" counts as a picture, and a name with any
    // other ending as a PDF.
    const bool jpeg = name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
    QJsonObject item = paper(QStringLiteral("m-%1").arg(next++), QStringLiteral("up-%1").arg(id), {},
                             name.toUtf8().constData(), jpeg ? "image/jpeg" : "application/pdf");
    item.insert("doc", reading("", "", "", "", "", "", QJsonObject{{"reading", true}}));
    QJsonObject group = message(QStringLiteral("g-%1").arg(id), name.toUtf8().constData(), "", "share",
                                demoNow(), QJsonArray{item});
    group.insert("share", id);
    in.mails.prepend(group);
    in.readAt.insert(id, QDateTime::currentDateTimeUtc().addMSecs(READ_MS));
    return intakeAnswer(QJsonObject{{"ok", true}, {"id", id}});
}

ScriptedReply DemoIntake::shareDone(const RecordedRequest &r, Inbox &in)
{
    const QString id = lastSegment(r);
    const auto at = in.readAt.constFind(id);
    // An id without a reading time counts as done, so that the caller does not keep asking about
    // it.
    if (at == in.readAt.cend())
        return intakeAnswer(QJsonObject{{"done", true}});
    const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(*at);
    // The wait is asked for in seconds and kept between 0 and 25; without one, or with text that
    // is no number, it is 0 and the answer comes at once. With 1800 ms left, a wait of 25 answers
    // done after 1800 ms, while a wait of 1 answers not done after 1000 ms.
    const qint64 wait = std::clamp<qint64>(r.queryItem(QStringLiteral("wait")).toLongLong(), 0, 25) * 1000;
    if (left <= 0)
        return intakeAnswer(QJsonObject{{"done", true}});
    // Held until the reading is done, or the wait asked for is over.
    if (left <= wait)
        return intakeAnswer(QJsonObject{{"done", true}}).after(int(left));
    return intakeAnswer(QJsonObject{{"done", false}}).after(int(wait));
}

ScriptedReply DemoIntake::thumb(const RecordedRequest &r, Inbox &)
{
    // The route's wildcard takes in whatever follows, so the last segment is checked here and the
    // upload's id is the one before it.
    if (lastSegment(r) != u"thumb")
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"));
    const QString upload = lastSegment(r, 1);
    // The hash picks one of the three pictures, so an upload shows the same one each time. The id
    // is not looked up, and an unknown one gets a picture as well. The 3 must match the number of
    // entries in THUMBS.
    return ScriptedReply::bytes(200, THUMBS[qHash(upload) % 3], "image/png");
}
