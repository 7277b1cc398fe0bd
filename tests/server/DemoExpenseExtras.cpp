/*
 * Answers the expense endpoints around reading supplier papers, managing expense classes and
 * suggesting catalog items, with canned content instead of real recognition. Each request is first
 * matched to a business, whose state is created on first use and passed to the handler by
 * reference. Reading a file hands out an upload id, and later requests for that id step through
 * its remaining pages. Class edits change the same per-business list that the lookup methods
 * return to other parts of the demo. The optional callbacks countsOf, relisted and catalogueNames
 * link that state to the expenses and the catalog, and the handlers work without them.
 */
#include "tests/server/DemoExpenseExtras.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoReports.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// A body that is not a JSON object gives an empty object, so malformed input reaches the handlers
// as missing fields and meets their ordinary checks, such as the 400 for no file.
QJsonObject extrasBody(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

ScriptedReply extrasOk(const QJsonObject &o)
{
    return ScriptedReply::json(200, o);
}

// Amounts stay text, as read from paper, and an item without a unit price keeps the field with
// empty text. Items are all placed on page 1, whatever the page count of the upload.
QJsonObject extrasItem(const char *description, const char *quantity, const char *unitPrice, const char *total,
                 const char *code = "")
{
    return QJsonObject{{"description", QString::fromUtf8(description)},
                       {"quantity", QString::fromUtf8(quantity)},
                       {"unitPrice", QString::fromUtf8(unitPrice)},
                       {"total", QString::fromUtf8(total)},
                       {"code", QString::fromUtf8(code)},
                       {"page", 1}};
}

// The reading of the demo's supplier invoice: items, some without a unit price,
// and a discount the items only meet once it is taken off. Dated three days
// before today, as a paper photographed on its way in (an older day may lie in
// a reported, locked VAT period, where it could not be saved), due at the end of
// the month after its own ("שוטף + 30").
QJsonObject extrasInvoiceDoc(int pages)
{
    // Counted from the demo's clock rather than the system's, so the paper stays in step with the
    // other demo data.
    const QDate day = demoToday().addDays(-3);
    // Goes to the first of the month, two months on, then back a day, which avoids handling month
    // lengths: for a paper of 15 March this gives 1 May and then 30 April.
    const QDate due = QDate(day.year(), day.month(), 1).addMonths(2).addDays(-1);
    // The totals add up to 249 + 378 + 236 + 85 + 102 = 1050. Less the discount of 50 that is
    // 1000, and with the VAT of 180 it meets the total of 1,180.00. Change one of these figures
    // and the others have to follow.
    const QJsonArray items{extrasItem("נייר צילום A4, 500 דף", "10", "24.90", "249.00", "7290011111111"),
                           extrasItem("טונר שחור למדפסת", "2", "189.00", "378.00", "HP-26A"),
                           extrasItem("קלסרים משרדיים", "20", "", "236.00"),
                           extrasItem("עטים כחולים, חבילה", "5", "", "85.00"),
                           extrasItem("דפדפות צבעוניות", "12", "8.50", "102.00")};
    return QJsonObject{{"supplierName", "אופיס פלוס בע״מ"},
                       {"supplierTaxId", "514523647"},
                       {"reference", "2024-1187"},
                       {"date", day.toString(Qt::ISODate)},
                       {"total", "1,180.00"},
                       {"vat", "180.00"},
                       {"kind", "tax_invoice"},
                       {"description", "ציוד משרדי"},
                       {"items", items},
                       {"details",
                        QJsonObject{{"paymentTerms", "שוטף + 30"},
                                    {"dueDate", due.toString(Qt::ISODate)},
                                    {"paidBy", "העברה בנקאית"},
                                    {"supplierAddress", "דרך השלום 53, תל אביב"},
                                    {"supplierPhone", "03-5551234"},
                                    {"supplierEmail", "orders@officeplus.example"},
                                    {"discount", "50.00"}}},
                       {"filled", QJsonArray{"supplierName", "supplierTaxId", "reference", "date", "total", "vat",
                                             "description"}},
                       {"pageFrom", 1},
                       {"pageTo", pages}};
}

// Shared by a first read, a follow-up read and a join, so the three answers have one shape. `more`
// also sets `pending`, which is 1 while pages remain and 0 otherwise.
QJsonObject extrasFileAnswer(const QString &upload, int pages, bool more)
{
    return QJsonObject{{"upload", upload},
                       {"pages", pages},
                       {"documents", QJsonArray{extrasInvoiceDoc(pages)}},
                       {"pending", more ? 1 : 0},
                       {"more", more}};
}

// A class without a section carries an explicit null for taxCode, so the key is present either
// way.
QJsonObject extrasCategory(const QString &id, const QString &name, std::optional<int> taxCode, const QString &taxShare,
                           const QString &vatShare)
{
    QJsonObject o{{"id", id}, {"name", name}, {"taxShare", taxShare}, {"vatShare", vatShare}};
    o.insert("taxCode", taxCode ? QJsonValue(*taxCode) : QJsonValue(QJsonValue::Null));
    return o;
}

// Counts segments from the end of the path, 0 being the last: for
// "/api/expense-uploads/up-3/read", 1 gives "up-3". A path too short gives an empty string,
// because QList::value returns a default when out of range. Decoding comes after the split, so an
// encoded slash inside an id does not cut it.
QString extrasSegment(const QByteArray &path, int fromEnd)
{
    const QList<QByteArray> parts = path.split('/');
    return QUrl::fromPercentEncoding(parts.value(parts.size() - 1 - fromEnd));
}

// Whether a share text is a percentage the server keeps.
bool extrasShareOk(const QJsonValue &v)
{
    // The pattern limits the form to three digits and two decimals, and the comparison limits the
    // value: "7.25" and "100" pass, while "100.5" fits the pattern but is refused as above 100. A
    // JSON number is refused too, since shares are kept as text.
    static const QRegularExpression SHAPE(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,2})?$"));
    return v.isString() && SHAPE.match(v.toString()).hasMatch() && v.toString().toDouble() <= 100;
}

} // namespace

