/*
 * Builds a card's title, and a hint under it when one is given, as text labels in a column, all of
 * it once in the constructor.
 */
#include "Desktop/Components/MCardHead.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

namespace {
struct CardHeadStyle
{
    int gap = 3;
    Type::Face title = Type::headline;
    Type::Face hint = Type::caption;
    int belowHint = 11;
};
const CardHeadStyle CARDHEAD;
} // namespace

MCardHead::MCardHead(const QString &title, std::optional<QString> hint, QWidget *parent)
    : QWidget(parent), head(new MText(title, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(CARDHEAD.gap);
    head->setFont(CARDHEAD.title);
    head->setColor(W::c().ink);
    head->setMaxLines(0);
    box->addWidget(head);
    // Only a missing hint is skipped; an empty string still gets its label and the space below. A
    // title alone ends without that space.
    if (hint) {
        note = new MText(*hint, this);
        note->setFont(CARDHEAD.hint);
        note->setColor(W::c().muted);
        note->setMaxLines(0);
        box->addWidget(note);
        box->addSpacing(CARDHEAD.belowHint);
    }
}
