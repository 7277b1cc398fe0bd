/*
 * Decides what a trust movement will be from the case and the typed form, and words the movements
 * already recorded. trustCur settles the kind first; the purpose, the balance, the offset amount,
 * the check and the request body then follow from it, so the sheet shows and sends figures from
 * one calculation. No state is kept between calls: a changed form or case takes effect at the next
 * call. After a lost answer, trustMadeBy and trustReversedIn compare the case read again with what
 * was sent.
 */
#include "Core/ui/cases/TrustRules.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/docs/DocStatus.h"

#include <algorithm>

namespace {

Decimal byPurpose(const LegalCase &c, const QString &purpose)
{
    return c.trustBy.value(purpose, Decimal());
}

// Text that does not read as a number counts as 0, so the "not above 0" tests in trustCheck refuse
// it together with a typed zero.
Decimal readOr0(const QString &text)
{
    return Decimal::strict(amountText(text)).value_or(Decimal());
}

} // namespace

QString trustCur(const TrustForm &f)
{
    if (!f.kind.isEmpty())
        return f.kind;
    if (!f.kind0.isEmpty())
        return f.kind0;
    return f.deposit ? QStringLiteral("deposit") : QStringLiteral("third");
}

QList<QString> trustHas(const LegalCase &c)
{
    QList<QString> has;
    for (const LawWords::Entry &e : LawWords::PURPOSES) {
        // Strictly above 0, so a purpose that is used up or below zero is not offered as a source.
        if (byPurpose(c, e.key.toString()) > Decimal(0))
            has.append(e.key.toString());
    }
    return has;
}

QList<QString> trustFrom(const LegalCase &c, const TrustForm &f, bool checked)
{
    if (!checked || f.deposit)
        return {};
    const QString cur = trustCur(f);
    // Both kinds are tied to "fees", even when that purpose holds nothing; the balance check of an
    // offset then reports it.
    if (cur == u"fee" || cur == u"offset")
        return {QStringLiteral("fees")};
    const QList<QString> has = trustHas(c);
    // With no money under any purpose the list still holds "fees", so the sheet has a source to
    // name.
    return has.isEmpty() ? QList<QString>{QStringLiteral("fees")} : has;
}

QString trustSource(const LegalCase &c, const TrustForm &f, bool checked)
{
    if (f.deposit)
        return f.purpose.isEmpty() ? QStringLiteral("fees") : f.purpose;
    const QList<QString> from = trustFrom(c, f, checked);
    // The form may still hold a purpose picked under another kind. It is used only if the present
    // kind can draw from it: with only "fees" allowed, any other stored purpose gives "fees", and
    // the form itself stays as it was.
    if (from.contains(f.purpose))
        return f.purpose;
    return from.isEmpty() ? QStringLiteral("fees") : from.first();
}

Decimal trustBal(const LegalCase &c, const TrustForm &f, bool checked)
{
    // Without the per-purpose switch the whole trust balance counts; with it, only the money under
    // the purpose trustSource picks.
    if (!checked)
        return c.trust;
    return byPurpose(c, trustSource(c, f, checked));
}

Decimal trustFees(const LegalCase &c)
{
    return c.unbilled + c.waiting;
}

QString trustOffText(const LegalCase &c, const TrustForm &f, bool checked)
{
    // An empty text held here still counts as typed, so the proposal returns only once offAmt is
    // reset to none.
    if (f.offAmt)
        return *f.offAmt;
    const Decimal fees = trustFees(c);
    const Decimal bal = trustBal(c, f, checked);
    // Fees of 1,200 against a balance of 800 propose 800. A balance of -50 would propose -50, so
    // it is raised to 0, which trustCheck then refuses.
    Decimal proposed = fees < bal ? fees : bal;
    if (proposed < Decimal(0))
        proposed = Decimal(0);
    return proposed.normalized().toString();
}

Decimal trustOffAmount(const LegalCase &c, const TrustForm &f, bool checked)
{
    return readOr0(trustOffText(c, f, checked));
}

bool trustHasAgreement(const LegalCase &c, const TrustForm &f)
{
    return c.agreementFile.has_value() || f.agreement.has_value();
}

