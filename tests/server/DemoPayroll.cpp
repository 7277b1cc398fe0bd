/*
 * Serves a demo payroll over the test server's /api/payroll routes and keeps it in memory, one
 * book per business, built the first time that business is asked for. Each handler first turns the
 * request into a business and answers 401 when there is none. An upload only puts a file into the
 * book; it joins a month when a later save or files call names its id. Month records are flat JSON
 * objects whose totals are worked out by one helper, which runs again when amounts or files
 * change. Other demo code can read the same months and their cost directly.
 */
#include "tests/server/DemoPayroll.h"

#include "tests/server/DemoMoney.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QUrl>

namespace {

// The amounts a month is known by. Once a record is flattened, withTotals finds its amounts again
// only through this list, so a key that goes into a total has to be here; otherwise it would count
// as zero the next time the totals are worked out.
const QStringList KEYS{"employees",         "gross",        "employerBl",  "employerPension", "employerSeverance",
                       "employerOther",     "taxWithheld",  "blWithheld",  "otherDeductions", "netPaid",
                       "printed102"};

ScriptedReply signedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר"));
}

// The amounts of a month by its number back from today: the studio's one
// employee, a junior designer at 60% of a full-time post, paid a little more each
// month. At that pay the employee owes no income tax after the credit points and
// the reduced rate of national insurance and health tax (3.5%), and puts 6% into
// the pension fund; the employer adds the reduced national insurance (3.55%),
// 6.5% pension and 6% severance.
QJsonObject amountsFor(int back)
{
    // Whole agorot, with fractions dropped by integer division. For back = 1 the gross is 557500,
    // bl is 19512 (from 19512.5) and pension 33450. The net is what remains after subtracting
    // those two, 504538, so the parts add up to the gross exactly.
    const qint64 gross = 560'000 - back * 2'500;
    const qint64 bl = gross * 35 / 1000;
    const qint64 pension = gross * 6 / 100;
    return QJsonObject{{"employees", QStringLiteral("1")},
                       {"gross", demoAmount(gross)},
                       {"employerBl", demoAmount(gross * 355 / 10000)},
                       {"employerPension", demoAmount(gross * 65 / 1000)},
                       {"employerSeverance", demoAmount(gross * 6 / 100)},
                       {"employerOther", demoAmount(0)},
                       {"taxWithheld", demoAmount(0)},
                       {"blWithheld", demoAmount(bl)},
                       {"otherDeductions", demoAmount(pension)},
                       {"netPaid", demoAmount(gross - bl - pension)},
                       {"printed102", ""}};
}

// The months a business starts with: only the first business's studio has staff.
// The landlord company employs no one, and the law office's partners work its
// cases themselves (its fees would not carry a salary); theirs and the other
// businesses' payrolls start empty until a summary is saved.
std::optional<QJsonObject> startingAmounts(const QString &business, int back)
{
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        return amountsFor(back);
    return std::nullopt;
}

// Reads an amount held as decimal text into agorot. A missing key, an empty text, a JSON number
// instead of a string, or text with thousands separators all give 0.
qint64 agorotOf(const QJsonObject &amounts, const char *key)
{
    const QString t = amounts.value(QLatin1String(key)).toString();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Half an agora is added away from zero before the cast cuts the fraction, since a product
    // such as 19.99 * 100 may land just below 1999.
    return ok ? qint64(v * 100 + (v < 0 ? -0.5 : 0.5)) : 0;
}

// The month as the server sends it: its amounts as members of the record itself,
// with the totals worked out from them.
QJsonObject withTotals(QJsonObject m)
{
    // Works on a new record, which has a nested "amounts", and on one already flattened, which has
    // none: then this object starts empty and is filled from the record's own members below. That
    // lets callers run it again after any change.
    QJsonObject a = m.value("amounts").toObject();
    for (auto it = a.begin(); it != a.end(); ++it)
        m.insert(it.key(), it.value());
    // The nested object goes once its members are lifted, so a record holds one copy of each
    // amount.
    m.remove("amounts");
    for (const QString &key : KEYS)
        a.insert(key, m.value(key));
    // For the first seeded month (gross 557500) the employer's parts are 19791 + 36237 + 33450 + 0
    // = 89478, the cost is 646978 and the form-102 sum is 0 + 19512 + 19791 = 39303 agorot.
    // Pension and severance are in the cost but not in the form-102 sum.
    const qint64 gross = agorotOf(a, "gross");
    const qint64 employer = agorotOf(a, "employerBl") + agorotOf(a, "employerPension")
                            + agorotOf(a, "employerSeverance") + agorotOf(a, "employerOther");
    m.insert("employerCost", demoAmount(employer));
    m.insert("cost", demoAmount(gross + employer));
    m.insert("due102", demoAmount(agorotOf(a, "taxWithheld") + agorotOf(a, "blWithheld") + agorotOf(a, "employerBl")));
    m.insert("fileCount", m.value("files").toArray().size());
    return m;
}

