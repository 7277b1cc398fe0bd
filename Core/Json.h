#pragma once

#include "Core/Decimal.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

// The JSON tree. Every server answer is parsed into it, every record decoder reads
// through the typed getters of JObj, and every request body is built with obj() and
// written with description(). Nodes are immutable once made, so one tree may be
// shared by the response cache and any number of readers, on any thread.
//
// A node is a small handle onto a shared store; copying one is cheap.

namespace JsonInternal {
struct Store;
struct Guess;
}

class JObj;
class JArr;

class Json
{
public:
    enum class Kind : quint8 { Null, Bool, Num, Str, Arr, Obj };

    Json(); // null
    static Json null();
    static Json boolean(bool value);
    static Json str(const QString &value);
    // The literal is kept as given, unchecked; one that is no RFC 8259 number is
    // written as the decimal it reads as, or as null.
    static Json num(const QString &literal);

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNum() const { return kind() == Kind::Num; }
    bool isStr() const { return kind() == Kind::Str; }
    bool isArr() const { return kind() == Kind::Arr; }
    bool isObj() const { return kind() == Kind::Obj; }

    // The node's own value; each is the kind's empty value on a node of another kind.
    bool boolValue() const;
    QString strValue() const;
    QString literal() const; // a number's text exactly as read or made
    std::optional<JObj> asObj() const;
    std::optional<JArr> asArr() const;

    // The very same node of the very same tree, not merely equal content: two
    // parsings of one text give different nodes.
    bool isSameNode(const Json &other) const
    {
        return store_ == other.store_ && index_ == other.index_;
    }

    // The compact JSON text (UTF-8), no white space; numbers as their literal.
    QByteArray description() const;
    void writeTo(QByteArray &out) const;

    // Same tree: same kinds, texts, number literals (1.50 differs from 1.5) and
    // members in the same order; exactly when the descriptions are equal.
    friend bool operator==(const Json &a, const Json &b);

    Json(const Json &other) : store_(other.store_), index_(other.index_) {}
    Json(Json &&other) noexcept : store_(std::move(other.store_)), index_(other.index_) {}
    Json &operator=(const Json &other)
    {
        store_ = other.store_;
        index_ = other.index_;
        next_.store(0, std::memory_order_relaxed);
        return *this;
    }
    Json &operator=(Json &&other) noexcept
    {
        store_ = std::move(other.store_);
        index_ = other.index_;
        next_.store(0, std::memory_order_relaxed);
        return *this;
    }
    ~Json() = default;

protected:
    friend struct JsonInternal::Store;
    friend struct JsonInternal::Guess;
    Json(std::shared_ptr<const JsonInternal::Store> store, quint32 index)
        : store_(std::move(store)), index_(index) {}
    std::shared_ptr<const JsonInternal::Store> store_;
    quint32 index_ = 0;
    // An object's member one past the last one a getter found, plus one (0: none
    // yet). A decoder mostly asks for the members in the order the server wrote
    // them, so a name is first compared with that member's: a guess, checked
    // every time, that spares the look-up table. Atomic because one handle may
    // be read on several threads at once; it lies in the handle's padding.
    mutable std::atomic<quint32> next_{0};
};

class JArr : public Json
{
public:
    JArr(); // empty
    explicit JArr(const QList<Json> &list);

    QList<Json> list() const;
    qsizetype size() const;
    Json at(qsizetype i) const;

private:
    friend class Json;
    explicit JArr(const Json &node) : Json(node) {}
};

class JObj : public Json
{
public:
    JObj(); // no members
    // Repeated names keep the position of their first appearance and the node of
    // their last: (a,1),(b,2),(a,3) is {"a":3,"b":2}.
    explicit JObj(const QList<std::pair<QString, Json>> &pairs);

    qsizetype size() const;
    QStringList keys() const;
    QList<std::pair<QString, Json>> entries() const;
    bool contains(QAnyStringView name) const;
    std::optional<Json> member(QAnyStringView name) const;

    // Getters never fail. "Missing" means: no such member, or a member of another
    // kind (null included), and gives the default.
    std::optional<QString> str(QAnyStringView name) const;  // strings only
    QString text(QAnyStringView name) const;                // "" when missing
    std::optional<Decimal> dec(QAnyStringView name) const;  // number (0 if unreadable) or decimal string
    bool boolean(QAnyStringView name) const;                // JSON true/false only
    std::optional<JObj> obj(QAnyStringView name) const;
    QList<Json> arr(QAnyStringView name) const;
    QList<JObj> objs(QAnyStringView name) const;            // object elements only
    QStringList strings(QAnyStringView name) const;         // string elements only

private:
    friend class Json;
    explicit JObj(const Json &node) : Json(node) {}
};

