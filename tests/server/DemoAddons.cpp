/*
 * Answers a test server's requests for the add-on screens (API keys, online shops, automation and
 * AI connections, Google Drive backup) out of state held in memory. install binds the routes to
 * handlers; apart from the guide pictures, a handler first asks businessOf whose request it is,
 * then takes that business's state from books, which seeds it on first use, and reads or changes
 * it before replying with JSON. Connecting Drive or a WooCommerce shop takes two steps: the
 * connect call leaves a pending mark, and a later call turns it into a connection. Changes
 * therefore carry over from one request to the next, and the order of requests matters.
 */
#include "tests/server/DemoAddons.h"

#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>

namespace {

ScriptedReply addonsOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

// The common reply when businessOf finds no business for a request. connectionRemove is the
// exception: it returns no reply at all in that case.
ScriptedReply addonsSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

// Builds a UTC stamp by joining text, so time has to be in the form HH:mm:ss; it is not checked
// here. With today at 2024-03-10, addonsStamp(2, "16:20:00") gives "2024-03-08T16:20:00Z".
QString addonsStamp(int daysAgo, const char *time = "09:15:00")
{
    return demoToday().addDays(-daysAgo).toString(Qt::ISODate) + u'T' + QLatin1String(time) + u'Z';
}

// A moment of today that has already come, else that time the day before: what
// the demo has done is never later than now.
QString addonsDone(const char *time)
{
    // The trailing Z makes the parsed value a UTC moment, and QDateTime compares moments, so the
    // result holds whatever time zone demoNow uses. For "06:40:00", a clock at 05:00 UTC gives
    // yesterday's 06:40 and a clock at 07:00 UTC gives today's.
    const bool come = QDateTime::fromString(addonsStamp(0, time), Qt::ISODate) <= demoNow();
    return addonsStamp(come ? 0 : 1, time);
}

// Takes the id out of a path such as "/api/api-keys/k1". The prefix is removed by length alone,
// without comparing it, so the caller must pass the very prefix its route was registered under,
// final slash included.
QString addonsId(const RecordedRequest &r, const QString &prefix)
{
    QString rest = r.path().mid(prefix.size());
    // Anything after the id is dropped, so "w1/extra" gives "w1". Cutting comes before decoding so
    // that a slash written as %2F inside an id is not taken for the end of it.
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0)
        rest.truncate(slash);
    return QUrl::fromPercentEncoding(rest.toUtf8());
}

// Builds the part shared by all seeded orders; the caller adds "document" or "error" to suit the
// status. The amount is text, which keeps "349.90" with its last zero.
QJsonObject addonsOrder(const char *id, const char *ref, const QString &buyer, const char *amount, const char *status)
{
    return {{"id", id}, {"shop", "gal-studio.myshopify.com"}, {"order", ref}, {"kind", "order"},
            {"buyer", buyer}, {"amount", amount}, {"status", status}};
}

// The final slash matters twice: install appends "*" to this text to form the route, and addonsId
// strips it by length to reach the id. Any kind other than woo or wix falls through to Shopify, as
// in storeOf.
QString storeRoot(const QString &kind)
{
    return kind == u"woo" ? QStringLiteral("/api/woo/stores/")
           : kind == u"wix" ? QStringLiteral("/api/wix/sites/")
                            : QStringLiteral("/api/shopify/shops/");
}

// Name of the JSON array that holds the linked stores of a kind. It has to match the keys seeded
// in books, or the handlers would read an empty list and write their result under a second name.
QString storeList(const QString &kind)
{
    return kind == u"woo" ? QStringLiteral("stores") : kind == u"wix" ? QStringLiteral("sites") : QStringLiteral("shops");
}

// Shopify shops are found by their domain and the other kinds by an id. The path
// "/api/shopify/shops/gal-studio.myshopify.com" is thus matched against the "shop" field.
QString storeKey(const QString &kind)
{
    return kind == u"shopify" ? QStringLiteral("shop") : QStringLiteral("id");
}

