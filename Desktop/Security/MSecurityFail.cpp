/*
 * Shows a card with a heading, an explanation and a retry button, painted with the same fill as
 * MSecBox but with the card radius. It keeps no state about the attempt: a click goes straight to
 * retry, and replacing the card is up to its owner.
 */
#include "Desktop/Security/MSecurityFail.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
struct SecurityFailStyle
{
    int titleGap = 10;  // under the title
    int buttonGap = 14; // over the retry button
};
const SecurityFailStyle SECURITY_FAIL;
} // namespace

MSecurityFail::MSecurityFail(std::function<void()> retry, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *col = new QVBoxLayout(this);
    const int pad = KitSizes::cardPad;
    col->setContentsMargins(pad, pad, pad, pad);
    // Zero spacing leaves the two explicit gaps as the only distances between the items.
    col->setSpacing(0);
    col->addWidget(SecKit::text(QStringLiteral("אבטחה"), Type::headline, W::c().ink, this));
    col->addSpacing(SECURITY_FAIL.titleGap);
    MText *why = SecKit::text(QStringLiteral("לא הצלחנו לטעון את הגדרות האבטחה. בדקו את החיבור ונסו שוב."), Type::caption,
                              W::c().muted, this);
    why->setMaxLines(0);
    col->addWidget(why);
    col->addSpacing(SECURITY_FAIL.buttonGap);
    again = new MBtn(QStringLiteral("נסו שוב"), MBtnKind::ghost, std::move(retry), this);
    // The alignment keeps the button at its own width, at the leading edge; without it the column
    // would stretch it across the card.
    col->addWidget(again, 0, Qt::AlignLeading);
    // The card expands in height, and this takes the surplus so the content stays at the top.
    col->addStretch(1);
}

void MSecurityFail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.cardRadius), W::c().card.now());
}
