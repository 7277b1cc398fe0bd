#include "tests/server/DemoImport.h"

#include "tests/server/DemoBusinesses.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoImportRecords.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

namespace {

// A negative count gives a date ahead: the seeded backup is created at 5 and expires at -25, which
// makes the same 30 days that keepBackup gives an upload.
QString impIsoAgo(qint64 days)
{
    return demoNow().addDays(-days).toString(Qt::ISODate);
}

QJsonObject impField(const char *key, const QString &label, bool secret, const QString &hint)
{
    return QJsonObject{{"key", key}, {"label", label}, {"secret", secret}, {"hint", hint}};
}

// The field keys of the two api sources are the names connect() looks up in the posted
// credentials, so a key changed here has to change there too. The backup sources share one upload
// kind with the plain open-format entry; upload() tells them apart by file name.
QJsonArray impSources()
{
    const auto file = [](const char *key, const QString &name, const char *upload, const QString &hint = QString()) {
        return QJsonObject{{"source", key}, {"name", name}, {"kind", "file"}, {"upload", upload}, {"hint", hint}};
    };
    QJsonObject icount{{"source", "icount"}, {"name", "iCount"}, {"kind", "api"}, {"hint", ""}};
    icount.insert("fields", QJsonArray{impField("email", QStringLiteral("דוא״ל של החשבון ב-iCount"), false, QString()),
                                       impField("password", QStringLiteral("סיסמה"), true,
                                             QStringLiteral("הסיסמה נשלחת פעם אחת לשרת ולא נשמרת"))});
    QJsonObject rivhit{{"source", "rivhit"}, {"name", QStringLiteral("רווחית")}, {"kind", "api"}, {"hint", ""}};
    rivhit.insert("fields", QJsonArray{impField("apiKey", QStringLiteral("מפתח API"), true,
                                             QStringLiteral("בהגדרות › ממשקים › מפתח API"))});
    return QJsonArray{file("sumit-backup", QStringLiteral("SUMIT"), "openformat",
                           QStringLiteral("ב-SUMIT: הגדרות › גיבוי › הורדת גיבוי מלא. מעלים את קובץ ה-zip כמו שהוא.")),
                      file("greeninvoice-backup", QStringLiteral("חשבונית ירוקה (morning)"), "openformat",
                           QStringLiteral("בחשבונית ירוקה: הגדרות › גיבוי נתונים › הורדה. מעלים את קובץ ה-zip כמו שהוא, עם כל העסקים שבו.")),
                      file("ezcount-backup", QStringLiteral("EZcount (Hyp)"), "openformat",
                           QStringLiteral("ב-EZcount: הגדרות › ייצוא › גיבוי מלא. מעלים את קובץ ה-zip כמו שהוא.")),
                      file("openformat", QStringLiteral("קובץ במבנה אחיד"), "openformat"),
                      file("sheet", QStringLiteral("Excel / CSV"), "sheet"),
                      icount,
                      rivhit};
}

// The notes of a run's reading, the business it is read into (its own name and
// number, shown pending its details) and the business the backup describes.
QJsonObject impReviewNotes(const QString &businessId)
{
    // A business that is not found still gets a review, with a general name and an empty number.
    const DemoBusiness *here = businessById(businessId);
    // countsOf() takes the size of this array as the warning count, so another entry here also
    // raises the number shown once the reading is complete, now 3.
    const QJsonArray warnings{
        QJsonObject{{"kind", "client"}, {"ref", "C-104"}, {"message", QStringLiteral("לקוח בלי שם: נרשם לפי מספר העוסק")}},
        QJsonObject{{"kind", "document"}, {"ref", "1433"}, {"message", QStringLiteral("מסמך בלי תאריך תשלום")}},
        QJsonObject{{"kind", "item"}, {"ref", "P-17"}, {"message", QStringLiteral("מחיר הפריט 0")}}};
    QJsonObject business{
        {"current", QJsonObject{{"legalName", here ? here->legalName : QStringLiteral("העסק שלי")},
                                {"taxId", here ? here->taxId : QString()},
                                {"pending", true}}},
        {"imported",
         QJsonObject{{"legalName", QStringLiteral("סטודיו לוי בע״מ")}, {"taxId", "514433226"}, {"entityType", "company"}}}};
    return QJsonObject{{"warnings", warnings}, {"business", business}};
}

// Splits what follows the import prefix: "/api/import/backups/kb-1" gives "backups" and "kb-1".
// The bare "/api/import" is shorter than the prefix and gives an empty list. Decoding comes before
// the split, so an encoded slash separates parts as well.
QStringList impParts(const RecordedRequest &r)
{
    return QUrl::fromPercentEncoding(r.path().mid(qsizetype(qstrlen("/api/import/")))).split(u'/', Qt::SkipEmptyParts);
}

// The file names of a multipart body.
QStringList impFileNames(const RecordedRequest &r)
{
    QStringList out;
    qsizetype at = 0;
    // Searches the raw body for the marker rather than parsing the multipart structure. The marker
    // is 10 bytes long, so the name starts 10 bytes after the match, and the next search goes on
    // from the closing quote. A name with no closing quote ends the scan, and the names found so
    // far are returned.
    while ((at = r.body.indexOf("filename=\"", at)) >= 0) {
        at += 10;
        const qsizetype end = r.body.indexOf('"', at);
        if (end < 0)
            break;
        out.append(QString::fromUtf8(r.body.mid(at, end - at)));
        at = end;
    }
    return out;
}

} // namespace

