/*
 * Builds the list of alert rows from the app's stores and the given documents. rows() walks the
 * sources in a fixed order and has each alert turned into a row with its icon, tone, texts and the
 * place it opens. Some rows also carry an opened-key with a stamp, and the same pair is used to
 * ask the alerts store whether the row is still unread. unread() then gathers the pairs of the
 * unread rows. Nothing is stored here, so the list has to be built again when a source changes.
 */
#include "Core/ui/alerts/AlertRows.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/RentalWords.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/vat/VatStore.h"

namespace {

using Row = AlertRow;

// Counted for each part of a key, not for the whole key: a ship key holds two such parts and its
// prefix.
constexpr qsizetype KEY_PART_MAX = 80;

std::optional<QString> unlessBlank(const QString &text)
{
    // A blank stamp becomes no stamp, so an empty text is not taken for a time.
    return isBlank(text) ? std::nullopt : std::optional<QString>(text);
}

QString joined(QStringList parts)
{
    // Works on its own copy of the list. Dropping the empty parts keeps a separator from standing
    // at an end or twice in a row: an empty address and "X" give just "X".
    parts.removeIf([](const QString &p) { return p.isEmpty(); });
    return parts.join(u" · ");
}

Row noticeRow(const AppModel &app, const PelvoNotice &n)
{
    Row r;
    r.source = Row::Source::notice;
    r.icon = Row::Icon::bell;
    r.title = I18n::t(QStringLiteral("הודעה מ-Pelvo"));
    r.sub = n.body;
    r.opens = OpenedAlert{QStringLiteral("sn:") + n.id, unlessBlank(n.at)};
    // Asked with the very key and stamp kept in opens, so the row's unread state and what unread()
    // returns speak of the same alert.
    r.unread = AppStores::of(app).alerts().alertUnopened(r.opens->key, r.opens->at);
    r.noticeId = n.id;
    // The address is taken only together with a label, so a notice without button words gets no
    // button at all.
    if (!isBlank(n.buttonLabel)) {
        r.button = n.buttonLabel;
        r.buttonUrl = n.buttonUrl;
    }
    return r;
}

QString numberLabel(const Doc &d)
{
    // The ready text wins over the bare number; a document with neither is shown as a draft.
    if (d.numberText)
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return QStringLiteral("טיוטה");
}

Row shipRow(const AppModel &app, const ShipAlert &a)
{
    Row r;
    r.source = Row::Source::ship;
    const QString &kind = a.kind;
    // The starting values describe a document delivered and not yet opened. A "stale" alert keeps
    // this title and icon and changes only the tone, and a kind not named below keeps all three.
    QString title = QStringLiteral("נמסר ועוד לא נפתח");
    r.icon = Row::Icon::opened;
    r.tone = Row::Tone::positive;
    if (kind == u"opened") {
        title = QStringLiteral("המסמך נפתח");
    } else if (kind == u"decided") {
        // Only "declined" counts as a refusal; a "decided" alert with another decision is shown as
        // approved.
        const bool no = a.decision == u"declined";
        title = no ? QStringLiteral("ההצעה נדחתה") : QStringLiteral("ההצעה אושרה");
        r.icon = no ? Row::Icon::quoteNo : Row::Icon::quoteYes;
        r.tone = no ? Row::Tone::danger : Row::Tone::positive;
    } else if (kind == u"bounced") {
        title = QStringLiteral("המייל חזר");
        r.icon = Row::Icon::mailBack;
        r.tone = Row::Tone::danger;
    } else if (kind == u"stale") {
        r.tone = Row::Tone::warning;
    }
    r.title = I18n::t(title);
    r.sub = I18n::t(a.doc.typeName) + QStringLiteral(" | ") + numberLabel(a.doc) + QStringLiteral(" · ") +
            a.doc.clientName;
    // The kind is part of the key, so opening one alert of a document does not mark its other
    // alerts: document d1 has "ship:d1:opened" apart from "ship:d1:decided".
    const QString key = QStringLiteral("ship:") + AlertRows::keySafe(a.doc.id) + u':' + AlertRows::keySafe(a.kind);
    r.opens = OpenedAlert{key, a.at};
    r.unread = AppStores::of(app).alerts().alertUnopened(key, a.at);
    r.go = Row::Go::doc;
    r.id = a.doc.id;
    return r;
}

Row caseRow(const CaseAlert &c)
{
    Row r;
    r.source = Row::Source::lawCase;
    r.icon = Row::Icon::clock;
    // A "month" alert is milder and leads to the list of cases; the other kinds are shown as
    // danger and lead to the case itself. No opened-key is set, so unread() passes these rows
    // over.
    const bool month = c.kind == u"month";
    r.tone = month ? Row::Tone::warning : Row::Tone::danger;
    r.title = c.title();
    r.sub = c.line();
    r.go = month ? Row::Go::cases : Row::Go::lawCase;
    r.id = c.caseId;
    return r;
}

Row rentCheckRow(const RentalAlert &a)
{
    Row r;
    r.source = Row::Source::rentCheck;
    r.go = Row::Go::rental;
    r.id = a.rentalId;
    r.section = QStringLiteral("checks");
    QString details;
    // rows() sends only "check" and "checks_last" here, so the other branch is the last-cheque
    // reminder, which shows no number or amount.
    if (a.kind == u"check") {
        r.icon = Row::Icon::clock;
        r.tone = Row::Tone::accent;
        r.title = I18n::t(QStringLiteral("צ׳ק להפקדה מ{0}"), {a.clientName});
        // A cheque without a period leaves an empty part, which joined() drops.
        details = joined({I18n::t(QStringLiteral("צ׳ק {0}"), {a.number}), money(a.amount),
                          a.period.isEmpty() ? QString() : I18n::t(RentalWords::monthOnly(a.period))});
    } else {
        r.icon = Row::Icon::bell;
        r.tone = Row::Tone::warning;
        r.title = I18n::t(QStringLiteral("נשאר צ׳ק אחד מ{0}"), {a.clientName});
        details = I18n::t(QStringLiteral("מבקשים את הצ׳קים הבאים"));
    }
    r.sub = joined({a.address, details});
    return r;
}

Row rentOtherRow(const AppModel &app, const RentalAlert &a)
{
    Row r;
    r.source = Row::Source::rentOther;
    r.go = Row::Go::rental;
    r.id = a.rentalId;
    const QString days = QString::number(a.days);
    // Late rent returns from inside this block, so what follows deals only with the end of a
    // contract.
    if (a.kind == u"late") {
        r.icon = Row::Icon::clock;
        r.tone = Row::Tone::danger;
        // In the plural texts {0} is the count and {1} the client, while in the plain texts below
        // the client is {0}.
        r.title = I18n::plural(a.days, QStringLiteral("{1} באיחור יום אחד"), QStringLiteral("{1} באיחור {0} ימים"), {a.clientName});
        const QString label = a.debt ? I18n::t(QStringLiteral("חוב קודם"))
                                     : I18n::t(QStringLiteral("שכר דירה מ{0}"),
                                               {I18n::t(RentalWords::monthOnly(a.period))});
        r.sub = joined({a.address, label + QStringLiteral(" · ") + money(a.amount)});
        return r;
    }
    const bool ended = a.kind == u"ended";
    r.icon = Row::Icon::bell;
    r.tone = Row::Tone::warning;
    // The ended case is tested before the day count, so a contract that has ended is not announced
    // as ending today when its days are 0.
    if (ended)
        r.title = I18n::t(QStringLiteral("החוזה של {0} הסתיים"), {a.clientName, days});
    else if (a.days == 0)
        r.title = I18n::t(QStringLiteral("החוזה של {0} מסתיים היום"), {a.clientName, days});
    else
        r.title = I18n::plural(a.days, QStringLiteral("החוזה של {1} מסתיים בעוד יום אחד"),
                               QStringLiteral("החוזה של {1} מסתיים בעוד {0} ימים"), {a.clientName});
    const QString ends = a.endsOn();
    r.sub = joined({ends.isEmpty() ? QString() : heDate(ends),
                    ended ? I18n::t(QStringLiteral("ממשיכים מחודש לחודש")) : QString()});
    r.section = ended ? QString() : QStringLiteral("contract");
    // Renewal is offered only to a signed-in user who may draft documents; without that permission
    // the row keeps its default. The blue form goes with a contract that has ended, the grey one
    // with a contract still running.
    if (app.me() && app.me()->permissions.contains(QStringLiteral("documents.draft")))
        r.renew = ended ? Row::Renew::blue : Row::Renew::grey;
    return r;
}

Row storeOrderRow(const IntegrationsStore::FailedOrder &f)
{
    Row r;
    r.source = Row::Source::storeOrder;
    r.icon = Row::Icon::bell;
    r.tone = Row::Tone::danger;
    r.title = I18n::t(QStringLiteral("הזמנה {0} מ-{1} לא קיבלה מסמך"), {f.order.order, f.storeName});
    r.sub = joined({f.order.buyer, f.order.amount ? money(*f.order.amount) : QString(), f.order.error.value_or(QString())});
    // The store keeps its own unseen mark for failed orders. With no opened-key on the row,
    // unread() does not return it.
    r.unread = f.unseen;
    r.go = Row::Go::addon;
    r.id = f.addon;
    return r;
}

Row suggestedRow(const AppModel &app, const Doc &d)
{
    Row r;
    r.source = Row::Source::suggested;
    r.icon = Row::Icon::suggestDoc;
    r.tone = Row::Tone::accent;
    r.title = I18n::t(QStringLiteral("הצעת מסמך: {0} · {1}"), {I18n::t(d.typeName), d.clientName});
    r.sub = money(d.total, d.currency);
    // The key is made from the document's id, and the time of the suggestion is its stamp, none
    // when blank.
    r.opens = OpenedAlert{QStringLiteral("doc:") + AlertRows::keySafe(d.id), unlessBlank(d.rare().suggestedAt)};
    r.unread = AppStores::of(app).alerts().alertUnopened(r.opens->key, r.opens->at);
    r.go = Row::Go::editor;
    r.id = d.id;
    return r;
}

} // namespace

