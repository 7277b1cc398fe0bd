/*
 * A titled check box whose state lives with its owner. The drawn box, the spoken state and the
 * click handler get the value from the same `read` callback through isOn(), so no copy of the
 * Boolean is kept in this code. A click passes the opposite value to `write`, then repaints, which
 * asks `read` again and shows whatever the owner kept.
 */
#include "Desktop/Settings/MCheckRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

struct CheckRowStyle
{
    qreal box = 17;
    qreal radius = 4;
    qreal border = 1.5;
    qreal tick = 13;
    int gap = 9;
    int above = 10;
    Type::Face title = Type::control.at(Type::REGULAR);
};
const CheckRowStyle CHECK;

// The box: green and ticked when on, an outline of the muted colour when off.
class CheckBox : public QWidget
{
public:
    explicit CheckBox(std::function<bool()> on) : on(std::move(on))
    {
        setFixedSize(int(CHECK.box), int(CHECK.box));
        // Clicks fall through to the CheckHit around the box, so the box and the title act as one
        // button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool ticked = on();
        const QRectF box(rect());
        // A pen is centred on its path, so the outline is inset by half its width: 1.5 / 2 = 0.75.
        // The path then runs from 0.75 to 16.25 and the stroke ends exactly at the 17 edge;
        // without the inset it would be clipped.
        const qreal half = CHECK.border / 2;
        if (ticked)
            p.fillPath(Kit::rounded(box, CHECK.radius), QColor(W::c().check));
        p.setPen(QPen(ticked ? QColor(W::c().check) : QColor(W::c().muted), CHECK.border));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Kit::rounded(box.adjusted(half, half, -half, -half), CHECK.radius - half));
        if (ticked) {
            const qreal t = CHECK.tick;
            Kit::paintIcon(p, Icons::Check(), QRectF(box.center().x() - t / 2, box.center().y() - t / 2, t, t),
                           QColor(W::c().white), false);
        }
    }

private:
    std::function<bool()> on;
};

// Box, gap and title: all of it takes the click. A reader hears a check box,
// checked as the box is drawn.
class CheckHit : public MHandButton
{
public:
    // `ticked` takes its copy of the callback before the body moves `on` into the CheckBox.
    CheckHit(const QString &title, std::function<bool()> on) : ticked(on)
    {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(CHECK.gap);
        row->addWidget(new CheckBox(std::move(on)));
        row->addWidget(Kit::text(title, CHECK.title, W::c().ink));
    }

    Speaks speaks() const override { return Speaks::checkBox; }
    bool spokenOn() const override { return ticked(); }

protected:
    // Empty so that nothing of the base button is painted; the child widgets draw themselves.
    void paintEvent(QPaintEvent *) override {}

private:
    std::function<bool()> ticked;
};

} // namespace

MCheckRow::MCheckRow(const QString &title, std::function<bool()> read, std::function<void(bool)> write,
                     QWidget *parent)
    : QWidget(parent), source(title), read(std::move(read)), write(std::move(write)),
      hit(new CheckHit(title, [this] { return isOn(); }))
{
    Kit::speak(hit, title);
    hit->setAction([this] {
        // `this->` is needed: the constructor's parameter of the same name has already been moved
        // from.
        if (this->write)
            this->write(!isOn());
        // The box is a child with its own paint event, so the children are updated one by one
        // after the write.
        for (QWidget *w : hit->findChildren<QWidget *>())
            w->update();
        KitAccess::announceState(hit, true);
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, CHECK.above, 0, 0);
    row->setSpacing(0);
    row->addWidget(hit);
    row->addStretch(1);
}