// The service is kept by address and the handlers capture this object, so both have to live as
// long as the server may call them.
void DemoImport::install(TestServer &server, const DemoService &service)
{
    demo = &service;
    server.also("GET", "/api/import", [this](const RecordedRequest &r) { return get(r); });
    server.also("GET", "/api/import/*", [this](const RecordedRequest &r) { return get(r); });
    server.also("POST", "/api/import/*", [this](const RecordedRequest &r) { return post(r); });
    server.also("DELETE", "/api/import/backups/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // The handlers that work for a business begin this way: a request the service ties to no
        // business gets no reply from here.
        const auto biz = demo->businessOf(r);
        if (!biz)
            return std::nullopt;
        Business &b = businessOf(*biz);
        // The parts are "backups" and the id. With the id absent, value(1) is an empty string,
        // which matches none of the ids made here, and the request ends in the 404.
        const QString id = impParts(r).value(1);
        for (qsizetype i = 0; i < b.backups.size(); ++i) {
            if (b.backups[i].toObject().value("id").toString() == id) {
                b.backups.removeAt(i);
                return ScriptedReply::json(200, QJsonObject{{"ok", true}});
            }
        }
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הגיבוי כבר לא שמור."));
    });
    // The bucket path has no business in it, so put() finds the run's business through
    // bucketOwner, which start() fills.
    server.also("PUT", "/demo-bucket/*", [this](const RecordedRequest &r) { return put(r); });
    server.also("POST", "/api/ita/verify", [this](const RecordedRequest &r) { return verify(r); });
}

// Gives a run kept elsewhere a place in this business's list. Only its id goes into the order,
// with no entry in runs, and that absence is how get() knows to ask otherBatch for it. Listing the
// same id again changes nothing, so it keeps its first place.
void DemoImport::listOther(const QString &business, const QString &id)
{
    Business &b = businessOf(business);
    if (!b.order.contains(id))
        b.order.prepend(id);
}

// Returns the business's state, creating and seeding it on first use. The reference points into a
// hash: a later call for a business not yet in it can move the entries, so finish with one
// reference before asking for another business.
DemoImport::Business &DemoImport::businessOf(const QString &id)
{
    Business &b = businesses[id];
    if (!b.seeded) {
        // Set before the seeding starts, so the history is added only once.
        b.seeded = true;
        b.id = id;
        // newRun() has already stored a run under this id. The copy is changed here and then put
        // over the stored one, which leaves the order alone. The failed run is made first and the
        // finished one prepended after it, so the newer run is listed first.
        Run failed = newRun(b, QStringLiteral("sheet"), QStringLiteral("Excel / CSV"));
        failed.status = QStringLiteral("failed");
        failed.createdAt = impIsoAgo(40);
        b.runs[failed.id] = failed;
        // The run that brought the business's documents marked as iCount's, written
        // three days ago; a business that holds none has had no such run.
        if (std::shared_ptr<const DemoImportRecords> brought = seededRecords(id)) {
            Run done = newRun(b, QStringLiteral("icount"), QStringLiteral("iCount"));
            done.status = QStringLiteral("done");
            done.steps = 4;
            done.createdAt = impIsoAgo(3);
            done.committedAt = impIsoAgo(3);
            done.inReports = true; // its documents count in the VAT reports, as the lists have them
            // With the records set beforehand, recordsOf() does no reading for this run. Marking
            // it written without calling store.write fits documents that are in the lists already,
            // and lets an undo take them out through store.unwrite.
            done.records = std::move(brought);
            done.written = true;
            b.runs[done.id] = done;
        }
        b.backups.append(QJsonObject{{"id", "kb-1"}, {"name", "sumit-backup.zip"}, {"size", 48211344},
                                     {"businesses", QJsonArray{QStringLiteral("סטודיו לוי")}},
                                     {"createdAt", impIsoAgo(5)}, {"expiresAt", impIsoAgo(-25)}, {"source", "sumit"}});
    }
    return b;
}

