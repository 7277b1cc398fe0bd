/*
 * Wraps one text label whose colour follows a named tone. The constructor makes the label empty
 * and then calls set(), so the first text and later changes take the same path.
 */
#include "Mac/TenantChecks/MToneChip.h"

#include "Mac/Components/Kit.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QVBoxLayout>

MToneChip::MToneChip(const QString &text, const QString &tone, QWidget *parent)
    : QWidget(parent), label(Kit::text(QString(), Type::caption, W::c().sub))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    set(text, tone);
}

void MToneChip::set(const QString &text, const QString &tone)
{
    label->setText(text);
    label->setColor(tone == u"ok" ? W::c().ok : tone == u"warn" ? W::c().warn : tone == u"crit" ? W::c().danger : W::c().sub);
}