// The connect guide's screenshots: a sketch of an app's settings window, light
// and dark (WebP, as the site keeps them).
const char SITE_LIGHT[] =
    "UklGRgoEAABXRUJQVlA4IP4DAACQOACdASrgAQ4BPp1OoEylpKMiIVZqULATiWlu4XVQxTy5CPbN6q0AbYDQ/+pJp42lzMk4P2EC"
    "unPKOWJ3d3d3d3d3d3d3NX2JQcf/cxacXuUgf/7vWLy8mPjlTQFTi7bLwTe5vl855RyxO7u7u7u7uk3GgUu/qkRkskZRSZn9ta1u"
    "2ta3bWtbtrWt21rW7anerY7T0Hw7HLE7u7u7u7u7u7rBiBVUrg4YRDHlHtx/PDwb9tDwb9s+GUdeCK06Ro5KIshA814cAhoVn9uP"
    "5sw/Lz5fzgMqGt8lazCmV78DhjcfaGuIBQ3ESok3GbobkVwbb54wvALW3eU3yZ7gbJwXBu5lQt21rW7a1slzTeDDi8AtbduFQxlJ"
    "JuPtDwVQt21rW7a1X7I3WZwjauoaEF6QnufIBQ3EAobiAUNxAN3DXBKF+POelQwZV6SxN3d3d3d3lARyxgtbhd3d3d3d3d3dzCG/"
    "+gAbp/aHHumkRsKKSNRSJA36r0libu7u7u7r3BldYHdeMS55YbMEaLV6SxN3d3deO9EG5Vnw490/s4bYJTm6DTW1rOYFaUve5zRi"
    "1RnsU//vNGMEvWZazOvSWJygI+TGpZBFvJikvhStEAD+/3cr+8U6IAAAB9YwPYQNNsBW/WM9OiP+sZ6dEf9Yz06I/6xZR4xb5ux8"
    "1Pc6CeY/0vdGjdMXXyadeKbCKOIj5wLuXNuerB0Tcm9kA3lyPtsVEfvazAUMTTxQUtTlnrWoU+NoY6c513dI3tAAAAQBBM5oabMI"
    "mMmGPD+AAAAmDUo7xn+FlYsxoSRC0mCGGj3PESSxUNAyK2MoAeGrvGNdtxFH9EV/lFQHKcPIHpHrK9HueIklihCFN3p+/3KNkCOr"
    "PZJxtyr5jYTKo56GrzACGHT+THv0kSGTqpbgH+BJnEwX7E/UuAGZDoZ6FPPZ0pJ75GCDsScwDyFfAbd9L7XixxaQ6C7N4Zrp7L+Q"
    "jYViBLRmIAbz9oIB92UBrHntAB1s5DwYfjS4E45xFzWCChe31/B7fdNUwso5HsTLPYPuVJVu2Fob9XkkYYLfXkLzsKWSRa0/OlUT"
    "jPkFtLmAAAAPmvgAAnfCkw+O52eusFnXvOdbwcj8NUltrm81wHsO5Db9MPes+VOnTQmee5iSfEG79b8v6ervo3aToVOI/JFumA+u"
    "nTivw66fpP5e7iACvDlWkV9oX1MWgMTSN01AAAqrdDE3F2JsmEynJQtsS5YWDELNyF38etKVTkAAFhjQInlcC/oY2fxiIA++orHB"
    "+NM6uOQZoKJW8v00IJ+w16OKLAis5XWO4uJai4acUrqeZGfaBPbMFuBeiVrBMjbWz9t+nCWtb8KbFCXWQAAAAAAAAA==";
const char SITE_DARK[] =
    "UklGRnoDAABXRUJQVlA4IG4DAADQOQCdASrgAQ4BPp1On00lpKKioVZqWLATiWlu4XRxte/6iv3K/IkBtgLtgp4fzX6twxd3d3d3"
    "d3d3d3d3d3d3dziCR++1C/fahfvtQv32oX77UL99qF+4RhE3AAqcXbVQHVyk404KTln5ZdkmL7SI7AbUUxCF1cGgSJGRo1IMQP+5"
    "vWcXvWcowexZorhvZ14DsfgM5+tKdJRGZz9aU6SiMzn60p0kBXYjemO95ythpKtWfeZF2Af7Ypp6hpbJ0LixVVWHctG+Osh9kUNU"
    "rZNx9gKsya3YLOui3JYu983YRjylCRqKKZj4X68ORUTT0qGgZ14chkDW31eg2+45JhidcmqhfvtQv32oX77UL99p/bokFj4+TpOy"
    "ZITfK6D9sX77UL99qF++09+5I9j7HtOeHouQhRdx66D9sX77UL99qF++xKfVeA+AsVh3LQz2tfCthtCPz2VEgEQxMzM1PTbGrMzM"
    "zMzMzMzBFV/8XY490/tDjdDx7iVHZmPTQ2qqqqqqqqqqqjwnL8MSztXc/G2hUF3d3d3d3d3d3bRYvRUjp/aHHunCujTurB8/jHiV"
    "cJWQeVJikH4KIAE71nOoQRDDyZE2spW+80aWajGM+rD2rKrvkJmZlsAA/v8pPtFWCAVRtIUJopnYRS+PDpcvQqrJSOcI3Xek+ssN"
    "o9fGy3U/xAf6xfXjIrB0eeYbD5a8U89xlrzPIybDvHum+tnv0v9ox44ydC8bxEY3WVdaottkJNeZkAAAAA1qkjTwZ3ddXFgOdYA8"
    "U7RJ4Srki8lZFRMlAe0iomSgPaRUTJQHtIqJXeegVSU0NVNRQVWM3+r5EymQe7cTG30NLHV7MfMnjdyQ7AIMS1ZeMYLswuprY0s/"
    "eCY3Ah64MzIKSWbGF8Y3KKQXr5nuslqVrBVkWKiZBkXkMceATBASgJIQQAAAWjmyJ3yX//Lpc8gnKadM/mVoI+f9iD4xVFR+2Fw3"
    "2+vtmJIKvOyLF2N2X0IbJWDMYLFJ2NMV8usL5id6dmp+OKF6RRNh54jaYHlzsPDuD0AIcjAg2ruvxs3Yg3vQMbYue4IBPKgDMwVD"
    "wBVwA6AV4clxOJTJv7sVC0hqaAfY4b0bwAQM1DMghSywVu8xMaiaUD//+NJiwEzSwHbap6IonSiidBY6IUQpRo0aSkAAAAAAAA==";

} // namespace

