// Client money moved from the case's sheets, walked through the models over the
// demo's law office with the write's answer lost on its way back (the line cut, or
// a gateway that gave up): a deposit, a refund to the client, a fee offset (whose
// draft is the invoice made from the money) and a movement cancelled by a counter
// entry. The case's page, the cases list and the register, all open while it
// happens, read again on their own and show the movement once; the sheet says the
// outcome is unknown while it reads the case again, which holds the movement, and
// ends as one answered would, nothing sent again, the server holding the one
// movement (and the one draft).

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/api/CasesApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/TrustModel.h"

#include <QDateTime>

#include <algorithm>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace TrustLost {

using namespace ModelTest;

const QString OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);
const QString CASE = QStringLiteral("case-1");
const QByteArray MOVE_PATH = "/api/cases/case-1/trust";
// 14 January 2027, nine in the morning in Israel.
const QDateTime DAY(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC);
const QString UNKNOWN = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

// What the open screens show of the case's client money: the page's balance and
// movements, the list's row and the register's total and lines of the case.
struct Shown
{
    Decimal page, listed, registered;
    qsizetype moves = 0, lines = 0;

    QString text() const
    {
        return QStringLiteral("%1/%2/%3 moves %4 lines %5")
            .arg(plainAmount(page), plainAmount(listed), plainAmount(registered))
            .arg(moves)
            .arg(lines);
    }
};

// The office's three screens of client money, each made once and left to follow
// the changes as the open screens do.
struct Screens
{
    ModelPtr<CaseModel> page;
    ModelPtr<CasesModel> list;
    ModelPtr<RegisterModel> reg;

    bool open(AppModel &app, Fixture &f)
    {
        page.reset(new CaseModel(app, CASE));
        list.reset(new CasesModel(app));
        reg.reset(new RegisterModel(app));
        page->load();
        list->load();
        reg->load();
        return until([&] { return page->lcase() && list->page() && reg->book() && f.server.waitForIdle(); }) && settle();
    }

    Shown shown() const
    {
        Shown s;
        if (page->lcase()) {
            s.page = page->lcase()->trust;
            s.moves = page->lcase()->moves.size();
        }
        for (const LegalCase &row : list->page().value_or(CasesPage()).cases) {
            if (row.id == CASE)
                s.listed = row.trust;
        }
        if (reg->book()) {
            for (const TrustByCase &c : reg->book()->byCase) {
                if (c.caseId == CASE)
                    s.registered = c.total;
            }
            s.lines = std::count_if(reg->book()->rows.cbegin(), reg->book()->rows.cend(),
                                    [](const RegisterRow &r) { return r.caseId == CASE; });
        }
        return s;
    }
};

// The ids of the drafts the office holds.
QStringList draftsOf(ApiCore &api)
{
    QStringList ids;
    for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(std::nullopt)).items) {
        if (d.status == u"draft")
            ids << d.id;
    }
    ids.sort();
    return ids;
}

} // namespace TrustLost

class TstTrustAnswerLost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void movementLostOnceRecordedOnce_data();
    void movementLostOnceRecordedOnce();
};

