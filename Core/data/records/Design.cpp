/*
 * Reads the design of a business's documents and its per-type texts from JSON, and writes back the
 * part a user can save. Design::of fills the record by member name and hands the nested texts and
 * bank parts to their own readers; toJson writes under the same names, so a renamed member has to
 * change in both.
 */
#include "Core/data/records/Design.h"

#include "Core/data/records/RecordSupport.h"

DocText DocText::of(const JObj &o)
{
    DocText t;
    t.type = o.text("type");
    t.body = o.text("body");
    t.footer = o.text("footer");
    t.bodyEn = o.text("bodyEn");
    t.footerEn = o.text("footerEn");
    return t;
}

Design Design::of(const JObj &o)
{
    Design d;
    // The fallbacks for template, accent and copies repeat the initialisers in Design.h and must
    // change with them, or a design read from an empty object would differ from a default one.
    d.templateName = Records::textOr(o, "template", QStringLiteral("classic"));
    d.accent = Records::textOr(o, "accent", QStringLiteral("#2a78d6"));
    d.showLogo = o.boolean("showLogo");
    d.slogan = o.text("slogan");
    d.sloganEn = o.text("sloganEn");
    d.copies = Records::textOr(o, "copies", QStringLiteral("both"));
    d.showBank = o.boolean("showBank");
    d.bankDetails = o.text("bankDetails");
    d.hasLogo = o.boolean("hasLogo");
    d.hasSignature = o.boolean("hasSignature");
    d.updatedAt = o.str("updatedAt");
    d.texts = Records::listOf<DocText>(o, "texts");
    // A missing flag reads as true here, as the initialiser has it; the other flags start out
    // false.
    d.logoClean = Records::flagOrTrue(o, "logoClean");
    d.hasLogoOrig = o.boolean("hasLogoOrig");
    d.bankParts = BankParts::of(o.obj("bankParts"));
    return d;
}

JObj Design::toJson() const
{
    // The stored-file flags, the update time and the per-type texts are the
    // server's; texts have a save call of their own.
    return obj({
        {"template", templateName},
        {"accent", accent},
        {"showLogo", showLogo},
        {"slogan", slogan},
        {"sloganEn", sloganEn},
        {"copies", copies},
        {"showBank", showBank},
        {"bankDetails", bankDetails},
        {"bankParts", bankParts.toJson()},
        {"logoClean", logoClean},
    });
}

size_t qHash(const DocText &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.type, d.body, d.footer, d.bodyEn, d.footerEn);
}

// Names every field the defaulted operator== compares; a field added to Design belongs here too.
size_t qHash(const Design &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.templateName, d.accent, d.showLogo, d.slogan, d.sloganEn, d.copies,
                      d.showBank, d.bankDetails, d.hasLogo, d.hasSignature, d.updatedAt, d.texts,
                      d.logoClean, d.hasLogoOrig, d.bankParts);
}