// The handlers capture this, so the object must stay alive and in place for as long as the server
// may call them. They also call businessOf without testing it, unlike issuedOf and rightsOf, so of
// must be callable.
void DemoAddons::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    server.on("GET", "/api/api-keys", [this](const RecordedRequest &r) { return keys(r); });
    server.on("POST", "/api/api-keys", [this](const RecordedRequest &r) { return keyCreate(r); });
    server.on("DELETE", "/api/api-keys/*", [this](const RecordedRequest &r) { return keyRevoke(r); });
    for (const char *kind : {"shopify", "woo", "wix"}) {
        const QString k = QString::fromLatin1(kind);
        const QByteArray base = "/api/" + QByteArray(kind);
        server.on("GET", base, [this, k](const RecordedRequest &r) { return store(r, k); });
        // k is captured by value, so each handler keeps the kind of its own loop pass. One set of
        // handler methods serves all three shops this way.
        server.on("PUT", storeRoot(k).toLatin1() + "*", [this, k](const RecordedRequest &r) { return storeOptions(r, k); });
        server.on("DELETE", storeRoot(k).toLatin1() + "*", [this, k](const RecordedRequest &r) { return storeUnlink(r, k); });
        server.on("POST", base + "/orders/*", [this, k](const RecordedRequest &r) { return retry(r, k); });
    }
    server.on("POST", "/api/woo/connect", [this](const RecordedRequest &r) { return wooConnect(r); });
    server.on("GET", "/api/zap/connections", [this](const RecordedRequest &r) { return zap(r); });
    server.on("GET", "/api/ai/connections", [this](const RecordedRequest &r) { return ai(r); });
    server.on("PUT", "/api/ai/connections/*", [this](const RecordedRequest &r) { return aiIssue(r); });
    // connectionRemove may return nullopt instead of a reply, unlike the handlers registered with
    // on. It searches the automation connections too, although the path names only the AI ones.
    server.also("DELETE", "/api/ai/connections/*", [this](const RecordedRequest &r) { return connectionRemove(r); });
    server.on("GET", "/site/*", [](const RecordedRequest &r) { return sitePicture(r); });
    server.on("GET", "/api/drive", [this](const RecordedRequest &r) { return driveCall(r); });
    server.on("*", "/api/drive/*", [this](const RecordedRequest &r) { return driveCall(r); });
    // This path also fits the wildcard above, where driveCall would answer 404, so this more exact
    // route has to win for a report to be made.
    server.on("POST", "/api/drive/reports", [this](const RecordedRequest &r) { return driveReport(r); });
}

// Starts a Drive connection on the given date and notes which documents already issued are not in
// the backup. Documents issued later are missing from unsaved, and savedOf counts them as saved
// for that reason. With issuedSoFar true every document known now is left out; with false only
// those dated before since are.
void DemoAddons::connectFrom(const QString &business, Books &b, const QDate &since, bool issuedSoFar)
{
    b.drive = QStringLiteral("on");
    b.since = since;
    b.unsaved.clear();
    // A disconnect has already added these reports to savedEarlier, so keeping the count would add
    // them twice after a reconnect.
    b.reportsSaved = 0;
    for (const auto &[id, date] : issuedOf ? issuedOf(business) : QList<std::pair<QString, QString>>()) {
        // The first ten characters are the date part of an ISO stamp. With since at 2024-03-01, a
        // document of "2024-02-29T10:00:00Z" goes into unsaved and one of 2024-03-01 does not.
        if (issuedSoFar || QDate::fromString(date.left(10), Qt::ISODate) < since)
            b.unsaved.insert(id);
    }
}