// Gathers the business's documents that are marked as imported from iCount into the records of a
// past run. Gives null when there is no document callback or nothing matches, and the caller then
// seeds no such run.
std::shared_ptr<const DemoImportRecords> DemoImport::seededRecords(const QString &business) const
{
    if (!store.documents)
        return nullptr;
    auto records = std::make_shared<DemoImportRecords>();
    QSet<QString> payers;
    for (const QJsonObject &d : store.documents(business)) {
        if (d.value("origin").toString() != u"imported" || d.value("imported").toObject().value("source").toString() != u"icount")
            continue;
        records->documents.append(d);
        records->originals += d.value("imported").toObject().value("original").toBool() ? 1 : 0;
        // A set, so a client is counted once however many documents it has: three documents of two
        // clients give 2 matched.
        payers.insert(d.value("clientId").toString());
    }
    // Its clients were the business's already: matched, none made.
    records->clientsMatched = int(payers.size());
    return records->documents.isEmpty() ? nullptr : records;
}

// Makes a run in the reading state and puts it at the head of the order. The serial is shared by
// the businesses, so a run id is unique across them, which bucketOwner relies on as it is keyed by
// run id alone. The returned reference is to the stored run, so callers change it in place.
DemoImport::Run &DemoImport::newRun(Business &b, const QString &source, const QString &name)
{
    Run run;
    run.id = QStringLiteral("im-%1").arg(next++);
    run.source = source;
    run.sourceName = name;
    run.status = QStringLiteral("reading");
    run.createdAt = demoNow().toString(Qt::ISODate);
    run.business = b.id;
    b.runs.insert(run.id, run);
    b.order.prepend(run.id);
    return b.runs[run.id];
}

// The short form of a run, used in the list and inside stateOf(). A failed run shows the counts of
// one step, a quarter of what the reading holds, whatever its own step count is.
QJsonObject DemoImport::batchOf(const Run &run) const
{
    QJsonObject o{{"id", run.id},
                  {"source", run.source},
                  {"status", run.status},
                  {"counts", countsOf(run, run.status == u"failed" ? 1 : run.steps)},
                  {"createdAt", run.createdAt},
                  {"options", QJsonObject{{"inReports", run.inReports}}}};
    if (!run.committedAt.isEmpty())
        o.insert("committedAt", run.committedAt);
    // An undone run still reports its result: unwrite() leaves the cached records in place, so
    // there is something to count.
    if (run.status == u"done" || run.status == u"undone")
        o.insert("result", resultOf(run));
    if (run.status == u"failed")
        o.insert("error", QStringLiteral("הקובץ נקטע באמצע: חסרות בו שורות הסיום"));
    return o;
}

QJsonObject DemoImport::stateOf(const Run &run) const
{
    QJsonObject o{{"import", batchOf(run)}, {"sourceName", run.sourceName}, {"background", false}};
    // Left out only while a reading is under way, below four steps. The first step call gives
    // counts alone; the fourth makes the run ready and brings the review with it.
    if (run.status != u"reading" || run.steps >= 4)
        o.insert("review", reviewOf(run));
    return o;
}

QJsonObject DemoImport::reviewOf(const Run &run) const
{
    const DemoImportRecords &records = recordsOf(run);
    const QJsonArray documents = records.byType();
    // Each imported type goes on after its last number there, unless the business's
    // own series is already further on.
    QJsonArray numbering;
    for (const QJsonValue &v : documents) {
        const QJsonObject kind = v.toObject();
        // A type with no documents in this import has no last number to go on from.
        if (kind.value("n").toInt() == 0)
            continue;
        QJsonObject row{{"type", kind.value("type")}, {"name", kind.value("name")},
                        {"importedMax", kind.value("maxNumber")}};
        const QString type = kind.value("type").toString();
        // Once a run is written, its series may have moved past the imported numbers. Showing the
        // number noted before the writing keeps the review the same before and after the commit.
        if (run.written && run.numberedBefore.contains(type))
            row.insert("current", run.numberedBefore.value(type));
        else if (numberOf)
            row.insert("current", numberOf(run.business, type));
        numbering.append(row);
    }
    const QJsonObject notes = impReviewNotes(run.business);
    return QJsonObject{{"counts", countsOf(run, 4)},
                       {"documents", documents},
                       {"numberConflicts", records.documentsSkipped},
                       {"clientsExisting", records.clientsMatched},
                       {"numbering", numbering},
                       {"business", notes.value("business")},
                       {"originals", records.originals},
                       {"warnings", notes.value("warnings")},
                       {"problems", records.problems}};
}

// Reads what the run would bring on first use and keeps it in the run, even though the run is
// const here. Later calls return the same records, so what is written, counted and undone is one
// set. A new reading after the commit would be given lists that already hold the run's own
// records.
const DemoImportRecords &DemoImport::recordsOf(const Run &run) const
{
    if (!run.records) {
        DemoImportRecords::Here here;
        here.business = run.business;
        here.run = run.id;
        here.source = run.source;
        // A callback that is not set leaves its list at the default.
        if (store.clients)
            here.clients = store.clients(run.business);
        if (store.documents)
            here.documents = store.documents(run.business);
        if (store.expenses)
            here.expenses = store.expenses(run.business);
        if (store.items)
            here.items = store.items(run.business);
        here.last = historyEnd(run.business);
        run.records = std::make_shared<const DemoImportRecords>(DemoImportRecords::read(here));
    }
    return *run.records;
}

