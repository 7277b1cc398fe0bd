/*
 * Builds the request body for a document drafted from a bank transaction. body() is the entry
 * point: it guesses the payment method from the transaction's texts, takes the amount not yet
 * covered by links, adds the payer's account where the method has one, and replaces the single
 * payment with one per cheque when the cheques explain the whole amount. The helpers keep no state
 * beyond their compiled patterns and report "not found" as an empty optional, which leaves the
 * matching keys out of the payment.
 */
#include "Core/data/records/BankTxDraft.h"

#include "Core/Text.h"

#include <QRegularExpression>

namespace {

// Patterns follow Unicode rules: \d, \s and \b know every script, as the bank
// texts mix Hebrew, Latin and digits.
QRegularExpression unicodeRe(const QString &pattern,
                             QRegularExpression::PatternOptions extra = QRegularExpression::NoPatternOption)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
}

bool wholeMatch(const QRegularExpression &re, const QString &text)
{
    // Searches anywhere in the text, so the match is whole only because the patterns passed in are
    // anchored with \A and \z.
    return re.match(text).hasMatch();
}

// Plain decimal text: no trailing zeros, "." as the point, no grouping.
QString plainText(const Decimal &d)
{
    return d.normalized().toString();
}

// Exactly two decimals, rounded half away from zero, no grouping: 60 -> "60.00".
QString fixed2(const Decimal &d)
{
    QString text = d.rounded(2, Decimal::Rounding::Plain).normalized().toString();
    const qsizetype point = text.indexOf(u'.');
    // Counts the decimals already there: "12.5" has one and gets one zero, "60" has none and gets
    // a point and two. The rounding above keeps the count at 2 or less.
    const qsizetype have = point < 0 ? 0 : text.size() - point - 1;
    if (point < 0)
        text += u'.';
    return text + QString(2 - have, u'0');
}

Decimal draftAmount(const BankTx &tx)
{
    // Of 100 with 30 linked, 70 is left to draft; with 120 linked the result is 0, never negative.
    if (tx.linked > Decimal()) {
        const Decimal rest = tx.amount - tx.linked;
        return rest > Decimal() ? rest : Decimal();
    }
    return tx.amount;
}

} // namespace

