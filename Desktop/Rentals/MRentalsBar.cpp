/*
 * Turns one filter and the choices on offer into a row of pills, each opening a menu built at the
 * moment of the click. The bar works on the copy of the filter it got at construction: a triggered
 * entry copies it, replaces one field and hands the result to the `store` callback. Nothing here
 * updates the bar's own copy or the pills' text, so a new choice shows once the owner builds a new
 * bar from the stored filter. The reset hands over a default filter instead.
 */
#include "Desktop/Rentals/MRentalsBar.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/RentalsListLogic.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/RentStyle.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

// A menu entry shows its text as it is: an ampersand in a building's name is
// not a shortcut mark.
QString menuText(QString text)
{
    // "A & B" becomes "A && B", which the menu draws as "A & B"; a single ampersand would vanish
    // and underline the letter after it.
    return text.replace(u'&', QStringLiteral("&&"));
}

// An entry of a pill's menu; the chosen one is checked, which the menu draws as
// its mark and a reader hears as its state.
QAction *entryAction(QMenu &menu, const QString &text, bool chosen)
{
    QAction *action = menu.addAction(menuText(text));
    action->setCheckable(true);
    action->setChecked(chosen);
    return action;
}

// The reset pill: a blue word on no fill.
class ResetPill : public MHandButton
{
public:
    ResetPill()
    {
        setText(I18n::t(QStringLiteral("איפוס")));
        setAccessibleName(text());
        setObjectName(QStringLiteral("rentalsReset"));
    }
    QSize sizeHint() const override
    {
        const RentStyle &st = rentStyle();
        // Measured in the same face that paintEvent draws with, and rounded up so that a
        // fractional text width isn't clipped.
        return QSize(int(std::ceil(Kit::textWidth(text(), Kit::font(st.pillOn)) + 2 * st.resetPadH)), st.pillH);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setFont(Kit::font(rentStyle().pillOn));
        p.setPen(W::c().blue.now());
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, text());
    }
};

} // namespace

MRentalsPill::MRentalsPill(const QString &name, QString text, bool on, std::function<void(QMenu &)> fill, QWidget *parent)
    : MHandButton(parent), shown(std::move(text)), on(on), fill(std::move(fill))
{
    // A function-local static runs its initialiser once, so the spoken role is registered with the
    // first pill and not again for the later ones. The comma operator drops the call's result and
    // leaves `true` to store.
    static const bool spoken = (KitAccess::speakAsChoice("MRentalsPill",
                                                         [](const QWidget *w) {
                                                             return static_cast<const MRentalsPill *>(w)->pillText();
                                                         }),
                                true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::speak(this, name);
    setAction([this] { openMenu(); });
}

QSize MRentalsPill::sizeHint() const
{
    const RentStyle &st = rentStyle();
    const qreal w = Kit::textWidth(shown, Kit::font(on ? st.pillOn : st.pillOff));
    // paintEvent lays out the same run: padding, text, gap, chevron, padding. With paddings of 12,
    // a text of 50, a gap of 6 and a chevron of 10 the pill is 90 wide. A change to one of the two
    // methods has to be made in the other.
    return QSize(int(std::ceil(2 * st.pillPadH + w + st.pillGap + st.pillChevron)), st.pillH);
}

void MRentalsPill::paintEvent(QPaintEvent *)
{
    const RentStyle &st = rentStyle();
    const Palette &c = W::c();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), (on ? c.supportGreen : c.card).now());
    const QFont f = Kit::font(on ? st.pillOn : st.pillOff);
    // What is left for the text at the actual width. At the size hint it is at least the text's
    // own width, so eliding sets in when the pill is laid out narrower than it asked for.
    const qreal room = width() - 2 * st.pillPadH - st.pillGap - st.pillChevron;
    const QString text = Kit::elide(shown, f, room);
    const qreal tw = std::min(Kit::textWidth(text, f), room);
    p.setFont(f);
    p.setPen((on ? c.white : c.ink).now());
    Kit::drawLine(p, Kit::mirrored(QRectF(st.pillPadH, 0, tw + 1, height()), width(), rtl),
                  Qt::AlignVCenter | Qt::AlignHCenter, text);
    // The chevron follows the drawn text, not the pill's far edge: with a padding of 12, a text of
    // 50 and a gap of 6 it starts at 68 before mirroring.
    const QRectF chev = Kit::mirrored(QRectF(st.pillPadH + tw + st.pillGap, (height() - st.pillChevron) / 2,
                                             st.pillChevron, st.pillChevron),
                                      width(), rtl);
    Icon{Icons::Chevron(), st.pillChevron, (on ? c.white : c.icon).now()}.paint(p, chev.topLeft());
}

