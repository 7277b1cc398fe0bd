// The demo accountant against the demo server: signing in with its address opens
// an accountant-only account with 130 client files a month (three ZIP parts, the
// second leaving a file out), and an owner's year end with problems until the
// form 6111 settings are saved.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/LocalDate.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/accountant/YearEndTexts.h"
#include "Core/ui/settings/MembersLogic.h"
#include "Core/ui/settings/UsersModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/MembersApi.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"

#include <QTest>

#include <future>

using namespace ModelTest;

class TstAccountantDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void cleanup() { AccountantFiles::shared().reset(); }

    void accountantOpensOnFiles()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        QCOMPARE(outcomeOf(app.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))), QString());
        QVERIFY(until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && !app.businesses().isEmpty(); }));
        AccountantFiles &m = AccountantFiles::shared();
        Task<bool> booting = m.boot(app);
        const bool lands = Async::waitFor(std::move(booting));
        QVERIFY(lands);
        QCOMPARE(int(m.files().size()), DemoAccountant::CLIENTS);
        QCOMPARE(accountantZipParts(int(m.files().size()), ACCOUNTANT_ZIP_PER).size(), 3);
        QVERIFY(m.on(AccountantFiles::ownerOf(app)));
        QStringList saved;
        AppStores::of(app).feature<AccountantStore>().zip(2, 3, [&saved](const QByteArray &, const QString &name) {
            saved.append(name);
            return savedNow(true);
        });
        QVERIFY(until([&] { return m.zipNote().has_value(); }));
        QCOMPARE(m.zipNote()->left.size(), 1);
        QVERIFY(saved.first().endsWith(u"-part2.zip"));
    }

    // Signed in as the accountant: a representative of the business, not its owner.
    // The users page marks the accountant's own row, not the owner's; the accountant
    // may not invite users or make API keys, and the demo refuses them when asked;
    // the owner (any other address) keeps its rights and its own row.
    void accountantIsARepresentative_data()
    {
        QTest::addColumn<bool>("accountant");
        QTest::newRow("accountant") << true;
        QTest::newRow("owner") << false;
    }
    void accountantIsARepresentative()
    {
        QFETCH(bool, accountant);
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        const QString email = accountant ? QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL) : QStringLiteral("dana@x.co");
        QCOMPARE(outcomeOf(app.login(email, QStringLiteral("x"))), QString());
        QVERIFY(until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && app.me(); }));
        QCOMPARE(app.me()->fullName == QString::fromUtf16(DemoAccountant::ACCOUNTANT_NAME), accountant);
        for (const char *right : {"users.invite", "users.manage", "documents.issue"})
            QVERIFY2(app.hasPermission(QString::fromLatin1(right)) != accountant, right);
        QVERIFY(app.hasPermission(QStringLiteral("vat.view")));
        ModelPtr<UsersModel> users(new UsersModel(app));
        users->load();
        QVERIFY(until([&] { return users->members().has_value(); }));
        QStringList mine;
        for (const MembersLogic::PermRow &row : users->rows())
            if (row.isMe)
                mine.append(row.email);
        QCOMPARE(mine, QStringList{accountant ? email : QStringLiteral("demo@pelvo.example")});
        QCOMPARE(users->canInvite(), !accountant);
        const auto refused = [&](const QString &code) { return code == (accountant ? QStringLiteral("forbidden") : QString()); };
        QVERIFY(refused(outcomeOf(apiOf<MembersApi>(app).invite(QStringLiteral("new@x.co"), QStringLiteral("bookkeeper"), false))));
        QVERIFY(refused(outcomeOf(apiOf<IntegrationsApi>(app).createApiKey(QStringLiteral("מפתח"), {QStringLiteral("documents.view")}, 30))));
    }

    // The navigation's boot: an accountant-only user is landed on the files, an
    // owner (no files) is not; and a model that goes while its boot still waits
    // for the files takes the boot with it, rather than leaving it to resume on
    // the model gone once the read ends (the list itself lives for the process).
    void navigationBootLands_data()
    {
        QTest::addColumn<bool>("accountant");
        QTest::addColumn<bool>("modelGoesFirst");
        QTest::newRow("accountant") << true << false;
        QTest::newRow("owner") << false << false;
        QTest::newRow("model goes while the files are read") << true << true;
    }
    void navigationBootLands()
    {
        QFETCH(bool, accountant);
        QFETCH(bool, modelGoesFirst);
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        QCOMPARE(outcomeOf(accountant ? app.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))
                                      : app.demoLogin()),
                 QString());
        QVERIFY(until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && !app.businesses().isEmpty(); }));
        AccountantFiles &m = AccountantFiles::shared();
        AccountantStore &store = AppStores::of(app).feature<AccountantStore>();
        int landed = 0;
        connect(&store, &AccountantStore::landOnFiles, &store, [&landed] { ++landed; });
        if (modelGoesFirst) {
            // The files are answered only once the model has gone; the transport
            // stays, so nothing but the model's end stops the boot.
            std::promise<void> gate;
            std::shared_future<void> opened = gate.get_future().share();
            f.server.also("GET", "/api/accountant/files", [opened](const RecordedRequest &) -> std::optional<ScriptedReply> {
                opened.wait();
                return std::nullopt;
            });
            store.boot();
            QVERIFY(until([&] { return !f.server.requestsTo("GET", "/api/accountant/files").isEmpty(); }));
            f.model.reset();
            gate.set_value();
            QVERIFY(f.server.waitForIdle());
            QVERIFY(settle());
            QVERIFY(!m.loaded());
            QVERIFY(!m.err());
            return;
        }
        store.boot();
        QVERIFY(until([&] { return m.loaded() || m.err(); }));
        QVERIFY(f.server.waitForIdle());
        QVERIFY(settle());
        QCOMPARE(landed, accountant ? 1 : 0);
    }

    // The last year is whole in the books; the one before starts with its first
    // document, so its form 6111 file comes after the partial-year warning.
    void ownerYearEnd()
    {
        const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        AccountantFiles &m = AccountantFiles::shared();
        Task<bool> booting = m.boot(*app);
        QVERIFY(!Async::waitFor(std::move(booting))); // an owner has no files
        QVERIFY(!m.on(AccountantFiles::ownerOf(*app)));
        ModelPtr<YearEndModel> ye(new YearEndModel(*app));
        ye->load();
        QVERIFY(until([&] { return ye->data().has_value(); }));
        QCOMPARE(ye->data()->year, qint64(2025));
        QCOMPARE(ye->data()->years, (QList<qint64>{2026, 2025})); // the years the books hold
        QVERIFY(!ye->data()->problems.isEmpty());
        QVERIFY(ye->data()->startsAt.isEmpty());
        ye->form6111({});
        QCOMPARE(ye->settings(), std::optional<bool>(true));
        QStringList saved;
        QList<QByteArray> files;
        ye->saveSettings(QStringLiteral("1234"), QStringLiteral("3"), [&](const QByteArray &bytes, const QString &name) {
            saved.append(name);
            files.append(bytes);
            return savedNow(true);
        });
        // Saved: no problems left and the year whole, so the file comes at once.
        QVERIFY(until([&] { return !saved.isEmpty(); }));
        QCOMPARE(saved.first(), QStringLiteral("6111-2025.txt"));
        QVERIFY(!ye->partial());
        QCOMPARE(totalsOfFile(files.first()), totalsOnPage(*ye->data()));

        // This year, the books' other one, held whole from its first day: the file
        // comes at once too.
        ye->pickYear(2026);
        QVERIFY(until([&] { return ye->data() && ye->data()->year == 2026; }));
        QVERIFY(ye->data()->startsAt.isEmpty());
        ye->form6111([&](const QByteArray &bytes, const QString &name) {
            saved.append(name);
            files.append(bytes);
            return savedNow(true);
        });
        QVERIFY(until([&] { return saved.size() == 2; }));
        QVERIFY(!ye->partial());
        QCOMPARE(saved.last(), QStringLiteral("6111-2026.txt"));
        QCOMPARE(totalsOfFile(files.last()), totalsOnPage(*ye->data()));
    }

    // One figure on the page and in the file: on 20 January 2026 the year's
    // income, expenses and what is not recognised carry agorot that, each rounded
    // once as the page shows them, make a taxable income a shekel from the exact
    // sum rounded.
    void formFileHoldsThePageFigures()
    {
        const DemoCalendar day(QDateTime(QDate(2026, 1, 20), QTime(7, 0), Qt::UTC));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ModelPtr<YearEndModel> ye(new YearEndModel(*app));
        ye->load();
        QVERIFY(until([&] { return ye->data().has_value(); }));
        QCOMPARE(ye->data()->year, qint64(2025));
        QList<QByteArray> files;
        ye->form6111({});
        ye->saveSettings(QStringLiteral("1234"), QStringLiteral("3"), [&](const QByteArray &bytes, const QString &) {
            files.append(bytes);
            return savedNow(true);
        });
        QVERIFY(until([&] { return !files.isEmpty(); }));
        const QStringList page = totalsOnPage(*ye->data());
        QCOMPARE(page.size(), 4);
        QCOMPARE(totalsOfFile(files.first()), page);
    }

private:
    // The year's totals as the page shows them (income, expenses, profit, taxable
    // income, in whole shekels) and as the form 6111 file's totals record holds
    // them: one figure each, whatever parts a total is rounded from.
    static QStringList totalsOnPage(const YearEndData &d)
    {
        const QList<YeRow> rows = yeSummary(d);
        QStringList out;
        for (const YeRow &r : rows)
            if (!r.sign)
                out.append(plainAmount(r.amount));
        if (out.size() == 3)
            out.append(out.last()); // nothing outside the recognised: the taxable income is the profit
        return out;
    }
    static QStringList totalsOfFile(const QByteArray &file)
    {
        QStringList out;
        for (const QByteArray &line : file.split('\n')) {
            if (!line.startsWith('T'))
                continue;
            for (int at = 1; at + 13 <= line.trimmed().size(); at += 13)
                out.append(QString::number(line.mid(at, 13).toLongLong()));
        }
        return out;
    }

    static int demoTodayYear() { return int(israelToday().year()); }
};

PELVO_TEST_MAIN(TstAccountantDemo)
#include "tst_accountantdemo.moc"