namespace AlertRows {

QString keySafe(const QString &text)
{
    QString out;
    out.reserve(std::min(text.size(), KEY_PART_MAX));
    // Walks code points, so a character outside the BMP is one "_" like any other.
    for (const char32_t u : text.toUcs4()) {
        // The limit is checked before each character. One code point adds exactly one character,
        // so the result has at most 80: "a/b" gives "a_b".
        if (out.size() >= KEY_PART_MAX)
            break;
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '.' || u == '_';
        out.append(keep ? QChar(char16_t(u)) : QChar(u'_'));
    }
    // An empty text still yields a part, so a key made from it does not end in a bare colon.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QList<AlertRow> rows(const AppModel &app, const QList<Doc> &docs, qint64 now)
{
    // Rows are added in the order they are shown, with no sorting later: moving a block moves its
    // alerts on the screen.
    QList<Row> out;
    for (const PelvoNotice &n : AppStores::of(app).notices().pelvoNotices())
        out.append(noticeRow(app, n));

    if (const auto &ita = AppStores::of(app).alerts().itaAlert()) {
        Row r;
        r.source = Row::Source::ita;
        r.icon = Row::Icon::lock;
        r.tone = Row::Tone::warning;
        r.title = I18n::t(ita->expired ? QStringLiteral("פג תוקף החיבור לרשות המיסים")
                                       : QStringLiteral("החיבור לרשות המיסים יפוג בקרוב"));
        r.sub = heDate(ita->expiresAt);
        r.unread = AppStores::of(app).alerts().alertUnopened(QStringLiteral("ita"), std::nullopt);
        r.go = Row::Go::settings;
        out.append(r);
    }

    if (const auto vat = AppStores::of(app).vat().vatAlert()) {
        Row r;
        r.source = Row::Source::vat;
        r.icon = Row::Icon::clock;
        r.tone = Row::Tone::warning;
        r.title = I18n::t(QStringLiteral("הגיע הזמן לדוח מע״מ"));
        // Without a due date the line stays empty, rather than ending in a missing date.
        r.sub = isBlank(vat->due) ? QString() : I18n::t(QStringLiteral("להגשה עד {0}"), {heDate(vat->due)});
        r.unread = AppStores::of(app).vat().vatUnseen();
        r.go = Row::Go::vat;
        out.append(r);
    }

    if (const auto &mail = AppStores::of(app).integrations().mailAlert()) {
        Row r;
        r.source = Row::Source::mail;
        r.icon = Row::Icon::share;
        r.tone = Row::Tone::accent;
        // mailTitle's words, in the language in force
        r.title = I18n::plural(mail->waiting, QStringLiteral("חשבונית אחת שהתקבלה"), QStringLiteral("{0} חשבוניות שהתקבלו"));
        r.sub = I18n::plural(mail->waiting, QStringLiteral("אחת מחכה להשלמה"), QStringLiteral("{0} מחכות להשלמה"));
        r.unread = mail->waitingUnseen();
        r.go = Row::Go::received;
        out.append(r);
    }

    for (const IntegrationsStore::FailedOrder &f : AppStores::of(app).integrations().failedOrders())
        out.append(storeOrderRow(f));

    for (const ShipAlert &a : shipAlerts(docs, now))
        out.append(shipRow(app, a));

    if (BusinessStore::of(app).lawyersOn()) {
        // The page is there only once the cases were loaded; until then the list simply has no
        // case rows.
        if (const auto &page = AppStores::of(app).cases().cases()) {
            for (const CaseAlert &c : page->alerts)
                out.append(caseRow(c));
        }
    }

    if (BusinessStore::of(app).rentalsOn()) {
        if (const auto &page = AppStores::of(app).rentals().rentals()) {
            // Two passes over the same alerts put the cheques first and keep the page's order
            // within each group: late, check, ended, checks_last comes out as check, checks_last,
            // late, ended. Both passes use this one test, so an alert lands in exactly one group.
            const auto cheque = [](const RentalAlert &a) { return a.kind == u"check" || a.kind == u"checks_last"; };
            for (const RentalAlert &a : page->alerts) {
                if (cheque(a))
                    out.append(rentCheckRow(a));
            }
            for (const RentalAlert &a : page->alerts) {
                if (!cheque(a))
                    out.append(rentOtherRow(app, a));
            }
        }
    }

    for (const Doc &d : docs) {
        // Only a suggestion that is still a draft is listed; once its status changes, the row goes
        // at the next build.
        if (d.status == u"draft" && d.suggested)
            out.append(suggestedRow(app, d));
    }
    return out;
}

QList<OpenedAlert> unread(const QList<AlertRow> &rows)
{
    QList<OpenedAlert> items;
    for (const AlertRow &r : rows) {
        // Both are needed: a row can be unread by its own store's mark, like the VAT row, and have
        // no key to hand over.
        if (r.opens && r.unread)
            items.append(*r.opens);
    }
    return items;
}

} // namespace AlertRows