// The key months are found by. Year first and zero-padded, it sorts as text in date order, which
// save relies on to place a new month.
QString monthOf(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM"));
}

// Remarks for the person entering the amounts, each tied to a form field. They refuse nothing:
// save stores them with the month and goes on.
QJsonArray checksFor(const QJsonObject &amounts)
{
    QJsonArray checks;
    const qint64 gross = agorotOf(amounts, "gross");
    const qint64 net = agorotOf(amounts, "netPaid");
    if (gross > 0 && net > gross)
        checks.append(QJsonObject{{"field", "netPaid"}, {"text", QStringLiteral("הנטו גבוה מהברוטו. כדאי לבדוק מול הדוח.")}});
    const QString printed = amounts.value("printed102").toString();
    // An empty printed sum means none was entered, so there is nothing to compare. Otherwise the
    // comparison is in whole agorot, so "393.3" and "393.30" count as equal.
    if (!printed.isEmpty()) {
        const qint64 due = agorotOf(amounts, "taxWithheld") + agorotOf(amounts, "blWithheld") + agorotOf(amounts, "employerBl");
        if (agorotOf(amounts, "printed102") != due)
            checks.append(QJsonObject{{"field", "printed102"},
                                      {"text", QStringLiteral("הסכום שבדוח שונה מהסכום המחושב (%1 ₪).").arg(demoAmount(due))}});
    }
    if (amounts.value("employees").toString() == u"0")
        checks.append(QJsonObject{{"field", "gross"}, {"text", QStringLiteral("רשום שכר בלי עובדים.")}});
    return checks;
}

} // namespace

// The handlers capture this object by pointer, so it has to live as long as the server may call
// them.
void DemoPayroll::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    server.on("GET", "/api/payroll", [this](const RecordedRequest &r) { return list(r); });
    server.on("POST", "/api/payroll/check", [this](const RecordedRequest &r) { return check(r); });
    server.on("POST", "/api/payroll/uploads", [this](const RecordedRequest &r) { return upload(r); });
    server.on("*", "/api/payroll/files/*", [this](const RecordedRequest &r) { return fileCall(r); });
    server.on("*", "/api/payroll/*", [this](const RecordedRequest &r) { return monthCall(r); });
}

// Finds the business's book or builds it. The reference points into the hash, and adding another
// business's book may move it, so use it within one request and don't keep it.
DemoPayroll::Book &DemoPayroll::bookOf(const QString &biz)
{
    auto it = books.find(biz);
    if (it != books.end())
        return *it;
    Book book;
    // Counting from the first of the month keeps addMonths from shortening a date such as the
    // 31st. Going back one month at a time and appending gives the newest-first order the other
    // methods expect.
    const QDate first(demoToday().year(), demoToday().month(), 1);
    for (int back = 1; back <= 12; ++back) {
        const std::optional<QJsonObject> amounts = startingAmounts(biz, back);
        // No starting amounts means no staff, so the loop ends on its first round and the book is
        // stored empty.
        if (!amounts)
            break;
        const QDate m = first.addMonths(-back);
        const QString key = monthOf(m);
        QJsonArray files;
        // Seeded ids are built from the month, such as prf-s-2024-05, and uploaded ones from a
        // counter with another prefix, so the two kinds can't collide.
        const QString summaryId = QStringLiteral("prf-s-%1").arg(key);
        const QJsonObject summary{{"id", summaryId}, {"kind", "summary"}, {"name", QStringLiteral("סיכום-שכר-%1.pdf").arg(key)},
                                  {"type", "application/pdf"}};
        files.append(summary);
        // A file is held in three places: in its month's list, in the book's table by id, and as
        // content in bytes. Attaching looks in the table, downloading needs the table and the
        // content.
        book.files.insert(summaryId, summary);
        book.bytes.insert(summaryId, QByteArray("%PDF-1.4\n% payroll summary ") + key.toLatin1() + "\n%%EOF\n");
        if (back != 1) {
            const QString slipsId = QStringLiteral("prf-p-%1").arg(key);
            const QJsonObject slips{{"id", slipsId}, {"kind", "payslips"}, {"name", QStringLiteral("תלושים-%1.pdf").arg(key)},
                                    {"type", "application/pdf"}};
            files.append(slips);
            book.files.insert(slipsId, slips);
            book.bytes.insert(slipsId, QByteArray("%PDF-1.4\n% payslips ") + key.toLatin1() + "\n%%EOF\n");
        }
        // The 15th of the following month: for 2024-12 that is 2025-01-15. A paid month is stamped
        // three days earlier, on the 12th.
        const QDate due = m.addMonths(1).addDays(14);
        QJsonObject month{{"id", QStringLiteral("pr-%1").arg(key)},
                          {"month", key},
                          {"amounts", *amounts},
                          {"due102Date", due.toString(Qt::ISODate)},
                          {"remind102", back == 1},
                          {"paid102At", back > 2 ? due.addDays(-3).toString(Qt::ISODate) : QString()},
                          {"employerTaxId", EMPLOYER_TAX_ID},
                          {"deductionsFile", "945000000"},
                          {"files", files},
                          {"checks", QJsonArray()}};
        book.months.append(withTotals(month));
    }
    return *books.insert(biz, book);
}