// Finds the last day that imported history may take up: the day before the business's own earliest
// record or the start of its books, whichever is earlier. If that is 10 March, the result is 9
// March. With no valid date at all, it is five days before today.
QDate DemoImport::historyEnd(const QString &business) const
{
    QDate first = store.booksStart ? store.booksStart(business) : QDate();
    const auto earlier = [&first](const QString &text) {
        // The first ten characters are the date part of an ISO text, so plain dates and full
        // timestamps both work. Text that is no date is passed over.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        if (day.isValid() && (!first.isValid() || day < first))
            first = day;
    };
    // What an import brought before is history too: the business's own records begin after it.
    QSet<QString> imported;
    for (const Business &b : businesses)
        for (const Run &run : b.runs)
            if (run.written && run.business == business)
                for (const QJsonObject &x : run.records->expenses)
                    imported.insert(x.value("id").toString());
    if (store.documents)
        for (const QJsonObject &d : store.documents(business))
            if (d.value("origin").toString() != u"imported")
                earlier(d.value("issueDate").toString());
    if (store.expenses)
        for (const QJsonObject &x : store.expenses(business))
            if (!imported.contains(x.value("id").toString()))
                earlier(x.value("date").toString());
    return first.isValid() ? first.addDays(-1) : demoToday().addDays(-5);
}

// Gives the counts as they stand after a number of reading steps. The division rounds down, so 10
// clients show as 2, 5, 7 and 10 over the four steps. Expenses appear in full at the third step
// and warnings at the fourth.
QJsonObject DemoImport::countsOf(const Run &run, int step) const
{
    // The reading finds a quarter of each kind a step; expenses and notes come late.
    const DemoImportRecords &r = recordsOf(run);
    // The commit steps take a run's count up to 6. Without the cap, the counts would grow past
    // what was found.
    const int n = std::min(step, 4);
    return QJsonObject{{"client", r.clientsFound() * n / 4}, {"item", r.itemsFound() * n / 4},
                       {"document", r.documentsFound() * n / 4}, {"expense", n >= 3 ? r.expensesFound() : 0},
                       {"warning", n >= 4 ? impReviewNotes(run.business).value("warnings").toArray().size() : 0}};
}

// Created counts are the sizes of the record lists, the same lists that write() hands to the
// store. Only clients and items can be matched to existing ones, and only documents and expenses
// can be duplicates; the other places are fixed at 0.
QJsonObject DemoImport::resultOf(const Run &run) const
{
    const DemoImportRecords &r = recordsOf(run);
    const auto kind = [](qsizetype created, int matched, int duplicate) {
        return QJsonObject{{"created", qint64(created)}, {"matched", matched}, {"duplicate", duplicate}};
    };
    return QJsonObject{{"byKind", QJsonObject{{"client", kind(r.clients.size(), r.clientsMatched, 0)},
                                              {"item", kind(r.items.size(), r.itemsMatched, 0)},
                                              {"document", kind(r.documents.size(), 0, r.documentsDuplicate)},
                                              {"expense", kind(r.expenses.size(), 0, r.expensesDuplicate)}}},
                       {"numbering", numberingAfter(run)}};
}

// Puts the run's records into the business's lists and moves its number series on. The order
// matters: the records are read and the current numbers noted before store.write, since the lists
// and the series may differ after it.
void DemoImport::write(Run &run)
{
    const DemoImportRecords &records = recordsOf(run);
    run.numberedBefore.clear();
    if (numberOf)
        for (const QJsonValue &v : records.byType())
            if (v.toObject().value("n").toInt() > 0)
                run.numberedBefore.insert(v.toObject().value("type").toString(),
                                          numberOf(run.business, v.toObject().value("type").toString()));
    if (store.write)
        store.write(run.business, records, run.inReports);
    // Has to come before numberingAfter() below: with the flag set, the review works from the
    // numbers noted above and not from what numberOf says after the write.
    run.written = true;
    if (continuing) {
        for (const QJsonValue &v : numberingAfter(run))
            continuing(run.business, v.toObject().value("type").toString(), v.toObject().value("next").toInteger());
    }
}

void DemoImport::unwrite(Run &run)
{
    if (!run.written)
        return; // a past run of the demo's history: nothing of it is in the lists
    // The cached records are passed on, so what is removed is what was written and not a fresh
    // reading of the lists.
    if (store.unwrite)
        store.unwrite(run.business, *run.records);
    run.written = false;
    // Gives each series back the number it had before the write. The seeded run noted none, so
    // undoing it moves no series.
    if (resuming)
        for (auto it = run.numberedBefore.cbegin(); it != run.numberedBefore.cend(); ++it)
            resuming(run.business, it.key(), it.value());
}