// The handlers keep a pointer to this object, so it has to outlive the server's use of them.
void DemoExpenseExtras::install(TestServer &server, BusinessOf businessOf)
{
    using Answer = ScriptedReply (DemoExpenseExtras::*)(const RecordedRequest &, Business &);
    const auto route = [&](const char *method, const char *pattern, Answer answer) {
        // `businessOf` is captured by copy because the parameter is gone once install returns,
        // while requests arrive later.
        server.on(method, pattern, [this, businessOf, answer](const RecordedRequest &r) {
            // With no resolver installed, requests all fall to one shared business. A resolver
            // that returns nothing leads to the 401 below, before any state is created for the
            // request.
            const std::optional<QString> business = businessOf ? businessOf(r) : std::optional<QString>(QString());
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר שוב."));
            return (this->*answer)(r, of(*business));
        });
    };
    route("POST", "/api/expenses/read", &DemoExpenseExtras::read);
    route("POST", "/api/expense-uploads/*", &DemoExpenseExtras::more);
    route("POST", "/api/expense-uploads/join", &DemoExpenseExtras::join);
    route("GET", "/api/expense-categories", &DemoExpenseExtras::categories);
    route("GET", "/api/expense-categories/tax-codes", &DemoExpenseExtras::taxCodes);
    route("POST", "/api/expense-categories", &DemoExpenseExtras::createCategory);
    route("PUT", "/api/expense-categories/*", &DemoExpenseExtras::changeCategory);
    route("DELETE", "/api/expense-categories/*", &DemoExpenseExtras::deleteCategory);
    route("POST", "/api/items/suggest", &DemoExpenseExtras::suggest);
}

// Returns the state of a business, creating and seeding it on first use. The handlers and the
// class lookups all come through here, so whichever runs first finds the classes in place.
DemoExpenseExtras::Business &DemoExpenseExtras::of(const QString &business)
{
    Business &b = businesses[business];
    // The flag, not an empty list, decides whether to seed, so classes the user deleted do not
    // come back, even after the last one is gone. The id is stored as well because the handlers
    // receive only the state and need it for the callbacks.
    if (!b.seeded) {
        b.seeded = true;
        b.id = business;
        // The classes the demo's expenses are seeded under, at the section and the
        // share the reports count them by: what the page shows is what the reports do.
        for (const QString &id : DemoDocs::classIds()) {
            const QString name = DemoDocs::className(id);
            b.categories.append(extrasCategory(id, name, DemoReports::sectionByName(name), DemoReports::shareByName(name),
                                               QStringLiteral("100")));
        }
    }
    return b;
}

