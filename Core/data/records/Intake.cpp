/*
 * Builds value records from JSON objects describing expenses received by mail and WhatsApp, and
 * derives a few answers and Hebrew texts from them. Each static of() reads one object by key, and
 * a MailGroup hands its "items" to MailItem::of, which in turn reads the nested expense, document
 * and file. Time stamps stay as the text received; waitingUnseen() and mailWhen() parse them only
 * when asked, both through arrivalMillis(). The only shared state is the Israel time zone, set up
 * on first use.
 */
#include "Core/data/records/Intake.h"

#include "Core/Saturating.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/records/InternetTime.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringList>
#include <QTimeZone>

namespace {

// Israel's zone; a fixed UTC+3 should the system not know it.
const QTimeZone &israelTime()
{
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Asia/Jerusalem"));
        // 10800 seconds is three hours. The fallback has no daylight saving, so 22:30 UTC in
        // January reads 01:30 in it, against 00:30 in the real zone.
        return z.isValid() ? z : QTimeZone(10800);
    }();
    return zone;
}

// RFC 3339 with or without a fraction of a second; the zone is required.
std::optional<qint64> arrivalMillis(const QString &stamp)
{
    return internetTimeMillis(stamp);
}

} // namespace

// ---- Mailbox ----

size_t qHash(const MailboxGmail &g, size_t seed) noexcept
{
    return qHashMulti(seed, g.code, g.from);
}

Mailbox Mailbox::of(const JObj &o)
{
    Mailbox m;
    m.available = o.boolean("available");
    m.address = o.text("address");
    // A confirmation without a code is dropped whole, so after of() a set gmail has a non-empty
    // code, though its from may be empty.
    if (const auto g = o.obj("gmail"); g && !g->text("code").isEmpty())
        m.gmail = MailboxGmail{g->text("code"), g->text("from")};
    m.overCap = Records::integer(o, "overCap");
    // The 200 repeats the field's initial value in the struct; keep the two equal.
    m.dailyMax = Records::integer(o, "dailyMax", 200);
    m.toCheck = Records::integer(o, "toCheck");
    m.waiting = Records::integer(o, "waiting");
    m.whatsapp = o.boolean("whatsapp");
    m.waitingAt = o.text("waitingAt");
    m.waitingSeen = o.text("waitingSeen");
    return m;
}

bool Mailbox::waitingUnseen() const
{
    // Equal texts count as seen before any parsing, so this holds even for a stamp that does not
    // read.
    if (waiting <= 0 || waitingAt.isEmpty() || waitingAt == waitingSeen)
        return false;
    const auto at = arrivalMillis(waitingAt);
    if (!at)
        return false;
    if (waitingSeen.isEmpty())
        return true;
    const auto seen = arrivalMillis(waitingSeen);
    // The two failures go opposite ways: an unreadable waitingAt reports nothing new, an
    // unreadable waitingSeen counts as never having looked.
    if (!seen)
        return true;
    // Moments are compared, not texts: 10:00+03:00 is 07:00 UTC and so earlier than 08:00Z,
    // although its text sorts later.
    return *at > *seen;
}

size_t qHash(const Mailbox &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.available, m.address, m.gmail, m.overCap, m.dailyMax, m.toCheck, m.waiting,
                      m.whatsapp, m.waitingAt, m.waitingSeen);
}

// ---- MailItem, MailGroup ----

size_t qHash(const MailFile &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.name, f.type, f.size, f.pages);
}

MailItem MailItem::of(const JObj &o)
{
    MailItem i;
    i.id = o.text("id");
    i.state = o.text("state");
    if (const auto e = o.obj("expense"))
        i.expense = Expense::of(*e);
    if (const auto d = o.obj("doc"))
        i.doc = ReceiptDoc::of(*d);
    i.upload = o.text("upload");
    i.pageFrom = Records::integer(o, "pageFrom");
    i.pageTo = Records::integer(o, "pageTo");
    // Filled by position, so the order here must follow the members of MailFile.
    if (const auto f = o.obj("file"))
        i.file = MailFile{f->text("name"), f->text("type"), Records::integer(*f, "size"),
                          Records::integer(*f, "pages", 1)};
    return i;
}

