// Speed of the JSON tree against two reference libraries on the anchor's input: a
// generated answer of 10,000 invoice documents (about 10.8 MB) in the shape the
// anchor figures were measured on. Ours, simdjson's DOM parser (its parser object
// made once and reused) and nlohmann build and destroy their trees in the same
// process and run, pinned to one core, 5 repetitions by default, the median of
// each in wall time kept. The goals, checked in the summary printed at the end:
//   parse:  within 1.5x of simdjson's DOM (time ours / time simdjson <= 1.5);
//   write:  at least 8x nlohmann's dump (MB/s of output), numbers kept as written.
// And one answer of names made to collide in a fixed hash (about 4.7 MB, one
// object of 2^16 members) against the same answer with random names:
//   collide: within 2x of random names (a parse stays linear).
// Build with -DCMAKE_BUILD_TYPE=Release; run build/bench/bench_json.

#include "Core/Json.h"
#include "bench/MedianReporter.h"
#include "tests/core/CollidingNames.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#ifdef HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <sched.h>
#include <vector>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int Documents = 10000;

// The anchor's input (its shape is described beside the anchor figures): a compact
// answer of an invoicing list endpoint, {"documents":[...]}, every document with the
// same 26 members in the same order, about 1,080 bytes each, Hebrew texts, some
// escaped quotes and line breaks. Deterministic, integer arithmetic only.
class AnswerMaker
{
public:
    std::string make()
    {
        out_.reserve(size_t(Documents) * 1100 + 64);
        out_ += R"({"documents":[)";
        for (int i = 0; i < Documents; ++i) {
            if (i)
                out_ += ',';
            document(i);
        }
        out_ += "]}";
        return std::move(out_);
    }

private:
    // splitmix64: the same numbers on every machine and compiler.
    quint64 next()
    {
        quint64 z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    template<size_t N>
    const char *pick(const char *const (&list)[N]) { return list[below(int(N))]; }

    void key(const char *name)
    {
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    void text(const char *name, const std::string &value)
    {
        key(name);
        out_ += '"';
        out_ += value;
        out_ += "\",";
    }
    void raw(const char *name, const std::string &value)
    {
        key(name);
        out_ += value;
        out_ += ',';
    }
    void endObject() { out_.back() = '}'; }

    std::string hex(int n)
    {
        static const char digits[] = "0123456789abcdef";
        std::string s(size_t(n), '0');
        for (char &c : s)
            c = digits[below(16)];
        return s;
    }
    static std::string money(long long cents)
    {
        std::string s = std::to_string(cents / 100) + '.';
        const long long c = cents % 100;
        s += char('0' + c / 10);
        s += char('0' + c % 10);
        return s;
    }
    static std::string two(int n)
    {
        return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
    }
    std::string date(int month, int day) { return "2024-" + two(month) + '-' + two(day); }

    void document(int i)
    {
        static const char *const types[] = {"305", "320", "330", "400", "405"};
        static const char *const descriptions[] = {
            "ייעוץ עסקי לחודש ינואר", "פיתוח אתר תדמית ודף נחיתה", "אחזקה חודשית של מערכות המחשוב",
            "הדרכת צוות המכירות", "עיצוב לוגו ושפה גרפית", "שירותי הנהלת חשבונות לרבעון"};
        static const char *const remarks[] = {
            "התשלום יבוצע בהעברה בנקאית עד סוף החודש", "לפי הצעת המחיר שאושרה בטלפון",
            "נא לציין את מספר החשבונית בהעברה", "הלקוח ביקש \\\"חשבונית מרוכזת\\\" לכל השנה",
            "תודה רבה!\\nנשמח לעבוד איתכם שוב"};
        const int month = 1 + below(12);
        const int day = 1 + below(28);
        const bool dollars = below(10) == 0;
        long long net = 0;

        out_ += '{';
        text("id", hex(32));
        raw("number", std::to_string(20000 + i));
        raw("type", pick(types));
        raw("status", std::to_string(below(3)));
        text("documentDate", date(month, day));
        text("dueDate", date(month, std::min(28, day + 14)));
        raw("paymentTerms", std::to_string(below(4) * 30));
        text("creationDate", date(month, day) + 'T' + two(below(24)) + ':' + two(below(60)) + ':' + two(below(60)) + "+02:00");
        text("lang", below(5) ? "he" : "en");
        text("currency", dollars ? "USD" : "ILS");
        raw("currencyRate", dollars ? money(350 + below(40)) : std::string("1"));
        // The lines first, for the totals; written after the client.
        const int lineCount = 1 + below(5);
        std::string lines = "[";
        for (int l = 0; l < lineCount; ++l) {
            static const char *const items[] = {"שעות ייעוץ", "רישיון שנתי לתוכנה", "אחזקה חודשית", "הדרכה למתקדמים",
                                                "עיצוב גרפי", "שעות פיתוח"};
            const int quantity = 1 + below(9);
            const long long unit = 1000 + below(400000);
            net += quantity * unit;
            if (l)
                lines += ',';
            lines += R"({"description":")";
            lines += pick(items);
            lines += R"(","quantity":)" + std::to_string(quantity) + R"(,"unitPrice":)" + money(unit)
                + R"(,"vatRate":0.18})";
        }
        lines += ']';
        const long long vat = net * 18 / 100;
        raw("amountExcludeVat", money(net));
        raw("vat", money(vat));
        raw("amount", money(net + vat));
        text("amountOpened", money(below(3) ? 0 : net + vat));
        text("amountLocal", money(net + vat));
        text("description", pick(descriptions));
        if (below(5) < 3)
            raw("remarks", "null");
        else
            text("remarks", pick(remarks));
        raw("signed", below(2) ? "true" : "false");
        raw("cancelled", below(20) ? "false" : "true");
        raw("rounding", below(3) ? "false" : "true");
        if (below(10) < 3)
            text("allocationNumber", std::to_string(100000000 + below(899999999)));
        else
            raw("allocationNumber", "null");
        raw("externalId", "null");

        key("client");
        out_ += '{';
        client();
        endObject();
        out_ += ',';
        raw("lines", lines);
        out_ += R"("url":{"he":"https://app.pelvo.co.il/d/)" + hex(24) + R"("}})";
    }

