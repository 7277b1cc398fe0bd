// The reading of a text in parts while it is written (Core/JsonArriving.h).

#include "Core/JsonArriving.h"

#include "Core/JsonInternal.h"
#include "Core/Spread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

using namespace JsonInternal;

namespace {

// Reading a text in parts while it is written: readGuessed's (JsonParser.cpp)
// reading, its cuts guessed and its parts' room lent one after another, in
// order, each as soon as the text it looks at is in. As readGuessed's, a part
// checks its guessed cut by reading whole elements up to it; any part that
// does not read so gives the whole reading up.

// At least this much of the array goes to each part: small enough that the
// reading keeps up with the writing and little of it is left when the writing
// ends, large enough that a part's start costs little beside it.
constexpr qsizetype ARRIVING_PART_BYTES = 192 * 1024;
constexpr int ARRIVING_PARTS_MAX = 64;
// The room reserved for the parts, in times the first part's bounds over the
// whole array (see ArrivingRead::reserve).
constexpr quint64 ROOM_TIMES = 2;
// How far past a part's end its reader may look (blocks of sixteen).
constexpr qsizetype READ_AHEAD = 64;

class ArrivingRead
{
public:
    ArrivingRead(Store &store, const TextArrival &arrival, int parts)
        : store_(store), text_(store.input.constData()), size_(store.input.size()), arrival_(arrival), count_(parts)
    {
        for (int k = 0; k < parts; ++k) {
            splice_.parts.push_back(std::make_unique<ArrayPart>());
            splice_.parts.back()->store.input = store.input;
        }
    }

    // Reads part k once the parts before it are planned and its text is in.
    void read(int k)
    {
        bool planned = false;
        try {
            planned = !given_ && plan(k);
        } catch (...) {
            planned = false; // no memory
        }
        const bool last = k == count_ - 1;
        if (!planned || !readPart(*splice_.parts[size_t(k)], splice_.depth, last, last ? &splice_.close : nullptr))
            given_ = true;
    }

    // The document's root, the parts read (and the whole text in); nothing
    // when they were not.
    std::optional<quint32> joined()
    {
        if (given_ || planned_ < count_)
            return std::nullopt;
        store_.nodes.resizeForOverwrite(lent_.nodes);
        store_.items.resizeForOverwrite(lent_.items);
        store_.members.resizeForOverwrite(lent_.members);
        store_.index.resizeForOverwrite(lent_.index);
        return readSpliced(store_, splice_, splice_.open + 1 + size_ - splice_.close);
    }

private:
    // Plans the parts up to k, in order, unless the reading is given up. The
    // text their planning looks at is waited for before the lock is taken: a
    // reader asleep until its bytes come, and then until the system gives it a
    // processor, would otherwise hold up every other reader's planning, the
    // writer's own once it has written everything.
    bool plan(int k)
    {
        arrival_.waitFor(bytesToPlan(k)); // too few (the writer stopped): the planning below finds out
        const std::lock_guard<std::mutex> locked(lock_);
        while (!given_ && planned_ <= k) {
            if (!(planned_ == 0 ? open() && planNext() : planNext()))
                given_ = true;
        }
        return !given_;
    }

    // The bytes planning the parts up to k looks at where each cut lies at or
    // before its even share, as they do unless an element is longer than a
    // part (its planning then waits for more, under the lock).
    qsizetype bytesToPlan(int k) const
    {
        if (k >= count_ - 1)
            return size_;
        const qsizetype opening = std::min(size_, spreadSized(GuessLookBytes) + spreadSized(GuessLongBytes) + READ_AHEAD);
        const qsizetype target = (size_ * (k + 1)) / count_;
        return std::max(opening, std::min(size_, target + spreadSized(GuessCutBytes) + GuessedCutPast));
    }

    // Finds the long array in the text's first stretch, and reserves the room.
    bool open()
    {
        if (!arrival_.waitFor(1) || (text_[0] != '[' && text_[0] != '{'))
            return false; // white space or a byte order mark first: read as ever
        const qsizetype look = spreadSized(GuessLookBytes);
        const qsizetype within = spreadSized(GuessLongBytes);
        // Only what has arrived is looked at: a stretch of white space past the
        // read-ahead would otherwise take the look into bytes not written yet.
        const qsizetype arrived = std::min(size_, look + within + READ_AHEAD);
        if (!arrival_.waitFor(arrived))
            return false;
        const std::optional<TopArray> top = firstLongTopArray(text_, arrived, within, look);
        if (!top)
            return false;
        splice_.open = top->open;
        splice_.depth = top->depth;
        return true;
    }

