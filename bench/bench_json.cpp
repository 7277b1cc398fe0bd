// Speed of the JSON tree against two reference libraries on one realistic server
// answer: a page of 10,000 invoice documents (about 10.8 MB). The goals, checked in
// the summary printed at the end:
//   parse:  at least 5x faster than nlohmann::json, within 3x of simdjson's DOM;
//   write:  at least 2.5x faster than nlohmann's dump, numbers kept as written.
// And one answer of names made to collide in a fixed hash (about 4.7 MB, one
// object of 2^16 members) against the same answer with random names:
//   collide: within 2x of random names (a parse stays linear).

#include "Core/Json.h"
#include "tests/core/foundation/CollidingNames.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#ifdef HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int Documents = 10000;

class AnswerMaker
{
public:
    std::string make()
    {
        out_.reserve(11u << 20);
        out_ += R"({"total":)" + std::to_string(Documents) + R"(,"page":1,"pageSize":)" + std::to_string(Documents)
            + R"(,"items":[)";
        for (int i = 0; i < Documents; ++i) {
            if (i)
                out_ += ',';
            document(i);
        }
        out_ += "]}";
        return std::move(out_);
    }

private:
    int below(int n) { return int(rng_() % unsigned(n)); }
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

    std::string hexId()
    {
        static const char digits[] = "0123456789abcdef";
        std::string s(24, '0');
        for (char &c : s)
            c = digits[below(16)];
        return s;
    }
    static std::string money(long cents)
    {
        std::string s = std::to_string(cents / 100) + '.';
        const long c = cents % 100;
        s += char('0' + c / 10);
        s += char('0' + c % 10);
        return s;
    }
    std::string date(int month, int day)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "2024-%02d-%02d", month, day);
        return buf;
    }

    void document(int i)
    {
        static const char *const types[] = {"חשבונית מס", "חשבונית מס קבלה", "קבלה", "חשבונית זיכוי"};
        static const char *const statuses[] = {"open", "closed", "cancelled"};
        static const char *const footers[] = {"תודה רבה על העסקה", "התשלום יבוצע בהעברה בנקאית",
                                              "שוטף +30", "נא לציין את מספר החשבונית בהעברה"};
        const int month = 1 + below(12);
        const int day = 1 + below(28);
        const int lines = 1 + below(5);
        const long unit = 1000 + below(400000);
        long net = 0;
        std::string body;

        out_ += '{';
        text("id", hexId());
        raw("number", std::to_string(20000 + i));
        raw("type", std::to_string(300 + below(5) * 5));
        text("typeName", pick(types));
        text("documentDate", date(month, day));
        text("dueDate", date(month, std::min(28, day + 14)));
        text("status", pick(statuses));
        raw("remarks", below(3) ? "null" : "\"לקוח קבוע\"");
        text("currency", "ILS");

        key("client");
        out_ += '{';
        client();
        endObject();
        out_ += ',';

        key("income");
        out_ += '[';
        for (int l = 0; l < lines; ++l) {
            static const char *const items[] = {"ייעוץ עסקי", "שעות פיתוח", "אחזקה חודשית", "רישיון שנתי",
                                                "הדרכה \\\"מתקדמים\\\""};
            const int quantity = 1 + below(9);
            const long price = unit / (l + 1);
            net += quantity * price;
            out_ += '{';
            text("catalogNum", "SKU-" + std::to_string(10000 + below(90000)));
            text("description", pick(items));
            raw("quantity", std::to_string(quantity));
            raw("price", money(price));
            text("priceText", money(price));
            raw("amount", money(quantity * price));
            // Appended, not prefixed: g++ 12 misreads a literal put before a temporary
            // string as an overlapping copy (-Wrestrict).
            raw("itemId", below(2) ? std::string("null") : std::string(1, '"').append(hexId()).append(1, '"'));
            endObject();
            out_ += ',';
        }
        out_.back() = ']';
        out_ += ',';

        const long vat = net * 17 / 100;
        raw("amountExcludeVat", money(net));
        raw("vat", money(vat));
        raw("vatRate", "17");
        raw("amount", money(net + vat));
        text("amountText", money(net + vat));
        raw("paid", below(3) ? "true" : "false");
        text("footer", pick(footers));
        endObject();
    }

    void client()
    {
        static const char *const first[] = {"דנה", "יוסי", "מיכל", "אבי", "רותם", "נועה", "משה", "שירה"};
        static const char *const last[] = {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "אברהם", "פרידמן"};
        static const char *const company[] = {"", "", " בע\\\"מ", " ושות'"};
        static const char *const cities[] = {"תל אביב", "ירושלים", "חיפה", "באר שבע", "רמת גן"};
        static const char *const streets[] = {"הרצל", "ז'בוטינסקי", "רוטשילד", "בן יהודה", "העצמאות"};
        text("id", hexId());
        text("name", std::string(pick(first)) + " " + pick(last) + pick(company));
        text("taxId", std::to_string(510000000 + below(9999999)));
        key("emails");
        out_ += "[\"client" + std::to_string(below(100000)) + "@example.co.il\"],";
        text("phone", "05" + std::to_string(below(10)) + "-" + std::to_string(1000000 + below(8999999)));
        text("address", std::string(pick(streets)) + " " + std::to_string(1 + below(120)));
        text("city", pick(cities));
        text("zip", std::to_string(1000000 + below(8999999)));
        text("country", "IL");
        raw("self", "false");
    }

    std::mt19937 rng_{20240315};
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
    for (auto _ : state) {
        QByteArray out = tree.description();
        benchmark::DoNotOptimize(out);
    }
    setBytes(state);
}
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond);

