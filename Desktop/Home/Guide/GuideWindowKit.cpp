/*
 * Builds the layout pieces the guide's steps share: guideChipGroup stacks a caption, the wrapping
 * chips and an optional error in a guideColumn, then has guideHost wrap that column in a widget.
 */
#include "Desktop/Home/Guide/GuideWindowKit.h"

#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget *guideHost(QLayout *layout)
{
    // Made without a parent, so it belongs to the caller until a layout or a parent takes it; it
    // owns the layout given here.
    auto *w = new QWidget;
    w->setLayout(layout);
    return w;
}

QVBoxLayout *guideColumn(int spacing)
{
    auto *v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}

QWidget *guideChipGroup(const QString &label, const std::optional<QString> &err, const QList<QWidget *> &chips)
{
    auto *v = guideColumn(GUIDE_WIN.chipGroupGap);
    auto *caption = new MText(label);
    caption->setFont(Type::compact);
    caption->setColor(W::c().sub);
    v->addWidget(caption);
    auto *flowHost = new QWidget;
    MChipsFlow *flow = guideFlow(flowHost);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    v->addWidget(flowHost);
    if (err)
        v->addWidget(guideErr(*err));
    return guideHost(v);
}
