/*
 * Replaces the sealed members of accounts, transactions and cheques with their opened values, and
 * matches opened transactions against a search text. Each sealed object goes through payloadOf()
 * under its own context name, and with() then writes either the payload's values or the closed
 * placeholders into a copy. The search works on decoded records, so it finds sealed texts only if
 * they were opened first.
 */
#include "Core/data/BankSeal.h"

#include "Core/data/ClientSearch.h"

#include <QRegularExpression>

namespace {

const QString DASH = QStringLiteral("\u2014");

// The payload of a sealed member, when there are keys and it opens.
std::optional<JObj> payloadOf(const JObj &o, const BankSealKeys *keys, const QString &context)
{
    const auto sealed = o.str("sealed");
    if (!sealed || !keys)
        return std::nullopt;
    // The context is part of what the seal authenticates, so a cheque's value does not open as a
    // transaction's.
    return keys->openJson(context, *sealed);
}

Json textOf(const std::optional<JObj> &payload, QAnyStringView key)
{
    return Json::str(payload ? payload->text(key) : QString());
}

// "bank-branch-account" as an object; any other number of parts gives null.
Json contraOf(const QString &joined)
{
    // "12-345-6789" gives bank 12, branch 345 and account 6789; "12-345" and an empty text give
    // null.
    const QStringList parts = joined.split(u'-');
    if (parts.size() != 3)
        return Json::null();
    return obj({{"bank", parts[0]}, {"branch", parts[1]}, {"account", parts[2]}});
}

} // namespace

namespace BankSeal {

JObj with(const JObj &o, const QList<std::pair<QString, Json>> &pairs)
{
    // A repeated name keeps its first place and takes the last value.
    return JObj(o.entries() + pairs);
}

JObj openAccount(const JObj &account, const BankSealKeys *keys)
{
    if (!account.str("sealed"))
        return account;
    // Without a payload the members are still written, as empty texts, so whatever stood there
    // before does not remain.
    const auto payload = payloadOf(account, keys, QStringLiteral("account"));
    return with(account, {{QStringLiteral("branch"), textOf(payload, "b")},
                          {QStringLiteral("accountNumber"), textOf(payload, "n")}});
}

JObj openTx(const JObj &tx, const BankSealKeys *keys)
{
    JObj out = tx;
    if (tx.str("sealed")) {
        const auto payload = payloadOf(tx, keys, QStringLiteral("tx"));
        out = with(tx, {{QStringLiteral("name"), textOf(payload, "n")},
                        {QStringLiteral("description"), payload ? textOf(payload, "d") : Json::str(DASH)},
                        {QStringLiteral("reference"), textOf(payload, "r")},
                        {QStringLiteral("details"), textOf(payload, "x")},
                        {QStringLiteral("contra"), payload ? contraOf(payload->text("c")) : Json::null()}});
    }

    // Cheques are handled even when the transaction itself is not sealed, and are read from the
    // copy so that the fields opened above are kept.
    const QList<JObj> cheques = out.objs("cheques");
    bool anySealed = false;
    for (const auto &c : cheques)
        anySealed = anySealed || c.str("sealed").has_value();
    if (!anySealed)
        return out;

    QList<Json> opened;
    opened.reserve(cheques.size());
    for (const auto &c : cheques) {
        if (!c.str("sealed")) {
            opened.append(c);
            continue;
        }
        // The payload's letters depend on the context: "r" is a cheque's branch but a
        // transaction's reference, "n" a number here and a name there.
        const auto payload = payloadOf(c, keys, QStringLiteral("cheque"));
        opened.append(with(c, {{QStringLiteral("number"), textOf(payload, "n")},
                               {QStringLiteral("bank"), textOf(payload, "b")},
                               {QStringLiteral("branch"), textOf(payload, "r")},
                               {QStringLiteral("account"), textOf(payload, "a")}}));
    }
    return with(out, {{QStringLiteral("cheques"), JArr(opened)}});
}

QString accountDigits(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("\\A[0-9][0-9 /-]*\\z"));
    if (!shape.match(text).hasMatch())
        return {};
    QString digits = text;
    digits.remove(u' ').remove(u'/').remove(u'-');
    // "12-34" gives "1234", while "12-3" leaves three digits and gives an empty text, so short
    // numbers don't match accounts.
    return digits.size() > 3 ? digits : QString();
}

bool searchMatch(const BankTx &tx, const QString &search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return true;
    const QString alt = kbAlt(query);

    for (const QString *field : {&tx.name, &tx.description, &tx.reference, &tx.details}) {
        const QString lower = field->toLower();
        // The check for an empty alternative is needed because every text contains the empty
        // string.
        if (lower.contains(query) || (!alt.isEmpty() && lower.contains(alt)))
            return true;
    }

    const QString digits = accountDigits(query);
    if (!digits.isEmpty() && tx.contra) {
        QString account;
        // The parts are joined without separators, so a query may span them: 12, 345 and 6789
        // become "123456789", which "45-67" matches as "4567".
        for (const QChar c : QString(tx.contra->bank + tx.contra->branch + tx.contra->account))
            if (c >= u'0' && c <= u'9')
                account += c;
        if (account.contains(digits))
            return true;
    }

    static const QRegularExpression amountShape(QStringLiteral("\\A[0-9]{1,12}(\\.[0-9]{1,2})?\\z"));
    QString amount;
    // The shekel sign, commas and spaces are dropped first, so "₪1,250.50" is compared as 1250.50.
    for (const QChar c : query)
        if (c != u'\u20AA' && c != u',' && !c.isSpace())
            amount += c;
    if (amountShape.match(amount).hasMatch()) {
        const auto value = Decimal::strict(amount);
        // The whole amount must be equal: "1250" does not find 1250.50.
        return value && *value == tx.amount;
    }
    return false;
}

} // namespace BankSeal