// Worked out from the formula alone, without a book, so months saved or deleted later don't change
// it. For back = 1 it comes to 646978.
qint64 DemoPayroll::startingCost(int back)
{
    return demoAgorot(withTotals(QJsonObject{{"amounts", amountsFor(back)}}).value("cost"));
}

QList<QJsonObject> DemoPayroll::monthsOf(const QString &business)
{
    // Returns a copy of the list, so a caller can't change the book through it; asking also builds
    // the book if it isn't there yet.
    return bookOf(business).months;
}

qint64 DemoPayroll::costOf(const QString &business, const QDate &from, const QDate &to)
{
    qint64 cost = 0;
    for (const QJsonObject &m : bookOf(business).months) {
        // A month counts whole or not at all, by its first day, with both ends of the range
        // included: from 2 May to 30 June only June is added. A month key that is no date is
        // skipped.
        const QDate first = QDate::fromString(m.value("month").toString() + QStringLiteral("-01"), Qt::ISODate);
        if (first.isValid() && first >= from && first <= to)
            cost += demoAgorot(m.value("cost"));
    }
    return cost;
}

ScriptedReply DemoPayroll::list(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return signedOut();
    QJsonArray months;
    for (const QJsonObject &m : bookOf(*biz).months)
        months.append(m);
    return ScriptedReply::json(200, QJsonObject{{"months", months}});
}

