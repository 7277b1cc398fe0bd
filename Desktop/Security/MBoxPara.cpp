/*
 * Builds a padded paragraph whose space above is chosen by the caller, while the sides and bottom
 * are fixed.
 */
#include "Desktop/Security/MBoxPara.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QVBoxLayout>

namespace {
struct BoxParaStyle
{
    int bottom = 12;
};
const BoxParaStyle BOX_PARA;
} // namespace

MBoxPara::MBoxPara(const QString &text, qreal top, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new QVBoxLayout(this);
    // Layout margins are whole pixels, so a fractional top is rounded: 12.5 becomes 13.
    box->setContentsMargins(SecKit::CARDS.boxSide, qRound(top), SecKit::CARDS.boxSide, BOX_PARA.bottom);
    para = SecKit::text(text, Type::callout, W::c().sub, this);
    // Callers hand over finished text, as MDevicesBox does with the result of I18n::t.
    para->setVerbatim(true);
    para->setMaxLines(0);
    box->addWidget(para);
}