void TstTrustAnswerLost::movementLostOnceRecordedOnce_data()
{
    QTest::addColumn<QString>("kind"); // "deposit", "refund", "offset", "reverse"
    QTest::addColumn<bool>("lost");
    QTest::addColumn<CutRelay::Cut>("cut");
    for (const char *kind : {"deposit", "refund", "offset", "reverse"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, answered").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << false << CutRelay::Cut::close;
        QTest::newRow(qPrintable(QStringLiteral("%1, the line cut").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << true << CutRelay::Cut::close;
        QTest::newRow(qPrintable(QStringLiteral("%1, a gateway's 504").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << true << CutRelay::Cut::gatewayTimeout;
    }
}

// The movement of the row made from its sheet: with its answer lost the sheet says
// the outcome is unknown and stays open, while the open screens read again and
// all show the movement made; saved again, the sheet ends as if answered (its
// toast, its answer to the opener) and the case holds the movement once.
void TstTrustAnswerLost::movementLostOnceRecordedOnce()
{
    using namespace TrustLost;
    QFETCH(QString, kind);
    QFETCH(bool, lost);
    QFETCH(CutRelay::Cut, cut);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, DAY);
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThroughIn(*f, relay, OFFICE);
    QVERIFY(app);
    ApiCore &api = *f->api;
    const bool offset = kind == u"offset";
    const bool reversing = kind == u"reverse";
    if (offset)
        Async::waitFor(api.client<CasesApi>().caseFileUpload(CASE, QStringLiteral("הסכם כהן.pdf"), QString(),
                                                             QStringLiteral("application/pdf"),
                                                             QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("agreement")));
    // The movement a counter entry cancels: a deposit recorded before.
    QString deposited;
    if (reversing) {
        const CaseReply made = Async::waitFor(api.client<CasesApi>().caseTrust(
            CASE, obj({{"kind", "deposit"}, {"amount", "700"}, {"movedOn", israelToday().toString()}, {"party", "דני כהן"}})));
        QVERIFY(made.lcase && !made.lcase->moves.isEmpty());
        deposited = made.lcase->moves.first().id;
        QCOMPARE(plainAmount(made.lcase->moves.first().amount), QStringLiteral("700"));
    }
    const QStringList draftsBefore = draftsOf(api);

    Screens screens;
    QVERIFY(screens.open(*app, *f));
    const Shown before = screens.shown();
    QVERIFY2(before.page == before.listed && before.page == before.registered && before.moves == before.lines,
             qPrintable(before.text()));
    const LegalCase lcase = *screens.page->lcase();

    // What the movement leaves: the balance it moves (an offset waits for its
    // draft, so the money stays) and one line more everywhere.
    const Decimal by = kind == u"deposit" ? Decimal(500) : kind == u"refund" ? Decimal(-300) : reversing ? Decimal(-700) : Decimal();
    const QString toast = offset ? QStringLiteral("הטיוטה מוכנה להפקה")
                          : reversing ? QStringLiteral("נוספה שורה נגדית")
                                      : QStringLiteral("נרשם בפיקדון");
    const QByteArray path = reversing ? "/api/case-trust/" + deposited.toUtf8() + "/reverse" : MOVE_PATH;

    ModelPtr<TrustModel> sheet;
    ModelPtr<TrustLineModel> line;
    int answers = 0;
    std::optional<CaseReply> answer;
    const auto onDone = [&](const CaseReply &r) {
        ++answers;
        answer = r;
    };
    const auto save = [&] {
        if (sheet)
            sheet->save(onDone);
        else
            line->reverse(onDone);
    };
    CaseSheetModel *open = nullptr;
    if (reversing) {
        const auto mv = std::find_if(lcase.moves.cbegin(), lcase.moves.cend(), [&](const CaseMove &m) { return m.id == deposited; });
        QVERIFY(mv != lcase.moves.cend());
        line.reset(new TrustLineModel(*app, lcase, *mv));
        QVERIFY(line->canUndo());
        line->setWhy(QStringLiteral("נרשם פעמיים"));
        open = line.get();
    } else {
        sheet.reset(new TrustModel(*app, lcase, kind == u"deposit", kind == u"deposit" ? QStringLiteral("deposit") : QString()));
        TrustForm form = sheet->form();
        form.kind = kind;
        form.purpose = QStringLiteral("fees");
        if (offset) {
            form.offAmt = QStringLiteral("1000");
            form.notify = false;
        } else {
            form.amount = kind == u"deposit" ? QStringLiteral("500") : QStringLiteral("300");
            form.party = QStringLiteral("דני כהן");
            form.ref = QStringLiteral("4471");
        }
        sheet->setForm(form);
        open = sheet.get();
    }

    // What the line under the form said while the sheet was busy.
    QStringList said;
    connect(open, &CaseSheetModel::changed, this, [&] {
        if (open->busy() && open->error())
            said << *open->error();
    });
    if (lost)
        relay.cutNextWrite(cut, path);
    save();
    QVERIFY(until([&] { return !open->busy(); }));
    QCOMPARE(relay.cuts(), lost ? 1 : 0);
    if (lost) {
        // Said so where the user is while the sheet reads the case again; it holds
        // the movement, so the sheet ends as an answered one does, nothing sent again.
        QCOMPARE(said, QStringList{UNKNOWN});
        QCOMPARE(f->count("POST", path), 1);
        // The open screens read again on their own, and agree on what was made.
        QVERIFY(until([&] { return screens.shown().moves == before.moves + 1 && f->server.waitForIdle(); }));
        settle();
        QCOMPARE(f->count("POST", path), 1);
    }
    QCOMPARE(open->error(), std::optional<QString>());
    QCOMPARE(answers, 1);
    QVERIFY(answer && answer->lcase);
    QCOMPARE(toastText(*app), toast);

    // One state on every screen, the movement once.
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    settle();
    const Shown after = screens.shown();
    QCOMPARE(after.text(), (Shown{before.page + by, before.page + by, before.page + by, before.moves + 1, before.lines + 1}).text());
    const CaseReply held = Async::waitFor(api.client<CasesApi>().legalCase(CASE));
    QVERIFY(held.lcase);
    QCOMPARE(held.lcase->moves.size(), before.moves + 1);
    QCOMPARE(plainAmount(held.lcase->trust), plainAmount(before.page + by));
    if (reversing) {
        QCOMPARE(held.lcase->moves.first().reverses, deposited);
        QVERIFY(std::any_of(held.lcase->moves.cbegin(), held.lcase->moves.cend(),
                            [&](const CaseMove &m) { return m.id == deposited && m.reversed; }));
    }
    // An offset made one draft, the one its answer names and its movement waits for.
    QStringList drafts = draftsOf(api);
    if (offset) {
        QCOMPARE(answer->docs.size(), 1);
        QCOMPARE(held.lcase->moves.first().docId, answer->docs.first());
        QVERIFY(held.lcase->moves.first().pending);
        QVERIFY(drafts.removeOne(answer->docs.first()));
    }
    QCOMPARE(drafts, draftsBefore);

    sheet.reset();
    line.reset();
    screens = Screens();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstTrustAnswerLost)
#include "tst_trustanswerlost.moc"