// The order of the tests decides which message the user sees. An offset of 900 with a balance of
// 800 and fees of 700 breaks two limits and gets the balance message. Kinds other than an offset
// are tested here only for an amount above 0.
std::optional<QString> trustCheck(const LegalCase &c, const TrustForm &f, bool checked)
{
    if (trustCur(f) == u"offset") {
        if (!trustHasAgreement(c, f))
            return I18n::t(QStringLiteral("לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום"));
        const Decimal off = trustOffAmount(c, f, checked);
        if (off <= Decimal(0))
            return I18n::t(QStringLiteral("יש לכתוב סכום לקיזוז"));
        const Decimal bal = trustBal(c, f, checked);
        // Equality passes here and in the fees test, so an offset may use up the exact balance or
        // the exact fees.
        if (off > bal)
            return lwFill(QStringLiteral("בכסף לשכר טרחה ולהוצאות {0} בלבד"), lwAmount(bal));
        if (off > trustFees(c))
            return lwFill(QStringLiteral("שכר הטרחה לחיוב {0}"), lwAmount(trustFees(c)));
        return std::nullopt;
    }
    if (readOr0(f.amount) <= Decimal(0))
        return I18n::t(QStringLiteral("יש לכתוב סכום"));
    return std::nullopt;
}