    // The room for all parts, reserved when the first is planned: its bounds
    // over the whole array, twice over. A later part that needs more gives the
    // reading up (the bounds of a list's rows are much alike); the most any
    // text could need would be several times the room, and a room that size
    // is not the one the last tree let go of (mapRoom), whose pages are in.
    bool reserve(const Bounds &first, qsizetype firstBytes)
    {
        const auto n = quint64(size_ - splice_.open);
        const auto bytes = quint64(std::max<qsizetype>(firstBytes, 1));
        const auto over = [&](quint64 bound) { return bound + ROOM_TIMES * bound * n / bytes; };
        room_ = Bounds{over(first.nodes), over(first.items), over(first.members), over(first.index)};
        return reserveRoom(store_, room_, splice_.open + 1, room_.items);
    }

    // Plans the next part: its cut, once the text it is guessed from is in,
    // and its room after the parts before it.
    bool planNext()
    {
        const int k = planned_;
        ArrayPart &part = *splice_.parts[size_t(k)];
        part.from = k == 0 ? splice_.open + 1 : splice_.parts[size_t(k) - 1]->to + 1;
        if (k < count_ - 1) {
            const qsizetype target = splice_.open + (size_ - splice_.open) * (k + 1) / count_;
            const qsizetype from = std::max(target, part.from);
            const qsizetype arrived = std::min(size_, from + spreadSized(GuessCutBytes) + GuessedCutPast);
            if (!arrival_.waitFor(arrived))
                return false;
            part.to = guessedCut(text_, arrived, splice_.open, from); // what has arrived only, as above
            if (part.to < 0)
                return false;
        } else {
            part.to = size_; // on to the close, which its reading finds
            if (!arrival_.waitFor(size_))
                return false;
        }
        // From the byte before the part (its '[' or ','), as readGuessed counts.
        const Bounds bounds = Bounds::ofRaw(rawMarks(text_ + part.from - 1, part.to - part.from + 1));
        if (k == 0 && !reserve(bounds, part.to - part.from + 1))
            return false;
        if (lent_.nodes + bounds.nodes > room_.nodes || lent_.items + bounds.items > room_.items
            || lent_.members + bounds.members > room_.members || lent_.index + bounds.index > room_.index)
            return false;
        lendPart(store_, part, lent_, bounds);
        lent_.add(bounds);
        ++planned_;
        return true;
    }

    Store &store_;
    const char *const text_;
    const qsizetype size_;
    const TextArrival &arrival_;
    const int count_;
    Splice splice_;
    std::mutex lock_;
    int planned_ = 0; // under the lock
    Bounds lent_;     // under the lock
    Bounds room_;     // reserved for all parts
    std::atomic<bool> given_{false};
};

} // namespace

void TextArrival::arrived(qsizetype bytes)
{
    in_.store(bytes, std::memory_order_release);
    in_.notify_all();
}

void TextArrival::stopped()
{
    in_.fetch_or(STOPPED, std::memory_order_release);
    in_.notify_all();
}

bool TextArrival::waitFor(qsizetype bytes) const
{
    for (;;) {
        const qsizetype in = in_.load(std::memory_order_acquire);
        if ((in & ~STOPPED) >= bytes)
            return true;
        if (in & STOPPED)
            return false;
        in_.wait(in, std::memory_order_acquire);
    }
}

std::optional<Json> JsonParser::parseArriving(const QByteArray &text, const std::function<bool(TextArrival &)> &write,
                                              const Unread *unread)
{
    TextArrival arrival;
    auto store = std::make_unique<Store>();
    store->input = text;
    store->unread = unread;
    const qsizetype size = text.size();
    // The bytes must be those the writer writes, ended by a zero byte (see Parser).
    const bool readable = Spread::allowed() && size >= spreadSized(SpreadBytes) && size <= MaxBytes
                          && store->input.data_ptr().isMutable() && text.constData()[size] == '\0';
    bool whole = false;
    const auto writing = [&] {
        try {
            whole = write(arrival);
        } catch (...) {
            whole = false; // as a writer that stopped
        }
        arrival.stopped();
    };
    if (!readable) {
        writing();
        return std::nullopt;
    }
    const int parts = int(std::clamp<qsizetype>(size / spreadSized(ARRIVING_PART_BYTES), 2, ARRIVING_PARTS_MAX));
    ArrivingRead reading(*store, arrival, parts);
    // The writing first: whoever runs it, the parts after it wait only for the text.
    Spread::run(1 + parts, [&](int k) {
        if (k == 0)
            writing();
        else
            reading.read(k - 1);
    });
    if (!whole)
        return std::nullopt;
    const std::optional<quint32> root = reading.joined();
    if (!root)
        return std::nullopt;
    return treeOf(std::move(store), *root);
}
