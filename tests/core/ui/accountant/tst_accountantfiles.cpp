// The accountant's client files: the month values and the texts of a file, the ZIP
// parts and their labels, the landing rule, the last sign-in text; the shared list
// over the loopback server (the default month, stale answers dropped, another
// owner, failures) and the store's actions (ZIP parts with their note, the client
// invitation, also after a lost answer, a file's downloads and the reminder).

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/LocalDate.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/data/I18n.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QTest>

using namespace ModelTest;

namespace {

// Reads the text through the same AccountantFile::of the tests rely on, so a row names only the
// members it is about. A count left out leaves its problem unmentioned, as the first row of
// fileTexts_data expects.
AccountantFile fileOf(const QByteArray &json)
{
    return AccountantFile::of(parsed(json));
}

// The id is the same for every reference, so two of them in one list differ by role alone and the
// landing rule is tested on nothing else.
BusinessRef biz(const char *role)
{
    BusinessRef b;
    b.id = QStringLiteral("b");
    b.roleKey = QString::fromLatin1(role);
    return b;
}

// Rows are numbered from 0 behind the prefix, so a test can tell from an id which answer filled
// the list: filesJson(2, "new") gives new0 and new1. A count of 0 gives an empty list that is
// still valid JSON.
QByteArray filesJson(int count, const QByteArray &prefix = "f")
{
    QByteArray out = R"({"files":[)";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each row but the first, which leaves none trailing.
        if (i)
            out += ',';
        out += R"({"id":")" + prefix + QByteArray::number(i) + R"(","name":"עסק )" + QByteArray::number(i)
               + R"(","income":"100"})";
    }
    return out + "]}";
}

// A signed-in user u1 in business b1, the list empty of anyone's files.
AppModel *ready(Fixture &f)
{
    // The list outlives any one application model, so it is emptied before a new one opens;
    // otherwise files and a month of an earlier owner could answer for this one.
    AccountantFiles::shared().reset();
    if (!f.start())
        return nullptr;
    // The answers are set before the model is made, because the model starts asking as it opens. A
    // test that needs other files replaces the answer afterwards.
    scriptOpening(f.server);
    f.server.on("GET", "/api/accountant/files", json(filesJson(3)));
    f.signedIn();
    AppModel &m = f.make();
    // Phase ready alone is not enough: the list's owner is built from the user and the business,
    // so both must be there too. A null result tells of a failed start or wait, and the caller
    // checks it with QVERIFY, which cannot be used in a function that returns a value.
    return until([&] { return m.phase() == Phase::ready && m.me() && BusinessStore::of(m).business(); }) ? &m : nullptr;
}

// Taken from today in Israel, like the month the list chooses by itself, so the tests hold on
// whatever day they run. The first of the two current months is the one that has ended.
QString lastMonth()
{
    return accountantMonthsNow(israelToday()).first();
}

} // namespace