// What a record decoder does: a dozen getters on every document and line.
void BM_DecodeOurs(benchmark::State &state)
{
    const Json tree = JsonParser::parse(answerBytes());
    for (auto _ : state) {
        Decimal sum;
        qsizetype chars = 0;
        for (const JObj &doc : tree.asObj()->objs("items")) {
            chars += doc.text("id").size() + doc.text("typeName").size() + doc.text("documentDate").size();
            sum += doc.dec("amount").value_or(Decimal()) + doc.dec("amountText").value_or(Decimal());
            chars += doc.boolean("paid") + doc.dec("number").value_or(Decimal()).toLong();
            if (const auto client = doc.obj("client"))
                chars += client->text("name").size() + client->strings("emails").size();
            for (const JObj &line : doc.objs("income"))
                sum += line.dec("price").value_or(Decimal()) * line.dec("quantity").value_or(Decimal());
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
    for (auto _ : state) {
        std::string out = tree.dump();
        benchmark::DoNotOptimize(out);
    }
    setBytes(state);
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

// Prints the usual table, then the ratios against the goals.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The machine is shared: of repeated runs (--benchmark_repetitions) the fastest
    // is the one least disturbed by others.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double t = run.real_accumulated_time / double(run.iterations);
            auto [it, fresh] = times_.emplace(run.run_name.function_name, t);
            if (!fresh)
                it->second = std::min(it->second, t);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nanswer: %d documents, %.2f MB\n", Documents, double(answer().size()) / 1e6);
        ratio("parse: nlohmann / ours", "BM_ParseNlohmann", "BM_ParseOurs", 5.0, true);
        ratio("parse: ours / simdjson", "BM_ParseOurs", "BM_ParseSimdjson", 3.0, false);
        ratio("parse from a view: ours / simdjson", "BM_ParseOursFromView", "BM_ParseSimdjson", 0, false);
        ratio("write: nlohmann / ours", "BM_WriteNlohmann", "BM_WriteOurs", 2.5, true);
        std::printf("colliding answer: %.2f MB\n", double(collidingAnswer().size()) / 1e6);
        ratio("collide: colliding / random names", "BM_ParseCollidingNames", "BM_ParseRandomNames", 2.0, false);
    }

private:
    void ratio(const char *label, const char *top, const char *bottom, double goal, bool atLeast)
    {
        if (!times_.count(top) || !times_.count(bottom))
            return;
        const double r = times_[top] / times_[bottom];
        if (goal == 0)
            std::printf("%-40s %6.2fx\n", label, r);
        else
            std::printf("%-40s %6.2fx  (goal %s %.1fx: %s)\n", label, r, atLeast ? ">=" : "<=", goal,
                        (atLeast ? r >= goal : r <= goal) ? "met" : "MISSED");
    }

    std::map<std::string, double> times_;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
