#pragma once

// What the models' tests of a first draw from a large recent answer share: lists
// long enough that their remembered answers are parsed and decoded in the thread
// pool, and a hold on that pool, so that a test can see what a model shows while
// such an answer has not been decoded yet, and what comes first meanwhile.

#include "Core/data/AnswerDecode.h"
#include "tests/server/Hang.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QSemaphore>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>

namespace ModelTest {

// {"<member>":[…]<tail>} of `count` rows, each row(i); at least the size that is
// decoded in the pool when `count` is large enough (the caller checks).
template<class Row>
QByteArray listAnswer(const char *member, int count, Row row, const QByteArray &tail = {})
{
    QByteArrayList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(row(i));
    return QByteArray(R"({")") + member + R"(":[)" + rows.join(',') + "]" + tail + "}";
}

// Clients c0… numbered 1…count.
inline QByteArray manyClients(int count)
{
    return listAnswer("clients", count, [](int i) -> QByteArray {
        const QByteArray n = QByteArray::number(i);
        return R"({"id":"c)" + n + R"(","number":)" + QByteArray::number(i + 1) + R"(,"name":"לקוח )" + n
               + R"(","email":"client)" + n + R"(@example.com"})";
    });
}

// Items i0… with a name and a price.
inline QByteArray manyItems(int count)
{
    return listAnswer("items", count, [](int i) -> QByteArray {
        const QByteArray n = QByteArray::number(i);
        return R"({"id":"i)" + n + R"(","name":"פריט )" + n + R"(","sku":"sku-)" + n + R"(","unitPrice":"100"})";
    });
}

// Suppliers s0… by name.
inline QByteArray manySuppliers(int count)
{
    return listAnswer("suppliers", count, [](int i) -> QByteArray {
        const QByteArray n = QByteArray::number(i);
        return R"({"id":"s)" + n + R"(","name":"ספק )" + n + R"(","taxId":")" + QByteArray::number(500000000 + i)
               + R"("})";
    });
}

// A first page of documents d0… (no older page).
inline QByteArray manyDocs(int count)
{
    return listAnswer(
        "documents", count,
        [](int i) -> QByteArray {
            return R"({"id":"d)" + QByteArray::number(i) + R"(","type":"tax_invoice","status":"issued","total":"100"})";
        },
        R"(,"more":false,"next":"")");
}

inline bool decodedInPool(const QByteArray &answer)
{
    return answer.size() >= AnswerDecode::POOL_BYTES;
}

// {"<key>":[row("0"),…,row("<count-1>")]<tail>}, or nothing when that is too
// small to be decoded in the pool (a test then says so).
inline QByteArray largeList(const char *key, int count, const std::function<QByteArray(const QByteArray &n)> &row,
                            const QByteArray &tail = {})
{
    const QByteArray body = listAnswer(key, count, [&row](int i) { return row(QByteArray::number(i)); }, tail);
    return decodedInPool(body) ? body : QByteArray();
}

// Every thread of the global pool busy until release() or the end of the hold:
// a job given meanwhile (a large answer's decoding) waits for it, while the
// event loop goes on. Work handed to the pool before is let end first: each
// thread is held only once it has run what came before its holding job.
// started() is false when the pool never took the hold, which is reported as a
// hang.
//
//   ModelTest::PoolHold hold;  // the pool's work waits from here
//   QVERIFY(hold.started());
//   ...                        // a small answer comes, decoded on the main thread
//   hold.release();            // the pool's work runs now
class PoolHold
{
public:
    PoolHold() : count(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < count; ++i) {
            QThreadPool::globalInstance()->start([taken = taken, gate = gate] {
                taken->release();
                gate->acquire();
            });
        }
        held = taken->tryAcquire(count, Hang::MS);
        if (!held)
            Hang::report("the thread pool's threads were not all held", Hang::MS, HANG_HERE);
    }
    ~PoolHold() { release(); }
    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

    bool started() const { return held; }
    void release()
    {
        if (std::exchange(open, true))
            return;
        gate->release(count);
    }

private:
    const int count;
    std::shared_ptr<QSemaphore> taken = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    bool held = false;
    bool open = false;
};

// How many lists share the rows of this one (itself among them). A QList is its
// array pointer alone, and the array counts its holders.
template<class T>
int holders(const QList<T> &list)
{
    static_assert(sizeof(QList<T>) == sizeof(QArrayDataPointer<T>));
    auto &d = const_cast<QArrayDataPointer<T> &>(reinterpret_cast<const QArrayDataPointer<T> &>(list));
    return d.d_ptr() ? d.d_ptr()->ref_.loadRelaxed() : 0;
}

} // namespace ModelTest