QString trustTrim(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // QString::trimmed() would also remove line breaks, hence the hand-written loops. The second
    // one stops at the first one's position, so a text of blanks alone gives an empty result.
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

JObj trustBody(const LegalCase &c, const TrustForm &f, bool checked)
{
    const QString cur = trustCur(f);
    if (cur == u"offset") {
        const Decimal off = trustOffAmount(c, f, checked);
        std::optional<QString> amount;
        // The amount is filled only for a partial offset: with fees of 1,200, an offset of 800
        // sets "800", while one of 1,200 leaves it unset. The body alone therefore cannot tell a
        // full offset's amount, and trustMadeBy takes it as a separate argument.
        if (off != trustFees(c))
            amount = off.normalized().toString();
        return obj({{"kind", QStringLiteral("offset")}, {"amount", amount}, {"notify", f.notify}});
    }
    const QString party = trustTrim(f.party);
    // The sheet has one text field for both meanings. For a fee it describes the expense and goes
    // out as the note with an empty party; for the other kinds it is the party and the note is
    // empty.
    const bool fee = cur == u"fee";
    std::optional<QString> purpose;
    if (checked)
        purpose = trustSource(c, f, checked);
    return obj({{"kind", cur},
                {"amount", amountText(f.amount)},
                {"movedOn", f.date.toString()},
                {"party", fee ? QString() : party},
                {"note", fee ? party : QString()},
                {"reference", trustTrim(f.ref)},
                {"purpose", purpose}});
}

QList<CaseMove> trustMadeBy(const QStringList &before, const JObj &body, const Decimal &amount, const LegalCase &after)
{
    const QString kind = body.text("kind");
    const QString reference = body.text("reference");
    QList<CaseMove> fresh;
    // Walked from the back of the list, and this order decides which match is kept below when
    // several fit.
    for (auto mv = after.moves.crbegin(); mv != after.moves.crend(); ++mv) {
        // Ids known before sending are skipped, so an earlier movement of the same kind and amount
        // is not mistaken for this write.
        if (before.contains(mv->id) || mv->kind != kind)
            continue;
        // An offset skips this test because each of its parts may carry just a share of the
        // amount; the sum is compared further down instead.
        if (kind != u"offset" && (mv->amount != amount || (!reference.isEmpty() && mv->reference != reference)))
            continue;
        fresh.append(*mv);
    }
    // A write of another kind accounts for one movement, so a second match is left out.
    if (kind != u"offset")
        return fresh.mid(0, 1);
    Decimal sum;
    for (const CaseMove &mv : fresh)
        sum += mv.amount;
    // New parts of 300 and 500 match an offset of 800 and both come back. With a further new
    // offset of 200 the sum is 1,000 and the result is empty, since the parts can no longer be
    // told apart.
    return sum == amount ? fresh : QList<CaseMove>();
}

bool trustReversedIn(const LegalCase &after, const QString &moveId)
{
    // Either trace is enough: the mark on the movement itself, or a counter entry that points to
    // it.
    return std::any_of(after.moves.cbegin(), after.moves.cend(), [&](const CaseMove &mv) {
        return (mv.id == moveId && mv.reversed) || (mv.kind == u"reverse" && mv.reverses == moveId);
    });
}

QString trustToast(const CaseReply &reply)
{
    // A failed notice takes the place of the success text, although the movement was recorded.
    if (!reply.notifyError.isEmpty())
        return reply.notifyError;
    if (!reply.docs.isEmpty()) {
        QString text = I18n::t(QStringLiteral("הטיוטה מוכנה להפקה"));
        if (!reply.notified.isEmpty())
            text += u" · " + I18n::t(QStringLiteral("פירוט הקיזוז נשלח ללקוח"));
        return text;
    }
    return I18n::t(QStringLiteral("נרשם בפיקדון"));
}

// The title, button and party label are returned as Hebrew source texts, without passing through
// I18n::t as the toast does.
QString trustTitle(const TrustForm &f)
{
    if (f.deposit)
        return QStringLiteral("קבלת פיקדון");
    return trustCur(f) == u"offset" ? QStringLiteral("קיזוז שכר טרחה") : QStringLiteral("משיכה או העברה מנאמנות");
}

QString trustButton(const QString &cur)
{
    if (cur == u"deposit")
        return QStringLiteral("שמירת הפקדה");
    if (cur == u"third")
        return QStringLiteral("שמירת העברה מנאמנות");
    if (cur == u"refund")
        return QStringLiteral("שמירת החזר מנאמנות");
    if (cur == u"fee")
        return QStringLiteral("רישום אגרה מתוך הפיקדון");
    return QStringLiteral("קיזוז ופתיחת טיוטת מס-קבלה");
}

QString trustPartyLabel(const QString &cur)
{
    if (cur == u"deposit")
        return QStringLiteral("ממי");
    if (cur == u"third")
        return QStringLiteral("לפקודת");
    if (cur == u"refund")
        return QStringLiteral("החזר ל");
    return QStringLiteral("האגרה או ההוצאה");
}

bool trustCanUndo(const CaseMove &m, const LegalCase &x, bool mayDraft)
{
    return mayDraft && x.active && m.kind != u"reverse" && !m.reversed && m.kind != u"offset" && m.kind != u"costs"
           && !m.settled;
}

QString trustMoveName(const CaseMove &m)
{
    // A counter entry of a kind the table lacks gets the general word for a cancellation, while an
    // ordinary movement of an unknown kind shows its raw kind.
    if (m.kind == u"reverse")
        return I18n::t(LawWords::label(LawWords::TRUST_UNDO, m.reversesKind).value_or(QStringLiteral("ביטול")));
    QString name = I18n::t(LawWords::label(LawWords::TRUST, m.kind).value_or(m.kind));
    if (!m.party.isEmpty())
        name += u" · " + m.party;
    else if (!m.note.isEmpty())
        name += u" · " + m.note;
    return name;
}

namespace {

bool moneyIn(const CaseMove &m)
{
    // A sign of 0 gives no direction, so the kind decides and only a deposit counts as money in.
    // trustMoveAmount and trustCounterAmount both ask here, which keeps their signs opposite: a
    // deposit of 1,500 shows plus there and minus in its counter entry.
    return m.sign != 0 ? m.sign > 0 : m.kind == u"deposit";
}

} // namespace

QString trustMoveAmount(const CaseMove &m)
{
    return lwSigned(m.amount, moneyIn(m) ? u'+' : u'-');
}

QString trustCounterAmount(const CaseMove &m)
{
    return lwSigned(m.amount, moneyIn(m) ? u'-' : u'+') + QChar(0x200E);
}

QString trustMoveDateLine(const CaseMove &m)
{
    QString line = heDate(m.date);
    if (!m.reference.isEmpty())
        line += u" · " + lwFill(QStringLiteral("אסמכתא {0}"), m.reference);
    return line;
}

QString trustReversesLine(const CaseMove &m)
{
    const auto of = LawWords::label(LawWords::TRUST_OF, m.reversesKind);
    return of ? lwFill(*of, heDate(m.reversesDate)) : QString();
}

QString trustPendingNote()
{
    return I18n::t(QStringLiteral("יוצא מהפיקדון כשהמסמך מופק"));
}

QString trustMoveNote(const CaseMove &m, const QString &balanceTemplate)
{
    return m.pending ? trustPendingNote() : lwFill(balanceTemplate, lwAmount(m.balance));
}

QString trustMoveDocName(const CaseMove &m, const LegalCase &x)
{
    if (m.kind != u"offset" && m.kind != u"costs")
        return QString();
    for (const CaseDoc &d : x.docs) {
        // The empty test keeps a movement without a document from matching a listed document whose
        // id is empty too.
        if (!m.docId.isEmpty() && d.id == m.docId) {
            const QString name = docTypeName(d.type);
            return I18n::t(name.isEmpty() ? d.typeName : name);
        }
    }
    // Reached when the document is not among the case's. A cost refund gives a receipt in any
    // case; an offset gives one only when patur is set.
    const bool receipt = m.kind == u"costs" || x.patur;
    return I18n::t(receipt ? QStringLiteral("קבלה") : QStringLiteral("חשבונית מס קבלה"));
}