    void client()
    {
        static const char *const names[] = {"אורן שירותי מחשוב", "כהן את לוי", "מזרחי יזמות", "פרץ ובניו",
                                            "ביטון הפקות", "אברהם ייעוץ", "פרידמן תכנון"};
        static const char *const cities[] = {"תל אביב", "ירושלים", "חיפה", "באר שבע", "רמת גן", "פתח תקווה"};
        text("id", hex(24));
        std::string name = pick(names);
        if (below(100) < 74)
            name += " בע\\\"מ";
        text("name", name);
        text("taxId", std::to_string(510000000 + below(9999999)));
        key("emails");
        out_ += "[\"client" + std::to_string(below(100000)) + "@example.co.il\"],";
        text("city", pick(cities));
        text("country", "IL");
        raw("self", "false");
    }

    quint64 state_ = 20240315;
    std::string out_;
};

const std::string &answer()
{
    static const std::string text = AnswerMaker().make();
    return text;
}

const QByteArray &answerBytes()
{
    static const QByteArray bytes = QByteArray::fromStdString(answer());
    return bytes;
}

void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer().size()));
}

void BM_ParseOurs(benchmark::State &state)
{
    const QByteArray &bytes = answerBytes();
    for (auto _ : state) {
        Json tree = JsonParser::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    setBytes(state);
}
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond);