std::optional<ReceiptSrc> MailItem::src() const
{
    if (!file || upload.isEmpty())
        return std::nullopt;
    std::optional<ReceiptCut> cut;
    const bool whole = pageFrom == 1 && pageTo >= file->pages;
    // For a file of 5 pages, 2..3 gives the cut {2, 3, 5}, while 1..5 gives none. Unset pages
    // (0..0) or a reversed range also give none, and the source then stands for the whole file.
    if (pageFrom > 0 && pageTo >= pageFrom && !whole)
        cut = ReceiptCut{pageFrom, pageTo, file->pages};
    return ReceiptSrc{upload, file->type == u"application/pdf", file->name, file->pages, file->size, cut};
}

size_t qHash(const MailItem &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.id, i.state, i.expense, i.doc, i.upload, i.pageFrom, i.pageTo, i.file);
}

MailGroup MailGroup::of(const JObj &o)
{
    MailGroup g;
    g.id = o.text("id");
    g.subject = o.text("subject");
    g.from = o.text("from");
    g.receivedAt = o.text("receivedAt");
    g.items = Records::listOf<MailItem>(o, "items");
    const QString channel = o.text("channel");
    // Same value as the member's initial one, so channel is not empty after of().
    g.channel = channel.isEmpty() ? QStringLiteral("mail") : channel;
    return g;
}

size_t qHash(const MailGroup &g, size_t seed) noexcept
{
    return qHashMulti(seed, g.id, g.subject, g.from, g.receivedAt, g.items, g.channel);
}

// ---- WhatsApp ----

size_t qHash(const WaLink &l, size_t seed) noexcept
{
    return qHashMulti(seed, l.phone, l.shown, l.name, l.at, l.mine);
}

WaBox WaBox::of(const JObj &o)
{
    WaBox b;
    b.available = o.boolean("available");
    b.number = o.text("number");
    b.numberShown = o.text("numberShown");
    b.code = o.text("code");
    b.text = o.text("text");
    b.link = o.text("link");
    for (const auto &l : o.objs("links"))
        b.links.append(WaLink{l.text("phone"), l.text("shown"), l.text("name"), l.text("at"), l.boolean("mine")});
    b.mine = o.boolean("mine");
    return b;
}

size_t qHash(const WaBox &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.available, b.number, b.numberShown, b.code, b.text, b.link, b.links, b.mine);
}

// ---- texts ----

QString mailTitle(qint64 saved, qint64 waiting)
{
    // A plain sum of two large qint64 values could overflow, which is undefined for signed
    // integers.
    const qint64 n = Saturating::add(saved, waiting); // the server's counts: any size
    if (n == 1)
        return QStringLiteral("חשבונית אחת שהתקבלה");
    return QString::number(n) + u" חשבוניות שהתקבלו";
}

QString mailSummary(qint64 saved, qint64 waiting)
{
    // A zero count adds no piece, so two zeros give an empty text. The number is put in before
    // I18n::t, which receives the finished phrase.
    QStringList pieces;
    if (saved == 1)
        pieces.append(I18n::t(QStringLiteral("נשמרה אחת, מומלץ לעבור על הפרטים")));
    else if (saved != 0)
        pieces.append(I18n::t(QString::number(saved) + u" נשמרו, מומלץ לעבור על הפרטים"));
    if (waiting == 1)
        pieces.append(I18n::t(QStringLiteral("אחת מחכה להשלמה")));
    else if (waiting != 0)
        pieces.append(I18n::t(QString::number(waiting) + u" מחכות להשלמה"));
    return pieces.join(u" \u00B7 ");
}

// The caller passes today's date as now; it should be the date in Israel, since the message's day
// is taken there.
QString mailWhen(const QString &stamp, const LocalDate &now)
{
    const auto millis = arrivalMillis(stamp);
    if (!millis)
        return {};
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC);
    // The day must come from Israel's zone, not UTC: 22:10 UTC on 9 January is 00:10 on the 10th
    // there.
    const LocalDate day = LocalDate::of(instant, israelTime());
    const QDateTime local = instant.toTimeZone(israelTime());
    const QString clock = pad0(local.time().hour(), 2) + u':' + pad0(local.time().minute(), 2);
    if (day == now)
        return I18n::t(QStringLiteral("היום")) + u' ' + clock;
    // Stepping back by epoch day crosses month and year ends correctly. A day later than now
    // matches neither branch and gets the short date.
    if (day == LocalDate::ofEpochDay(now.toEpochDay() - 1))
        return I18n::t(QStringLiteral("אתמול")) + u' ' + clock;
    return heDateShort(day.toString());
}
