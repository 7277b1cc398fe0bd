/*
 * Lets the user pick one optional tax section from a menu made on each click. The stored code is
 * the only selection state: the setters and a menu pick change the code or the section list and
 * then go through redraw, which works out the label from both. Code and list may therefore arrive
 * in either order.
 */
#include "Desktop/Expenses/ExpTaxPick.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ExpTaxPickStyle
{
    qreal caption = 11.73, face = 13.09, chevron = 19, height = 42, radius = 7;
    int pad = 10, gap = 5, minGap = 8;
};

const ExpTaxPickStyle &EXP_TAX_PICK()
{
    static const ExpTaxPickStyle STYLE;
    return STYLE;
}

// The box: a thin rounded outline like a field's.
class ExpTaxFace : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Half a pixel in on each side, so a one-pixel line lies on whole pixels: a height of 42
        // is outlined from 0.5 to 41.5.
        Kit::strokeRounded(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), EXP_TAX_PICK().radius, 1,
                           W::c().stroke.now(), true);
    }
};

} // namespace

ExpTaxPick::ExpTaxPick(QWidget *parent) : QWidget(parent)
{
    const ExpTaxPickStyle &st = EXP_TAX_PICK();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.gap);
    auto *caption = new MText(QStringLiteral("סעיף בטופס 6111 (לא חובה)"), this);
    caption->setFont(st.caption, 400);
    caption->setColor(W::c().sub);
    col->addWidget(caption);
    face = new ExpTaxFace;
    face->setFixedHeight(int(st.height));
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(st.pad, 0, st.pad, 0);
    row->setSpacing(st.minGap);
    faceLabel = new MText(QString(), face);
    faceLabel->setVerbatim(true);
    faceLabel->setFont(st.face, 400);
    faceLabel->setColor(W::c().ink);
    // The label and the chevron lie over the box, so clicks must pass through them to the face,
    // which holds the action.
    faceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(faceLabel, 1);
    auto *chevron = new MIcon(Icons::Chevron(), st.chevron, W::c().icon, false, face);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    face->setAction([this] {
        QMenu *m = menu();
        m->popup(face->mapToGlobal(QPoint(0, face->height())));
    });
    col->addWidget(face);
    redraw();
}

// Does not call onPick, so a caller can load a value without it being reported as a choice.
void ExpTaxPick::setCode(qint64 code)
{
    value = code;
    redraw();
}

void ExpTaxPick::setSections(const QList<TaxSection> &list)
{
    sections = list;
    redraw();
}

QString ExpTaxPick::faceText() const
{
    return expTaxLabel(value, sections);
}

void ExpTaxPick::redraw()
{
    faceLabel->setText(faceText());
}

QMenu *ExpTaxPick::menu()
{
    // The previous menu goes first, so at most one is alive; a pointer from an earlier call is
    // dead after this.
    delete open;
    open = new QMenu(this);
    const auto pick = [this](qint64 code) {
        value = code;
        redraw();
        if (onPick)
            onPick(code);
    };
    open->addAction(I18n::t(QStringLiteral("ללא סעיף")), this, [pick] { pick(0); });
    // A matching row with group 0 does not count as resolved: for value 3000 and a row 3000 of
    // group 0, the bare number is still offered.
    const bool resolved = std::any_of(sections.cbegin(), sections.cend(),
                                      [this](const TaxSection &s) { return s.code == value && s.group != 0; });
    if (value > 0 && !resolved)
        open->addAction(QString::number(value)); // keeps the unresolved value in view
    for (const ExpTaxGroup &g : expTaxGroups(sections)) {
        open->addSection(g.title);
        // The code is copied into each lambda, as the loop's own binding is gone when an entry is
        // clicked.
        for (const auto &[code, label] : g.items)
            open->addAction(label, this, [pick, code = code] { pick(code); });
    }
    return open;
}
