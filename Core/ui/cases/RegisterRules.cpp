/*
 * Turns a register's records into the texts and yes/no answers its page draws, keeping nothing
 * between calls. A movement's direction is settled in registerIn, and registerAmount writes its
 * sign from that. For the reconciliation, the text typed goes through checkDifference, and
 * checkDifferenceLine words the result; checkMarked apart from this tells whether the stored mark
 * still fits the figures shown.
 */
#include "Core/ui/cases/RegisterRules.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/TrustRules.h"
#include "Core/ui/docs/PaperLogic.h"

#include <algorithm>

// With `checked` off nothing is collected, so the case's name shows. With it on, purposes whose
// balance is not zero count, a negative one included. Fees alone still give the case's name; one
// other purpose gives its full label; fees of 500 beside another purpose at 200 give two short
// names, each with its amount.
QString registerSmall(const TrustByCase &row, bool checked)
{
    QList<LawWords::Entry> held;
    if (checked) {
        for (const LawWords::Entry &e : LawWords::PURPOSES) {
            if (!row.by.value(e.key.toString(), Decimal()).isZero())
                held.append(e);
        }
    }
    if (held.size() == 1 && held.first().key != u"fees")
        return I18n::t(held.first().label.toString());
    if (held.size() < 2)
        return row.caseName;
    QStringList parts;
    for (const LawWords::Entry &e : held) {
        const QString shortName = LawWords::label(LawWords::PURPOSE_SHORT, e.key).value_or(QString());
        parts.append(I18n::t(shortName) + u' ' + lwAmount(row.by.value(e.key.toString(), Decimal())));
    }
    return parts.join(u" · ");
}

QString registerTitle(const RegisterRow &r)
{
    // A kind the table does not know is shown by its raw key rather than left blank.
    return r.clientName + u" · " + I18n::t(LawWords::label(LawWords::TRUST, r.kind).value_or(r.kind));
}

QString registerSub(const RegisterRow &r)
{
    QStringList parts;
    for (const QString &p : {r.caseName, r.party, heDate(r.date)}) {
        if (!p.isEmpty())
            parts.append(p);
    }
    return parts.join(u" · ");
}

bool registerIn(const RegisterRow &r)
{
    // A sign of 0 leaves the direction to the kind: a deposit then counts as money in, and any
    // other kind gets a minus.
    return r.sign > 0 || (r.sign == 0 && r.kind == u"deposit");
}

QString registerAmount(const RegisterRow &r)
{
    return lwSigned(r.amount, registerIn(r) ? u'+' : u'-');
}

QString registerNote(const RegisterRow &r)
{
    return r.pending ? trustPendingNote() : lwFill(QStringLiteral("יתרה בתיק {0}"), lwAmount(r.balance));
}

QString registerAccountLine(const std::optional<TrustAccount> &a)
{
    if (!a)
        return I18n::t(QStringLiteral("עוד לא נכתב חשבון הנאמנות של המשרד"));
    const QString bank = a->bankName.isEmpty() ? lwFill(QStringLiteral("בנק {0}"), a->bank) : a->bankName;
    return bank + u" · " + lwFill(QStringLiteral("סניף {0}"), a->branch) + u" · "
           + lwFill(QStringLiteral("חשבון {0}"), a->account);
}

bool registerShowsCheck(const TrustBook &b)
{
    return b.check && (!b.rows.isEmpty() || b.account);
}

QString checkMonthName(const TrustCheck &c)
{
    return I18n::t(LawWords::monthOf(c.month));
}

QString checkMonthLabel(const TrustCheck &c)
{
    return checkMonthName(c) + u' ' + c.month.left(4);
}

bool checkMarked(const TrustCheck &c)
{
    // A mark lapses by itself: made at a total of 1,000, it stops counting once the cases' total
    // reads 1,200 or `until` moves to another day.
    return c.marked && c.marked->asOf == c.until && c.marked->casesTotal == c.casesTotal;
}

std::optional<Decimal> checkDifference(const TrustCheck &c, const QString &typed)
{
    const auto bank = Decimal::strict(amountText(typed));
    if (!bank)
        return std::nullopt;
    return *bank - c.casesTotal;
}

QString checkIsolated(const QString &text)
{
    // The left-to-right isolate and its closing mark keep the sign and digits in order inside a
    // right-to-left sentence.
    return QStringLiteral("\u2066") + text + QStringLiteral("\u2069");
}

QString checkDifferenceLine(const Decimal &difference)
{
    // Zero is taken first, since the sign test below would give it a minus.
    if (difference.isZero())
        return lwFill(QStringLiteral("הפרש {0}: הספר והבנק מתאימים"), checkIsolated(lwAmount(Decimal())));
    const QString amount = lwSigned(difference, difference > Decimal(0) ? u'+' : u'-');
    return lwFill(QStringLiteral("הפרש {0}: בודקים מה חסר בספר או בבנק"), checkIsolated(amount));
}

QString checkDay(const QString &date)
{
    return heDate(date).left(5);
}

QList<QPair<QString, QString>> accountBankOptions()
{
    QList<QPair<QString, QString>> banks;
    const QHash<QString, QString> &names = BANK_NAMES();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        banks.append({it.key(), it.value() + u" (" + it.key() + u')'});
    // The hash gives no dependable order. Compared as text, code 10 would come before 4.
    std::sort(banks.begin(), banks.end(), [](const auto &a, const auto &b) {
        return a.first.toLongLong() < b.first.toLongLong(); // a code that does not read counts as 0
    });
    banks.prepend({QString(), I18n::t(QStringLiteral("בחירה…"))});
    return banks;
}