// Works out the number of saved files afresh at each call instead of keeping a counter, so newly
// issued documents and a new month show up by themselves. Without issuedOf, no documents are
// counted.
qint64 DemoAddons::savedOf(const QString &business, const Books &b) const
{
    // While off or pending nothing new is saved, so the total stays at what the last disconnect
    // stored.
    if (b.drive != u"on")
        return b.savedEarlier;
    qint64 documents = 0;
    for (const auto &[id, date] : issuedOf ? issuedOf(business) : QList<std::pair<QString, QString>>())
        documents += b.unsaved.contains(id) ? 0 : 1;
    // The month before's three reports, at the start of each month since it connected.
    const QDate today = demoToday();
    // Counts month starts passed, ignoring the day. From 2024-11-20 to 2025-02-03 it is 12 + 2 -
    // 11 = 3 months, hence 9 reports; within the month of connecting it is 0. The lower bound
    // keeps a since in a later month from reducing the total.
    const qint64 months = std::max(0, (today.year() - b.since.year()) * 12 + today.month() - b.since.month());
    return b.savedEarlier + documents + 3 * months + b.reportsSaved;
}

// Describes the backup for the client, but is not a plain read: a pending connection becomes
// active here. driveReport and the sync call rely on that effect too.
QJsonObject DemoAddons::driveOf(const QString &business, Books &b)
{
    if (b.drive == u"pending") // the consent given in the browser shows at the next read
        connectFrom(business, b, demoToday(), true);
    // Without a connection the reply carries no "status" at all, only the two flags that let the
    // client offer to connect.
    if (b.drive != u"on")
        return {{"configured", true}, {"canConnect", true}};
    const qint64 saved = savedOf(business, b);
    QJsonObject d{{"configured", true}, {"status", "active"}, {"email", "gal.studio@gmail.com"},
                  {"folderUrl", "https://drive.google.com/drive/folders/demo-pelvo"}, {"done", saved},
                  {"pending", 0}, {"failed", b.reportsFailed}, {"canConnect", true}, {"canPick", true}};
    // Right after a first connection nothing has been saved yet, so there is no upload time to
    // give.
    if (saved > 0)
        d.insert("lastUploadAt", addonsDone("06:40:00"));
    if (!b.lastError.isEmpty())
        d.insert("lastError", b.lastError);
    if (b.folderPicked) {
        d.insert("folderName", QStringLiteral("פלבו · סטודיו גל"));
        d.insert("folderSetAt", demoToday().toString(Qt::ISODate));
    }
    return d;
}

// Serves the bare Drive path and the paths below it. The steps below the first are told apart by
// path alone, whatever the method.
ScriptedReply DemoAddons::driveCall(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    const QString path = r.path();
    if (r.method == "GET" && path == u"/api/drive")
        return addonsOk({{"drive", driveOf(*biz, b)}});
    if (path == u"/api/drive/connect") {
        // An existing connection is left as it is. Marking it pending would make the next read run
        // connectFrom again, which would move since to today and drop the documents counted so
        // far.
        if (b.drive != u"on")
            b.drive = QStringLiteral("pending");
        return addonsOk({{"url", "https://accounts.google.com/o/oauth2/v2/auth?client_id=pelvo-demo&scope=drive.file"}});
    }
    if (path == u"/api/drive/disconnect") {
        // The total has to be stored before drive changes, because savedOf counts only while it is
        // "on". With 5 saved earlier, 10 documents, 6 monthly reports and 1 requested report,
        // savedEarlier becomes 22; in the reverse order it would stay at 5.
        b.savedEarlier = savedOf(*biz, b);
        b.drive = QStringLiteral("off");
        b.folderPicked = false;
        return addonsOk({{"message", QStringLiteral("הגיבוי ל-Google Drive נותק")}});
    }
    if (path == u"/api/drive/pick/start") {
        // The choice takes effect at once, with no later callback: the next read of the state
        // already shows the folder's name.
        b.folderPicked = true;
        return addonsOk({{"url", "https://drive.google.com/drive/picker?demo=1"}});
    }
    if (path == u"/api/drive/folder") {
        b.folderPicked = false;
        return addonsOk({{"message", QStringLiteral("הקבצים נשמרים שוב בתיקייה הרגילה")}});
    }
    // Gives the same answer as the plain read, so it also completes a pending connection.
    if (path == u"/api/drive/sync")
        return addonsOk({{"drive", driveOf(*biz, b)}});
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
}

