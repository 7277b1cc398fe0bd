/*
 * Shows the kinds as chips, with a text field for a kind typed by hand. A tap or an edit works out
 * the next kind and hands it to pick, leaving current as it is; the owner then calls setCur(), and
 * sync() brings the chips and the field in line. The field both sends picks and is written by
 * sync(), so the two directions must be kept apart.
 */
#include "Desktop/Rentals/MKindChips.h"

#include "Core/data/records/RentalWords.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MChoiceChip.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

struct KindChipsStyle
{
    int chipGap = 6;
    int fieldGap = 10;
    int customMax = 40;
};
const KindChipsStyle KIND_CHIPS;

} // namespace

MKindChips::MKindChips(QString cur, bool isOptional, std::function<void(const QString &)> onPick, QWidget *parent)
    : QWidget(parent), current(std::move(cur)), optional(isOptional), pick(std::move(onPick))
{
    setObjectName(QStringLiteral("kindChips"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(KIND_CHIPS.fieldGap);
    auto *row = new QWidget;
    auto *flow = new MChipsFlow(KIND_CHIPS.chipGap, row);
    for (const RentalWords::Entry &e : RentalWords::KINDS) {
        const QString key = e.key.toString();
        auto *c = new MChoiceChip(e.label.toString(), false, [this, key] { tap(key); });
        c->setObjectName(u"kind:" + key);
        flow->addWidget(c);
        chips.append(c);
    }
    col->addWidget(row);
    custom = new MField(QStringLiteral("סוג הנכס (לא חובה)"), QStringLiteral("למשל: אולם, קליניקה, גלריה"));
    custom->setObjectName(QStringLiteral("kindCustom"));
    connect(custom, &MField::textChanged, this, [this](const QString &typed) {
        // The cut comes before the trim, so blanks at the start use up some of the 40 characters.
        const QString kind = RentalWords::trimBlanks(typed.left(KIND_CHIPS.customMax));
        if (pick)
            pick(kind.isEmpty() ? QStringLiteral("other") : kind);
    });
    col->addWidget(custom);
    sync();
}

void MKindChips::setCur(const QString &kind)
{
    if (kind == current)
        return;
    current = kind;
    sync();
}

MChoiceChip *MKindChips::chip(const QString &key) const
{
    for (MChoiceChip *c : chips) {
        if (c->objectName() == u"kind:" + key)
            return c;
    }
    return nullptr;
}

void MKindChips::tap(const QString &key)
{
    // While a typed kind is current, tapping "other" sends that same kind again, so the typed
    // words are not lost; when optional it sends the empty kind instead.
    const bool typed = RentalWords::isOtherKind(current);
    QString next;
    if (key == u"other")
        next = !typed ? key : optional ? QString() : current;
    else
        next = optional && current == key ? QString() : key;
    if (pick)
        pick(next);
}

void MKindChips::sync()
{
    const bool typed = RentalWords::isOtherKind(current);
    for (const RentalWords::Entry &e : RentalWords::KINDS) {
        const QString key = e.key.toString();
        chip(key)->setOn(key == u"other" ? typed : current == key);
    }
    custom->setVisible(typed);
    // Without the blocker, setText() would emit textChanged and send a pick from inside a refresh.
    const QSignalBlocker quiet(custom);
    const QString shown = current == u"other" ? QString() : current;
    // The field is compared in its trimmed form. After "hall " is typed the owner keeps "hall",
    // the two match, and the field is left alone, so the blank stays and a second word can follow.
    if (typed && RentalWords::trimBlanks(custom->text().left(KIND_CHIPS.customMax)) != shown)
        custom->setText(shown);
}
