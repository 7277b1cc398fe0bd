// Translation lookups and client search at the sizes the screens meet: a table of
// a few thousand entries, a client list of a few thousand clients.
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList WORDS = {u"חשבונית"_s, u"לקוח"_s,  u"מסמך"_s,  u"תשלום"_s, u"הוצאה"_s,
                           u"דוח"_s,     u"עסק"_s,   u"סכום"_s,  u"תאריך"_s, u"קבלה"_s,
                           u"חודש"_s,    u"שנה"_s,   u"מספר"_s,  u"בנק"_s,   u"חדש"_s};

QString hebrew(int i, int words)
{
    QStringList out;
    for (int w = 0; w < words; ++w)
        out.append(WORDS.at((i * 7 + w * 3) % WORDS.size()) + QString::number((i + w) % 10, 36));
    return out.join(u' ');
}

void installTable()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QJsonObject table;
    for (int i = 0; i < 3000; ++i) {
        table.insert(hebrew(i, 1 + i % 4), QString(u"text "_s + QString::number(i)));
        if (i % 5 == 0)
            table.insert(QString(hebrew(i, 2) + u" {0}"_s), QString(u"pattern {0} "_s + QString::number(i)));
    }
    I18n::load(QString::fromUtf8(QJsonDocument(table).toJson()), u"en"_s);
    I18n::use(u"en"_s, {});
}

// What the start-up pays for a language other than Hebrew: the program's own table
// read and made ready (language switched away and back each time, so the table is
// read again).
void BM_LoadBundledTable(benchmark::State &state)
{
    for (auto _ : state) {
        I18n::load(u"{\"שלום\":\"x\"}"_s, u"ru"_s); // another table installed: English is read again
        I18n::use(u"en"_s, &I18n::bundled);
        benchmark::DoNotOptimize(I18n::lang());
    }
    I18n::use(u"he"_s, {});
}
BENCHMARK(BM_LoadBundledTable)->Unit(benchmark::kMillisecond);

// The same switch as the program makes it: the table compiled in, read in place.
void BM_LoadCompiledTable(benchmark::State &state)
{
    for (auto _ : state) {
        I18n::load(u"{\"שלום\":\"x\"}"_s, u"ru"_s);
        I18n::use(u"en"_s);
        benchmark::DoNotOptimize(I18n::lang());
    }
    I18n::use(u"he"_s, {});
}
BENCHMARK(BM_LoadCompiledTable)->Unit(benchmark::kMillisecond);

void BM_TranslateCached(benchmark::State &state)
{
    installTable();
    const QString text = hebrew(11, 3);
    I18n::t(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(I18n::t(text));
}
BENCHMARK(BM_TranslateCached);

// Each iteration a text the cache has not seen: the full lookup.
void BM_TranslateUncached(benchmark::State &state)
{
    installTable();
    int i = 0;
    for (auto _ : state) {
        const QString text = hebrew(i % 3000, 2) + u" "_s + QString::number(i) + u" · "_s + hebrew(i + 1, 3);
        ++i;
        benchmark::DoNotOptimize(I18n::t(text));
    }
}
BENCHMARK(BM_TranslateUncached);

QList<Client> someClients(int n)
{
    QList<Client> out;
    for (int i = 0; i < n; ++i) {
        Client c;
        c.id = QString::number(i);
        c.number = i + 1;
        c.name = hebrew(i, 2);
        c.phone = u"050-"_s + QString::number(1000000 + i * 37);
        c.email = u"client"_s + QString::number(i) + u"@example.com"_s;
        c.address.city = WORDS.at(i % WORDS.size());
        c.notes = hebrew(i + 3, 4);
        out.append(c);
    }
    return out;
}

void BM_VisibleClients(benchmark::State &state)
{
    const QList<Client> clients = someClients(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(visibleClients(clients, u"לקוח5"_s));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisibleClients)->Arg(5000);

void BM_VisibleClientsDigits(benchmark::State &state)
{
    const QList<Client> clients = someClients(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(visibleClients(clients, u"050 100"_s));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisibleClientsDigits)->Arg(5000);

} // namespace

BENCHMARK_MAIN();