// Saves a report for a period and replies with a list of one file. The period is checked before
// the kind, so a request wrong in both gets bad_period.
ScriptedReply DemoAddons::driveReport(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    // Called only for its effect of completing the connection; the returned object is dropped. A
    // report requested straight after the consent therefore works without a read of the state in
    // between.
    if (b.drive == u"pending")
        driveOf(*biz, b);
    if (b.drive != u"on")
        return ScriptedReply::error(409, QStringLiteral("drive_off"), QStringLiteral("הגיבוי ל-Google Drive לא מחובר."));
    const QJsonObject body = r.json();
    const QString kind = body.value("kind").toString();
    const QString period = body.value("period").toString();
    // Adding the day turns "2024-05" into 2024-05-01 and lets QDate do the checking: "2024-13" or
    // an empty period gives an invalid date.
    const QDate start = QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate);
    if (!start.isValid())
        return ScriptedReply::error(422, QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."));
    // The income summary is saved; the expense summary finds no room left, and the
    // backup's state counts the failure with its words.
    if (kind == u"expense") {
        // The request itself succeeds with status 200 and the failure stands in the file's own
        // entry. The count and the text stay in the state, and neither a disconnect nor a new
        // connection clears them.
        ++b.reportsFailed;
        b.lastError = QStringLiteral("ריכוז ההוצאות לא נשמר: אין מקום פנוי ב-Drive");
        return addonsOk({{"files", QJsonArray{QJsonObject{{"name", QStringLiteral("ריכוז הוצאות %1.pdf").arg(period)},
                                                          {"status", "failed"},
                                                          {"error", b.lastError}}}}});
    }
    QString name;
    QString url;
    if (kind == u"income") {
        name = QStringLiteral("ריכוז הכנסות %1.pdf").arg(period);
        url = QStringLiteral("https://drive.google.com/file/d/demo-income");
    } else if (kind == u"vat") {
        // A missing or non-numeric value reads as 0 and is raised to 1. Counting includes the
        // first month, hence the minus one below: start 05.2024 with 2 months ends at 06.2024, and
        // with 1 month both ends are 05.2024.
        const int months = std::max(1, body.value("months").toInt());
        name = QStringLiteral("דוח מע״מ %1–%2.pdf")
                   .arg(start.toString(QStringLiteral("MM.yyyy")), start.addMonths(months - 1).toString(QStringLiteral("MM.yyyy")));
        url = QStringLiteral("https://drive.google.com/file/d/demo-vat");
    } else {
        return ScriptedReply::error(422, QStringLiteral("bad_kind"), QStringLiteral("אין דוח כזה."));
    }
    // Reached only by the income and VAT reports, since the other branches have returned. savedOf
    // adds this count to the total.
    ++b.reportsSaved;
    return addonsOk({{"files", QJsonArray{QJsonObject{{"name", name}, {"url", url}, {"status", "done"}}}}});
}

