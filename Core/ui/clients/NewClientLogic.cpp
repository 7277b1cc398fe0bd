/*
 * Turns the typed fields of the new-client form into a client record and a lease object, and
 * decides when the business registry may be asked. The functions keep no state between calls.
 * Names go through trimmed first, so a name of blanks alone counts as empty both when it is saved
 * and when it is searched.
 */
#include "Core/ui/clients/NewClientLogic.h"

#include "Core/data/I18n.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/ui/clients/ClientFormValues.h"

#include <QRegularExpression>

namespace NewClient {

NewClientFields blank()
{
    NewClientFields f;
    f.kind = QStringLiteral("company");
    f.terms = 60;
    return f;
}

QString trimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // On a text of blanks alone this loop runs up to the end, the next has nothing left to do, and
    // the result is empty.
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

bool emailOk(const QString &trimmedEmail)
{
    // Built once and kept for later calls. Each domain label has at most 63 characters (1 + 61 +
    // 1) and no hyphen at either end. No dot is required, so a@b passes.
    static const QRegularExpression pattern(QStringLiteral(
        "^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
        "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$"));
    return pattern.match(trimmedEmail).hasMatch();
}

bool israeli(bool occasional, const QString &kind)
{
    return occasional || kind != u"foreign";
}

Client record(const NewClientFields &f, bool occasional)
{
    Client c;
    c.name = trimmed(f.name);
    // Settled before the tax id, whose treatment depends on it: an occasional client's id goes
    // through clientIdCanon even when the form says foreign.
    c.kind = occasional ? QStringLiteral("company") : f.kind;
    const QString tax = trimmed(f.tax);
    if (!tax.isEmpty())
        c.taxId = c.kind == u"foreign" ? tax : clientIdCanon(tax);
    c.email = trimmed(f.email);
    c.phone = trimmed(f.phone);
    c.contactName = occasional ? QString() : trimmed(f.contact);
    if (!occasional) {
        c.address.street = trimmed(f.addr);
        c.address.country = QStringLiteral("IL");
    }
    c.paymentTermsDays = occasional ? 30 : f.terms;
    c.currency = QStringLiteral("ILS");
    c.status = QStringLiteral("active");
    return c;
}

JObj rentalObject(const NewRental &r)
{
    // Taken from a copy, since remove edits in place: "4,500 " becomes "4500".
    const QString rent = trimmed(QString(r.rent).remove(u','));
    bool ok = false;
    const int day = r.day.toInt(&ok);
    // An empty kind or rent is sent as null, not as an empty text. A day that does not parse as a
    // whole number, such as an empty one, becomes 1.
    return JObj(QList<std::pair<QString, Json>>{
        {QStringLiteral("address"), Json::str(trimmed(r.addr))},
        {QStringLiteral("kind"), r.kind.isEmpty() ? Json::null() : Json::str(r.kind)},
        {QStringLiteral("rent"), rent.isEmpty() ? Json::null() : Json::str(rent)},
        {QStringLiteral("payDay"), Json::num(QString::number(ok ? day : 1))},
        {QStringLiteral("startsOn"), Json::str(r.start)},
    });
}

bool nameSearchable(const NewClientFields &f, bool nameOn, const QString &picked)
{
    const QString q = trimmed(f.name);
    if (f.kind != u"company" || !trimmed(f.tax).isEmpty() || !nameOn || q.size() < 2 || q == picked)
        return false;
    // One character that is not a number is enough: "12" is not searched, "12a" is.
    return std::any_of(q.begin(), q.end(), [](QChar c) { return !c.isNumber(); });
}

std::optional<QString> lookupDigits(const NewClientFields &f)
{
    // Separators are dropped before counting, so "51-234567-8" gives 512345678. Nothing is padded:
    // eight digits give none.
    QString digits;
    for (QChar c : f.tax) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (f.kind != u"company" || digits.size() != 9)
        return std::nullopt;
    return digits;
}

QString registryWarnText(const RegistryHit &hit)
{
    const QString office = I18n::t(hit.kind == u"amuta" ? QStringLiteral("לפי רשם העמותות")
                                                          : QStringLiteral("לפי רשם החברות"));
    return office + u", " + hit.name + u' ' + I18n::t(QStringLiteral("במצב")) + u" \"" + hit.status + u'"';
}

QString nameKey(const NewClientFields &f, bool nameOn)
{
    // The tax id counts only as empty or not, so typing further digits into it leaves this key
    // unchanged.
    return f.name + u'|' + f.kind + u'|' + (f.tax.isEmpty() ? u"true" : u"false") + u'|' +
           (nameOn ? u"true" : u"false");
}

QString taxKey(const NewClientFields &f)
{
    return f.tax + u'|' + f.kind;
}

std::optional<Client> asleepTwin(const QList<Client> &all, const QString &taxId)
{
    // The comparison is exact, so taxId must be written the way the records hold it.
    for (const Client &c : all) {
        if (c.status == u"archived" && c.taxId == taxId)
            return c;
    }
    return std::nullopt;
}

} // namespace NewClient