// Gives a snapshot keyed by class id; later edits of the classes do not show in it.
QHash<QString, QJsonObject> DemoExpenseExtras::classesOf(const QString &business)
{
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue &v : of(business).categories)
        byId.insert(v.toObject().value("id").toString(), v.toObject());
    return byId;
}

// Returns nothing for an unknown id, which includes a class that has been deleted since the caller
// noted its id.
std::optional<QJsonObject> DemoExpenseExtras::classOf(const QString &business, const QString &classId)
{
    for (const QJsonValue &v : of(business).categories)
        if (v.toObject().value("id").toString() == classId)
            return v.toObject();
    return std::nullopt;
}

// The file only has to be present; its content is not looked at. The name picks the answer, so a
// test chooses a scenario by naming its file.
ScriptedReply DemoExpenseExtras::read(const RecordedRequest &r, Business &b)
{
    const QJsonObject body = extrasBody(r);
    if (body.value("file").toString().isEmpty())
        return ScriptedReply::error(400, QStringLiteral("no_file"), QStringLiteral("לא התקבל קובץ."));
    // The counter moves only after the file check, so a refused request uses up no id. It is
    // shared with join, which keeps upload ids distinct within a business.
    const QString upload = QStringLiteral("up-%1").arg(++b.uploads);
    const QString name = body.value("name").toString();
    // "long" may stand anywhere in the name, while "two" and "dup" must begin it, so they can
    // combine: "two-long.pdf" gives two invoices and still reports more pages to read. Only a long
    // file is entered in followUps, which is what lets `more` continue it.
    const bool longFile = name.contains(QLatin1String("long"), Qt::CaseInsensitive);
    if (longFile)
        b.followUps.insert(upload, 0);
    QJsonObject answer = extrasFileAnswer(upload, longFile ? 2 : 1, longFile);
    // A file named "two…" holds two invoices; one named "dup…" repeats a recorded one.
    if (name.startsWith(QLatin1String("two"), Qt::CaseInsensitive))
        answer.insert("documents", QJsonArray{extrasInvoiceDoc(1), extrasInvoiceDoc(1)});
    if (name.startsWith(QLatin1String("dup"), Qt::CaseInsensitive)) {
        // The earlier expense is described with the new paper's own supplier, date, total and
        // reference, so the two agree in every field shown for comparison.
        QJsonObject doc = extrasInvoiceDoc(1);
        doc.insert("duplicateOf", QJsonObject{{"id", "x-00001"}, {"supplierName", doc.value("supplierName")},
                                              {"date", doc.value("date")}, {"total", doc.value("total")},
                                              {"reference", doc.value("reference")}});
        answer.insert("documents", QJsonArray{doc});
    }
    return extrasOk(answer);
}

// One wildcard route serves several actions, told apart by the end of the path. For an added page,
// `shift` is 1 when the page goes at the start, as the existing pages then move on by one, and 0
// otherwise.
ScriptedReply DemoExpenseExtras::more(const RecordedRequest &r, Business &b)
{
    // A missing page added to an upload: the whole invoice read again.
    if (r.path().endsWith("/add-page"))
        return extrasOk(QJsonObject{{"pages", 2},
                                    {"where", extrasBody(r).value("where").toString()},
                                    {"shift", extrasBody(r).value("where").toString() == u"start" ? 1 : 0},
                                    {"items", QJsonArray()},
                                    {"document", extrasInvoiceDoc(2)}});
    if (!r.path().endsWith("/read"))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
    // The id is the segment before "read". An upload with no follow-ups recorded, such as a short
    // file or a joined one, is answered as one finished page. The check has to precede the
    // counting below, since operator[] would add an unknown id.
    const QString upload = extrasSegment(r.path(), 1);
    if (!b.followUps.contains(upload))
        return extrasOk(extrasFileAnswer(upload, 1, false));
    // A long file starts with 2 pages from its first read. The follow-ups then report 4, 6 and 8
    // pages, with `more` true for the first two and false from the third on, so a client that
    // keeps asking while `more` is true stops after three.
    const int answered = ++b.followUps[upload];
    return extrasOk(extrasFileAnswer(upload, 2 + answered * 2, answered < 3));
}