// Returns the state of a business, seeding it the first time it is asked for. The result refers to
// the stored entry, so what a handler changes through it is there for the next request.
DemoAddons::Books &DemoAddons::books(const QString &business)
{
    auto it = byBusiness.find(business);
    if (it != byBusiness.end())
        return *it;
    Books b;
    // The three keys cover the states a client has to show: in use, expired 55 days ago, and
    // revoked 20 days ago although its expiry is still 165 days ahead. Each was given 365 days,
    // for example 60 past plus 305 to come. The revoked key was last used the day before it was
    // revoked.
    b.keys = {
        {{"id", "k1"}, {"name", QStringLiteral("חנות אונליין")}, {"prefix", "pk_live_7Hq2"},
         {"scopes", QJsonArray{"documents.view", "documents.draft", "documents.issue", "documents.send"}},
         {"createdAt", addonsStamp(60)}, {"createdBy", QStringLiteral("דנה לוי")},
         {"expiresAt", QString(demoToday().addDays(305).toString(Qt::ISODate) + QStringLiteral("T09:15:00Z"))},
         {"lastUsedAt", addonsStamp(1, "07:42:00")}},
        {{"id", "k2"}, {"name", QStringLiteral("CRM ישן")}, {"prefix", "pk_live_0aZ1"},
         {"scopes", QJsonArray{"documents.view"}}, {"createdAt", addonsStamp(420)}, {"createdBy", QStringLiteral("דנה לוי")},
         {"expiresAt", addonsStamp(55)}},
        {{"id", "k3"}, {"name", QStringLiteral("מערכת הזמנות")}, {"prefix", "pk_live_Xy9c"},
         {"scopes", QJsonArray{"documents.draft", "expenses.edit"}}, {"createdAt", addonsStamp(200)},
         {"createdBy", QStringLiteral("יוסי כהן")}, {"revokedAt", addonsStamp(20)},
         {"expiresAt", QString(demoToday().addDays(165).toString(Qt::ISODate) + QStringLiteral("T00:00:00Z"))},
         {"lastUsedAt", addonsStamp(21)}},
    };
    QJsonObject done = addonsOrder("o1", "#1052", QStringLiteral("נועה ברק"), "349.90", "done");
    done.insert("document", QJsonObject{{"id", "demo-doc-1"}, {"typeName", QStringLiteral("חשבונית מס קבלה")},
                                        {"number", "30045"}, {"emailed", true}});
    // This order is placed in both "orders" and "failed" below. The JSON arrays hold separate
    // copies, so a change to one does not reach the other and retry has to update both.
    QJsonObject stuck = addonsOrder("o2", "#1053", QStringLiteral("אורי שמש"), "120.00", "failed");
    stuck.insert("error", QStringLiteral("כתובת המייל של הקונה לא תקינה"));
    QJsonObject skipped = addonsOrder("o4", "#1055", QStringLiteral("רות אלון"), "0", "skipped");
    skipped.insert("error", QStringLiteral("הזמנה בחינם, בלי תשלום"));
    // The studio's shop is the first business's: another business has no store yet,
    // and none of the studio's orders.
    const bool studio = business == QLatin1String(DemoService::FIRST_BUSINESS);
    b.shopify = {{"on", true}, {"installUrl", "https://apps.shopify.com/pelvo"},
                 {"documentType", QStringLiteral("חשבונית מס קבלה")},
                 {"shops", studio ? QJsonArray{QJsonObject{{"shop", "gal-studio.myshopify.com"}, {"name", QStringLiteral("סטודיו גל · חנות")},
                                                           {"linkedAt", addonsStamp(90)}, {"installed", true}, {"sendEmail", true},
                                                           {"creditRefunds", true}, {"orders", 48}, {"documents", 45}, {"brandId", ""}}}
                                  : QJsonArray()},
                 {"orders", studio ? QJsonArray{done, stuck, addonsOrder("o3", "#1054", QStringLiteral("דני לוי"), "89.00", "waiting"),
                                                skipped}
                                   : QJsonArray()},
                 {"failed", studio ? QJsonArray{stuck} : QJsonArray()}};
    // The lists are present though empty, so a client finds the same fields before and after a
    // store is linked.
    b.woo = {{"on", true}, {"documentType", QStringLiteral("חשבונית מס קבלה")}, {"stores", QJsonArray()},
             {"orders", QJsonArray()}, {"failed", QJsonArray()}};
    b.wix = {{"on", true}, {"installUrl", "https://www.wix.com/app-market/pelvo"},
             {"documentType", QStringLiteral("חשבונית מס קבלה")}, {"sites", QJsonArray()}, {"orders", QJsonArray()},
             {"failed", QJsonArray()}};
    // The first demo business starts connected (its reports go to Drive), since the first
    // of the month a year back; the others not.
    if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        const QDate today = demoToday();
        // Passing false leaves out only the documents dated before that day, so a full year of
        // them counts as saved from the start. The twelve months passed add 12 * 3 = 36 reports.
        connectFrom(business, b, QDate(today.year(), today.month(), 1).addYears(-1), false);
        b.folderPicked = true;
    }
    // Ids here must differ from those of the AI connections below, because connectionRemove looks
    // through both lists with nothing but the id.
    b.zaps = {{{"id", "z1"}, {"kind", "zapier"}, {"app", "Zapier"}, {"userName", QStringLiteral("דנה לוי")},
               {"createdAt", addonsStamp(30)}, {"lastAction", QStringLiteral("חשבונית מס קבלה | 30045")}, {"lastActionAt", addonsStamp(2, "16:20:00")}},
              {{"id", "z2"}, {"kind", "make"}, {"app", "Make"}, {"userName", QStringLiteral("יוסי כהן")},
               {"createdAt", addonsStamp(12)}}};
    // One connection is the user's own and one is not, so aiIssue can be seen both accepting and
    // refusing a change.
    b.ais = {{{"id", "ai1"}, {"app", "Claude"}, {"userName", QStringLiteral("דנה לוי")}, {"mine", true}, {"canIssue", true},
               {"canBank", false}, {"createdAt", addonsStamp(45)}, {"lastUsedAt", addonsDone("08:12:00")}},
              {{"id", "ai2"}, {"app", "ChatGPT"}, {"userName", QStringLiteral("יוסי כהן")}, {"mine", false}, {"canIssue", false},
               {"canBank", false}, {"createdAt", addonsStamp(9)}}};
    // Stored only once fully seeded. The return value refers to the entry in the container and not
    // to the local b, which ends here.
    return *byBusiness.insert(business, b);
}

// Lists revoked and expired keys as well; the client tells them apart by "revokedAt" and
// "expiresAt".
ScriptedReply DemoAddons::keys(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    QJsonArray list;
    for (const QJsonObject &k : books(*biz).keys)
        list.append(k);
    return addonsOk({{"apiKeys", list}});
}

