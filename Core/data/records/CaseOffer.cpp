/*
 * Reads the offer and the suggested cases from JSON and words them for display. The texts branch
 * on the kind and number of documents, choosing a whole sentence or phrase before I18n::t fills
 * its numbered places. Unknown kinds fall back to the general word for documents.
 */
#include "Core/data/records/CaseOffer.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RecordSupport.h"

bool startsHebrew(QStringView text)
{
    if (text.isEmpty())
        return false;
    // A character beyond U+FFFF takes two code units, so a valid pair is joined before the range
    // test. Hebrew presentation forms such as U+FB1D lie outside the tested block and give false.
    char32_t first = text.at(0).unicode();
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        first = QChar::surrogateToUcs4(text.at(0), text.at(1));
    return first >= 0x0590 && first <= 0x05FF;
}

CaseOffer CaseOffer::of(const JObj &o)
{
    CaseOffer c;
    c.clientId = o.text("clientId");
    c.clientName = o.text("clientName");
    c.docs = Records::integer(o, "docs");
    c.kind = o.text("kind");
    c.feeKind = o.text("feeKind");
    c.rate = o.text("rate");
    return c;
}

QString CaseOffer::text(bool he) const
{
    const QString base =
        I18n::t(QStringLiteral("Pelvo תרכז כל תיק במקום אחד: שעות, אגרות ופיקדון, ותכין את החיוב לבד."));
    // The id decides, not the name: an offer without a client id shows only the general sentence,
    // even if a name came with it.
    if (clientId.isEmpty())
        return base;
    // In Hebrew, "ל" joins a name in another script through a hyphen.
    const QString prefix = he && !startsHebrew(clientName) ? QStringLiteral("-") : QString();
    QString sentence;
    // A count of 0 or 1 takes the singular wording, which has no {0}; the number is still passed
    // below so that {1} remains the name in both wordings.
    if (docs > 1) {
        if (kind == u"invoices")
            sentence = QStringLiteral("יש לך {0} חשבוניות על שכר טרחה, ל{1}.");
        else if (kind == u"receipts")
            sentence = QStringLiteral("יש לך {0} קבלות על שכר טרחה, ל{1}.");
        else
            sentence = QStringLiteral("יש לך {0} מסמכים על שכר טרחה, ל{1}.");
    } else {
        if (kind == u"invoices")
            sentence = QStringLiteral("יש לך חשבונית על שכר טרחה, ל{1}.");
        else if (kind == u"receipts")
            sentence = QStringLiteral("יש לך קבלה על שכר טרחה, ל{1}.");
        else
            sentence = QStringLiteral("יש לך מסמך על שכר טרחה, ל{1}.");
    }
    // With three invoices and the name "Dana" in Hebrew, {0} becomes 3 and {1} becomes "-Dana", so
    // the hyphen lands right after the joined letter. A name starting in Hebrew gets no hyphen.
    return I18n::t(sentence, {QString::number(docs), prefix + clientName}) + u' ' + base;
}

CaseSwitch CaseSwitch::of(const JObj &o)
{
    CaseSwitch s;
    s.on = o.boolean("on");
    if (const auto offer = o.obj("offer"))
        s.offer = CaseOffer::of(*offer);
    return s;
}

CaseSuggest CaseSuggest::of(const JObj &o)
{
    CaseSuggest s;
    s.clientId = o.text("clientId");
    s.clientName = o.text("clientName");
    s.caseName = o.text("caseName");
    s.docs = Records::integer(o, "docs");
    s.kind = o.text("kind");
    s.total = Records::decimal(o, "total");
    s.feeKind = o.text("feeKind");
    // The terms from here on stay optional, so a missing rate remains distinct from a rate of
    // zero.
    s.rate = o.dec("rate");
    s.retainerAmount = o.dec("retainerAmount");
    s.totalFee = o.dec("totalFee");
    return s;
}

QList<CaseSuggest> CaseSuggest::listOf(const JObj &reply)
{
    return Records::listOf<CaseSuggest>(reply, "suggestions");
}

QString CaseSuggest::docsText() const
{
    // Only exactly one document takes the worded singular. Zero goes on to the numbered forms,
    // unlike in CaseOffer::text().
    if (docs == 1) {
        if (kind == u"invoices")
            return I18n::t(QStringLiteral("חשבונית אחת"));
        if (kind == u"receipts")
            return I18n::t(QStringLiteral("קבלה אחת"));
        return I18n::t(QStringLiteral("מסמך אחד"));
    }
    const QString n = QString::number(docs);
    if (kind == u"invoices")
        return I18n::t(QStringLiteral("{0} חשבוניות"), {n});
    if (kind == u"receipts")
        return I18n::t(QStringLiteral("{0} קבלות"), {n});
    return I18n::t(QStringLiteral("{0} מסמכים"), {n});
}
