#pragma once

// What the API client tests share: the client over a real transport talking to
// the loopback test server, a table runner for endpoints, and the text forms of
// results that the tables compare.

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "tests/server/TestServer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Everything here is the including file's own (an anonymous namespace): the files
// of this folder build into one program, and each shows some records its own way.
// The list, optional and pair forms and the runners below, made for one file, then
// call that file's text forms, never another file's.
namespace {

// ---- Text forms of results ----
// The text forms of records that each test file adds are static functions in the
// global namespace, beside the records, found by argument-dependent lookup; so they
// serve the list, optional and pair forms too.

template<class T>
QString show(const std::optional<T> &value);
template<class T>
QString show(const QList<T> &list);
template<class A, class B>
QString show(const std::pair<A, B> &pair);

inline QString show(const QString &text)
{
    return u'"' + text + u'"';
}
inline QString show(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString show(qint64 n)
{
    return QString::number(n);
}
inline QString show(const QByteArray &bytes)
{
    return u"bytes:" + QString::fromUtf8(bytes);
}
inline QString show(const JObj &o)
{
    return QString::fromUtf8(o.description());
}
inline QString show(const QStringList &list)
{
    return u'[' + list.join(u',') + u']';
}
inline QString show(const Decimal &d)
{
    return d.toString();
}
template<class T>
QString show(const std::optional<T> &value)
{
    return value ? show(*value) : QStringLiteral("none");
}
template<class T>
QString show(const QList<T> &list)
{
    QStringList parts;
    for (const T &e : list)
        parts.append(show(e));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
template<class A, class B>
QString show(const std::pair<A, B> &pair)
{
    return show(pair.first) + u" & " + show(pair.second);
}

namespace ApiTest {

inline const QByteArray JSON_TYPE = "application/json; charset=utf-8";

// A client whose transport's server is the test server; secrets and preferences
// in memory.
struct Fixture
{
    TestServer server;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<Http> http;
    std::unique_ptr<ApiCore> api;

    bool start()
    {
        if (!server.start())
            return false;
        prefs->setText(QStringLiteral("server"), server.baseUrl());
        store = std::make_unique<SessionStore>(QStringLiteral("https://prod.example"), secrets, prefs);
        http = std::make_unique<Http>(*store, QStringLiteral("PelvoTest/1.0 (Linux)"));
        api = std::make_unique<ApiCore>(*http);
        return true;
    }

    // Remembers an answer under the path, as a finished read would.
    bool remember(const QByteArray &path, const QByteArray &json)
    {
        server.queue("GET", path, {ScriptedReply::json(200, json)});
        try {
            Async::waitFor(http->get(QString::fromUtf8(path)));
        } catch (...) {
            return false;
        }
        return true;
    }

    bool remembered(const QString &path) const { return http->cache().paths().contains(path); }
};

// Every test binary starts with this: the process-wide defaults in memory.
inline void useMemoryDefaults()
{
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

inline JObj parsed(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

// Runs an operation to its end and shows its outcome: the result's text form,
// "done" for an operation without one, or the error it failed with.
template<class T>
Task<QString> shownTask(Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return QStringLiteral("done");
    } else {
        T value = co_await std::move(task);
        co_return show(value);
    }
}

using Call = std::function<Task<QString>(ApiCore &)>;

// Runs an operation to its end; its result is dropped.
template<class T>
Task<QString> finishedTask(Task<T> task)
{
    co_await std::move(task);
    co_return QStringLiteral("done");
}

// The client a call takes: ApiCore itself, or an area's client over it.
template<class>
struct CallArg;
template<class C, class R, class A>
struct CallArg<R (C::*)(A &) const>
{
    using type = A;
};
template<class F>
auto &clientFor(ApiCore &api)
{
    using Client = typename CallArg<decltype(&F::operator())>::type;
    if constexpr (std::is_same_v<Client, ApiCore>)
        return api;
    else
        return api.client<Client>();
}

// call(client) must give a Task; the runner shows its outcome.
template<class F>
Call shown(F call)
{
    return [call](ApiCore &api) { return shownTask(call(clientFor<F>(api))); };
}

// call(client) must give a Task; the runner only sees it end ("done") or fail.
template<class F>
Call finished(F call)
{
    return [call](ApiCore &api) { return finishedTask(call(clientFor<F>(api))); };
}

inline QString outcome(const Call &call, ApiCore &api)
{
    try {
        return Async::waitFor(call(api));
    } catch (const ApiException &e) {
        return u"error " + QString::number(e.status) + u' ' + e.code;
    } catch (const ApiCore::MissingInResponse &) {
        return QStringLiteral("missing in response");
    } catch (const NotRecalled &) {
        return QStringLiteral("not recalled");
    } catch (const std::exception &e) {
        return u"failed: " + QString::fromUtf8(e.what());
    }
}

// What one call must put on the wire.
struct Sent
{
    QByteArray method;
    QByteArray target;      // path and query, as sent
    QByteArray contentType; // empty: no body and no content type
    QByteArray body;

    static Sent none(QByteArray method, QByteArray target) { return {std::move(method), std::move(target), {}, {}}; }
    static Sent json(QByteArray method, QByteArray target, QByteArray body)
    {
        return {std::move(method), std::move(target), JSON_TYPE, std::move(body)};
    }
};

// One endpoint of a table: the call, what it sends, and what it makes of each
// answer in turn. The runner adds a refusal (422) as a last answer, which every
// operation passes on as that ApiException.
struct Endpoint
{
    const char *name;
    Call call;
    Sent sent;
    QList<std::pair<ScriptedReply, QString>> answers;
};

inline ScriptedReply json(const QByteArray &text)
{
    return ScriptedReply::json(200, text);
}
inline ScriptedReply file(const QByteArray &bytes)
{
    return ScriptedReply::bytes(200, bytes, "application/octet-stream");
}
inline ScriptedReply missing()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"));
}
inline ScriptedReply refused()
{
    return ScriptedReply::error(422, QStringLiteral("refused"), QStringLiteral("הבקשה נדחתה"));
}
inline const QString REFUSED = QStringLiteral("error 422 refused");

// Runs one row: a fresh client, each answer in turn, the request of each compared
// byte for byte and the outcome compared with the row's.
inline void runEndpoint(const Endpoint &row)
{
    Fixture f;
    QVERIFY(f.start());
    QList<ScriptedReply> replies;
    for (const auto &a : row.answers)
        replies.append(a.first);
    replies.append(refused());
    f.server.setFallback([replies](const RecordedRequest &r) {
        return replies.value(r.index, ScriptedReply::error(500, QStringLiteral("extra"), QStringLiteral("x")));
    });

    QStringList expected;
    for (const auto &a : row.answers)
        expected.append(a.second);
    expected.append(REFUSED);

    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString got = outcome(row.call, *f.api);
        QCOMPARE(f.server.requestCount(), int(i + 1));
        const RecordedRequest r = f.server.request(int(i));
        QCOMPARE(r.method, row.sent.method);
        QCOMPARE(r.target, row.sent.target);
        if (row.sent.contentType.isEmpty()) {
            QVERIFY2(!r.hasHeader("Content-Type"), r.header("Content-Type").constData());
            QCOMPARE(r.body, QByteArray());
        } else {
            QCOMPARE(r.header("Content-Type"), row.sent.contentType);
            QCOMPARE(r.body, row.sent.body);
        }
        QCOMPARE(got, expected[i]);
    }
}

} // namespace ApiTest

} // namespace

// The body of a table test: name_data() adds one row per endpoint of table(),
// name() runs the row.
#define API_ENDPOINT_TABLE(test, table)                                                            \
    void test##_data()                                                                             \
    {                                                                                              \
        QTest::addColumn<int>("row");                                                              \
        const auto rows = table();                                                                 \
        for (int i = 0; i < rows.size(); ++i)                                                      \
            QTest::newRow(rows[i].name) << i;                                                      \
    }                                                                                              \
    void test()                                                                                    \
    {                                                                                              \
        QFETCH(int, row);                                                                          \
        ApiTest::runEndpoint(table()[row]);                                                        \
    }