// The same parse from a borrowed view, which first copies the bytes.
void BM_ParseOursFromView(benchmark::State &state)
{
    const QByteArrayView bytes(answer().data(), qsizetype(answer().size()));
    for (auto _ : state) {
        Json tree = JsonParser::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    setBytes(state);
}
BENCHMARK(BM_ParseOursFromView)->Unit(benchmark::kMillisecond);

void BM_WriteOurs(benchmark::State &state)
{
    const Json tree = JsonParser::parse(answerBytes());
    qsizetype written = 0;
    for (auto _ : state) {
        QByteArray out = tree.description();
        written = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(written)); // bytes of output
}
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond);

// What a record decoder does: a dozen getters on every document and line.
void BM_DecodeOurs(benchmark::State &state)
{
    const Json tree = JsonParser::parse(answerBytes());
    for (auto _ : state) {
        Decimal sum;
        qsizetype chars = 0;
        for (const JObj &doc : tree.asObj()->objs("documents")) {
            chars += doc.text("id").size() + doc.text("description").size() + doc.text("documentDate").size();
            sum += doc.dec("amount").value_or(Decimal()) + doc.dec("amountOpened").value_or(Decimal());
            chars += doc.boolean("signed") + doc.dec("number").value_or(Decimal()).toLong();
            if (const auto client = doc.obj("client"))
                chars += client->text("name").size() + client->strings("emails").size();
            for (const JObj &line : doc.objs("lines"))
                sum += line.dec("unitPrice").value_or(Decimal()) * line.dec("quantity").value_or(Decimal());
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    setBytes(state);
}
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);

// Hash flooding: names that share one FNV-1a hash, then names of the same
// length drawn at random.
const QByteArray &collidingAnswer()
{
    static const QByteArray bytes = CollidingNames::object(CollidingNames::make(16));
    return bytes;
}

const QByteArray &randomNamesAnswer()
{
    static const QByteArray bytes = [] {
        std::vector<std::string> names = CollidingNames::make(16);
        std::mt19937 rng(7);
        for (std::string &name : names) {
            for (size_t i = 1; i < name.size(); ++i)
                name[i] = char('a' + rng() % 26);
        }
        return CollidingNames::object(names);
    }();
    return bytes;
}

void BM_ParseCollidingNames(benchmark::State &state)
{
    const QByteArray &bytes = collidingAnswer();
    for (auto _ : state) {
        Json tree = JsonParser::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseCollidingNames)->Unit(benchmark::kMillisecond);

void BM_ParseRandomNames(benchmark::State &state)
{
    const QByteArray &bytes = randomNamesAnswer();
    for (auto _ : state) {
        Json tree = JsonParser::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseRandomNames)->Unit(benchmark::kMillisecond);

#ifdef HAVE_NLOHMANN
void BM_ParseNlohmann(benchmark::State &state)
{
    const std::string &text = answer();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    setBytes(state);
}
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond);

void BM_WriteNlohmann(benchmark::State &state)
{
    const nlohmann::json tree = nlohmann::json::parse(answer());
    size_t written = 0;
    for (auto _ : state) {
        std::string out = tree.dump();
        written = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(written)); // bytes of output
}
BENCHMARK(BM_WriteNlohmann)->Unit(benchmark::kMillisecond);
#endif

#ifdef HAVE_SIMDJSON
void BM_ParseSimdjson(benchmark::State &state)
{
    const simdjson::padded_string text(answer());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element tree;
        if (parser.parse(text).get(tree) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the answer");
        benchmark::DoNotOptimize(tree);
    }
    setBytes(state);
}
BENCHMARK(BM_ParseSimdjson)->Unit(benchmark::kMillisecond);
#endif

// The generated input beside the anchor's own figures, to show it has its shape.
struct Shape
{
    long numbers = 0, strings = 0, booleans = 0, nulls = 0, objects = 0, arrays = 0;

    void walk(const Json &j)
    {
        switch (j.kind()) {
        case Json::Kind::Num: ++numbers; break;
        case Json::Kind::Str: ++strings; break;
        case Json::Kind::Bool: ++booleans; break;
        case Json::Kind::Null: ++nulls; break;
        case Json::Kind::Arr:
            ++arrays;
            for (const Json &e : j.asArr()->list())
                walk(e);
            break;
        case Json::Kind::Obj:
            ++objects;
            for (const auto &[name, value] : j.asObj()->entries())
                walk(value);
            break;
        }
    }
};

void printShape()
{
    const std::string &text = answer();
    Shape shape;
    shape.walk(JsonParser::parse(answerBytes()));
    long nonAscii = 0;
    for (const char c : text)
        nonAscii += uchar(c) >= 0x80;
    long quotes = 0, breaks = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        quotes += text[i + 1] == '"';
        breaks += text[i + 1] == 'n';
        ++i;
    }
    std::printf("\ninput: %d documents, %.2f MB, %.0f bytes a document (anchor: 10,000, about 10.8 MB, 1,081)\n", Documents,
                double(text.size()) / 1e6, double(text.size()) / Documents);
    std::printf("  %ld numbers, %ld strings, %ld booleans, %ld nulls, %ld objects, %ld arrays\n", shape.numbers,
                shape.strings, shape.booleans, shape.nulls, shape.objects, shape.arrays);
    std::printf("  (anchor: 170,042 numbers, 197,038 strings, 40,000 booleans, 22,976 nulls, 60,015 objects, 20,001 arrays)\n");
    std::printf("  %.1f %% non-ASCII bytes, %ld escaped quotes, %ld \\n escapes (anchor: 15.5 %%, 8,160, 816)\n\n",
                100.0 * double(nonAscii) / double(text.size()), quotes, breaks);
}

// Prints the usual table, then the ratios against the goals. Each contender's time
// is its median repetition in wall time (pinned, so on the same core), the
// anchors measured in the same run.
class RatioReporter : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printShape();
        ratio("parse: ours / simdjson DOM", "BM_ParseOurs", "BM_ParseSimdjson", 1.5, false);
        ratio("write: nlohmann / ours", "BM_WriteNlohmann", "BM_WriteOurs", 8.0, true);
        ratio("parse: nlohmann / ours", "BM_ParseNlohmann", "BM_ParseOurs", 0, true);
        ratio("parse from a view: ours / simdjson DOM", "BM_ParseOursFromView", "BM_ParseSimdjson", 0, false);
        std::printf("colliding answer: %.2f MB\n", double(collidingAnswer().size()) / 1e6);
        ratio("collide: colliding / random names", "BM_ParseCollidingNames", "BM_ParseRandomNames", 2.0, false);
    }

private:
    void ratio(const char *label, const char *top, const char *bottom, double goal, bool atLeast)
    {
        const auto a = median(top);
        const auto b = median(bottom);
        if (!a || !b)
            return;
        const double r = *a / *b;
        if (goal == 0)
            std::printf("%-40s %6.2fx\n", label, r);
        else
            std::printf("%-40s %6.2fx  (goal %s %.1fx: %s)\n", label, r, atLeast ? ">=" : "<=", goal,
                        (atLeast ? r >= goal : r <= goal) ? "met" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The writer must give the answer back byte for byte: it is compact, and every
    // number must keep its literal.
    if (JsonParser::parse(answerBytes()).description() != answerBytes()) {
        std::fprintf(stderr, "the tree does not write the answer back unchanged\n");
        return 1;
    }
    // One core for every contender, the one this thread runs on now: the ratios
    // then compare the same core's speed.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        std::fprintf(stderr, "bench_json: could not pin to one core; figures are noisier\n");
    // Five repetitions unless asked otherwise, the contenders' runs interleaved at
    // random so that a busy spell of the machine falls on all alike; the median
    // of each is compared.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given)
        args.push_back(repetitions.data());
    args.push_back(interleaved.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
