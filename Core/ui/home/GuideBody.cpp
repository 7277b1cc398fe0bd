/*
 * Turns the guide's state into the JSON draft of the first document and holds the small text rules
 * around it. guideWebBody() decides from the document type whether the draft carries a line, a
 * payment or both, and writes amounts as text through guidePlain(). The other functions check or
 * convert what the user typed and choose the wording of the done page.
 */
#include "Core/ui/home/GuideBody.h"

#include "Core/Text.h"
#include "Core/data/Money.h"

#include <QRegularExpression>

QString guidePlain(const Decimal &value)
{
    return value.normalized().toString();
}

Decimal guideAmount(const QString &typed)
{
    QString text = typed;
    text.remove(QChar(0x20AA));
    const auto parsed = Decimal::strict(amountText(text));
    // Unreadable, zero and negative input all give 0, so a caller cannot tell them apart.
    if (!parsed || !(parsed->signum() > 0))
        return Decimal(0);
    return *parsed;
}

JObj guideWebBody(const GuideState &state, const QString &type, bool vatBiz, const Decimal &amount,
                  const Decimal &gross, const QString &today)
{
    const QString desc = state.desc.trimmed();
    const bool receipt = type == u"receipt";
    // All three conditions are needed: a text or an amount alone still makes a line, and outside
    // the full editor an empty description becomes the general item.
    const bool noLine = state.full && isBlank(state.desc) && !(amount.signum() > 0);
    QList<JObj> lines;
    if (!receipt && !noLine) {
        // The price goes out as typed, with priceIncludesVat telling how to read it; the payment
        // below carries the full total. For 100 typed without VAT at 18%, the line says 100 and
        // the payment 118.
        lines.append(obj({
            {"description", desc.isEmpty() ? QStringLiteral("פריט כללי") : desc},
            {"quantity", QStringLiteral("1")},
            {"unitPrice", guidePlain(amount)},
            {"discountPct", QStringLiteral("0")},
            {"vatKind", vatBiz ? QStringLiteral("standard") : QStringLiteral("exempt")},
            {"priceIncludesVat", vatBiz ? state.incVat : false},
        }));
    }
    QList<JObj> payments;
    if (receipt || type == u"tax_receipt") {
        // "bit" is sent as method "other" with the app names as reference; a blank choice counts
        // as a transfer.
        const bool bit = state.pay == u"bit";
        const QString method = bit ? QStringLiteral("other") : isBlank(state.pay) ? QStringLiteral("transfer") : state.pay;
        payments.append(obj({
            {"methodKey", method},
            {"amount", guidePlain(gross)},
            {"paidDate", today},
            {"bankCode", QString()},
            {"branchCode", QString()},
            {"accountNumber", QString()},
            {"chequeNumber", QString()},
            {"chequeDue", QString()},
            {"reference", bit ? std::optional<QString>(QStringLiteral("ביט או פייבוקס")) : std::nullopt},
        }));
    }
    return obj({
        {"type", type},
        {"clientId", state.clientId},
        {"currency", QStringLiteral("ILS")},
        {"lang", QStringLiteral("he")},
        {"title", QString()},
        {"notes", receipt ? desc : QString()},
        {"basedOnId", QString()},
        {"lines", lines},
        {"payments", payments},
    });
}

std::optional<QString> guideNumCheck(const QString &text, const QString &type)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (type == u"proforma")
            return QStringLiteral("כתבו את מספר חשבון העסקה");
        if (type == u"receipt")
            return QStringLiteral("כתבו את מספר הקבלה");
        return QStringLiteral("כתבו את מספר החשבונית");
    }
    // The limit of nine digits also keeps toLongLong() from overflowing. "007" passes, while "0"
    // and "000" match the pattern but fail the test above zero.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (digits.match(t).hasMatch() && t.toLongLong() > 0)
        return std::nullopt;
    return QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה");
}

bool guideSent(const GuideDone &done)
{
    return !isBlank(done.sentTo) && done.email && done.email->status != u"failed" && done.email->status != u"skipped";
}

QString guideDoneTitle(const QString &type, bool sent)
{
    // Types other than proforma and receipt get the invoice wording. Only the sent titles contain
    // "{0}".
    if (type == u"proforma")
        return sent ? QStringLiteral("חשבון העסקה נשלח ל{0}") : QStringLiteral("חשבון העסקה הופק");
    if (type == u"receipt")
        return sent ? QStringLiteral("הקבלה נשלחה ל{0}") : QStringLiteral("הקבלה הופקה");
    return sent ? QStringLiteral("החשבונית נשלחה ל{0}") : QStringLiteral("החשבונית הופקה");
}

QString guideChatPhone(const QString &phone)
{
    QString p = phone;
    // The steps run in this order so that "+050" becomes "97250"; dashes and spaces are not
    // removed.
    if (p.startsWith(u'+'))
        p.remove(0, 1);
    if (p.startsWith(u'0'))
        p = QStringLiteral("972") + p.mid(1);
    return p;
}