namespace BankTxDraft {

QString method(const BankTx &tx)
{
    // The tests below run in a fixed order and the first hit wins, so a text naming both a cheque
    // and a card gives "cheque". Transfer is what remains when nothing matches.
    static const QRegularExpression cheque = unicodeRe(QStringLiteral("שיק|המחאה|צ['׳]ק"));
    static const QRegularExpression standing = unicodeRe(QStringLiteral("הוראת[\\s-]?קבע|הו\"ק|הו״ק"));
    static const QRegularExpression card =
        unicodeRe(QStringLiteral("אשראי|כרטיס|ישראכרט|ויזה|\\bvisa\\b|\\bmax\\b|כאל|אמריקן"),
                  QRegularExpression::CaseInsensitiveOption);

    const QString text = tx.description + u' ' + tx.name;
    if (cheque.match(text).hasMatch())
        return QStringLiteral("cheque");
    if (standing.match(text).hasMatch())
        return QStringLiteral("standing_order");
    if (card.match(text).hasMatch())
        return QStringLiteral("card");
    if (text.contains(u"מזומן"))
        return QStringLiteral("cash");
    return QStringLiteral("transfer");
}

std::optional<QString> chequeNo(const QString &reference)
{
    // ASCII digits only. The number stays text, so " 00123 " gives "00123" with its zeros, while
    // "123" is too short and gives nothing.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{4,10}\\z"));
    const QString trimmed = reference.trimmed();
    if (wholeMatch(digits, trimmed))
        return trimmed;
    return std::nullopt;
}

std::optional<BankContra> payer(const BankTx &tx)
{
    // The decoded counter account outranks anything found in free text.
    if (tx.contra)
        return *tx.contra;

    static const QRegularExpression words =
        unicodeRe(QStringLiteral("בנק\\s*(\\d{1,3})\\D{0,8}סניף\\s*(\\d{1,4})(?:\\D{0,12}(\\d{3,12}))?"));
    static const QRegularExpression hyphens = unicodeRe(QStringLiteral("\\b(\\d{2})-(\\d{3})-(\\d{4,9})\\b"));

    const QString text = tx.name + u' ' + tx.description + u' ' + tx.details;
    // The worded form, bank and branch by name, is tried before bare hyphens. In the hyphen form
    // "12-345-67890" gives bank 12, branch 345 and account 67890. The account is optional in the
    // worded form, so a payer found that way may have an empty one.
    auto m = words.match(text);
    if (!m.hasMatch())
        m = hyphens.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part gives the empty text.
    return BankContra{m.captured(1), m.captured(2), m.captured(3)};
}

std::optional<QList<Payment>> chequePays(const BankTx &tx)
{
    static const QRegularExpression number(QStringLiteral("\\A[0-9]{1,10}\\z"));

    QList<BankCheque> cheques;
    Decimal sum;
    for (const auto &c : tx.cheques) {
        // Cheques with no amount, or one that is not positive, are left out of both the sum and
        // the payments.
        if (c.amount && *c.amount > Decimal()) {
            cheques.append(c);
            sum += *c.amount;
        }
    }
    // The cheques must add up to the transaction exactly: 300 and 200 split a transaction of 500,
    // but for 600 there is no result and the caller keeps its single payment.
    if (cheques.isEmpty() || sum != tx.amount)
        return std::nullopt;

    QList<Payment> pays;
    for (const auto &c : cheques) {
        Payment p;
        p.insert(QStringLiteral("methodKey"), QStringLiteral("cheque"));
        p.insert(QStringLiteral("amount"), fixed2(*c.amount));
        p.insert(QStringLiteral("paidDate"), tx.date);
        p.insert(QStringLiteral("chequeDue"), tx.date);
        if (wholeMatch(number, c.number))
            p.insert(QStringLiteral("chequeNumber"), c.number);
        if (!isBlank(c.bank))
            p.insert(QStringLiteral("bankCode"), c.bank);
        if (!isBlank(c.branch))
            p.insert(QStringLiteral("branchCode"), c.branch);
        if (!isBlank(c.account))
            p.insert(QStringLiteral("accountNumber"), c.account);
        pays.append(p);
    }
    return pays;
}

JObj body(const BankTx &tx, const QString &type, const QString &clientId, const std::optional<QString> &basedOn)
{
    const QString how = method(tx);
    const Decimal amount = draftAmount(tx);

    Payment single;
    single.insert(QStringLiteral("methodKey"), how);
    single.insert(QStringLiteral("amount"), plainText(amount));
    single.insert(QStringLiteral("paidDate"), tx.date);
    // Card and cash payments get no account keys, even if the texts hold something that looks like
    // an account.
    if (how == u"transfer" || how == u"cheque" || how == u"standing_order") {
        if (const auto account = payer(tx)) {
            single.insert(QStringLiteral("bankCode"), account->bank);
            single.insert(QStringLiteral("branchCode"), account->branch);
            single.insert(QStringLiteral("accountNumber"), account->account);
        }
    }
    if (how == u"cheque") {
        // The number is added only when the reference reads as one, whereas the due date is set
        // for every cheque payment.
        if (const auto no = chequeNo(tx.reference))
            single.insert(QStringLiteral("chequeNumber"), *no);
        single.insert(QStringLiteral("chequeDue"), tx.date);
    }

    QList<Json> lines;
    // Other types are sent with an empty list of lines. Here one line of quantity 1, priced with
    // VAT included, carries the same amount as the single payment.
    if (type == u"tax_receipt") {
        const QString what = isBlank(tx.name) ? tx.description : tx.name;
        lines.append(obj({{"description", QString(u"תקבול: " + what)},
                          {"quantity", QStringLiteral("1")},
                          {"unitPrice", plainText(amount)},
                          {"priceIncludesVat", true}}));
    }

    QList<Payment> payments{single};
    // Cheques are split only while nothing is linked: chequePays() checks them against the full
    // amount, so after a partial link they would exceed the remainder being drafted. When they do
    // apply, they replace the single payment whatever method was guessed.
    if (tx.linked <= Decimal()) {
        if (auto cheques = chequePays(tx))
            payments = std::move(*cheques);
    }

    return obj({{"type", type},
                {"clientId", clientId},
                {"currency", tx.currency},
                {"lang", "he"},
                {"bankTxId", tx.id},
                {"basedOnId", basedOn},
                {"lines", JArr(lines)},
                {"payments", payments}});
}

} // namespace BankTxDraft
