/*
 * Serves an accountant's office and a business owner's year end from memory, as scripted HTTP
 * replies. install() binds the routes to handlers, which read the demo's books through callbacks;
 * apart from the accountant check given to install(), a callback left unset falls back to an empty
 * result. The monthly client list is not stored: filesOf() computes it again from the month, so
 * the list, a single file and the ZIP parts agree. The year end does hold state: saved settings
 * decide whether form 6111 can be made, and built packages are kept by business and year so that
 * parts fetched one at a time belong together.
 */
#include "tests/server/DemoAccountant.h"

#include "tests/server/DemoClients.h"
#include "tests/server/DemoFiles.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QDateTime>
#include <QUrl>

namespace {

ScriptedReply accountantOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

// The first word moves on with every client and the second after each full round of first words.
// 14 by 12 words give 168 different names, more than CLIENTS, so no two generated clients share a
// name, which is also their folder in the month's ZIP.
const char16_t *const ACCOUNTANT_FIRST[] = {u"מאפיית",  u"סטודיו",  u"מוסך",   u"קליניקת", u"משרד",   u"נגריית",
                                 u"גלריית",  u"חנות",    u"מספרת",  u"בית קפה", u"מעבדת",  u"אולפן",
                                 u"פרחי",    u"הסעות"};
const char16_t *const ACCOUNTANT_SECOND[] = {u"הכרמל",  u"שקד",    u"אורן",   u"הגליל",  u"דנה לוי", u"נחום",
                                  u"הים",    u"רימון",  u"אלון",   u"תמר",    u"יעלים",   u"צפריר"};
// Repeats act as weights: of every ten generated clients four are "osek_murshe", two "company" and
// two "osek_patur".
const char *const ACCOUNTANT_ENTITIES[] = {"osek_murshe", "osek_murshe", "company", "osek_patur", "osek_murshe",
                                "partnership", "amuta",       "osek_murshe", "company",  "osek_patur"};

// A stable number of a client and a month, for figures that vary between months.
int accountantMix(int client, const QString &month)
{
    // Unsigned arithmetic wraps by definition, so the same client and month give the same number
    // in every run. Signed overflow would be undefined.
    uint h = uint(client) * 2654435761u;
    for (QChar c : month)
        h = (h ^ c.unicode()) * 16777619u;
    // The remainder is taken while the value is unsigned, so the result lies in 0 to 99999 and the
    // callers' own remainders are not negative.
    return int(h % 100000);
}

// Agorot to shekels as text with two decimals: 845605 gives "8456.05", the width of 2 keeping the
// zero. Expects an amount that is not negative; the generated ones meet this, as expenses are at
// most 69 percent of income.
QString accountantAmount(int agorot)
{
    return QString::number(agorot / 100) + u'.' + QStringLiteral("%1").arg(agorot % 100, 2, 10, QLatin1Char('0'));
}

// The month's two-month VAT period (January–February, March–April, …).
std::pair<QString, QString> accountantPeriodOf(const QString &month)
{
    const int year = month.left(4).toInt();
    const int m = month.mid(5, 2).toInt();
    // An even month belongs to the period begun by the odd month before it: "2024-04" gives 3, so
    // the period runs from 2024-03-01 to 2024-04-30. Text that is no month yields invalid dates
    // and two empty strings.
    const int first = m % 2 == 1 ? m : m - 1;
    const QDate from(year, first, 1);
    // Stepping two months on and one day back finds the last day whatever the month's length, a
    // leap February included.
    const QDate to = from.addMonths(2).addDays(-1);
    return {from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
}

} // namespace

// The handlers capture this object, so it must stay alive and in place for as long as the server
// may call them. They look the other callbacks up when a request comes, so those may be set before
// or after this call. Calling it again resets the owner's accountants and invitations, but not
// reminders, settings or packages.
void DemoAccountant::install(TestServer &server, IsAccountant accountant)
{
    isAccountant = std::move(accountant);
    server.on("GET", "/api/accountant/files", [this](const RecordedRequest &r) { return files(r); });
    server.on("*", "/api/accountant/files/*", [this](const RecordedRequest &r) { return fileCall(r); });
    server.on("POST", "/api/accountant/zip", [this](const RecordedRequest &r) { return zip(r); });
    server.on("POST", "/api/accountant/clients/invite", [this](const RecordedRequest &r) { return invite(r); });
    accountants = {QJsonObject{{"userId", "u-cpa-1"},
                               {"fullName", QStringLiteral("רוני לוי, רו״ח")},
                               {"email", "roni@cpa-levi.co.il"},
                               {"status", "active"},
                               {"lastLoginAt", demoNow().addSecs(-3 * 3600).toString(Qt::ISODateWithMs)},
                               {"monthlyMail", true},
                               {"missingNotice", false}}};
    pending = {QJsonObject{{"id", "inv-cpa-1"},
                           {"email", "office@shaked-cpa.co.il"},
                           {"fullName", QStringLiteral("משרד שקד רואי חשבון")},
                           {"roleKey", "accountant"},
                           {"createdAt", demoToday().addDays(-4).toString(Qt::ISODate)}}};
    server.on("GET", "/api/accountant/mine", [this](const RecordedRequest &r) { return mine(r); });
    server.on("PUT", "/api/accountant/mine/*", [this](const RecordedRequest &r) { return mineSettings(r); });
    server.on("POST", "/api/members/invite", [this](const RecordedRequest &r) { return memberInvite(r); });
    // A POST on an invitation is acknowledged and changes nothing; the DELETE below is what
    // removes one.
    server.on("POST", "/api/invitations/*", [](const RecordedRequest &) { return accountantOk(QJsonObject{{"ok", true}}); });
    server.on("DELETE", "/api/invitations/*", [this](const RecordedRequest &r) {
        const QString id = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/invitations/"))));
        // An id that matches nothing removes nothing and still gets an ok, so cancelling twice
        // succeeds.
        pending.removeIf([&](const QJsonObject &i) { return i.value("id").toString() == id; });
        return accountantOk(QJsonObject{{"ok", true}});
    });
    server.on("DELETE", "/api/members/*", [this](const RecordedRequest &r) {
        const QString id = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/members/"))));
        accountants.removeIf([&](const QJsonObject &a) { return a.value("userId").toString() == id; });
        return accountantOk(QJsonObject{{"ok", true}});
    });
    server.on("GET", "/api/year-end", [this](const RecordedRequest &r) { return yearEnd(r); });
    server.on("PUT", "/api/year-end/settings", [this](const RecordedRequest &r) { return yearEndSettings(r); });
    server.on("POST", "/api/year-end/6111", [this](const RecordedRequest &r) { return yearEndFile(r, false); });
    server.on("POST", "/api/year-end/package", [this](const RecordedRequest &r) { return yearEndFile(r, true); });
}

ScriptedReply DemoAccountant::mine(const RecordedRequest &) const
{
    QJsonArray a;
    for (const QJsonObject &o : accountants)
        a.append(o);
    QJsonArray i;
    for (const QJsonObject &o : pending)
        i.append(o);
    return accountantOk(QJsonObject{{"accountants", a}, {"invitations", i}});
}

ScriptedReply DemoAccountant::mineSettings(const RecordedRequest &request)
{
    const QString id = QUrl::fromPercentEncoding(request.path().mid(int(qstrlen("/api/accountant/mine/"))));
    const QJsonObject body = request.json();
    // Iterates by reference, so the switches change in the stored list and the next mine() shows
    // them.
    for (QJsonObject &a : accountants) {
        if (a.value("userId").toString() != id)
            continue;
        for (const char *key : {"monthlyMail", "missingNotice"}) {
            // A key that is absent or not a boolean leaves its switch as it was: a body with just
            // "monthlyMail" false does not touch "missingNotice".
            if (body.value(QLatin1String(key)).isBool())
                a.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        return accountantOk(QJsonObject{{"ok", true}});
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("רואה החשבון לא נמצא."));
}

ScriptedReply DemoAccountant::memberInvite(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    const QString email = body.value("email").toString();
    // Tested before the append, so a refused address leaves the pending list unchanged.
    if (email.startsWith(u"refuse@"))
        return ScriptedReply::error(409, QStringLiteral("exists"), QStringLiteral("הכתובת הזאת כבר הוזמנה."));
    pending.append(QJsonObject{{"id", QStringLiteral("inv-%1").arg(pending.size() + 10)},
                               {"email", email},
                               {"fullName", body.value("fullName").toString()},
                               {"roleKey", body.value("roleKey").toString()},
                               {"createdAt", demoToday().toString(Qt::ISODate)}});
    return accountantOk(QJsonObject{{"ok", true}});
}

ScriptedReply DemoAccountant::yearEnd(const RecordedRequest &request)
{
    const QString asked = request.queryItem(QStringLiteral("year"));
    // Without a year the answer is for the one before the demo clock's: with the clock in 2025,
    // that is 2024. Reading the summary can also create and keep a package, through summaryOf().
    const std::optional<QJsonObject> d = summaryOf(request, asked.isEmpty() ? demoToday().year() - 1 : asked.toInt());
    if (!d)
        return ScriptedReply::error(404, QStringLiteral("no_year"), QStringLiteral("אין סיכום לשנה הזאת."));
    return accountantOk(*d);
}

std::pair<QString, int> DemoAccountant::settingsOf(const RecordedRequest &request) const
{
    // A request without a business falls back to the empty key. yearEndSettings() saves under the
    // same fallback, so what it stores is found here again.
    const std::optional<QString> business = businessOf ? businessOf(request) : std::nullopt;
    return yearSettings.value(business.value_or(QString()), {QString(), 0});
}

// The base of both the summary and the package download. It makes no package, which lets
// yearEndPackage() serve an older moment without a new offer being recorded on the way.
std::optional<QJsonObject> DemoAccountant::figuresWithSettings(const RecordedRequest &request, int year) const
{
    std::optional<QJsonObject> d = figuresOf ? figuresOf(request, year) : std::nullopt;
    if (!d)
        return std::nullopt;
    const auto [branch, kind] = settingsOf(request);
    QJsonArray problems;
    if (branch.isEmpty())
        problems.append(QStringLiteral("חסר מספר הענף"));
    if (kind == 0)
        problems.append(QStringLiteral("חסר סוג העסק"));
    // These replace whatever the figures held under the same keys. "company" and "balance" go on
    // to be the last two digits of the form's header record.
    d->insert("patur", false);
    d->insert("branch", branch);
    d->insert("kind", kind);
    d->insert("problems", problems);
    d->insert("company", false);
    d->insert("balance", false);
    return d;
}

std::optional<QJsonObject> DemoAccountant::summaryOf(const RecordedRequest &request, int year)
{
    std::optional<QJsonObject> d = figuresWithSettings(request, year);
    if (!d)
        return std::nullopt;
    // The package is built from the summary before "asOf" and "parts" are added, since both come
    // out of it.
    const KeptPackage package = offeredPackage(request, *d);
    d->insert("asOf", package.asOf);
    d->insert("parts", int(package.parts.size()));
    return d;
}

// Indexing creates an empty entry the first time a business and year are asked for. The reference
// points into the hash, so it must not be held across another call that may insert an entry.
DemoAccountant::YearPackages &DemoAccountant::packagesOf(const RecordedRequest &request, int year)
{
    const std::optional<QString> business = businessOf ? businessOf(request) : std::nullopt;
    return packages[business.value_or(QString()) + u'|' + QString::number(year)];
}

DemoAccountant::KeptPackage DemoAccountant::offeredPackage(const RecordedRequest &request, const QJsonObject &summary)
{
    const QDateTime now = demoNow().toUTC();
    // Built on every call, even when an earlier package is then returned, because comparing the
    // files is how a change in the books is noticed.
    QList<Files> parts = packageParts(request, summary, now);
    YearPackages &year = packagesOf(request, summary.value("year").toInt());
    // Walks from the newest back to the last offered package, passing over those made for an asked
    // moment. Just that one is compared, on paths and bytes: if the books go from A to B and back
    // to A, the latest offer is B and a new package is made for A.
    for (auto it = year.kept.crbegin(); it != year.kept.crend(); ++it) {
        if (!it->offered)
            continue;
        if (it->parts == parts)
            return *it;
        break;
    }
    // A moment no package of the year has had: the summary's text names one package.
    const QDateTime at = year.last.isValid() && now <= year.last ? year.last.addMSecs(1) : now;
    // On a clock standing at 10:00:00.000 the first package gets that moment, the second .001 and
    // the third .002. Two packages with the same text would be mixed up in packageAsOf(), which
    // looks them up by it.
    year.last = at;
    year.kept.append(KeptPackage{at.toString(Qt::ISODateWithMs), std::move(parts), true});
    // Drops from the front, the oldest end, so the package just added stays: a fifth one pushes
    // out the first.
    while (year.kept.size() > KEPT_PACKAGES)
        year.kept.removeFirst();
    return year.kept.last();
}

// Matching is on the text exactly as asked, not on the moment it stands for, so another spelling
// of the same moment counts as another package.
DemoAccountant::KeptPackage DemoAccountant::packageAsOf(const RecordedRequest &request, const QJsonObject &summary,
                                                        const QString &asOf, const QDateTime &at)
{
    YearPackages &year = packagesOf(request, summary.value("year").toInt());
    for (const KeptPackage &kept : std::as_const(year.kept)) {
        if (kept.asOf == asOf)
            return kept;
    }
    // Kept on the first request, so that later parts come from the same build even if the books
    // change in between. Marked as not offered, so summaries pass over it, yet it takes one of the
    // KEPT_PACKAGES places.
    year.kept.append(KeptPackage{asOf, packageParts(request, summary, at), false});
    while (year.kept.size() > KEPT_PACKAGES)
        year.kept.removeFirst();
    return year.kept.last();
}

QList<DemoAccountant::Files> DemoAccountant::packageParts(const RecordedRequest &request, const QJsonObject &summary,
                                                          const QDateTime &asOf) const
{
    // The year's records dated up to the package's moment, in Israel's calendar.
    const int year = summary.value("year").toInt();
    const QDate yearEnd(year, 12, 31);
    // The moment is turned into a local date first: 21:30 UTC on 30 June is already 1 July in
    // Israel in summer time. A moment after the year is held to 31 December, and an invalid one
    // covers the whole year.
    const QDate until = asOf.isValid() ? std::min(yearEnd, asOf.toTimeZone(DemoClock::israel()).date()) : yearEnd;
    Files files;
    // The form 6111 file, once its settings are saved, as its own download makes it.
    if (!summary.value("branch").toString().isEmpty() && summary.value("kind").toInt() != 0)
        files.append({QStringLiteral("6111-%1.txt").arg(year), sixOneOneOne(summary, taxIdOf ? taxIdOf(request) : QString())});
    // A moment before the year began gives a day in an earlier year, and then none of the
    // business's files go in.
    if (packageOf && until.year() == year)
        files += packageOf(request, year, until);
    // Starts with one empty part, so a package without files still has a part 1 and last() below
    // has something to return.
    QList<Files> parts{Files()};
    qsizetype size = 0;
    for (const auto &file : std::as_const(files)) {
        // With files of 600 KB, 500 KB, 2 MB and 10 KB each lands in its own part: 600 + 500
        // passes 1024, the third is too large to join, and nothing fits after it. The test for a
        // size above 0 stops an oversized file from leaving an empty part before it. Contents are
        // counted, not paths or archive overhead.
        if (size > 0 && size + file.second.size() > PACKAGE_PART_BYTES) {
            parts.append(Files());
            size = 0;
        }
        parts.last().append(file);
        size += file.second.size();
    }
    return parts;
}

QByteArray DemoAccountant::sixOneOneOne(const QJsonObject &summary, const QString &taxId)
{
    // Pads with zeros on the left: 42 in width 5 is "00042". A number with more digits is cut to
    // its first ones, so the record keeps its length.
    const auto digits = [](qint64 value, int width) -> QByteArray { return QByteArray::number(value).rightJustified(width, '0', true); };
    // Whole shekels, each figure rounded once (halves away from nothing).
    const auto shekelsOf = [](const QJsonValue &v) -> qint64 {
        // Amounts may come as text or as numbers: "1234.50" and 1234.5 both give 1235. A missing
        // value counts as 0.
        return qRound64(v.isString() ? v.toString().toDouble() : v.toDouble());
    };
    const auto signedDigits = [&digits](qint64 shekels) -> QByteArray {
        // The sign is written apart from the digits, so the padding cannot land in front of a
        // minus: -1234 becomes "-000000001234" and zero takes a plus.
        return QByteArray(shekels < 0 ? "-" : "+") + digits(shekels < 0 ? -shekels : shekels, 12);
    };
    const auto amount = [&](const QJsonValue &v) { return signedDigits(shekelsOf(v)); };
    QList<QByteArray> records;
    // The branch passes through a number and the padding restores its leading zero: "0123" becomes
    // 123 and then "0123" again. A kind of 7 is written "07". The record is 22 characters long.
    records.append("A" + digits(taxId.toLongLong(), 9) + digits(summary.value("year").toInt(), 4)
                   + digits(summary.value("branch").toString().toLongLong(), 4) + digits(summary.value("kind").toInt(), 2)
                   + (summary.value("company").toBool() ? "1" : "0") + (summary.value("balance").toBool() ? "1" : "0"));
    for (const QJsonValue &v : summary.value("sections").toArray())
        records.append("B" + digits(v.toObject().value("code").toInt(), 5) + amount(v.toObject().value("amount")));
    // The totals as the year-end page shows them: the profit is the income less the
    // expenses as rounded, the taxable income that profit and what is not recognised
    // as rounded, so the file and the page hold one figure each.
    const qint64 income = shekelsOf(summary.value("income"));
    const qint64 expenses = shekelsOf(summary.value("expenses"));
    // Subtracting the rounded figures keeps the line adding up: 100.40 less 50.60 gives 100 - 51 =
    // 49, where rounding the exact 49.80 would give 50.
    const qint64 profit = income - expenses;
    records.append("T" + signedDigits(income) + signedDigits(expenses) + signedDigits(profit)
                   + signedDigits(profit + shekelsOf(summary.value("excess"))));
    // The added one is this record itself: a header, three sections and the totals make five, so
    // it reads "Z00006".
    records.append("Z" + digits(records.size() + 1, 5));
    // join() puts line ends between the records, so the last one needs its own.
    return records.join("\r\n") + "\r\n";
}

ScriptedReply DemoAccountant::yearEndSettings(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    const QString b = body.value("branch").toString();
    // Refused before anything is stored, so a saved branch is not empty. The kind can still be 0
    // when the body has none, and then the summary goes on listing it as a problem.
    if (b.size() != 4)
        return ScriptedReply::error(400, QStringLiteral("bad_branch"), QStringLiteral("מספר הענף הוא ארבע ספרות"));
    const std::optional<QString> business = businessOf ? businessOf(request) : std::nullopt;
    // Replaces the business's earlier settings for all its years. Packages already kept do not
    // change; the next summary finds different files and offers a new one.
    yearSettings.insert(business.value_or(QString()), {b, body.value("kind").toInt()});
    return accountantOk(QJsonObject{{"ok", true}});
}

ScriptedReply DemoAccountant::yearEndFile(const RecordedRequest &request, bool package)
{
    const QJsonObject body = request.json();
    const QByteArray year = QByteArray::number(body.value("year").toInt());
    if (package)
        return yearEndPackage(request);
    // Checked before the summary is read, so a refusal makes no package and missing settings are
    // reported even for a year without figures.
    const auto [branch, kind] = settingsOf(request);
    if (branch.isEmpty() || kind == 0)
        return ScriptedReply::error(409, QStringLiteral("settings_missing"), QStringLiteral("חסרים פרטים לקובץ 6111."));
    // Goes through summaryOf(), so downloading the form can also renew the offered package, as
    // reading the page does.
    const std::optional<QJsonObject> summary = summaryOf(request, body.value("year").toInt());
    if (!summary)
        return ScriptedReply::error(404, QStringLiteral("no_year"), QStringLiteral("אין סיכום לשנה הזאת."));
    const QString taxId = taxIdOf ? taxIdOf(request) : QString();
    return ScriptedReply::bytes(200, sixOneOneOne(*summary, taxId), "text/plain")
        .header("Content-Disposition", "attachment; filename=\"6111-" + year + ".txt\"");
}

ScriptedReply DemoAccountant::yearEndPackage(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    const int year = body.value("year").toInt();
    const int part = body.value("part").toInt();
    const std::optional<QJsonObject> summary = figuresWithSettings(request, year);
    if (!summary)
        return ScriptedReply::error(404, QStringLiteral("no_year"), QStringLiteral("אין סיכום לשנה הזאת."));
    // The package made as of the moment its summary gave, as it was made; without one,
    // the package the summary offers now.
    const QString asked = body.value("asOf").toString();
    const QDateTime asOf = QDateTime::fromString(asked, Qt::ISODateWithMs);
    // An empty text does not parse either, so it is told apart here: empty means the current
    // offer, while text that is no moment is an error.
    if (!asked.isEmpty() && !asOf.isValid())
        return ScriptedReply::error(422, QStringLiteral("bad_as_of"), QStringLiteral("מועד החבילה אינו תקין."));
    // Both forms of the moment are passed on: the text is the key a package is kept under, the
    // parsed value limits which records go in.
    const QList<Files> parts = asked.isEmpty() ? offeredPackage(request, *summary).parts
                                               : packageAsOf(request, *summary, asked, asOf).parts;
    // Can be tested only once the package exists, as its files decide how many parts there are.
    // Parts count from 1, and a missing "part" reads as 0 and is refused.
    if (part < 1 || part > parts.size())
        return ScriptedReply::error(404, QStringLiteral("no_part"), QStringLiteral("אין חלק כזה בחבילה."));
    return ScriptedReply::bytes(200, DemoFiles::storedZip(parts.at(part - 1)), "application/zip")
        .header("Content-Disposition", "attachment; filename=\"year-end-" + QByteArray::number(year) + "-part"
                                           + QByteArray::number(part) + ".zip\"");
}

// A client depends on nothing but its index and the month, so an id taken from one call is found
// again by the next one for that month.
QList<QJsonObject> DemoAccountant::filesOf(const RecordedRequest &request, const QString &month) const
{
    QList<QJsonObject> out = booksOf ? booksOf(request, month) : QList<QJsonObject>();
    const auto [from, to] = accountantPeriodOf(month);
    // Runs until the list is full rather than over a fixed range: with two businesses from the
    // books, the generated ids go from cf-001 to cf-128. A list from the books that already has
    // CLIENTS entries or more is returned whole.
    for (int i = 0; out.size() < CLIENTS; ++i) {
        const int n = accountantMix(i, month);
        const QString entity = QString::fromLatin1(ACCOUNTANT_ENTITIES[i % std::size(ACCOUNTANT_ENTITIES)]);
        const QString name = QString::fromUtf16(ACCOUNTANT_FIRST[i % std::size(ACCOUNTANT_FIRST)]) + u' '
                             + QString::fromUtf16(ACCOUNTANT_SECOND[(i / std::size(ACCOUNTANT_FIRST)) % std::size(ACCOUNTANT_SECOND)]);
        // Amounts are in agorot. For n = 1234 the income is 800000 + 45658 = 845658, or "8456.58".
        // The expenses are 20 + 34 = 54 percent of it, 456655, and the VAT is 18 percent of the
        // difference, 70020, or "700.20". Every product stays within an int for the range of n.
        const int income = 800000 + n * 37 % 9000000;
        const int expenses = income * (20 + n % 50) / 100;
        const bool exempt = entity == u"osek_patur";
        // The flags follow from divisibility. For n = 77 both 7 and 11 divide it, so "waiting" and
        // "unbilled" are each 3 and the file is not ready. "unallocated" does not hold a file
        // back: n = 13 gives 2 there and is still ready.
        QJsonObject f{
            {"id", QStringLiteral("cf-%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
            {"name", name},
            {"entityType", entity},
            {"taxId", DemoClients::taxNumber((510000000 + i * 7919) / 10)},
            {"income", accountantAmount(income)},
            {"expenses", accountantAmount(expenses)},
            {"vatDue", exempt ? QStringLiteral("0") : accountantAmount((income - expenses) * 18 / 100)},
            {"waiting", n % 7 == 0 ? n % 5 + 1 : 0},
            {"unbilled", n % 11 == 0 ? n % 3 + 1 : 0},
            {"unallocated", n % 13 == 0 ? 2 : 0},
            {"ready", n % 7 != 0 && n % 11 != 0},
            {"vatMonths", i % 3 == 0 && !exempt ? 2 : 1},
        };
        // The same condition as for "vatMonths", so a generated file has a period exactly when it
        // reports for two months. sampleReport() takes the presence of these keys as the sign of
        // it.
        if (i % 3 == 0 && !exempt) {
            f.insert("vatFrom", from);
            f.insert("vatTo", to);
        }
        out.append(f);
    }
    return out;
}

ScriptedReply DemoAccountant::files(const RecordedRequest &request) const
{
    QJsonArray list;
    // Others get an empty list with status 200 here, whereas the calls on a single file answer
    // 403.
    if (isAccountant(request)) {
        for (const QJsonObject &f : filesOf(request, request.queryItem(QStringLiteral("month"))))
            list.append(f);
    }
    return accountantOk(QJsonObject{{"files", list}});
}

ScriptedReply DemoAccountant::fileCall(const RecordedRequest &request)
{
    if (!isAccountant(request))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין גישה לתיק הזה."));
    const QString rest = QString::fromUtf8(request.path().mid(int(qstrlen("/api/accountant/files/"))));
    const QStringList parts = rest.split(u'/');
    // Decoded after the split, so an encoded slash in an id does not break it into two parts.
    const QString id = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
    // A GET carries the month in its query, other methods in the JSON body.
    const QString month = request.method == "GET" ? request.queryItem(QStringLiteral("month"))
                                                  : request.json().value("month").toString();
    QJsonObject file;
    for (const QJsonObject &f : filesOf(request, month)) {
        if (f.value("id").toString() == id)
            file = f;
    }
    // Must come before the check below: asking for an unknown file is answered with 200 and a null
    // "file", while its reports and reminder give 404.
    if (request.method == "GET" && parts.size() == 1)
        return accountantOk(QJsonObject{{"file", file.isEmpty() ? QJsonValue() : QJsonValue(file)}});
    if (file.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא."));
    if (parts.size() == 2 && parts[1] == u"remind") {
        // A set, so a second reminder for the same file and month adds nothing and is still
        // acknowledged.
        reminded.insert(id + u'|' + month);
        return accountantOk(QJsonObject{{"ok", true}});
    }
    if (parts.size() == 3 && parts[1] == u"file") {
        const QString kind = parts[2];
        // For example "cf-001-2024-03-vat", to which the extension is added. Another kind passes
        // both tests and ends at the 404 below.
        const QByteArray base = (id + u'-' + month + u'-' + kind).toLatin1();
        if (kind == u"expenses")
            return ScriptedReply::bytes(200, clientFile(request, file, kind, month), "application/zip")
                .header("Content-Disposition", "attachment; filename=\"" + base + ".zip\"");
        if (kind == u"vat" || kind == u"pnl")
            return ScriptedReply::bytes(200, clientFile(request, file, kind, month), "application/pdf")
                .header("Content-Disposition", "attachment; filename=\"" + base + ".pdf\"");
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין כזה דוח."));
}

QByteArray DemoAccountant::clientFile(const RecordedRequest &request, const QJsonObject &file, const QString &kind,
                                      const QString &month) const
{
    const QString id = file.value("id").toString();
    QByteArray bytes = bookFileOf ? bookFileOf(request, id, kind, month) : QByteArray();
    if (!bytes.isEmpty())
        return bytes;
    // Another client has no books here: its reports set out its file, and it keeps
    // no expense documents with us.
    return kind == u"expenses" ? DemoFiles::storedZip({}) : sampleReport(file, kind, month);
}

DemoAccountant::Files DemoAccountant::clientFiles(const RecordedRequest &request, const QJsonObject &file,
                                                  const QString &month) const
{
    const QString folder = file.value("name").toString() + u'/';
    Files files{{folder + QStringLiteral("דוח מע״מ %1.pdf").arg(month), clientFile(request, file, QStringLiteral("vat"), month)},
                {folder + QStringLiteral("דוח הכנסות והוצאות %1.pdf").arg(month),
                 clientFile(request, file, QStringLiteral("pnl"), month)}};
    const QByteArray expenses = clientFile(request, file, QStringLiteral("expenses"), month);
    // An archive without entries is recognised by comparing it with a newly made empty one, which
    // relies on storedZip() giving the same bytes for the same input.
    if (expenses != DemoFiles::storedZip({}))
        files.append({folder + QStringLiteral("הוצאות %1.zip").arg(month), expenses});
    return files;
}

QString DemoAccountant::leftOutNoteName()
{
    return QStringLiteral("מה לא נכנס.txt");
}

QByteArray DemoAccountant::sampleReport(const QJsonObject &file, const QString &kind, const QString &month)
{
    const auto money = [](const QJsonValue &v) { return demoShekels(demoAgorot(v)); };
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    // The longer period applies to the VAT report alone: for April 2024 such a file shows 1 March
    // to 30 April there, while its income report covers April.
    const QDate from = kind == u"vat" && file.contains("vatFrom") ? QDate::fromString(file.value("vatFrom").toString(), Qt::ISODate)
                                                                    : first;
    const QDate to = kind == u"vat" && file.contains("vatTo") ? QDate::fromString(file.value("vatTo").toString(), Qt::ISODate)
                                                                : first.addMonths(1).addDays(-1);
    DemoPdf pdf;
    pdf.title(kind == u"vat" ? QStringLiteral("דוח מע״מ") : QStringLiteral("דוח הכנסות והוצאות"));
    pdf.line(file.value("name").toString());
    // A month that does not parse drops the period line, and the rest of the report is still made.
    if (from.isValid() && to.isValid())
        pdf.line(QStringLiteral("תקופה: %1–%2").arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy"))));
    if (kind == u"vat") {
        const qint64 due = demoAgorot(file.value("vatDue"));
        // The label carries the direction, so the amount is printed without a sign. Zero counts as
        // an amount to pay.
        pdf.row(due < 0 ? QStringLiteral("מע״מ להחזר") : QStringLiteral("מע״מ לתשלום"), demoShekels(std::abs(due)), true);
        return pdf.finish();
    }
    const qint64 profit = demoAgorot(file.value("income")) - demoAgorot(file.value("expenses"));
    pdf.heading(QStringLiteral("הכנסות, בלי מע״מ"));
    pdf.row(QStringLiteral("מחזור לפי חשבוניות"), money(file.value("income")));
    pdf.heading(QStringLiteral("הוצאות, בסכום המלא"));
    pdf.row(QStringLiteral("הוצאות לפני מע״מ"), money(file.value("expenses")));
    pdf.row(profit < 0 ? QStringLiteral("הפסד לפני מס") : QStringLiteral("רווח לפני מס"), demoShekels(std::abs(profit)), true);
    return pdf.finish();
}

ScriptedReply DemoAccountant::zip(const RecordedRequest &request) const
{
    if (!isAccountant(request))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין תיקים להורדה."));
    const QJsonObject body = request.json();
    const QString month = body.value("month").toString();
    const int part = body.value("part").toInt();
    // The part's clients in the month's list order, each with its files of the month.
    const QList<QJsonObject> clients = filesOf(request, month);
    // With 130 clients part 1 starts at 0, part 2 at 60 and part 3 at 120, which leaves 10 clients
    // for the last one. A fourth would start at 180 and is refused.
    const qsizetype first = qsizetype(part - 1) * ZIP_PART_CLIENTS;
    if (part < 1 || first >= clients.size())
        return ScriptedReply::error(404, QStringLiteral("no_part"), QStringLiteral("אין חלק כזה להורדה."));
    Files files;
    for (qsizetype i = first; i < std::min(first + ZIP_PART_CLIENTS, clients.size()); ++i)
        files += clientFiles(request, clients.at(i), month);
    // One part leaves its last file out (its last client's last report), and says so in
    // the header and in a note inside the archive.
    QJsonArray left;
    // The size test keeps a part with a single file from being left with just the note.
    if (part == PART_LEAVING_ONE_OUT && files.size() > 1) {
        // A copy, since the entry it comes from is removed two lines on and the name is still
        // needed for the header and the note.
        const QString name = files.last().first;
        const QString reason = QStringLiteral("הקובץ פגום");
        files.removeLast();
        left.append(QJsonObject{{"name", name}, {"reason", reason}});
        files.append({leftOutNoteName(), (name + QStringLiteral(": ") + reason + QStringLiteral("\r\n")).toUtf8()});
    }
    ScriptedReply reply = ScriptedReply::bytes(200, DemoFiles::storedZip(files), "application/zip")
                              .header("Content-Disposition", "attachment; filename=\"pelvo-" + month.toLatin1()
                                                                 + "-part" + QByteArray::number(part) + ".zip\"");
    // The names are in Hebrew, which a header cannot carry reliably as it is, so the JSON list is
    // sent as Base64. The header is absent when nothing was left out.
    if (!left.isEmpty())
        reply.header("X-Zip-Left-Out", QJsonDocument(left).toJson(QJsonDocument::Compact).toBase64());
    return reply;
}

ScriptedReply DemoAccountant::invite(const RecordedRequest &request)
{
    if (!isAccountant(request))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("רק רואה חשבון מזמין לקוחות."));
    const QJsonObject body = request.json();
    if (!body.value("email").toString().contains(u'@'))
        return ScriptedReply::error(400, QStringLiteral("bad_email"), QStringLiteral("כתובת המייל לא תקינה."));
    // Keeps the body as it was sent. The client list is not affected, as filesOf() does not read
    // the invitations.
    invited.append(body);
    return accountantOk(QJsonObject{{"ok", true}});
}