// Each slot that needs a server builds its own Fixture, so requests and toasts start from nothing.
// What lasts between slots is process-wide: the shared list, which cleanup() empties, and the
// language, which zipTexts() puts back itself.
class TstAccountantFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    // Qt Test calls this after every slot and every data row, also after a failed one, so no row
    // depends on how the one before it ended.
    void cleanup() { AccountantFiles::shared().reset(); }

    void months()
    {
        // The 31st of January checks both hard steps at once: the month before falls in the
        // earlier year, and a day that many months lack must not upset the count.
        QCOMPARE(accountantMonthsNow(LocalDate(2026, 1, 31)), (QStringList{"2025-12", "2026-01"}));
        QCOMPARE(accountantMonthsNow(LocalDate(2026, 3, 1)), (QStringList{"2026-02", "2026-03"}));
        // The older months begin where the two current ones stop. On 10 February 2026 the current
        // ones are 2026-01 and 2026-02, so this list runs from 2025-12 back 24 months to 2024-01,
        // newest first.
        const QStringList back = accountantMonthsBack(LocalDate(2026, 2, 10));
        QCOMPARE(back.size(), 24);
        QCOMPARE(back.first(), QStringLiteral("2025-12"));
        QCOMPARE(back.last(), QStringLiteral("2024-01"));
        QCOMPARE(accountantMonthsBack(LocalDate(2026, 3, 5)).first(), QStringLiteral("2026-01"));
        QCOMPARE(accountantMonthsBack(LocalDate(2026, 3, 5)).last(), QStringLiteral("2024-02"));
        // The two lists share no month; a change to the length of one has to move the start of the
        // other.
        for (const QString &now : accountantMonthsNow(LocalDate(2026, 3, 5)))
            QVERIFY(!accountantMonthsBack(LocalDate(2026, 3, 5)).contains(now));
    }

    void monthNames_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QString>("name");
        QTest::newRow("with year") << "2026-03" << true << QStringLiteral("מרץ 2026");
        QTest::newRow("without year") << "2025-12" << false << QStringLiteral("דצמבר");
        // A value that is not a four-digit year with a two-digit month from 01 to 12 comes back
        // unchanged, even though the year was asked for. The next two rows hold the same rule for
        // a short month and for empty text.
        QTest::newRow("month 13") << "2026-13" << true << "2026-13";
        QTest::newRow("one digit") << "2026-1" << true << "2026-1";
        QTest::newRow("empty") << "" << true << "";
    }
    void monthNames()
    {
        QFETCH(QString, month);
        QFETCH(bool, year);
        QFETCH(QString, name);
        QCOMPARE(accountantMonthName(month, year), name);
    }

    void fileTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("period");
        // In this column and in the period, "-" stands for no value at all; fileTexts() puts it in
        // place of an empty optional.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("ready exempt dealer")
            << QByteArray(R"({"entityType":"osek_patur","taxId":"123"})") << QStringLiteral("עוסק פטור · 123") << "-"
            << "-" << QStringList{};
        // Both dates are good here, so it is vatMonths being 1 that leaves the period out: the
        // period is told only of a report that covers more than one month.
        QTest::newRow("monthly report keeps no period")
            << QByteArray(R"({"entityType":"company","taxId":"5","vatMonths":1,"vatFrom":"2025-11-01","vatTo":"2025-12-31"})")
            << QStringLiteral("חברה · 5") << "-" << "-" << QStringList{};
        // An unknown entity type and a missing tax number leave just the separator of the type
        // line. With 3 unbilled and 5 unallocated the short text tells the unbilled alone, while
        // the list of what is missing gives a sentence to each.
        QTest::newRow("two-monthly, payments and allocations open")
            << QByteArray(R"({"entityType":"x","vatMonths":2,"vatFrom":"2025-11-01","vatTo":"2025-12-31","unbilled":3,"unallocated":5})")
            << QStringLiteral(" · ") << QStringLiteral("נובמבר-דצמבר 2025") << QStringLiteral("חסרה חשבונית של 3 תשלומים")
            << QStringList{QStringLiteral("3 תשלומים שנכנסו לבנק בינואר עדיין בלי חשבונית."),
                           QStringLiteral("5 הוצאות של ינואר צריכות מספר הקצאה.")};
        // The waiting expenses win the short text. Unbilled at -1 adds no sentence, a single
        // unallocated expense takes the singular form, and vatFrom without a two-digit month drops
        // the period although vatMonths is 2.
        QTest::newRow("unread expenses come first, negatives count for nothing")
            << QByteArray(R"({"waiting":2,"unbilled":-1,"unallocated":1,"vatMonths":2,"vatFrom":"2025-1","vatTo":"2025-12-31"})")
            << QStringLiteral(" · ") << "-" << QStringLiteral("2 הוצאות לא נקראו")
            << QStringList{QStringLiteral("2 הוצאות של ינואר עדיין לא נקראו."),
                           QStringLiteral("הוצאה אחת של ינואר צריכה מספר הקצאה.")};
    }
    void fileTexts()
    {
        QFETCH(QByteArray, json);
        const AccountantFile f = fileOf(json);
        QTEST(accountantTypeLine(f), "type");
        QTEST(accountantVatPeriod(f).value_or(QStringLiteral("-")), "period");
        QTEST(accountantWhat(f).value_or(QStringLiteral("-")), "what");
        // The month's name is passed in ready made, so the sentences do not depend on the date of
        // the run.
        QTEST(accountantMissing(f, QStringLiteral("ינואר")), "missing");
    }

    void zipParts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("lastFrom");
        QTest::addColumn<int>("lastTo");
        // With no files there is no last part, so the two zeros after the count of parts are never
        // compared.
        QTest::newRow("none") << 0 << 0 << 0 << 0;
        QTest::newRow("59") << 59 << 1 << 1 << 59;
        QTest::newRow("60") << 60 << 1 << 1 << 60;
        // The rows sit around the limit of 60 files a part: 60 still fit in one, and the 61st
        // opens a second part that holds it alone. In the same way 121 files make 1 to 60, 61 to
        // 120 and 121 to 121.
        QTest::newRow("61") << 61 << 2 << 61 << 61;
        QTest::newRow("121") << 121 << 3 << 121 << 121;
    }
    void zipParts()
    {
        QFETCH(int, count);
        const QList<AccountantZipPart> parts = accountantZipParts(count, ACCOUNTANT_ZIP_PER);
        QTEST(int(parts.size()), "parts");
        if (!parts.isEmpty()) {
            QTEST(parts.last().from, "lastFrom");
            QTEST(parts.last().to, "lastTo");
            // Parts are numbered from 1, so the last number equals the count; the server is asked
            // for a part by this number.
            QCOMPARE(parts.last().part, int(parts.size()));
        }
        // A part size of zero gives no parts at all instead of a division by zero.
        QVERIFY(accountantZipParts(5, 0).isEmpty());
    }

    void zipTexts()
    {
        // The braces hold the part's number, its first file and its last. A sole part is labelled
        // by its month and its range is not shown; a month that cannot be read appears as it was
        // given.
        QCOMPARE(accountantZipLabel({1, 1, 40}, 1, QStringLiteral("2026-03")), QStringLiteral("קבצי מרץ של כל התיקים"));
        QCOMPARE(accountantZipLabel({1, 1, 40}, 1, QStringLiteral("march")), QStringLiteral("קבצי march של כל התיקים"));
        // Once there are several parts the range takes the month's place, since the month would
        // read the same on each of them.
        QCOMPARE(accountantZipLabel({2, 61, 120}, 3, QStringLiteral("2026-03")),
                 QStringLiteral("חלק 2 מתוך 3 · תיקים 61 עד 120"));
        AccountantZipNote note{QStringLiteral("2026-03"), 1, 1, {{QStringLiteral("a.pdf"), QStringLiteral("x")}}};
        QCOMPARE(accountantZipNoteHeading(note), QStringLiteral("הקובץ הורד. קובץ אחד לא נכנס:"));
        // The file name stands between the Unicode marks that isolate its direction (U+2068 and
        // U+2069). Without them a Latin name could pull the colon and the reason out of order in a
        // right-to-left line.
        QCOMPARE(accountantZipNoteLines(note), QStringList{QStringLiteral("\u2068a.pdf\u2069: x")});
        note.part = 2;
        note.parts = 3;
        QCOMPARE(accountantZipNoteHeading(note), QStringLiteral("חלק 2 הורד. קובץ אחד לא נכנס:"));
        // The count takes its language's form.
        const struct
        {
            const char *lang;
            int left;
            QString heading;
        } counted[] = {
            {"he", 2, QStringLiteral("חלק 2 הורד. 2 קבצים לא נכנסו:")},
            {"en", 1, QStringLiteral("Part 2 was downloaded. 1 file did not fit:")},
            {"en", 3, QStringLiteral("Part 2 was downloaded. 3 files did not fit:")},
            {"ru", 2, QStringLiteral("Часть 2 скачана. Не вошли 2 файла:")},
            {"ru", 5, QStringLiteral("Часть 2 скачана. Не вошли 5 файлов:")},
            {"ar", 2, QStringLiteral("تم تنزيل الجزء 2. لم يدخل ملفان:")},
        };
        // The note stays part 2 of 3 from above, so the rows differ in language and count alone.
        // Russian needs two of them because 2 and 5 take different plural forms, and Arabic has a
        // form of its own for two.
        for (const auto &row : counted) {
            note.left.clear();
            for (int i = 0; i < row.left; ++i)
                note.left.append({QStringLiteral("a.pdf"), QStringLiteral("x")});
            I18n::use(QString::fromLatin1(row.lang));
            const QString heading = accountantZipNoteHeading(note);
            // The language is set for the whole process. The heading is kept in a variable and
            // Hebrew put back before the comparison, because a failing QCOMPARE leaves the
            // function at once and later tests would then run in the other language.
            I18n::use(QStringLiteral("he"));
            QCOMPARE(heading, row.heading);
        }
    }

    // Landing takes three things together: at least one business, at least one file, and the
    // accountant's role in every business. A single business owned keeps the user off the files,
    // as the third check shows.
    void landing()
    {
        const QList<AccountantFile> some{fileOf(R"({"id":"1"})")};
        QVERIFY(!accountantLandsOnFiles({}, some));
        QVERIFY(!accountantLandsOnFiles({biz("accountant")}, {}));
        QVERIFY(!accountantLandsOnFiles({biz("accountant"), biz("owner")}, some));
        QVERIFY(accountantLandsOnFiles({biz("accountant"), biz("accountant")}, some));
    }

    void seen_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        // "now" is 2026-03-10 12:00 local time.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        // Stamps are made from local times and written in UTC, so the expected hour and the words
        // for today and yesterday hold in whatever time zone the test runs.
        const auto iso = [](const QDateTime &t, bool ms) {
            return t.toUTC().toString(ms ? Qt::ISODateWithMs : Qt::ISODate);
        };
        // A null string stands for a stamp that was never sent; seen() turns it into an empty
        // optional. Text that is no date, as in the next row, ends in the same words.
        QTest::newRow("none") << QString() << QStringLiteral("עוד לא נכנס");
        QTest::newRow("unreadable") << "yesterday" << QStringLiteral("עוד לא נכנס");
        // The two forms of ISO time, with and without milliseconds, must both be read; Qt parses
        // them under different format flags.
        QTest::newRow("today with milliseconds")
            << iso(QDateTime(QDate(2026, 3, 10), QTime(8, 5)), true) << QStringLiteral("נכנס לאחרונה היום, 08:05");
        QTest::newRow("yesterday without")
            << iso(QDateTime(QDate(2026, 3, 9), QTime(23, 40)), false) << QStringLiteral("נכנס לאחרונה אתמול, 23:40");
        QTest::newRow("older, the stamp's own date") << "2026-02-01T10:00:00Z" << QStringLiteral("נכנס לאחרונה ב-01/02/2026");
    }
    void seen()
    {
        QFETCH(QString, stamp);
        // The same moment as in seen_data(), which cannot hand it over because it is no column.
        // The two have to be changed together.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        QTEST(accountantSeen(stamp.isNull() ? std::nullopt : std::optional<QString>(stamp), now), "text");
    }

    void loadsLastMonthForTheOwner()
    {
        Fixture f;
        AppModel *app = ready(f);
        QVERIFY(app);
        AccountantFiles &m = AccountantFiles::shared();
        // No month was picked, so the load chooses one itself and sends it with the request; the
        // next two checks compare both with the month that has ended.
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        QCOMPARE(m.month(), lastMonth());
        QCOMPARE(f.server.requestsTo("GET", "/api/accountant/files").last().queryItem("month"), lastMonth());
        QVERIFY(m.loaded());
        QCOMPARE(m.files().size(), 3);
        // The owner joins the user's id and the business's id, so a change of either one makes the
        // loaded files someone else's. The list then offers no screen, as the check with u2 shows.
        QCOMPARE(m.owner(), QStringLiteral("u1|b1"));
        QVERIFY(m.on(AccountantFiles::ownerOf(*app)));
        QVERIFY(!m.on(QStringLiteral("u2|b1")));
        // A list loaded with nothing in it offers no files screen.
        f.server.on("GET", "/api/accountant/files", json(R"({"files":[]})"));
        // The reset also forgets the month, so the load below has to choose the default again and
        // does not just keep the earlier one.
        AccountantFiles::shared().reset();
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        QCOMPARE(m.month(), lastMonth());
        QVERIFY(m.loaded());
        QVERIFY(!m.on(AccountantFiles::ownerOf(*app))); // loaded, but nothing in it
    }

    void staleAnswersAndFailures()
    {
        Fixture f;
        AppModel *app = ready(f);
        QVERIFY(app);
        AccountantFiles &m = AccountantFiles::shared();
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        // An answer for a month no longer chosen is dropped.
        f.server.on("GET", "/api/accountant/files", [](const RecordedRequest &r) {
            // The older month answers late and with five files, so if its answer were taken it
            // would overwrite the two of the newer month and show in both the size and the ids.
            if (r.queryItem(QStringLiteral("month")) == u"2024-01")
                return json(filesJson(5, "old")).after(300);
            return json(filesJson(2, "new"));
        });
        QVERIFY(m.pick(QStringLiteral("2024-01")));
        // Picking another month leaves the list not loaded at once, so files of the old month are
        // not taken for those of the new one.
        QVERIFY(!m.loaded());
        // The task is held, not waited for, so that the month can change while its answer is still
        // due. It is brought to its end below, after the newer load.
        Task<void> slow = m.load(*app);
        QVERIFY(!m.pick(QStringLiteral("2024-01"))); // the month already chosen
        QVERIFY(m.pick(QStringLiteral("2024-02")));
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        // The dropped load ends without an error: an answer that came too late is no failure to
        // report.
        QCOMPARE(outcomeOf(std::move(slow)), QString());
        QCOMPARE(m.files().size(), 2);
        QCOMPARE(m.files().first().id, QStringLiteral("new0"));
        // A failed reload keeps the list and says why.
        f.server.on("GET", "/api/accountant/files", ScriptedReply::error(503, "down", "השרת לא זמין"));
        // The load itself ends normally even on a 503; the server's words are kept in err() for
        // the page. Unlike a change of month, a failure leaves loaded() true and the two files in
        // place.
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        QCOMPARE(m.err().value_or(QString()), QStringLiteral("השרת לא זמין"));
        QVERIFY(m.loaded());
        QCOMPARE(m.files().size(), 2);
    }

    void zipPartsAndNote()
    {
        Fixture f;
        AppModel *app = ready(f);
        QVERIFY(app);
        AccountantFiles &m = AccountantFiles::shared();
        // The load comes first because it sets the month, which the store sends with each ZIP
        // request.
        QCOMPARE(outcomeOf(m.load(*app)), QString());
        AccountantStore &store = AppStores::of(*app).feature<AccountantStore>();
        // The list of files left out travels in a response header, so its JSON with Hebrew text is
        // coded in Base64 to stay plain ASCII.
        const QByteArray left = QByteArray(R"([{"name":"a.pdf","reason":"הקובץ פגום"}])").toBase64();
        // The answer is delayed so that the second press surely finds the first still running.
        f.server.on("POST", "/api/accountant/zip",
                    ScriptedReply::bytes(200, "PK", "application/zip").header("X-Zip-Left-Out", left).after(100));
        QStringList saved;
        const auto save = [&saved](const QByteArray &, const QString &name) {
            saved.append(name);
            return savedNow(true);
        };
        store.zip(2, 3, save);
        store.zip(2, 3, save); // a second press while it runs
        // The busy key carries the part's number, so one part being fetched does not mark the
        // others as busy.
        QVERIFY(store.isBusy(QStringLiteral("zip2")));
        QVERIFY(until([&] { return !store.isBusy(QStringLiteral("zip2")); }));
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/zip").size(), 1);
        const QJsonObject body = f.server.requestsTo("POST", "/api/accountant/zip").last().json();
        QCOMPARE(body.value("month").toString(), lastMonth());
        QCOMPARE(body.value("part").toInt(), 2);
        // The answer named no file, so the default name is used; the next answer brings a
        // Content-Disposition header and its name is taken instead.
        QCOMPARE(saved, QStringList{"Pelvo.zip"});
        QVERIFY(m.zipNote());
        QCOMPARE(m.zipNote()->part, 2);
        QCOMPARE(m.zipNote()->parts, 3);
        QCOMPARE(m.zipNote()->left.size(), 1);
        // With files left out the note does the telling, and no toast says that the download went
        // well.
        QCOMPARE(toastText(*app), QStringLiteral("<none>"));
        // A clean part of the same month takes the note away and says so.
        f.server.on("POST", "/api/accountant/zip",
                    ScriptedReply::bytes(200, "PK", "application/zip")
                        .header("Content-Disposition", "attachment; filename=\"m.zip\""));
        store.zip(1, 3, save);
        QVERIFY(until([&] { return !store.isBusy(QStringLiteral("zip1")); }));
        QCOMPARE(saved.last(), QStringLiteral("m.zip"));
        QVERIFY(!m.zipNote());
        QCOMPARE(toastText(*app), QStringLiteral("הקובץ הורד"));
        // A cancelled save says nothing; a refusal says the server's words.
        app->toast(QString());
        // The toast was cleared just before, so the success text of the previous download cannot
        // be mistaken for one from this cancelled save.
        store.zip(1, 3, [](const QByteArray &, const QString &) { return savedNow(false); });
        QVERIFY(until([&] { return !store.isBusy(QStringLiteral("zip1")); }));
        QVERIFY(toastText(*app) != QStringLiteral("הקובץ הורד"));
        // The page went with the save panel open: nothing is told, the note stays
        // as it was, and the part may be asked for again.
        app->toast(QStringLiteral("-"));
        store.zip(1, 3, [](const QByteArray &, const QString &) { return saveAbandoned(); });
        QVERIFY(until([&] { return !store.isBusy(QStringLiteral("zip1")); }));
        // The toast set to "-" is a marker. Pending work is let run before it is read, so a
        // message that came late would have replaced it.
        settle();
        QCOMPARE(toastText(*app), QStringLiteral("-"));
        f.server.on("POST", "/api/accountant/zip", ScriptedReply::error(409, "busy", "ההורדה לא זמינה"));
        store.zip(1, 3, save);
        // The wait is on the toast itself, because the server's own message is what a refused
        // download has to leave behind.
        QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ההורדה לא זמינה"); }));
    }

    void inviteClient()
    {
        Fixture f;
        AppModel *app = ready(f);
        QVERIFY(app);
        AccountantStore &store = AppStores::of(*app).feature<AccountantStore>();
        f.server.on("POST", "/api/accountant/clients/invite", json("{}"));
        std::optional<AccountantStore::Invite> outcome;
        // Spaces alone count as no address. The outcome is checked on the next line without a
        // wait, so this refusal must be told before the call returns, and no request may go out.
        store.inviteClient(QStringLiteral("דנה"), QStringLiteral("   "), [&](auto o) { outcome = o; });
        QVERIFY(outcome == AccountantStore::Invite::noEmail);
        QCOMPARE(toastText(*app), QStringLiteral("כתבו את המייל של הלקוח"));
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/clients/invite").size(), 0);
        // The form is marked open so that the last check can see a successful invitation close it.
        AccountantFiles::shared().setInviteOpen(true);
        outcome.reset();
        store.inviteClient(QStringLiteral("  מאפיית הכרמל "), QStringLiteral(" a@b.co "), [&](auto o) { outcome = o; });
        // Dropped because the first invitation is still on its way, which the count of one request
        // confirms. The empty callback shows that a caller may ask for no outcome.
        store.inviteClient(QStringLiteral("x"), QStringLiteral("x@b.co"), {}); // one at a time
        QVERIFY(until([&] { return outcome.has_value(); }));
        QVERIFY(*outcome == AccountantStore::Invite::sent);
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/clients/invite").size(), 1);
        const QJsonObject body = f.server.requestsTo("POST", "/api/accountant/clients/invite").last().json();
        // The name and the address are sent without the spaces around them.
        QCOMPARE(body.value("name").toString(), QStringLiteral("מאפיית הכרמל"));
        QCOMPARE(body.value("email").toString(), QStringLiteral("a@b.co"));
        QCOMPARE(toastText(*app), QStringLiteral("ההזמנה נשלחה"));
        QVERIFY(!AccountantFiles::shared().inviteOpen());
    }

    // An invitation whose answer was lost, sent after the server took it (the relay
    // drops its answer) or before (the connection reset unanswered), then sent again
    // with the name corrected and the address's case changed: the client gets the one
    // invitation, as first written, and the toast says so; another address is a new
    // invitation.
    void inviteAfterALostAnswer_data()
    {
        QTest::addColumn<bool>("made");       // the server took the lost one
        QTest::addColumn<QString>("email");   // at the second press
        QTest::addColumn<QString>("told");    // the second press's toast
        const QString asBefore = QStringLiteral("ההזמנה נשלחה כפי שנכתבה בשליחה שתשובתה לא הגיעה");
        QTest::newRow("made, the name corrected") << true << "Dana@Bakery.example" << asBefore;
        // The server never took this one, but the application cannot know that, so it must act
        // just as in the row above: repeat the first invitation and say so.
        QTest::newRow("not made, the name corrected") << false << "dana@bakery.example" << asBefore;
        QTest::newRow("made, another address") << true << "office@bakery.example" << "ההזמנה נשלחה";
    }

    void inviteAfterALostAnswer()
    {
        QFETCH(bool, made);
        QFETCH(QString, email);
        QFETCH(QString, told);
        const QByteArray path = "/api/accountant/clients/invite";
        Fixture f;
        // The relay stands between the application and the server, so an answer can be lost after
        // the server has already acted, which the server's own script cannot do.
        CutRelay relay;
        AccountantFiles::shared().reset();
        QVERIFY(f.start() && relay.start(f.server.port()));
        // The relay's address must be in the preferences before the model is made, or its requests
        // would go straight to the server. That is why this test opens the model step by step and
        // does not call ready().
        f.prefs->setText(QStringLiteral("server"), relay.baseUrl());
        scriptOpening(f.server);
        f.server.on("GET", "/api/accountant/files", json(filesJson(3)));
        f.server.on("POST", path, json("{}"));
        f.signedIn();
        AppModel &app = f.make();
        QVERIFY(until([&] { return app.phase() == Phase::ready && app.me() && BusinessStore::of(app).business(); }));
        AccountantStore &store = AppStores::of(app).feature<AccountantStore>();
        // In the first case the request goes through and its answer is cut. In the second a single
        // closed connection is queued ahead of the standing answer, so the second press is
        // answered as usual.
        if (made)
            relay.cutNextWrite(CutRelay::Cut::reset, path);
        else
            f.server.queue("POST", path, {ScriptedReply::closeConnection()});
        std::optional<AccountantStore::Invite> outcome;
        store.inviteClient(QStringLiteral("מאפיית הכרמל"), QStringLiteral("dana@bakery.example"), [&](auto o) { outcome = o; });
        // The outcome may reach the application before the server has finished, so the server must
        // be idle too before its counts are read.
        QVERIFY(until([&] { return outcome.has_value() && f.server.waitForIdle(); }));
        QVERIFY(*outcome == AccountantStore::Invite::failed);
        QVERIFY(toastText(app).startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
        // madeBy counts the invitations the server acted on, while requestsTo counts those that
        // arrived. A lost answer makes the two differ.
        QCOMPARE(f.server.madeBy("POST", path), made ? 1 : 0);

        outcome.reset();
        store.inviteClient(QStringLiteral("מאפיית הכרמל בע״מ"), email, [&](auto o) { outcome = o; });
        QVERIFY(until([&] { return outcome.has_value() && f.server.waitForIdle(); }));
        QVERIFY(*outcome == AccountantStore::Invite::sent);
        const bool same = email.compare(QStringLiteral("dana@bakery.example"), Qt::CaseInsensitive) == 0;
        // The same address ends at one invitation whether or not the first was taken: a repeat of
        // a made one is recognised, and an unmade one is made now. Another address after a made
        // one gives two.
        QCOMPARE(f.server.madeBy("POST", path), same ? 1 : (made ? 2 : 1));
        QCOMPARE(toastText(app), told);
        const QList<RecordedRequest> sent = f.server.requestsTo("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().json().value("name").toString(),
                 same ? QStringLiteral("מאפיית הכרמל") : QStringLiteral("מאפיית הכרמל בע״מ"));
        // The repeated Idempotency-Key is what lets the server recognise the second request as the
        // first. The body must then be the first one as well, so the corrected name is not sent; a
        // new address gets a new key and the new name.
        QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), same);
    }

    void fileDownloadsAndReminder()
    {
        Fixture f;
        AppModel *app = ready(f);
        QVERIFY(app);
        AccountantStore &store = AppStores::of(*app).feature<AccountantStore>();
        f.server.on("POST", "/api/accountant/files/*", ScriptedReply::bytes(200, "%PDF", "application/pdf"));
        QStringList saved;
        const auto save = [&saved](const QByteArray &, const QString &name) {
            saved.append(name);
            return savedNow(true);
        };
        // The three downloads start without waiting for each other, and the id has a space in it
        // to check that it is escaped in the path as c%201.
        for (const char *kind : {"vat", "pnl", "expenses"})
            store.download(QStringLiteral("c 1"), QStringLiteral("2026-02"), QString::fromLatin1(kind), save);
        // An id that begins with "sample-" is not asked of the server: of four calls, three
        // requests arrive and three files are saved.
        store.download(QStringLiteral("sample-1"), QStringLiteral("2026-02"), QStringLiteral("vat"), save);
        QVERIFY(until([&] { return store.busy().isEmpty(); }));
        // The downloads may end in any order, so the names are sorted before they are compared.
        saved.sort();
        QCOMPARE(saved, (QStringList{"Pelvo.zip", "pnl.pdf", "vat.pdf"}));
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/files/*").size(), 3);
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/files/c%201/file/vat").size(), 1);
        // The reminder: once asked the caller hears so; a refusal leaves it to ask again.
        std::optional<bool> asked;
        f.server.on("POST", "/api/accountant/files/c%201/remind", ScriptedReply::error(429, "limit", "כבר נשלחה תזכורת"));
        // A refusal reaches the callback as false and the toast in the server's words, so the
        // caller can leave the reminder open to another try.
        store.remind(QStringLiteral("c 1"), QStringLiteral("2026-02"), [&](bool ok) { asked = ok; });
        QVERIFY(until([&] { return asked.has_value(); }));
        QCOMPARE(*asked, false);
        QCOMPARE(toastText(*app), QStringLiteral("כבר נשלחה תזכורת"));
        // Emptied so that the next wait ends on the new answer and not on the one already there.
        asked.reset();
        f.server.on("POST", "/api/accountant/files/c%201/remind", json("{}"));
        store.remind(QStringLiteral("c 1"), QStringLiteral("2026-02"), [&](bool ok) { asked = ok; });
        QVERIFY(until([&] { return asked.has_value(); }));
        QCOMPARE(*asked, true);
        QCOMPARE(f.server.requestsTo("POST", "/api/accountant/files/c%201/remind").last().json().value("month").toString(),
                 QStringLiteral("2026-02"));
        QCOMPARE(toastText(*app), QStringLiteral("התזכורת נשלחה לבעל העסק"));
    }
};

PELVO_TEST_MAIN(TstAccountantFiles)
#include "tst_accountantfiles.moc"
