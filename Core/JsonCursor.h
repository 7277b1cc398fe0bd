#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace JsonInternal {
struct Store;
}

// One node of a JSON tree read in place, for a decoder that goes over a long
// list's records member by member, in their order, instead of asking each record
// for every name it knows: a lease is asked for some fifty names and sends a
// dozen or two, and a look-up per name, most of them for absent ones, cost more
// than the texts themselves. A cursor owns nothing and makes no handle: it is
// valid while the tree it was made from lives (hold a Json of it meanwhile).
//
// What it reads is what JObj's getters read: a member's value here is the value
// obj.member(name) gives (a repeated name's last, once), and text(), str(),
// dec() and boolValue() are those getters' answers for that member.
//
//   for (qsizetype i = 0; i < row.size(); ++i) {
//       const QByteArrayView name = row.nameAt(i);
//       const JsonCursor value = row.valueAt(i);
//       if (name == "id") r.id = value.text(); ...
//   }
class JsonCursor
{
public:
    JsonCursor() = default; // null
    explicit JsonCursor(const Json &node);

    Json::Kind kind() const;
    bool isObj() const { return kind() == Json::Kind::Obj; }
    bool isArr() const { return kind() == Json::Kind::Arr; }

    // The members of an object, the elements of an array; 0 for other kinds.
    qsizetype size() const;
    // An object's member i: its name (UTF-8) and its value.
    QByteArrayView nameAt(qsizetype i) const;
    JsonCursor valueAt(qsizetype i) const;
    // An array's element i.
    JsonCursor at(qsizetype i) const;

    // As JObj::text, str, dec and boolean give a member of this value.
    QString text() const;
    std::optional<QString> str() const;
    std::optional<Decimal> dec() const;
    bool boolValue() const; // JSON true only
    // A string's text as UTF-8, the bytes text() reads; empty for other kinds.
    QByteArrayView utf8() const;
    // The text of an array or object its parse left unread (JsonParser::Unread),
    // which reads as a string of that text; empty for any other value.
    QByteArrayView kept() const;

    // A handle on the node, to read it with JObj's getters.
    Json node() const;
    std::optional<JObj> asObj() const;

    // Asks the processor to fetch ahead what reading an object will touch
    // first, for a reader that goes through a list's objects in an order of
    // its own (a jump through the tree and the text that the caches cannot
    // guess). Each step reads only what the step before fetched, so a reader
    // takes each object through them in turn, a few objects apart: its node,
    // then its members and its values' nodes, then the start of its text.
    // Nothing a reader gets changes; null and other kinds are passed over.
    enum class Ahead { Node, Members, Text };
    static void fetchAhead(const Json &node, Ahead step);

private:
    friend class JsonTextBatch;
    JsonCursor(const Json *owner, const JsonInternal::Store *store, quint32 index);
    const Json *owner_ = nullptr; // a handle on the node's tree
    const JsonInternal::Store *store_ = nullptr; // owner_'s, none for null
    quint32 index_ = 0;
};

// The texts of one record, read from cursors and made together: those the
// scope's shared copies (JsonTextShare) do not hold are converted into one
// allocation, each a QString onto its own stretch of it, so a row's ids and
// names cost one allocation rather than one each. Each text is the one text()
// gives. A target is written when it is taken, or by finish(), which must run
// before any target is read; each target is taken once, and stays where it is
// until then.
//
//   JsonTextBatch texts;
//   ... texts.take(value, r.id); ... texts.take(value, r.name); ...
//   texts.finish();
class JsonTextBatch
{
public:
    JsonTextBatch();
    JsonTextBatch(const JsonTextBatch &) = delete;
    JsonTextBatch &operator=(const JsonTextBatch &) = delete;

    // into = value.text(), now or at finish().
    void take(const JsonCursor &value, QString &into);
    // The same for a text that no other row repeats (an id): made here, not
    // looked for among the scope's shared copies. The text is the same.
    void takeOwn(const JsonCursor &value, QString &into);
    void finish();

private:
    // take() and takeOwn(): the shared copies looked in first, or not.
    void takeText(const JsonCursor &value, QString &into, bool lookShared);
    void add(QString &into, QByteArrayView utf8);

    struct Pending
    {
        QString *into;
        const char *bytes;
        qsizetype size;
    };
    // Texts made in one allocation at most; more are made in the next.
    static constexpr int ROOM = 16;
    Pending pending_[ROOM];
    int count_ = 0;
    qsizetype units_ = 0; // the UTF-16 units they may take, one terminator each
    JsonTextShare::Table *shared_; // the shared copies of the scope this is made in
};