// Makes a new upload out of several: only the number of ids counts, so three ids give one invoice
// of three pages. The ids are not looked up, and the uploads they name stay as they were.
ScriptedReply DemoExpenseExtras::join(const RecordedRequest &r, Business &b)
{
    const QJsonArray uploads = extrasBody(r).value("uploads").toArray();
    if (uploads.size() < 2)
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("צריך לפחות שני עמודים לחיבור."));
    const QString upload = QStringLiteral("up-%1").arg(++b.uploads);
    return extrasOk(extrasFileAnswer(upload, int(uploads.size()), false));
}

// Lists the classes with how many expenses each holds. The count is asked for on each request and
// put on a copy, so it is never stored with the class and cannot go stale.
ScriptedReply DemoExpenseExtras::categories(const RecordedRequest &, Business &b)
{
    // Without the callback the map is empty, and a class missing from the map counts 0, so the
    // list is complete either way.
    const QHash<QString, int> counts = countsOf ? countsOf(b.id) : QHash<QString, int>();
    QJsonArray listed;
    for (const QJsonValue &v : std::as_const(b.categories)) {
        QJsonObject c = v.toObject();
        c.insert("count", counts.value(c.value("id").toString()));
        listed.append(c);
    }
    return extrasOk(QJsonObject{{"categories", listed}});
}

ScriptedReply DemoExpenseExtras::taxCodes(const RecordedRequest &, Business &)
{
    // `group` is 0 for a heading and otherwise the code of the heading it belongs to: 5010 sits
    // under 5000. A new section needs the code of a heading in this table.
    struct S
    {
        int code;
        const char *name;
        int group;
    };
    // The headings and the sections under them; the demo's classes count under these.
    static const S SECTIONS[] = {{1000, "עלות המכירות", 0},
                                 {1300, "קניות סחורה בארץ", 1000},
                                 {1306, "קניות חומרי גלם", 1000},
                                 {3000, "הוצאות הנהלה וכלליות", 0},
                                 {3200, "קבלני משנה ועבודות חוץ", 3000},
                                 {3510, "שכר דירה", 3000},
                                 {3520, "ציוד משרדי והדפסות", 3000},
                                 {3540, "חשמל ומים", 3000},
                                 {3560, "אחזקה ותיקונים", 3000},
                                 {3570, "ביטוח", 3000},
                                 {3590, "ארנונה ומסים", 3000},
                                 {3600, "שירותים מקצועיים והנהלת חשבונות", 3000},
                                 {3630, "טלפון ותקשורת", 3000},
                                 {3650, "אגרות ודמי חבר", 3000},
                                 {3670, "אחזקת רכב", 3000},
                                 {3680, "נסיעות", 3000},
                                 {3690, "תוכנה ומנויים", 3000},
                                 {3880, "כיבוד", 3000},
                                 {3900, "הוצאות אחרות", 3000},
                                 {5000, "הוצאות מימון", 0},
                                 {5010, "עמלות בנק", 5000}};
    QJsonArray list;
    for (const S &s : SECTIONS)
        list.append(QJsonObject{{"code", s.code}, {"name", QString::fromUtf8(s.name)}, {"group", s.group}});
    return extrasOk(QJsonObject{{"sections", list}});
}

ScriptedReply DemoExpenseExtras::createCategory(const RecordedRequest &r, Business &b)
{
    QJsonObject body = extrasBody(r);
    const QString name = body.value("name").toString().trimmed();
    // A class added by name alone (the classes page) gets full shares and no section.
    for (const char *key : {"taxShare", "vatShare"})
        if (body.value(key).isNull())
            body.insert(key, QStringLiteral("100"));
    if (name.isEmpty() || !extrasShareOk(body.value("taxShare")) || !extrasShareOk(body.value("vatShare")))
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("הפרטים של הסיווג לא תקינים."));
    // Compares the trimmed name exactly, case included, within this business only; another
    // business may hold a class of the same name.
    for (const QJsonValue &v : b.categories)
        if (v.toObject().value("name").toString() == name)
            return ScriptedReply::error(409, QStringLiteral("exists"), QStringLiteral("כבר יש סיווג בשם הזה."));
    // Starts from the request body, so taxCode is kept as sent. The name and id are written
    // afterwards, so the trimmed name replaces the raw one and an id sent by the client has no
    // effect.
    QJsonObject c = body;
    c.insert("name", name);
    // The counter belongs to the whole object, not to one business, so ids made here do not repeat
    // between businesses or after a deletion.
    c.insert("id", QStringLiteral("cat-%1").arg(nextCategory++));
    b.categories.append(c);
    return ScriptedReply::json(201, QJsonObject{{"id", c.value("id")}});
}

