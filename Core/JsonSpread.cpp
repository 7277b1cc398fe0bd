// The reading of a long answer's longest array in parts at once on the pool's
// threads, and the sizes that decide it; each part, and the document around
// them, are read by the parser (Core/JsonParser.cpp).

#include "Core/JsonInternal.h"

#include "Core/Spread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

using namespace JsonInternal;

namespace {

// Texts below SpreadBytes (Core/JsonInternal.h) are read in one piece, and on
// two threads those below SPREAD_BYTES_TWO_THREADS; at least PART_BYTES of one
// array goes to each part. The parts are read where their nodes stay, so a reading in
// parts costs the quick pass over the whole text (its two halves at once) on
// top of one in one piece. On two threads that pass, and two readers slowing
// each other (each reads about half as fast as one alone; both fault in fresh
// room as they write), eat what the second thread gains up to about two
// megabytes: a list of 2,000 leases (1.9 MB) was shown later when read in parts
// there, one of 10,000 clients (2.8 MB) as soon, those of 5,000 cases (2.2 MB),
// 10,000 cases (4.5 MB) and 10,000 leases (9.4 MB) sooner (bench_view_rentals,
// bench_view_clients, bench_view_cases): such a machine spreads only larger texts.
constexpr qsizetype SPREAD_BYTES_TWO_THREADS = 2 * 1024 * 1024;
constexpr qsizetype PART_BYTES = 192 * 1024;

std::atomic<int> spreadDivisor{1};

} // namespace

qsizetype JsonInternal::spreadSized(qsizetype bytes)
{
    return bytes / spreadDivisor.load(std::memory_order_relaxed);
}

void JsonInternal::setSpreadDivisor(int divisor)
{
    spreadDivisor.store(std::max(divisor, 1), std::memory_order_relaxed);
}

// The document read with its longest top array in parts at once on the pool's
// threads; nothing when it is not worth it or a part does not read, and the
// caller reads the document in one piece (which reports the fault, if any).
// Entries of the room a part left unfilled stay in the store unread: a tree
// reaches its nodes through index ranges only.
std::optional<quint32> JsonInternal::readSpread(Store &store)
{
    const qsizetype size = store.input.size();
    if (size < spreadSized(Spread::threads() > 2 ? SpreadBytes : SPREAD_BYTES_TWO_THREADS) || !Spread::allowed())
        return std::nullopt;
    std::optional<TopArray> top = longestTopArrayInHalves(store.input.constData(), size);
    if (!top)
        return std::nullopt;
    const int count = Spread::parts(top->close - top->open, spreadSized(PART_BYTES));
    if (count < 2)
        return std::nullopt;
    // Cut at the first comma past each even share of the array's bytes.
    Splice splice;
    splice.open = top->open;
    splice.close = top->close;
    splice.depth = top->depth;
    std::vector<Bounds> bounds;
    qsizetype from = top->open + 1;
    Marks fromMarks = top->atOpen;
    auto addPart = [&](qsizetype to, const Marks &toMarks) {
        auto part = std::make_unique<ArrayPart>();
        part->from = from;
        part->to = to;
        part->store.input = store.input;
        splice.parts.push_back(std::move(part));
        bounds.push_back(Bounds::between(fromMarks, toMarks));
        from = to + 1;
        fromMarks = toMarks;
    };
    for (int k = 1; k < count; ++k) {
        const qsizetype target = top->open + (top->close - top->open) * k / count;
        const auto cut = std::lower_bound(top->commas.begin(), top->commas.end(), std::max(target, from));
        if (cut == top->commas.end())
            break;
        addPart(*cut, top->marks[size_t(cut - top->commas.begin())]);
    }
    // The rest, however early the commas ran out, is the last part.
    addPart(top->close, top->atClose);
    if (splice.parts.size() < 2 || !lendRoom(store, splice, bounds, size - (top->close - top->open), top->commas.size() + 1))
        return std::nullopt;
    Spread::run(int(splice.parts.size()), [&](int k) {
        ArrayPart &part = *splice.parts[size_t(k)];
        part.failed = !readPart(part, splice.depth, false, nullptr);
    });
    for (const auto &part : splice.parts) {
        if (part->failed)
            return std::nullopt;
    }
    return readSpliced(store, splice, size - (top->close - top->open));
}

// Reading in parts without the quick pass. Where the long array opens is read
// exactly (it lies near the text's start); where it may be cut is guessed from
// how its first element starts, and the parts' own reading checks each guess:
// a part that starts between two elements and reads whole elements up to the
// comma where the next part starts proves that comma lies between two
// elements too, and so on from the array's opening to its close, which the last
// part finds. Any part that does not read so (a guess that fell inside an
// element or a text, or a fault) drops the whole reading, and the quick pass's
// follows. The parts' room is bounded by the stretch's raw '[', ',' and ':'
// bytes, which a text's own can only raise.

std::optional<quint32> JsonInternal::readGuessed(Store &store)
{
    const qsizetype size = store.input.size();
    const char *text = store.input.constData();
    if (size < spreadSized(Spread::threads() > 2 ? SpreadBytes : SPREAD_BYTES_TWO_THREADS) || !Spread::allowed())
        return std::nullopt;
    const std::optional<TopArray> top = firstLongTopArray(text, size, spreadSized(GuessLongBytes), spreadSized(GuessLookBytes));
    if (!top)
        return std::nullopt;
    const int count = Spread::parts(size - top->open, spreadSized(PART_BYTES));
    const std::optional<std::vector<qsizetype>> cuts = count < 2 ? std::nullopt : guessedCuts(text, size, top->open, count);
    if (!cuts)
        return std::nullopt;
    Splice splice;
    splice.open = top->open;
    splice.depth = top->depth;
    qsizetype from = top->open + 1;
    auto addPart = [&](qsizetype to) {
        auto part = std::make_unique<ArrayPart>();
        part->from = from;
        part->to = to;
        part->store.input = store.input;
        splice.parts.push_back(std::move(part));
        from = to + 1;
    };
    for (const qsizetype cut : *cuts)
        addPart(cut);
    addPart(size); // on to the close, which its reading finds
    const int parts = int(splice.parts.size());
    // From the byte before each part (its '[' or ','), as the quick pass's marks count.
    std::vector<Bounds> bounds(static_cast<size_t>(parts));
    Spread::run(parts, [&](int k) {
        const ArrayPart &part = *splice.parts[size_t(k)];
        bounds[size_t(k)] = Bounds::ofRaw(rawMarks(text + part.from - 1, part.to - part.from + 1));
    });
    quint64 elements = 1;
    for (const Bounds &b : bounds)
        elements += b.items;
    if (!lendRoom(store, splice, bounds, top->open + 1, elements))
        return std::nullopt;
    qsizetype close = -1;
    Spread::run(parts, [&](int k) {
        ArrayPart &part = *splice.parts[size_t(k)];
        const bool last = k == parts - 1;
        part.failed = !readPart(part, splice.depth, last, last ? &close : nullptr);
    });
    for (const auto &part : splice.parts) {
        if (part->failed)
            return std::nullopt;
    }
    splice.close = close;
    return readSpliced(store, splice, top->open + 1 + size - close);
}