ScriptedReply DemoAddons::keyCreate(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    // The right is checked only when rightsOf has been set; without it, any signed-in request may
    // create or revoke keys.
    if (rightsOf && !rightsOf(r).contains(QStringLiteral("users.manage")))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין לך הרשאה לנהל מפתחות API."));
    const QJsonObject body = r.json();
    // Trimming comes first, so a name of spaces alone counts as empty and outer spaces do not use
    // up the 80 characters.
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty() || name.size() > 80)
        return ScriptedReply::error(422, QStringLiteral("bad_name"), QStringLiteral("צריך שם למפתח, עד 80 תווים."));
    if (body.value("scopes").toArray().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("no_scopes"), QStringLiteral("בחרו לפחות הרשאה אחת."));
    QString secret = QStringLiteral("pk_live_");
    // Leaves out I, O, l, 0 and 1, which are easily mistaken for one another when a key is read or
    // typed.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    for (int i = 0; i < 32; ++i)
        secret += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    // A missing value gives 365 days, while 0 or a negative number is raised to 1, so a new key
    // does not start out expired.
    const int days = std::max(1, body.value("days").toInt(365));
    // New keys go to the front, ahead of the seeded ones. Twelve characters are the 8 of
    // "pk_live_" plus 4 random ones, the same form as the seeded prefixes. The counter made is
    // shared by all businesses, so the ids "new1", "new2" and so on do not repeat between them.
    books(*biz).keys.prepend({{"id", QStringLiteral("new%1").arg(++made)}, {"name", name}, {"prefix", secret.left(12)},
                              {"scopes", body.value("scopes").toArray()},
                              {"createdAt", demoNow().toString(Qt::ISODate)},
                              {"createdBy", QStringLiteral("משתמש הדגמה")},
                              {"expiresAt", demoNow().addDays(days).toString(Qt::ISODate)}});
    // The only reply that carries the whole key: the state keeps just its prefix, so it cannot be
    // shown again.
    return addonsOk({{"key", secret}});
}

// Marks the key with the time instead of removing it, so it still appears in the list. Revoking it
// again replaces the time with the newer one.
ScriptedReply DemoAddons::keyRevoke(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    if (rightsOf && !rightsOf(r).contains(QStringLiteral("users.manage")))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין לך הרשאה לנהל מפתחות API."));
    const QString id = addonsId(r, QStringLiteral("/api/api-keys/"));
    for (QJsonObject &k : books(*biz).keys) {
        if (k.value("id").toString() == id) {
            k.insert("revokedAt", demoNow().toString(Qt::ISODate));
            return addonsOk({});
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המפתח לא נמצא."));
}

// Returns a reference so that the handlers' inserts land in the stored state and not in a copy.
QJsonObject &DemoAddons::storeOf(Books &b, const QString &kind)
{
    return kind == u"woo" ? b.woo : kind == u"wix" ? b.wix : b.shopify;
}

ScriptedReply DemoAddons::store(const RecordedRequest &r, const QString &kind)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    if (kind == u"woo" && !b.wooPending.isEmpty()) {
        // The consent given in the browser shows at the next read.
        QJsonArray stores = b.woo.value("stores").toArray();
        QString host = QUrl::fromUserInput(b.wooPending).host();
        stores.append(QJsonObject{{"id", QStringLiteral("w%1").arg(stores.size() + 1)}, {"url", QString(QStringLiteral("https://") + host)},
                                  {"name", host}, {"currency", "ILS"}, {"linkedAt", demoNow().toString(Qt::ISODate)},
                                  {"sendEmail", true}, {"creditRefunds", false}, {"orders", 0}, {"documents", 0}, {"brandId", ""}});
        b.woo.insert("stores", stores);
        // Without this, each further read would link the same shop once more.
        b.wooPending.clear();
    }
    return addonsOk(storeOf(b, kind));
}

// Changes the settings of one linked store. Fields absent from the body keep their value, and
// fields outside the three named below are ignored, so a client cannot alter the id or the counts
// this way.
ScriptedReply DemoAddons::storeOptions(const RecordedRequest &r, const QString &kind)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    QJsonObject &state = storeOf(b, kind);
    const QString id = addonsId(r, storeRoot(kind));
    const QJsonObject body = r.json();
    QJsonArray list = state.value(storeList(kind)).toArray();
    for (int i = 0; i < list.size(); ++i) {
        QJsonObject s = list[i].toObject();
        if (s.value(storeKey(kind)).toString() != id)
            continue;
        for (const char *key : {"sendEmail", "creditRefunds", "brandId"}) {
            if (body.contains(QLatin1String(key)))
                s.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        // toObject and toArray gave copies, so the change has to be put back twice: the store into
        // the list, then the list into the state.
        list[i] = s;
        state.insert(storeList(kind), list);
        return addonsOk({});
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("החנות לא נמצאה."));
}

// Rebuilds the list without the store. An id that is not there leaves the list as it was and still
// gets a 200, so repeating the call does no harm; the orders stay.
ScriptedReply DemoAddons::storeUnlink(const RecordedRequest &r, const QString &kind)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    QJsonObject &state = storeOf(b, kind);
    const QString id = addonsId(r, storeRoot(kind));
    QJsonArray kept;
    for (const auto &v : state.value(storeList(kind)).toArray()) {
        if (v.toObject().value(storeKey(kind)).toString() != id)
            kept.append(v);
    }
    state.insert(storeList(kind), kept);
    return addonsOk({});
}

