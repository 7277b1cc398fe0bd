/*
 * Works out what the window for a bank transaction's document lists and says, from values passed
 * in. The suggested client steers both the order of the client list and the reason text, and the
 * chosen client's open invoices feed the hint. Some texts come back as Hebrew source and others
 * already translated, so a caller must know which it holds.
 */
#include "Core/ui/bank/BankDocRules.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/bank/BankRules.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

bool archived(const Client &c)
{
    return c.status == u"archived";
}

} // namespace

const QList<std::pair<QString, QString>> &BankDocRules::TYPES()
{
    static const QList<std::pair<QString, QString>> types{
        {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס קבלה")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
    };
    return types;
}

QList<std::pair<QString, QString>> BankDocRules::types(const std::optional<Business> &business, const QString &date)
{
    QList<std::pair<QString, QString>> out;
    for (const auto &entry : TYPES()) {
        // Keeps the order of TYPES(); the result is empty when neither type is allowed on that
        // date.
        if (cashDocAllowed(entry.first, business, date))
            out.append(entry);
    }
    return out;
}

QList<Client> BankDocRules::shown(const QList<Client> &clients, const QString &q,
                                  const std::optional<SuggestClient> &suggested, const std::optional<QString> &chosen)
{
    // A query of white space alone counts as no search.
    const QString text = q.trimmed();
    const ClientQuery search(text);
    QList<Client> out;
    for (const Client &c : clients) {
        // With a search, the match alone decides: even the suggested or chosen client drops out if
        // it does not match.
        if (!text.isEmpty()) {
            if (search.matches(c))
                out.append(c);
        } else if (!archived(c) || (suggested && c.id == suggested->id) || (chosen && c.id == *chosen)) {
            out.append(c);
        }
    }
    QCollator collator{QLocale(I18n::lang())};
    // The suggested client ranks first even when archived, while a chosen one gets no rank of its
    // own. With archived Dan suggested, active Noa and archived Avi, the order is Dan (0), Noa
    // (1), Avi (2), though Avi is first by name.
    const auto rank = [&suggested](const Client &c) {
        if (suggested && c.id == suggested->id)
            return 0;
        return archived(c) ? 2 : 1;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Client &a, const Client &b) {
        const int ra = rank(a);
        const int rb = rank(b);
        if (ra != rb)
            return ra < rb;
        return collator.compare(a.name, b.name) < 0;
    });
    return out;
}

QString BankDocRules::why(const std::optional<SuggestClient> &suggested)
{
    if (!suggested)
        return {};
    if (suggested->why == u"remembered")
        return QStringLiteral("כמו בפעם הקודמת");
    if (suggested->why == u"account")
        return QStringLiteral("החשבון ששילם שמור בכרטיס");
    if (suggested->why == u"name")
        return QStringLiteral("השם תואם למשלם");
    return {};
}

QList<Doc> BankDocRules::openInvoices(const QList<Doc> &docs, const std::optional<QString> &chosen)
{
    QList<Doc> out;
    if (!chosen)
        return out;
    for (const Doc &d : docs) {
        // An invoice without an open amount counts as zero and is left out.
        if (d.clientId == *chosen && d.type == u"tax_invoice" && d.status == u"issued"
            && d.openAmount.value_or(Decimal()) > Decimal())
            out.append(d);
    }
    return out;
}

QString BankDocRules::hint(const QString &type, const QList<Doc> &open)
{
    QStringList labels;
    for (const Doc &d : open) {
        // The number's text goes before the plain number; a document with neither is shown by the
        // word for a draft.
        if (d.numberText)
            labels.append(*d.numberText);
        else if (d.number)
            labels.append(QString::number(*d.number));
        else
            labels.append(I18n::t(QStringLiteral("טיוטה")));
    }
    const QString joined = labels.join(QStringLiteral(", "));
    // Every type other than tax_receipt gets the receipt texts below.
    if (type == u"tax_receipt") {
        return labels.isEmpty()
            ? I18n::t(QStringLiteral("העסקה והתשלום במסמך אחד. הסכום כולל מע״מ."))
            : I18n::t(QStringLiteral("ללקוח יש חשבוניות מס פתוחות ({0}). אם התשלום הוא עליהן, קבלה מתאימה יותר."),
                      {joined});
    }
    return labels.isEmpty() ? I18n::t(QStringLiteral("קבלה מתאימה כשחשבונית המס על העסקה כבר הופקה."))
                            : I18n::t(QStringLiteral("קבלה על תשלום לחשבוניות הפתוחות: {0}."), {joined});
}

QString BankDocRules::summary(const BankTx &t)
{
    // A date that does not parse becomes a dash, so the summary keeps a mark in the date's place.
    const QString date = parseIso(t.date) ? heDate(t.date) : QStringLiteral("—");
    // A blank description is replaced by the name, which then stands twice in the list; the loop
    // drops the second, leaving date and name. The comparison is exact, so texts that differ only
    // in case or spaces both stay.
    const QStringList raw{date, t.description.trimmed().isEmpty() ? t.name : t.description, t.name};
    QStringList parts;
    for (const QString &p : raw) {
        if (!p.trimmed().isEmpty() && !parts.contains(p))
            parts.append(p);
    }
    return parts.join(QStringLiteral(" · "));
}