// What toJson() and obj() accept: a node, a text, a flag, a decimal, a signed
// integer, a list or a text-keyed map of those, each possibly optional. An empty
// optional is "absent".
class JValue
{
public:
    JValue(std::nullopt_t) {}
    JValue(const Json &node) : node_(node) {}
    JValue(const QString &text);
    JValue(QStringView text);
    // A u"…" literal is a text, not a pointer that would convert to a flag.
    JValue(const char16_t *utf16) : JValue(QStringView(utf16)) {}
    JValue(QLatin1StringView text);
    JValue(const char *utf8);
    JValue(bool flag);
    JValue(const Decimal &value);
    template<std::signed_integral I>
        requires(!std::same_as<I, bool>)
    JValue(I value) : JValue(qint64(value), 0) {}
    template<class T>
    JValue(const std::optional<T> &value)
    {
        if (value)
            *this = JValue(*value);
    }
    template<class T>
    JValue(const QList<T> &list)
    {
        QList<Json> nodes;
        nodes.reserve(list.size());
        for (const auto &e : list)
            nodes.append(JValue(e).toJson());
        node_ = JArr(nodes);
    }
    template<class T>
    JValue(const QMap<QString, T> &map) // members sorted by name; absent values become null
    {
        QList<std::pair<QString, Json>> pairs;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs.append({it.key(), JValue(it.value()).toJson()});
        node_ = JObj(pairs);
    }
    JValue(double) = delete;
    JValue(float) = delete;

    bool isAbsent() const { return !node_.has_value(); }
    Json toJson() const { return node_ ? *node_ : Json::null(); } // absent is null

private:
    JValue(qint64 value, int);
    std::optional<Json> node_;
};

size_t qHash(const Json &node, size_t seed = 0);

inline Json toJson(const JValue &value) { return value.toJson(); }

// Builds a request body: members in the order given, absent values left out.
JObj obj(std::initializer_list<std::pair<QAnyStringView, JValue>> pairs);
JObj obj(const QList<std::pair<QString, JValue>> &pairs);

// Appends the quoted, escaped form of text (UTF-8) to out.
void appendQuoted(QByteArray &out, QStringView text);

// Within a scope on this thread, the short texts that JObj's getters hand out
// (str, text, strings) share one copy per distinct text: a long list repeats
// its dates, states, kinds and names row after row, and each copy would be an
// allocation of its own. The texts themselves are the same either way. The
// copies are let go with the scope, so nothing read outlives its records here.
class JsonTextShare
{
public:
    JsonTextShare();
    ~JsonTextShare();
    JsonTextShare(const JsonTextShare &) = delete;
    JsonTextShare &operator=(const JsonTextShare &) = delete;

    // A decoder's own room for the scope on this thread, for parts of a record
    // that repeat row after row as texts do (a lease's status strip): made by
    // make() on the first ask with `key`, the same room after that, let go with
    // the scope; nothing outside a scope. Room met by its key only: a decoder
    // passes the address of something of its own.
    static void *kept(const void *key, std::shared_ptr<void> (*make)());

    struct Table;

private:
    std::unique_ptr<Table> table_;
    Table *was_;
};

class JsonParseException : public std::exception
{
public:
    explicit JsonParseException(QString message);
    QString message() const { return message_; }
    QString description() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

namespace JsonParser {
// Parses UTF-8 JSON text into a tree; throws JsonParseException with the first
// fault and its byte offset. Nesting deeper than MaxDepth levels is a fault too.
constexpr int MaxDepth = 512;
Json parse(QByteArrayView utf8);
Json parse(const QByteArray &utf8); // shares the bytes instead of copying them
Json parse(const QString &text);

// What a reader of one kind of answer never reads from its parse: the arrays
// and objects that are the values of the members so named in the objects
// `depth` containers deep (the root being the first). Each is left as its
// text instead of parsed into the tree: read as a string of that text, told
// apart by JsonCursor::kept(), and parsed when it is asked for. Its text is
// passed over as far as its brackets go, strings and their escapes told
// apart, and not checked beyond that: a fault inside it is found only by its
// own parse. Any other value of such a member is parsed as ever.
struct Unread
{
    int depth = 0;
    const QByteArrayView *names = nullptr;
    int count = 0;
};
// parse(utf8) with what `unread` names left as its text; none: parse(utf8).
Json parse(const QByteArray &utf8, const Unread *unread);
} // namespace JsonParser
