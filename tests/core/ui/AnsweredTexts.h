#pragma once

// The texts the server handed out, as a screen shows them in any language: the
// names of people, businesses and clients, document lines, addresses. A screen
// test in English takes them out before it looks for Hebrew, so it needs no list
// of names kept by hand that goes stale when the demo changes.
//
// They are read from the answers each transport the tests made keeps for peeks
// (its recent-response cache), from the program's own transport when it runs, and
// from every JSON answer the test servers handed out since a fixture first watched
// one (a write lets the cached answers it covers go, and the screen may still show
// what they said). A fixture watches its transport for as long as it lives:
//
//     http = std::make_unique<Http>(*store, agent, cookie);
//     watched = AnsweredTexts::Watched(*http);
//     …
//     const QStringList names = AnsweredTexts::hebrew();
//
// Everything the server sent counts, words the tables know included: the server
// speaks Hebrew, and its words (a case's field, a milestone) are the user's data.
// What the program makes itself (a month's name, a status word) is not in them.

#include "Core/Json.h"
#include "Core/data/Http.h"
#include "Core/ui/BixolApp.h"
#include "tests/server/TestServer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace AnsweredTexts {

namespace Internal {

inline QList<const Http *> &watched()
{
    static QList<const Http *> all;
    return all;
}

inline bool hebrewLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

inline void collect(const Json &node, QSet<QString> &out)
{
    if (node.isStr()) {
        const QString s = node.strValue().trimmed();
        if (std::any_of(s.cbegin(), s.cend(), hebrewLetter))
            out.insert(s);
    } else if (const auto o = node.asObj()) {
        for (const auto &[name, value] : o->entries())
            collect(value, out);
    } else if (const auto a = node.asArr()) {
        for (const Json &value : a->list())
            collect(value, out);
    }
}

} // namespace Internal

// The texts with a Hebrew letter in a JSON text: the data of a test's own
// fixture, handed to a screen without the server.
inline QStringList hebrewOf(const QByteArray &json)
{
    QSet<QString> found;
    Internal::collect(JsonParser::parse(json), found);
    return QStringList(found.cbegin(), found.cend());
}

// Watches a transport while it lives; moved, the watch moves with it.
class Watched
{
public:
    Watched() = default;
    explicit Watched(const Http &http) : http(&http)
    {
        Internal::watched().append(&http);
        TestServer::keepAnswers(true);
    }
    Watched(Watched &&other) noexcept : http(std::exchange(other.http, nullptr)) {}
    Watched &operator=(Watched &&other) noexcept
    {
        if (this != &other) {
            drop();
            http = std::exchange(other.http, nullptr);
        }
        return *this;
    }
    Watched(const Watched &) = delete;
    Watched &operator=(const Watched &) = delete;
    ~Watched() { drop(); }

private:
    void drop()
    {
        if (http)
            Internal::watched().removeOne(http);
        http = nullptr;
    }
    const Http *http = nullptr;
};

// Every text with a Hebrew letter in the answers the watched transports (and the
// running program's) still hold.
inline QStringList hebrew()
{
    QList<const Http *> transports = Internal::watched();
    if (BixolApp *app = BixolApp::instance())
        transports.append(&app->http());
    QSet<QString> found;
    for (const Http *http : std::as_const(transports))
        for (const JObj &answer : http->cache().recalledUnder(u"/"))
            Internal::collect(answer, found);
    // What the servers said, read once per answer.
    static qsizetype read = 0;
    static QSet<QString> served;
    const QList<QByteArray> fresh = TestServer::keptAnswers(read);
    read += fresh.size();
    for (const QByteArray &body : fresh) {
        try {
            Internal::collect(JsonParser::parse(body), served);
        } catch (const JsonParseException &) {
            // a test's broken answer on purpose: it holds no text a screen shows
        }
    }
    found.unite(served);
    return QStringList(found.cbegin(), found.cend());
}

} // namespace AnsweredTexts
