/*
 * Turns messages into newline-ended JSON lines and turns a stream of bytes back into messages.
 * line() writes one message; on the other side Reader::feed() gathers bytes, cuts them at '\n' and
 * hands each piece within MaxLine to parse(). Between calls the reader keeps the unfinished tail
 * in pending_, and two flags decide what happens to new bytes: skipping_ drops them up to the next
 * '\n', broken_ drops them for good. Calls must therefore pass the bytes in the order they
 * arrived.
 */
#include "Core/data/WebPipe.h"

#include "Core/Json.h"

namespace WebPipe {
namespace {

QString kindName(Message::Kind kind)
{
    switch (kind) {
    case Message::Kind::open: return QStringLiteral("open");
    case Message::Kind::raise: return QStringLiteral("raise");
    case Message::Kind::page: return QStringLiteral("page");
    case Message::Kind::closed: return QStringLiteral("closed");
    case Message::Kind::failed: return QStringLiteral("failed");
    }
    return QString();
}

// Searches the names kindName() gives, so writing and reading share one spelling. A new kind has
// to join this list as well as the switch, or its lines are written but parse() refuses them.
std::optional<Message::Kind> kindOf(const QString &name)
{
    for (const auto kind : {Message::Kind::open, Message::Kind::raise, Message::Kind::page, Message::Kind::closed,
                            Message::Kind::failed})
        if (kindName(kind) == name)
            return kind;
    return std::nullopt;
}

// A whole number member in [0, limit]; nothing when missing or of another form.
std::optional<quint64> whole(const JObj &o, const char *name, quint64 limit)
{
    // Text is accepted beside numbers because line() sends "parent" as a string. The literal must
    // be plain digits in range: "900" gives 900, while 1.5, -1 or 100001 against a limit of 100000
    // gives nothing.
    const auto text = o.member(name);
    if (!text || !(text->isNum() || text->isStr()))
        return std::nullopt;
    const QString literal = text->isNum() ? text->literal() : text->strValue();
    bool ok = false;
    const quint64 n = literal.toULongLong(&ok);
    if (!ok || n > limit)
        return std::nullopt;
    return n;
}

} // namespace

QByteArray line(const Message &m)
{
    JObj o;
    switch (m.kind) {
    case Message::Kind::open:
        o = obj({{"kind", kindName(m.kind)},
                 {"url", m.open.url},
                 {"server", m.open.server},
                 {"cookie", m.open.cookie},
                 {"title", m.open.title},
                 {"rtl", m.open.rightToLeft},
                 {"width", qint64(m.open.width)},
                 {"height", qint64(m.open.height)},
                 // A window id may use all 64 bits: a text, not a JSON number.
                 {"parent", QString::number(m.open.parent)}});
        break;
    case Message::Kind::page:
        o = obj({{"kind", kindName(m.kind)}, {"address", m.address}, {"ita", m.ita}});
        break;
    case Message::Kind::failed:
        o = obj({{"kind", kindName(m.kind)}, {"address", m.address}});
        break;
    case Message::Kind::raise:
    case Message::Kind::closed:
        o = obj({{"kind", kindName(m.kind)}});
        break;
    }
    // The size is compared before '\n' is added, so MaxLine counts the JSON alone. The replacement
    // has no address and is short, so the recursion ends after one step.
    QByteArray out = o.description();
    // A report the reader would refuse for its length is sent as what it is to
    // the application: a page whose address cannot be told.
    if (out.size() > MaxLine && (m.kind == Message::Kind::page || m.kind == Message::Kind::failed))
        return line(Message{Message::Kind::failed, {}, std::nullopt, {}});
    out.append('\n');
    return out;
}

bool fits(const QByteArray &line)
{
    // The one extra byte is the '\n' that line() appends: 262144 bytes of JSON make a line of
    // 262145, which still fits.
    return line.size() <= MaxLine + 1;
}

std::optional<Message> parse(const QByteArray &line)
{
    std::optional<JObj> o;
    try {
        o = JsonParser::parse(line).asObj();
    } catch (const JsonParseException &) {
        return std::nullopt; // not JSON: no message
    }
    if (!o)
        return std::nullopt;
    const auto kind = kindOf(o->text("kind"));
    if (!kind)
        return std::nullopt;
    Message m;
    m.kind = *kind;
    if (m.kind == Message::Kind::open) {
        // The cap of 100000 lets both sizes be narrowed to int below without loss; "parent" may
        // take the full 64-bit range. An open lacking any of these or its url is refused whole.
        const auto width = whole(*o, "width", 100000);
        const auto height = whole(*o, "height", 100000);
        const auto parent = whole(*o, "parent", ~quint64(0));
        const auto url = o->str("url");
        if (!width || !height || !parent || !url)
            return std::nullopt;
        m.open.url = *url;
        m.open.server = o->text("server");
        m.open.cookie = o->str("cookie");
        m.open.title = o->text("title");
        m.open.rightToLeft = o->boolean("rtl");
        m.open.width = int(*width);
        m.open.height = int(*height);
        m.open.parent = *parent;
    } else if (m.kind == Message::Kind::page) {
        m.address = o->str("address");
        m.ita = o->str("ita");
    } else if (m.kind == Message::Kind::failed) {
        m.address = o->str("address");
    }
    return m;
}

QList<Message> Reader::feed(const QByteArray &bytes)
{
    QList<Message> out;
    if (broken_)
        return out;
    // A line too long to hold is reported once and read past, up to its end.
    const Message tooLong{Message::Kind::failed, {}, std::nullopt, {}};
    // pending_ is empty while skipping, since it was cleared when the skip began. The bytes after
    // the '\n' start a new line and go through the loop below in this same call.
    if (skipping_) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0)
            return out;
        skipping_ = false;
        pending_ = bytes.mid(end + 1);
    } else {
        pending_.append(bytes);
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf('\n', from);
        if (end < 0)
            break;
        // Catches an overlong line whose '\n' has already arrived; its end is known, so skipping_
        // stays false and reading goes on behind it.
        if (end - from > MaxLine) {
            out.append(tooLong);
            from = end + 1;
            continue;
        }
        const auto message = parse(pending_.mid(from, end - from));
        if (!message) {
            // Messages decoded earlier in this call are still returned; the rest of the buffer is
            // dropped.
            broken_ = true;
            break;
        }
        out.append(*message);
        from = end + 1;
    }
    if (broken_) {
        pending_.clear();
        return out;
    }
    pending_.remove(0, from);
    // What remains holds no '\n', so above MaxLine it can only become an overlong line. It is
    // reported now, and skipping_ keeps its later bytes from being reported again.
    if (pending_.size() > MaxLine) {
        out.append(tooLong);
        skipping_ = true;
        pending_.clear();
    }
    return out;
}

} // namespace WebPipe