// The next number of each type is the larger of the last imported number plus one and the
// business's current number. An imported maximum of 120 against a current 100 gives 121; against
// 150 it gives 150. Without a current number, 1 is used.
QJsonArray DemoImport::numberingAfter(const Run &run) const
{
    QJsonArray out;
    for (const QJsonValue &v : reviewOf(run).value("numbering").toArray()) {
        const QJsonObject row = v.toObject();
        const qint64 next = std::max<qint64>(row.value("importedMax").toInteger() + 1, row.value("current").toInteger(1));
        out.append(QJsonObject{{"type", row.value("type")}, {"next", next}});
    }
    return out;
}

// Adds an upload at the head of the kept backups. Its ids have their own prefix and serial, so
// they can't meet the id of the seeded backup, and the delete route finds the right one.
void DemoImport::keepBackup(Business &b, const QString &name, qint64 size, const QString &source)
{
    b.backups.prepend(QJsonObject{{"id", QStringLiteral("kb-up-%1").arg(keptSerial++)},
                                  {"name", name},
                                  {"size", size},
                                  {"businesses", QJsonArray{QStringLiteral("סטודיו לוי")}},
                                  {"createdAt", demoNow().toString(Qt::ISODate)},
                                  {"expiresAt", demoNow().addDays(30).toString(Qt::ISODate)},
                                  {"source", source}});
}

std::optional<ScriptedReply> DemoImport::get(const RecordedRequest &r)
{
    const auto biz = demo->businessOf(r);
    if (!biz)
        return std::nullopt;
    Business &b = businessOf(*biz);
    const QStringList parts = impParts(r);
    if (r.path() == "/api/import") {
        QJsonArray list;
        // Follows the order and not the runs, which puts the latest first and lets runs kept
        // elsewhere take their place among these. One that otherBatch no longer knows is left out.
        for (const QString &id : std::as_const(b.order)) {
            if (!b.runs.contains(id)) {
                if (const std::optional<QJsonObject> other = otherBatch ? otherBatch(b.id, id) : std::nullopt)
                    list.append(other->value("import"));
                continue;
            }
            const Run &run = b.runs[id];
            // A run still being uploaded is not shown yet. One whose file turned out to hold a
            // plan is never shown, even once cancelled, since the plan's own runs stand for it.
            if (run.status != u"uploading" && !run.plan)
                list.append(batchOf(run));
        }
        return ScriptedReply::json(200, QJsonObject{{"imports", list}});
    }
    // The fixed names are tested before the run ids, as they have the same one-part shape.
    if (parts == QStringList{QStringLiteral("sources")})
        return ScriptedReply::json(200, QJsonObject{{"sources", impSources()}});
    if (parts == QStringList{QStringLiteral("backups")})
        return ScriptedReply::json(200, QJsonObject{{"backups", b.backups}});
    if (parts.size() == 1 && b.runs.contains(parts[0]))
        return ScriptedReply::json(200, stateOf(b.runs[parts[0]]));
    // An id not among the runs here may belong to a run kept elsewhere, which then supplies the
    // whole state and not just its short form.
    if (parts.size() == 1 && otherBatch)
        if (const std::optional<QJsonObject> other = otherBatch(b.id, parts[0]))
            return ScriptedReply::json(200, *other);
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הייבוא הזה כבר לא קיים."));
}

std::optional<ScriptedReply> DemoImport::post(const RecordedRequest &r)
{
    const auto biz = demo->businessOf(r);
    if (!biz)
        return std::nullopt;
    Business &b = businessOf(*biz);
    const QStringList parts = impParts(r);
    if (parts == QStringList{QStringLiteral("upload")})
        return upload(r, b);
    if (parts == QStringList{QStringLiteral("upload"), QStringLiteral("start")})
        return start(r, b, *biz);
    if (parts == QStringList{QStringLiteral("connect")})
        return connect(r, b);
    if (parts == QStringList{QStringLiteral("auto")})
        return autoStep(r, b);
    // The backup id in the middle is not looked up: importing from a kept backup starts a SUMIT
    // run whichever one was named.
    if (parts.size() == 3 && parts[0] == u"backups" && parts[2] == u"import") {
        Run &run = newRun(b, QStringLiteral("sumit"), QStringLiteral("SUMIT"));
        return ScriptedReply::json(200, stateOf(run));
    }
    // What is left has the form of a run id followed by an action.
    return runCall(r, b, parts);
}