// Turns an order into a finished one with a document, as if the second try had worked. An id that
// is not found gets an empty 200 reply, so the client has to look for "order" in the answer.
ScriptedReply DemoAddons::retry(const RecordedRequest &r, const QString &kind)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    Books &b = books(*biz);
    QJsonObject &state = storeOf(b, kind);
    const QString id = addonsId(r, QStringLiteral("/api/") + kind + QStringLiteral("/orders/"));
    QJsonArray orders = state.value("orders").toArray();
    for (int i = 0; i < orders.size(); ++i) {
        QJsonObject o = orders[i].toObject();
        if (o.value("id").toString() != id)
            continue;
        o.insert("status", "done");
        o.remove("error");
        // The document type comes from the store's own state, so the order shows the type set for
        // that kind of shop.
        o.insert("document", QJsonObject{{"id", "demo-doc-retry"}, {"typeName", state.value("documentType").toString()},
                                         {"number", "30046"}, {"emailed", false}});
        orders[i] = o;
        state.insert("orders", orders);
        // The seeded failed list holds only order o2, so once that has been retried nothing is
        // left in it.
        state.insert("failed", QJsonArray());
        return addonsOk({{"order", o}});
    }
    return addonsOk({});
}

ScriptedReply DemoAddons::wooConnect(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    const QString url = r.json().value("url").toString().trimmed();
    const QUrl address = QUrl::fromUserInput(url);
    // fromUserInput accepts an address without a scheme, and the dot rules out single words:
    // "shop" is refused and "shop.example.co.il" passes.
    if (address.host().isEmpty() || !address.host().contains(u'.'))
        return ScriptedReply::error(422, QStringLiteral("bad_url"), QStringLiteral("זו לא נראית כתובת של חנות. כתבו למשל shop.example.co.il"));
    // No store is added yet; store does that when the WooCommerce state is next read. A second
    // connect call before then replaces the first address.
    books(*biz).wooPending = url;
    const QString consent = QStringLiteral("https://") + address.host() + QStringLiteral("/wc-auth/v1/authorize?app_name=Pelvo");
    return addonsOk({{"authorizeUrl", consent}});
}

ScriptedReply DemoAddons::zap(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    QJsonArray list;
    for (const QJsonObject &z : books(*biz).zaps)
        list.append(z);
    return addonsOk({{"on", true}, {"connections", list}, {"zapierUrl", "https://zapier.com/apps/pelvo/integrations"},
                     {"makeUrl", "https://www.make.com/en/integrations/pelvo"}});
}

// Removes a connection of either sort by its id. An unknown id or a request without a business
// gives nullopt, which leaves the reply to the caller.
std::optional<ScriptedReply> DemoAddons::connectionRemove(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return std::nullopt;
    const QString id = addonsId(r, QStringLiteral("/api/ai/connections/"));
    // Pointers let one loop search both stored lists and remove from them in place; looping over
    // the lists by value would change copies only.
    for (QList<QJsonObject> *list : {&books(*biz).zaps, &books(*biz).ais}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if ((*list)[i].value("id").toString() == id) {
                // Returning right after the removal matters, since the later elements have moved
                // down and i no longer fits them.
                list->removeAt(i);
                return addonsOk({});
            }
        }
    }
    return std::nullopt;
}

ScriptedReply DemoAddons::ai(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    QJsonArray list;
    for (const QJsonObject &c : books(*biz).ais)
        list.append(c);
    // The address ends in the business id, so each business is given its own.
    return addonsOk({{"connections", list}, {"url", QString(QStringLiteral("https://mcp.pelvo.co.il/b/") + *biz)},
                     {"canIssue", true}, {"canBank", false}});
}

ScriptedReply DemoAddons::aiIssue(const RecordedRequest &r)
{
    const auto biz = businessOf(r);
    if (!biz)
        return addonsSignedOut();
    const QString id = addonsId(r, QStringLiteral("/api/ai/connections/"));
    for (QJsonObject &c : books(*biz).ais) {
        if (c.value("id").toString() != id)
            continue;
        // The id is looked up before ownership, so an unknown one gets 404 and another user's
        // connection gets 403.
        if (!c.value("mine").toBool())
            return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("רק מי שחיבר את האפליקציה יכול לשנות את זה."));
        // A missing or non-boolean value reads as false, so such a request turns issuing off.
        c.insert("canIssue", r.json().value("canIssue").toBool());
        return addonsOk({});
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("החיבור לא נמצא."));
}

// Needs neither a business nor any state, so the pictures load without signing in. Every accepted
// name gets one of the same two images.
ScriptedReply DemoAddons::sitePicture(const RecordedRequest &r)
{
    // Every screenshot of the guide but ChatGPT's fourth step, which the site lacks.
    const QString file = r.path().mid(6);
    if (!file.endsWith(u".webp") || file.startsWith(u"chatgpt-4-"))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
    // The theme is read from the end of the name: "claude-1-dark.webp" gets the dark sketch, and
    // any other accepted name the light one.
    const bool dark = file.endsWith(u"-dark.webp");
    return ScriptedReply::bytes(200, QByteArray::fromBase64(dark ? SITE_DARK : SITE_LIGHT), "image/webp");
}