ScriptedReply DemoPayroll::monthCall(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return signedOut();
    Book &book = bookOf(*biz);
    // What follows the prefix is the month and an optional action: "2024-05/102" gives "2024-05"
    // and "102", while "2024-05" alone leaves the tail empty.
    const QList<QByteArray> parts = request.path().mid(int(qstrlen("/api/payroll/"))).split('/');
    const QString month = QUrl::fromPercentEncoding(parts.value(0));
    const QByteArray tail = parts.value(1);
    qsizetype at = -1;
    for (qsizetype i = 0; i < book.months.size(); ++i) {
        if (book.months[i].value("month").toString() == month)
            at = i;
    }
    // Must come before the not-found answer, as a PUT may be creating the month.
    if (request.method == "PUT" && tail.isEmpty())
        return save(book, month, request);
    if (at < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("החודש לא נמצא"));
    // A copy: a change reaches the book only when it is written back to the list.
    QJsonObject m = book.months[at];
    if (request.method == "GET" && tail.isEmpty())
        return ScriptedReply::json(200, QJsonObject{{"payroll", m}});
    if (request.method == "DELETE" && tail.isEmpty()) {
        // Only the month record goes; its files stay in the book's table and can still be fetched
        // by id.
        book.months.removeAt(at);
        return ScriptedReply::json(200, QJsonObject{});
    }
    if (request.method == "PUT" && tail == "102") {
        const QJsonObject body = request.json();
        // Either field may be sent alone, and one that is absent leaves its value as it was.
        // Marking as paid stamps today's date; unmarking empties it.
        if (body.contains("paid"))
            m.insert("paid102At", body.value("paid").toBool() ? demoToday().toString(Qt::ISODate) : QString());
        if (body.contains("remind"))
            m.insert("remind102", body.value("remind").toBool());
        book.months[at] = m;
        return ScriptedReply::json(200, QJsonObject{{"payroll", m}});
    }
    if (request.method == "POST" && tail == "files") {
        QJsonArray files = m.value("files").toArray();
        for (const QJsonValue &v : request.json().value("uploads").toArray()) {
            const QString id = v.toObject().value("id").toString();
            // An id the book doesn't know is passed over without an error, and the rest are still
            // attached.
            if (!book.files.contains(id))
                continue;
            // Upload records every file as "summary"; the kind sent here replaces it, in the table
            // as well as in the month, so the two stay the same.
            QJsonObject f = book.files.value(id);
            f.insert("kind", v.toObject().value("kind").toString());
            book.files.insert(id, f);
            files.append(f);
        }
        m.insert("files", files);
        // Brings fileCount up to date with the longer list.
        m = withTotals(m);
        book.months[at] = m;
        return ScriptedReply::json(200, QJsonObject{{"payroll", m}});
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"));
}

// Creates a month or replaces one. Both refusals come before anything is written, so the client
// can ask the user and send the same body again with "replace" or "otherBusiness" set. If both
// apply, the existing month is reported first.
ScriptedReply DemoPayroll::save(Book &book, const QString &month, const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    qsizetype at = -1;
    for (qsizetype i = 0; i < book.months.size(); ++i) {
        if (book.months[i].value("month").toString() == month)
            at = i;
    }
    if (at >= 0 && !body.value("replace").toBool())
        return ScriptedReply::error(409, QStringLiteral("month_exists"),
                                    QStringLiteral("השכר של החודש הזה כבר נרשם. לשמור במקומו?"),
                                    QJsonObject{{"button", QStringLiteral("החלפה")}});
    const QString employer = body.value("employerTaxId").toString();
    // A report with no employer number passes, since there is nothing to compare.
    if (!employer.isEmpty() && employer != QLatin1String(EMPLOYER_TAX_ID) && !body.value("otherBusiness").toBool())
        return ScriptedReply::error(409, QStringLiteral("other_business"),
                                    QStringLiteral("הדוח שייך למעסיק עם מספר תיק אחר. לשמור בכל זאת?"));
    // Replacing a month keeps its earlier files and, below, its form-102 payment date; new uploads
    // are added after them.
    QJsonArray files = at >= 0 ? book.months[at].value("files").toArray() : QJsonArray();
    for (const QJsonValue &v : body.value("uploads").toArray()) {
        const QString id = v.toObject().value("id").toString();
        if (book.files.contains(id))
            files.append(book.files.value(id));
    }
    const QDate first = QDate::fromString(month + u"-01", Qt::ISODate);
    // The month is text from the path and may be no date; the due date then falls back to today.
    const QDate due = first.isValid() ? first.addMonths(1).addDays(14) : demoToday();
    QJsonObject m{{"id", QStringLiteral("pr-%1").arg(month)},
                  {"month", month},
                  {"amounts", body.value("amounts").toObject()},
                  {"due102Date", due.toString(Qt::ISODate)},
                  {"remind102", body.value("remind102").toBool()},
                  {"paid102At", at >= 0 ? book.months[at].value("paid102At").toString() : QString()},
                  {"employerTaxId", employer},
                  {"deductionsFile", body.value("deductionsFile").toString()},
                  {"files", files},
                  {"checks", checksFor(body.value("amounts").toObject())}};
    m = withTotals(m);
    if (at >= 0) {
        book.months[at] = m;
    } else {
        // Steps past the newer months to keep the list newest first: with 2024-12 and 2024-10
        // recorded, 2024-11 goes in at place 1. An equal key can't occur here, as that case was
        // handled above.
        qsizetype place = 0;
        while (place < book.months.size() && book.months[place].value("month").toString() > month)
            ++place;
        book.months.insert(place, m);
    }
    return ScriptedReply::json(200, QJsonObject{{"payroll", m}});
}

// A dry run for the form: gives the remarks and whether the month is already recorded, which is
// when save would ask for "replace". It stores no month.
ScriptedReply DemoPayroll::check(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return signedOut();
    const QJsonObject body = request.json();
    const QString month = body.value("month").toString();
    bool existing = false;
    for (const QJsonObject &m : bookOf(*biz).months)
        existing = existing || m.value("month").toString() == month;
    QJsonArray checks = checksFor(body.value("amounts").toObject());
    if (month.isEmpty())
        checks.append(QJsonObject{{"field", "month"}, {"text", QStringLiteral("חסר חודש השכר.")}});
    return ScriptedReply::json(200, QJsonObject{{"checks", checks}, {"existing", existing}});
}

ScriptedReply DemoPayroll::upload(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return signedOut();
    Book &book = bookOf(*biz);
    const QJsonObject body = request.json();
    const QByteArray bytes = QByteArray::fromBase64(body.value("file").toString().toLatin1());
    const QString name = body.value("name").toString();
    // Also reached when the text holds no base64 that decodes to anything. It returns before an id
    // is used up.
    if (bytes.isEmpty())
        return ScriptedReply::error(400, QStringLiteral("empty_file"), QStringLiteral("הקובץ ריק"));
    // The counter is shared by all businesses, so an upload id is unique across their books.
    const QString id = QStringLiteral("prf-up-%1").arg(++made);
    // The type comes from the content's first bytes, not from the file's name.
    const bool pdf = bytes.startsWith("%PDF");
    const QString type = pdf ? QStringLiteral("application/pdf")
                             : bytes.startsWith("\x89PNG") ? QStringLiteral("image/png")
                             : bytes.startsWith("\xFF\xD8\xFF") ? QStringLiteral("image/jpeg")
                                                                 : QStringLiteral("application/octet-stream");
    const QJsonObject file{{"id", id}, {"kind", "summary"}, {"name", name}, {"type", type}};
    book.files.insert(id, file);
    book.bytes.insert(id, bytes);
    QJsonObject reply{{"upload", QJsonObject{{"id", id}, {"name", name}, {"type", type}}}};
    if (!body.value("read").toBool())
        return ScriptedReply::json(200, reply);
    const bool readable = pdf || type.startsWith(u"image/");
    // Still a 200, as the file itself is stored and can be attached; only the reading failed, and
    // the form is filled in by hand.
    if (!readable) {
        reply.insert("readError", QStringLiteral("לא הצלחנו לקרוא את הקובץ. ממלאים את הסכומים ביד."));
        return ScriptedReply::json(200, reply);
    }
    // The first month in the list is the latest. An empty book takes last month as the latest, so
    // the file reads as this month's.
    const QString latest = book.months.isEmpty() ? monthOf(demoToday().addMonths(-1)) : book.months.first().value("month").toString();
    const QDate next = QDate::fromString(latest + u"-01", Qt::ISODate).addMonths(1);
    // The file reads as the business's own staff, or as one employee where it has none yet.
    QJsonObject amounts = startingAmounts(*biz, 0).value_or(amountsFor(0));
    // Left blank and named in "unsure", so the form has one amount for the user to settle. Blank
    // counts as 0 in the totals.
    amounts.insert("employerOther", "");
    const bool slips = name.contains(QStringLiteral("תלוש")) || name.contains(u"payslip", Qt::CaseInsensitive);
    reply.insert("read", QJsonObject{{"kind", slips ? "payslips" : "summary"},
                                     {"month", monthOf(next)},
                                     {"amounts", amounts},
                                     {"unsure", QJsonArray{"employerOther"}},
                                     {"employerTaxId", EMPLOYER_TAX_ID},
                                     {"deductionsFile", "945000000"}});
    // Empty for these amounts: one employee, no printed sum, and a net of 506800 below the gross
    // of 560000.
    reply.insert("checks", checksFor(amounts));
    bool existing = false;
    for (const QJsonObject &m : book.months)
        existing = existing || m.value("month").toString() == monthOf(next);
    reply.insert("existing", existing);
    return ScriptedReply::json(200, reply);
}

// Downloads or removes one file by id. The id has to be in the asking business's own book, so
// another business's file answers 404.
ScriptedReply DemoPayroll::fileCall(const RecordedRequest &request)
{
    const auto biz = businessOf(request);
    if (!biz)
        return signedOut();
    Book &book = bookOf(*biz);
    const QString id = QUrl::fromPercentEncoding(request.path().mid(int(qstrlen("/api/payroll/files/"))));
    if (!book.files.contains(id))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הקובץ לא נמצא"));
    if (request.method == "GET")
        return ScriptedReply::bytes(200, book.bytes.value(id), book.files.value(id).value("type").toString().toLatin1());
    if (request.method != "DELETE")
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"));
    book.files.remove(id);
    book.bytes.remove(id);
    // Taken by reference so the shortened list is written straight into the book. The first month
    // found to hold the file is sent back with its new file count.
    for (QJsonObject &m : book.months) {
        QJsonArray kept;
        bool had = false;
        for (const QJsonValue &v : m.value("files").toArray()) {
            if (v.toObject().value("id").toString() == id)
                had = true;
            else
                kept.append(v);
        }
        if (had) {
            m.insert("files", kept);
            m = withTotals(m);
            return ScriptedReply::json(200, QJsonObject{{"payroll", m}});
        }
    }
    // The file was in no month, such as an upload not yet attached, so there is no record to send
    // back.
    return ScriptedReply::json(200, QJsonObject{});
}
