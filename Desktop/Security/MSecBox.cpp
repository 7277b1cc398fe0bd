/*
 * Paints a rounded card and stacks a fixed head above a column that callers fill. Content appears
 * in the order of the addContent calls, with no gaps, so separators and padding must come from the
 * added widgets themselves. MSmsBox derives from it and fills the column in its constructor.
 */
#include "Desktop/Security/MSecBox.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Security/MSecTile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct SecBoxStyle
{
    int headTop = 14;
    int headBottom = 12;
    int headGap = 12;  // between the tile and the titles
    int titleGap = 2;  // between the title and its note
};
const SecBoxStyle SEC_BOX;
} // namespace

MSecBox::MSecBox(const QString &title, const QString &sub, const IconDef &icon, const SecKit::Tint &tint,
                 QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(SecKit::CARDS.boxSide, SEC_BOX.headTop, SecKit::CARDS.boxSide, SEC_BOX.headBottom);
    headRow->setSpacing(SEC_BOX.headGap);
    headRow->addWidget(new MSecTile(icon, tint, this), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(SEC_BOX.titleGap);
    head = SecKit::text(title, Type::headline.at(Type::BOLD), W::c().ink, this);
    note = SecKit::text(sub, Type::footnote, W::c().sub, this);
    note->setMaxLines(0);
    texts->addWidget(head);
    texts->addWidget(note);
    // The stretch factor gives the titles all the width the tile leaves.
    headRow->addLayout(texts, 1);
    col->addLayout(headRow);
    // A layout of its own, so whatever is added later lands below the head.
    body = new QVBoxLayout;
    body->setSpacing(0);
    col->addLayout(body);
}

void MSecBox::addContent(QWidget *content)
{
    // Adding to an installed layout makes the widget a child of this box, which then deletes it.
    body->addWidget(content);
}

void MSecBox::setSub(const QString &sub)
{
    note->setText(sub);
}

void MSecBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The colour is resolved at each paint rather than stored, and children draw on top of this
    // fill.
    p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.boxRadius), W::c().card.now());
}