void MRentalsPill::openMenu()
{
    // `opened` is a QPointer and the menu deletes itself on closing, so it reads null once that
    // menu is gone and a later click doesn't touch a dead one.
    if (opened)
        opened->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The entries go in before the menu pops up, so that it is placed with its full size known.
    fill(*menu);
    opened = menu;
    Kit::popUnder(menu, this);
}

MRentalsBar::MRentalsBar(RentalFilter pruned, const RentalFilterOptions &options,
                         std::function<void(RentalFilter)> store, QWidget *parent)
    : QWidget(parent), filter(std::move(pruned)), store(std::move(store))
{
    setObjectName(QStringLiteral("rentalsBar"));
    // Constructed with the bar as parent, the flow becomes its layout. It has to exist before the
    // first pill, because addPill and the reset reach it through layout().
    new MChipsFlow(rentStyle().barGap, this);
    if (!options.buildings.isEmpty())
        addDrop(QStringLiteral("buildings"), QStringLiteral("בניין"), QStringLiteral("כל הבניינים"), options.buildings, &RentalFilter::buildings);
    addDrop(QStringLiteral("statuses"), QStringLiteral("מצב"), QStringLiteral("כל המצבים"), options.statuses, &RentalFilter::statuses);
    if (!options.kinds.isEmpty())
        addDrop(QStringLiteral("kinds"), QStringLiteral("סוג הנכס"), QStringLiteral("כל סוגי הנכסים"), options.kinds, &RentalFilter::kinds);
    if (!options.methods.isEmpty())
        addDrop(QStringLiteral("methods"), QStringLiteral("אמצעי תשלום"), QStringLiteral("כל אמצעי התשלום"), options.methods, &RentalFilter::methods);
    if (!options.contracts.isEmpty())
        addDrop(QStringLiteral("contracts"), QStringLiteral("חוזה"), QStringLiteral("כל החוזים"), options.contracts, &RentalFilter::contracts);
    if (!options.everies.isEmpty())
        addDrop(QStringLiteral("everies"), QStringLiteral("תדירות"), QStringLiteral("כל התדירויות"), options.everies, &RentalFilter::everies);
    // A copy for the menu callback, which runs long after the constructor has returned. "urgency"
    // counts as the unsorted state: with it the sort pill stays off, with another key it turns on.
    const QString sort = filter.sort;
    addPill(QStringLiteral("sort"),
            new MRentalsPill(QStringLiteral("מיון"), rentalSortText(sort), sort != u"urgency", [this, sort](QMenu &menu) {
                for (const RentalSortEntry &entry : rentalSortEntries(sort)) {
                    const QString key = entry.id;
                    connect(entryAction(menu, entry.text, entry.chosen), &QAction::triggered, this, [this, key] {
                        RentalFilter next = filter;
                        next.sort = key;
                        this->store(next);
                    });
                }
            }));
    if (rentalShowsReset(filter)) {
        auto *button = new ResetPill;
        // `this->` matters: the constructor's parameter is also called `store` and has been moved
        // from by now, so the bare name would mean the emptied parameter and not the member.
        button->setAction([this] { this->store(RentalFilter()); });
        reset = button;
        layout()->addWidget(button);
    }
}

template<class K>
void MRentalsBar::addDrop(const QString &name, const QString &spoken, const QString &all,
                          const QList<std::pair<K, QString>> &items, QSet<K> RentalFilter::*field)
{
    // The pill's text and its menu both come from this one set, so the checked entries agree with
    // what the pill says. An empty set leaves the pill off.
    const QSet<K> sel = filter.*field;
    addPill(name, new MRentalsPill(spoken, rentalDropText(all, items, sel), !sel.isEmpty(),
                                   [this, all, items, sel, field](QMenu &menu) {
                                       const QList<RentalDropEntry<K>> entries = rentalDropEntries(all, items, sel);
                                       for (qsizetype i = 0; i < entries.size(); ++i) {
                                           // Each entry carries the whole set that the field holds
                                           // after the click, so the handler assigns it rather
                                           // than toggling a value. It is copied because `entries`
                                           // is gone when the action fires.
                                           const QSet<K> stores = entries.at(i).stores;
                                           connect(entryAction(menu, entries.at(i).text, entries.at(i).chosen),
                                                   &QAction::triggered,
                                                   this, [this, field, stores] {
                                                       RentalFilter next = filter;
                                                       next.*field = stores;
                                                       this->store(next);
                                                   });
                                           // The separator sets the first entry apart from the
                                           // choices below it.
                                           if (i == 0)
                                               menu.addSeparator();
                                       }
                                   }));
}

void MRentalsBar::addPill(const QString &name, MRentalsPill *pill)
{
    pill->setObjectName(u"rentalsPill:" + name);
    // The hash finds a pill by name but has no order of its own; `order` keeps the sequence in
    // which the pills were added.
    pills.insert(name, pill);
    order.append(name);
    layout()->addWidget(pill);
}