// The outcome is chosen by words in the file names, in lower case. The tests run in order, so a
// name with both "broken" and "ezcount" in it is refused as unreadable and starts no plan.
std::optional<ScriptedReply> DemoImport::upload(const RecordedRequest &r, Business &b)
{
    const QString source = r.queryItem(QStringLiteral("source"));
    if (source == u"sheet" && r.queryItem(QStringLiteral("kind")) == u"clients")
        return std::nullopt; // the clients' spreadsheet import
    const QStringList names = impFileNames(r);
    const QString joined = names.join(u' ').toLower();
    if (names.isEmpty())
        return ScriptedReply::error(422, QStringLiteral("no_file"), QStringLiteral("לא הגיע קובץ."));
    if (joined.contains(u"broken"))
        return ScriptedReply::error(422, QStringLiteral("import_unreadable"),
                                    QStringLiteral("הקובץ לא נקרא: זה לא גיבוי שהתוכנה הקודמת הפיקה."));
    if (joined.contains(u"ezcount") || joined.contains(u"two")) {
        // Starts the plan from its first step, with the second item due to fail again until it is
        // retried.
        b.planSteps = 0;
        b.retried = false;
        return planOf(b);
    }
    // Every backup comes as an open-format upload; the demo tells SUMIT's from
    // morning's by its file name, and the run is of the source it found, so the
    // past imports name the product the backup came from.
    const bool sumit = source != u"sheet" && joined.contains(u"sumit");
    const QString kept = source == u"sheet" ? QStringLiteral("sheet")
                         : sumit            ? QStringLiteral("sumit")
                                            : QStringLiteral("greeninvoice");
    const QString name = source == u"sheet" ? QStringLiteral("Excel / CSV")
                         : sumit            ? QStringLiteral("SUMIT")
                                            : QStringLiteral("חשבונית ירוקה (morning)");
    Run &run = newRun(b, kept, name);
    // A spreadsheet is not a backup, so it is not kept. The size stored for the others is that of
    // the whole request body, which includes the multipart framing.
    if (source != u"sheet")
        keepBackup(b, names.first(), r.body.size(), kept);
    return ScriptedReply::json(200, stateOf(run));
}

// Only describes the plan: two items, one in each demo business. The runs they name are made by
// planRun() when autoStep() first reaches them.
ScriptedReply DemoImport::planOf(Business &b) const
{
    // Each item names its business as the business names itself.
    const auto item = [](const char *business, bool created, const char *import) {
        const DemoBusiness *here = businessById(QString::fromLatin1(business));
        return QJsonObject{{"business", business},   {"name", here ? here->legalName : QString()},
                           {"taxId", here ? here->taxId : QString()}, {"created", created},
                           {"import", import},       {"status", "reading"}, {"inReports", false}};
    };
    (void)b;
    const QJsonObject plan{
        {"items", QJsonArray{item(DemoService::FIRST_BUSINESS, false, "ap-1"), item(DemoService::SECOND_BUSINESS, true, "ap-2")}},
        {"notes", QJsonArray{QStringLiteral("תלושי שכר: אין להם מקום ב-Pelvo")}},
        {"finished", false},
        {"source", "ezcount"}};
    return ScriptedReply::json(200, QJsonObject{{"auto", plan}});
}

// Finds or makes the run of a plan item. Its id is fixed by the plan and does not come from the
// serial, so repeated steps, and a plan started again, go on with the same run.
DemoImport::Run &DemoImport::planRun(const QString &business, const QString &id)
{
    Business &b = businessOf(business);
    if (!b.runs.contains(id)) {
        Run run;
        run.id = id;
        run.source = QStringLiteral("ezcount");
        run.sourceName = QStringLiteral("EZcount (Hyp)");
        run.status = QStringLiteral("reading");
        run.createdAt = demoNow().toString(Qt::ISODate);
        run.business = business;
        b.runs.insert(id, run);
        b.order.prepend(id);
    }
    return b.runs[id];
}

// Moves a plan item's run to the given status and reports on it. A run that is done or undone
// stays so, which means that further steps don't write its records again, not even after an undo.
// The reply carries the status and step passed in, not those stored in the run.
QJsonObject DemoImport::planItem(const QString &business, const QString &id, const QString &status, int step)
{
    Run &run = planRun(business, id);
    // A run of its own business: done, it writes there what it read, once.
    if (run.status != u"done" && run.status != u"undone") {
        run.status = status;
        run.steps = std::min(step, 4);
        if (status == u"done" && !run.written) {
            run.committedAt = demoNow().toString(Qt::ISODate);
            write(run);
        }
    }
    return QJsonObject{{"status", status}, {"counts", countsOf(run, step)},
                       {"options", QJsonObject{{"inReports", run.inReports}}}};
}