// The fields are checked before the class is looked up, so a bad body for an unknown id is
// answered with 422, not 404.
ScriptedReply DemoExpenseExtras::changeCategory(const RecordedRequest &r, Business &b)
{
    const QString id = extrasSegment(r.path(), 0);
    const QJsonObject body = extrasBody(r);
    if (body.value("name").toString().trimmed().isEmpty() || !extrasShareOk(body.value("taxShare"))
        || !extrasShareOk(body.value("vatShare")))
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("הפרטים של הסיווג לא תקינים."));
    for (qsizetype i = 0; i < b.categories.size(); ++i) {
        QJsonObject c = b.categories[i].toObject();
        if (c.value("id").toString() != id)
            continue;
        const QString before = c.value("name").toString();
        const QString name = body.value("name").toString().trimmed();
        // Skips the class itself, so saving it with its name unchanged is not taken for a
        // duplicate. Nothing has been written at this point, so a conflict leaves the class as it
        // was.
        for (qsizetype j = 0; j < b.categories.size(); ++j)
            if (j != i && b.categories[j].toObject().value("name").toString() == name)
                return ScriptedReply::error(409, QStringLiteral("exists"), QStringLiteral("כבר יש סיווג בשם הזה."));
        // Only these fields and the name are taken from the body; the id stays. A body without
        // taxCode removes the key from the class, as inserting an undefined value does.
        for (const char *key : {"taxCode", "taxShare", "vatShare"})
            c.insert(key, body.value(key));
        c.insert("name", name);
        // `c` is a copy, so the edit takes effect only once it is put back. That comes before the
        // callback, which therefore finds the new name if it looks the class up.
        b.categories[i] = c;
        // Told only when the name really changed; a new section or share alone does not call it.
        // The same id is passed twice because the class stays the same and only its name differs.
        if (name != before && relisted)
            relisted(b.id, id, id, name);
        return extrasOk(QJsonObject{{"id", id}});
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הסיווג לא נמצא."));
}

// Returns right after removing, so the loop never goes on with indexes that have shifted. Deleting
// the same class a second time answers 404.
ScriptedReply DemoExpenseExtras::deleteCategory(const RecordedRequest &r, Business &b)
{
    const QString id = extrasSegment(r.path(), 0);
    for (qsizetype i = 0; i < b.categories.size(); ++i) {
        if (b.categories[i].toObject().value("id").toString() == id) {
            b.categories.removeAt(i);
            // Empty id and name mean that no class takes the place of the deleted one, unlike a
            // rename, which passes the class's own id.
            if (relisted)
                relisted(b.id, id, QString(), QString());
            return extrasOk(QJsonObject{{"ok", true}});
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הסיווג לא נמצא."));
}

// Offers the fixed ideas, in their order, less those the business's catalog already holds; the
// request body is not read. When all are held, the answer is an empty list, not an error.
ScriptedReply DemoExpenseExtras::suggest(const RecordedRequest &, Business &b)
{
    static const char *IDEAS[] = {"ייעוץ עסקי לשעה", "בניית תוכנית עסקית", "ליווי חודשי", "סדנת ניהול זמן",
                                  "הרצאה לצוות", "בדיקת תזרים מזומנים", "הכנה לפגישה בבנק", "מיפוי תהליכים",
                                  "ייעוץ שיווקי", "כתיבת מצגת למשקיעים", "סקר שוק", "ליווי גיוס עובדים"};
    // Catalog names are trimmed and case-folded, so stray spaces or letter case do not bring back
    // an idea already held. The ideas are only folded, which means a new one must be written
    // without spaces around it.
    QSet<QString> held;
    for (const QString &name : catalogueNames ? catalogueNames(b.id) : QStringList())
        held.insert(name.trimmed().toCaseFolded());
    QJsonArray names;
    for (const char *idea : IDEAS)
        if (!held.contains(QString::fromUtf8(idea).toCaseFolded()))
            names.append(QString::fromUtf8(idea));
    return extrasOk(QJsonObject{{"activity", "ייעוץ עסקי וניהולי"}, {"items", names}});
}
