/*
 * Turns the guide's answers into JSON text and back. The member names are the stored format, and
 * some differ from the field names ("clientUid", "draftUid", "typeKey"), so a rename on one side
 * alone would lose answers already stored. Reading starts from a default state and overwrites it
 * member by member.
 */
#include "Core/ui/home/GuideState.h"

#include "Core/Json.h"
#include "Core/Text.h"

QString GuideState::toJson() const
{
    const JObj o = obj({
        {"name", name},
        {"contact", contact},
        {"desc", desc},
        {"amount", amount},
        {"clientUid", clientId},
        {"clientMine", clientMine},
        {"draftUid", draftId},
        {"step", step},
        {"later", later},
        {"legal", legal},
        {"ent", ent},
        {"tax", tax},
        {"typeKey", type},
        {"paid", paid},
        {"pay", pay},
        {"incVat", incVat},
        {"num", num},
        {"alloc", alloc},
        {"clientTax", clientTax},
        {"bizStep", bizStep},
        {"email", email},
        {"full", full},
        {"paidAsked", paidAsked},
        {"prev", prev},
        {"last", last},
        {"thenImport", thenImport},
    });
    return QString::fromUtf8(o.description());
}

GuideState GuideState::of(const std::optional<QString> &text)
{
    GuideState s;
    std::optional<JObj> o;
    // A parse error leaves the object absent, as does JSON that is not an object; both return the
    // defaults.
    try {
        o = JsonParser::parse(text.value_or(QString())).asObj();
    } catch (const JsonParseException &) {
    }
    if (!o)
        return s;
    s.name = o->text("name");
    s.contact = o->text("contact");
    s.desc = o->text("desc");
    s.amount = o->text("amount");
    s.clientId = o->text("clientUid");
    s.clientMine = o->boolean("clientMine");
    s.draftId = o->text("draftUid");
    const std::optional<Decimal> step = o->dec("step");
    // A missing step means the first one, not zero.
    s.step = step ? step->toLong() : 1;
    s.later = o->boolean("later");
    // Read with str() rather than text(), as this field keeps an absent answer apart from an empty
    // one.
    s.legal = o->str("legal");
    s.ent = o->text("ent");
    s.tax = o->text("tax");
    s.type = o->text("typeKey");
    s.paid = o->boolean("paid");
    const QString pay = o->text("pay");
    // A blank payment method reads back as "transfer", so a state written with a blank one does
    // not come back equal.
    s.pay = isBlank(pay) ? QStringLiteral("transfer") : pay;
    s.incVat = o->boolean("incVat");
    s.num = o->text("num");
    s.alloc = o->text("alloc");
    s.clientTax = o->text("clientTax");
    s.bizStep = o->boolean("bizStep");
    s.email = o->text("email");
    s.full = o->boolean("full");
    s.paidAsked = o->boolean("paidAsked");
    s.prev = o->text("prev");
    s.last = o->text("last");
    s.thenImport = o->boolean("thenImport");
    return s;
}