// Moves both plan items on by one call. The first reads at step 1, commits at 2 and is done at 3.
// The second fails until it is retried and then runs one step behind: when the first is done, the
// second is committing, and it is done at step 4.
ScriptedReply DemoImport::autoStep(const RecordedRequest &r, Business &session)
{
    // The items' runs may add businesses to the hash, which moves the session's:
    // it is read before them and not touched after.
    const QJsonObject body = r.json();
    if (body.value("retry").toString() == u"ap-2")
        session.retried = true;
    // A call that only asks for a retry does not advance the plan; one with a step, or with no
    // retry in it, does.
    if (body.value("step").toBool() || !body.value("retry").isString())
        ++session.planSteps;
    const int s = session.planSteps;
    const bool retried = session.retried;
    const auto status = [](int steps) {
        return steps < 2 ? QStringLiteral("reading") : steps < 3 ? QStringLiteral("committing") : QStringLiteral("done");
    };
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    const QString second = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    QJsonObject one{{"state", planItem(first, QStringLiteral("ap-1"), status(s), std::min(s + 1, 4))}, {"note", QString()}};
    QJsonObject two;
    if (!retried) {
        QJsonObject state = planItem(second, QStringLiteral("ap-2"), QStringLiteral("failed"), 1);
        two = QJsonObject{{"state", state},
                          {"upload", QJsonObject{{"held", true},
                                                 {"error", QStringLiteral("חסרים בגיבוי המסמכים של שנת 2023")}}},
                          {"note", QStringLiteral("אפשר להוסיף את הקבצים החסרים ולנסות שוב")}};
    } else {
        two = QJsonObject{{"state", planItem(second, QStringLiteral("ap-2"), status(s - 1), std::min(s, 4))}, {"note", QString()}};
    }
    return ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{one, two}}, {"background", false}});
}

// Opens an upload that goes to the bucket and not through the import route. The address is built
// from the request's Host header, so the client sends the file back to the server it is talking
// to.
ScriptedReply DemoImport::start(const RecordedRequest &r, Business &b, const QString &biz)
{
    const QJsonObject body = r.json();
    Run &run = newRun(b, QStringLiteral("greeninvoice"), QStringLiteral("חשבונית ירוקה (morning)"));
    run.status = QStringLiteral("uploading");
    run.size = body.value("size").toInteger();
    // Decides what upload/done does later: a plan's file gives the plan, any other becomes an
    // ordinary run.
    run.plan = body.value("name").toString().contains(u"ezcount");
    run.fileName = body.value("name").toString();
    bucketOwner.insert(run.id, biz);
    const QString url = u"http://" + QString::fromLatin1(r.header("Host")) + u"/demo-bucket/" + run.id;
    return ScriptedReply::json(200, QJsonObject{{"import", QJsonObject{{"id", run.id}}}, {"uploadUrl", url}});
}

ScriptedReply DemoImport::put(const RecordedRequest &r)
{
    const QString id = QString::fromUtf8(r.path().mid(qsizetype(qstrlen("/demo-bucket/"))));
    if (!bucketOwner.contains(id))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QString());
    // Goes to the hash directly, without seeding: start() was given this business by businessOf(),
    // so it is already there.
    Run &run = businesses[bucketOwner[id]].runs[id];
    ++run.puts;
    if (run.puts == 1) {
        // The first transfer breaks off half way: the client asks where it stands and goes on.
        run.have = r.body.size() / 2;
        return ScriptedReply::error(503, QStringLiteral("storage_busy"), QStringLiteral("האחסון עמוס"));
    }
    // The whole body is added to what was there, so a resumed transfer has to send only the
    // missing bytes for the total to come out at the file's size.
    run.have += r.body.size();
    return ScriptedReply::bytes(200, QByteArray(), "text/plain");
}

// Checks the credentials against fixed demo values. Only iCount is checked by email and password;
// any other source is judged by its API key. A refusal makes no run, so a failed attempt leaves
// nothing in the list.
ScriptedReply DemoImport::connect(const RecordedRequest &r, Business &b)
{
    const QJsonObject body = r.json();
    const QString source = body.value("source").toString();
    const QJsonObject c = body.value("credentials").toObject();
    const bool good = source == u"icount"
                          ? c.value("email").toString().contains(u'@') && c.value("password").toString() == u"demo1234"
                          : c.value("apiKey").toString() == u"rv-demo";
    if (!good)
        return ScriptedReply::error(422, QStringLiteral("import_auth"),
                                    QStringLiteral("התוכנה הקודמת לא קיבלה את פרטי החיבור. בודקים אותם ומנסים שוב."));
    Run &run = newRun(b, source, source == u"icount" ? QStringLiteral("iCount") : QStringLiteral("רווחית"));
    return ScriptedReply::json(200, stateOf(run));
}

