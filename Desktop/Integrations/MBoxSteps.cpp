/*
 * Lays out numbered steps, each a painted disc beside wrapping text with room for a further view
 * below, and paints a separate note on a rounded box. The steps are built once in the constructor
 * from ordinary layouts, so they mirror with the language's direction; the disc and the note draw
 * their own backgrounds.
 */
#include "Desktop/Integrations/MBoxSteps.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct StepsStyle
{
    qreal disc = 24;
    int gap = 10;
    int rowGap = 12;
    Type::Face number = Type::footnote.at(Type::SEMIBOLD);
    Type::Face text = Type::body;
    Type::Face note = Type::caption;
    qreal noteRadius = 12;
    int top = 4;                      // the steps under their box's head
    QMargins notePad{14, 10, 14, 10};
};

const StepsStyle STEPS;

// The numbered disc of a step.
class StepDisc : public QWidget
{
public:
    // The size is fixed so the layout cannot squeeze the circle into an oval.
    explicit StepDisc(int n) : n(n) { setFixedSize(int(STEPS.disc), int(STEPS.disc)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // No pen while the disc is filled, or it would get an outline; the pen is set again for
        // the number.
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().soft.now());
        p.drawEllipse(QRectF(rect()));
        p.setPen(W::c().ink.now());
        p.setFont(Kit::font(STEPS.number));
        p.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(n));
    }

private:
    int n;
};

} // namespace

// Calls `under` once per step with an index from 0, while the disc shows the number from 1. An
// empty function or a null result adds no row. A returned view goes into the layout, so this
// widget becomes its parent.
MBoxSteps::MBoxSteps(const QStringList &steps, std::function<QWidget *(int)> under, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(KitSizes::boxSide, STEPS.top, KitSizes::boxSide, KitSizes::boxSide);
    col->setSpacing(STEPS.rowGap);
    for (int i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(STEPS.gap);
        // Held at the top, so the disc stays by the first line when the text wraps.
        row->addWidget(new StepDisc(i + 1), 0, Qt::AlignTop);
        row->addWidget(Kit::text(steps[i], STEPS.text, W::c().ink, {.lines = 0}), 1);
        col->addLayout(row);
        if (QWidget *extra = under ? under(i) : nullptr) {
            // In line with the step's text, on the leading side in either direction.
            auto *indent = new QHBoxLayout;
            indent->setSpacing(0);
            // The disc's width and the gap after it, 24 + 10 = 34, bring the view to where the
            // text begins.
            indent->addSpacing(int(STEPS.disc) + STEPS.gap);
            indent->addWidget(extra, 1);
            col->addLayout(indent);
        }
    }
}

MNote::MNote(const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    // The padding keeps the text off the rounded edge, while paintEvent() fills the whole widget.
    box->setContentsMargins(STEPS.notePad);
    box->addWidget(Kit::text(text, STEPS.note, W::c().ink, {.lines = 0}));
}

void MNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), STEPS.noteRadius), W::c().bannerAmber.now());
}