// Carries out one action on one run. An unknown action or a run that is not here gives no reply.
std::optional<ScriptedReply> DemoImport::runCall(const RecordedRequest &r, Business &b, const QStringList &parts)
{
    // Comes before the lookup below because a plan item's run may be in another business than the
    // session's, where that lookup would not find it.
    if (parts.size() == 2 && parts[0].startsWith(u"ap-") && parts[1] == u"reports") {
        // A plan item's VAT-report switch: its run is in the item's business.
        const QJsonObject body = r.json();
        const QString business = body.value("business").toString(b.id);
        // This may add a business and move the entries, so the session's own id is read before it
        // and the session's state is not used after it.
        Business &owner = businessOf(business);
        const auto found = owner.runs.find(parts[0]);
        // The plan's runs are made only at its first step. Until then, the choice is echoed back
        // and not stored.
        if (found == owner.runs.end())
            return ScriptedReply::json(200, QJsonObject{{"inReports", body.value("inReports").toBool()}, {"locked", 0}});
        Run &run = *found;
        run.inReports = body.value("inReports").toBool();
        const int locked = run.written && store.mark ? store.mark(run.business, *run.records, run.inReports) : 0;
        return ScriptedReply::json(200, QJsonObject{{"inReports", run.inReports}, {"locked", locked}});
    }
    if (parts.size() < 2 || !b.runs.contains(parts[0]))
        return std::nullopt; // another part's run (the clients' spreadsheet)
    Run &run = b.runs[parts[0]];
    const QString what = parts.mid(1).join(u'/');
    if (what == u"upload/resume")
        return ScriptedReply::json(200, QJsonObject{{"uploadUrl", QString(u"http://" + QString::fromLatin1(r.header("Host"))
                                                                              + u"/demo-bucket/" + run.id)},
                                                    {"have", run.have},
                                                    {"size", run.size},
                                                    {"complete", run.size > 0 && run.have >= run.size}});
    if (what == u"upload/done") {
        if (run.plan) {
            // The upload's run has served its purpose once the plan is known; the plan's items
            // have runs of their own.
            run.status = QStringLiteral("cancelled");
            b.planSteps = 0;
            b.retried = false;
            return planOf(b);
        }
        run.status = QStringLiteral("reading");
        keepBackup(b, run.fileName, run.size, run.source);
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"step") {
        // The step is counted only while reading, so calls after the run is ready return its state
        // unchanged.
        if (run.status == u"reading" && ++run.steps >= 4)
            run.status = QStringLiteral("ready");
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"commit") {
        // Only a ready run can be committed, so a second commit gets the conflict and can't
        // restart the writing.
        if (run.status != u"ready")
            return ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הייבוא כבר נכתב."));
        run.status = QStringLiteral("committing");
        run.inReports = r.json().value("inReports").toBool();
        // Sets the starting point for commit/step, which finishes at 6: the first call gives 5 and
        // the second completes the run.
        run.steps = 4;
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"commit/step") {
        // Leaving the committing state here is what makes write() run once, however often the
        // client goes on calling.
        if (run.status == u"committing" && ++run.steps >= 6) {
            run.status = QStringLiteral("done");
            run.committedAt = demoNow().toString(Qt::ISODate);
            write(run);
        }
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"cancel") {
        run.status = QStringLiteral("cancelled");
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"undo") {
        // Undoing needs a finished run. The status changes with the first undo, so a second one
        // gets the conflict.
        if (run.status != u"done")
            return ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("אפשר לבטל רק ייבוא שהושלם."));
        run.status = QStringLiteral("undone");
        unwrite(run);
        return ScriptedReply::json(200, stateOf(run));
    }
    if (what == u"reports") {
        run.inReports = r.json().value("inReports").toBool();
        // A written run's records follow the choice, but for those of a reported,
        // locked period.
        const int locked = run.written && store.mark ? store.mark(run.business, *run.records, run.inReports) : 0;
        return ScriptedReply::json(200, QJsonObject{{"inReports", run.inReports}, {"locked", locked}});
    }
    return std::nullopt;
}

// Picks the answer by the number sent. The consent test stands after the first number and before
// the rest, so the reply for an unconfigured service can be had without consent and the others
// can't.
ScriptedReply DemoImport::verify(const RecordedRequest &r) const
{
    const QJsonObject body = r.json();
    const QString number = body.value("allocationNumber").toString();
    if (number == u"000000000")
        return ScriptedReply::error(409, QStringLiteral("ita_not_configured"), QStringLiteral("לא מוגדר"));
    // The authority checks in the business's name: without its consent, nothing.
    if (!demo->itaConnected(r))
        return ScriptedReply::error(409, QStringLiteral("ita_consent_missing"), QStringLiteral("אין הסכמה"));
    if (number == u"444444444")
        return ScriptedReply::error(502, QStringLiteral("ita_unavailable"),
                                    QStringLiteral("רשות המיסים לא ענתה. נסו שוב בעוד כמה דקות."));
    if (number == u"999999999")
        return ScriptedReply::json(200, QJsonObject{{"valid", false}});
    if (number == u"123456789") {
        // The amounts agree with each other: 2250 is 18% of 12500.
        const QJsonObject invoice{{"reference", "INV-20931"}, {"invoiceDate", demoToday().addDays(-9).toString(Qt::ISODate)},
                                  {"amountBeforeVat", 12500}, {"vatAmount", 2250}};
        return ScriptedReply::json(200, QJsonObject{{"valid", true}, {"invoice", invoice}});
    }
    // Any other number is valid but comes without invoice details, so the client has nothing to
    // compare with.
    return ScriptedReply::json(200, QJsonObject{{"valid", true}});
}
