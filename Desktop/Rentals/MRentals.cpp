/*
 * Shows the rentals page: the month's four sums, a filter bar and the table of leases, all drawn
 * from the app's RentalsStore and one RentalFilter. New data, a changed user, a new language and a
 * new filter all end in redraw(), which replaces the whole body. The first build waits until the
 * widget is polished, is given a filter or is asked for one of its parts. Each build prunes the
 * filter against the loaded page and applies it once, and that one result feeds both the sums and
 * the table.
 */
#include "Desktop/Rentals/MRentals.h"

#include "Core/data/ApiChange.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalFilterOptions.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalsListLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Screens/ClientTab.h"
#include "Desktop/Rentals/RentalCard.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MRentalDraftBox.h"
#include "Desktop/Rentals/MRentalsBar.h"
#include "Desktop/Rentals/MRentalsTable.h"
#include "Desktop/Rentals/RentStyle.h"
#include "Desktop/Style/RubikFont.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The line of the one building the filter narrows to, on the card fill: its
// icon at the leading edge, then its children (the occupancy and the link).
class BuildingLine : public MHandButton
{
protected:
    // Draws only the fill and the icon; the texts are child widgets and come on top. The room for
    // the icon is made by the margins redraw() sets, which use the same padding and icon size and
    // have to change along with these.
    void paintEvent(QPaintEvent *) override
    {
        const RentStyle &st = rentStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), st.figRadius), W::c().card.now());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // With a width of 600, a padding of 12 and an icon of 16, the icon starts at 12 from left
        // to right and at 600 - 12 - 16 = 572 from right to left.
        const qreal x = rtl ? width() - st.figPadH - st.bldIcon : st.figPadH;
        Icon{Icons::Building(), st.bldIcon, W::c().rentOk.now()}.paint(p, QPointF(x, (height() - st.bldIcon) / 2));
    }
};

// A figure of the month on the card fill.
class FigCell : public QWidget
{
public:
    // The label arrives as finished text from rentalsFigureLabels, hence verbatim. The tint is the
    // caller's choice, so the rule for when a sum turns red lives in MRentals::figures.
    FigCell(const QString &label, const Decimal &amount, const Color &tint)
    {
        const RentStyle &st = rentStyle();
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(st.figPadH, st.figPadV, st.figPadH, st.figPadV);
        col->setSpacing(st.figLabelGap);
        col->addWidget(Kit::text(label, st.figLabel, W::c().muted, {.verbatim = true}));
        col->addWidget(new MAmount(rtMoney(amount), st.figAmount, st.figWeight, tint), 0, Qt::AlignLeading);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), rentStyle().figRadius), W::c().card.now());
    }
};

} // namespace

MRentals::MRentals(AppModel &app, MRouter &router, QWidget *parent) : QWidget(parent), app(app), router(router)
{
    // The filter outlives the page: setFilter leaves a copy in the store's hand-over, and a page
    // made later starts from it.
    filter_ = AppStores::of(app).rentals().handOver().filter;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::rentals).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);
    holder = new QWidget;
    holderBox = new QVBoxLayout(holder);
    holderBox->setContentsMargins(0, 0, 0, 0);
    page->setContent(holder);
    // The filter options and the sort keys are both worked out from the loaded page, so new data
    // makes them stale. They are dropped even when no body exists yet, and the next redraw makes
    // them again.
    connect(&AppStores::of(app).rentals(), &RentalsStore::rentalsChanged, this, [this] {
        options.reset();
        sortKeys = RentalSortKeys();
        redrawIfBuilt();
    });
    // The user's permission decides whether the add buttons are drawn and is also passed to the
    // table.
    connect(&app, &AppModel::meChanged, this, &MRentals::redrawIfBuilt);
    // A lease, cheque or building changed anywhere: the page is read again.
    // A document issued, paid or taken back changes the months it bills or pays.
    AppChanges::of(app).onChange(this, {ApiRoot::RENTALS, ApiRoot::DOCUMENTS},
                                 [this] { AppStores::of(this->app).rentals().loadRentals(true); });
    // The body is built when first needed (shown, asked for, or given its
    // filter), so that a page opened onto a filter is built once, not twice.
    // The page is read again each time it opens; the old one shows meanwhile.
    QTimer::singleShot(0, this, [this] { AppStores::of(this->app).rentals().loadRentals(true); });
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redrawIfBuilt(); });
}

// Also serves as a first build when there is no body yet. The hand-over is given its copy before f
// is moved into filter_; the other way round it would store a moved-from filter.
void MRentals::setFilter(RentalFilter f)
{
    AppStores::of(app).rentals().handOver().filter = f;
    filter_ = std::move(f);
    redraw();
}

// Can be called before the page is shown, as it builds the body first. A bar is made only once a
// loaded page holds at least one lease.
MRentalsBar *MRentals::filterBar() const
{
    ensureBuilt();
    return bar;
}

MRentalsTable *MRentals::rentalsTable() const
{
    ensureBuilt();
    return shownTable;
}

// Lists the fonts by hand from the styles, without building the page. A new face used in the sums,
// the bar or the table has to be added here as well.
QList<QFont> MRentals::faces()
{
    const RentStyle &st = rentStyle();
    QList<QFont> fonts;
    for (const Type::Face &face : {st.figLabel, st.pillOn, st.pillOff, st.head, st.headOn, st.headOff, st.rowName,
                                   st.rowSub, st.chip, Type::Face{st.rowAmount, Type::REGULAR}})
        fonts.append(Kit::font(face));
    fonts.append(Kit::font(RubikFont::pageSize(st.figAmount), st.figWeight)); // the figures' amounts (MAmount)
    return fonts;
}

// Gives an empty list, not an error, when no table has been made, as while the first load is still
// running.
QStringList MRentals::rowIds() const
{
    ensureBuilt();
    return shownTable ? shownTable->leaseIds() : QStringList();
}

QAbstractButton *MRentals::sortHead(const QString &key) const
{
    ensureBuilt();
    return shownTable ? shownTable->sortHead(key) : nullptr;
}

QWidget *MRentals::resetButton() const
{
    ensureBuilt();
    return reset;
}

// The check on body matters because a widget can be polished again later, and that must not
// rebuild the page. Activating the layout at once gives the new body its place now instead of on a
// later event.
bool MRentals::event(QEvent *event)
{
    // Polished before it is first laid out and painted: the body is there by then.
    if (event->type() == QEvent::Polish && !body) {
        redraw();
        if (layout())
            layout()->activate();
    }
    return QWidget::event(event);
}

// The getters are const but build on first use, hence the cast. It does not wait for data: the
// body it makes may hold just the loading sign or an error.
void MRentals::ensureBuilt() const
{
    if (!body)
        const_cast<MRentals *>(this)->redraw();
}

// A change that comes before the first build needs no drawing, because that build reads the
// current state anyway.
void MRentals::redrawIfBuilt()
{
    if (body)
        redraw();
}

void MRentals::redraw()
{
    const RentStyle &st = rentStyle();
    Kit::dispose(body);
    body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.pageGap);
    if (app.hasPermission(QStringLiteral("documents.draft"))) {
        auto *acts = new QHBoxLayout;
        acts->setSpacing(st.actsGap);
        auto *add = new MBtn(QStringLiteral("שוכר חדש"), MBtnKind::blue, [this] {
            // Drops any lease handed over for editing earlier, so that it is not still waiting
            // there when the form opens for a new tenant.
            AppStores::of(app).rentals().handOver().edit.reset();
            router.go(MScreen::rentalForm(QString()));
        });
        add->setIcon(Icons::Plus());
        acts->addWidget(add);
        auto *building = new MBtn(QStringLiteral("בניין חדש"), MBtnKind::grey,
                                  [this] { router.go(MScreen::rentalBuilding(QStringLiteral("new"))); });
        building->setIcon(Icons::Building());
        acts->addWidget(building);
        acts->addStretch(1);
        col->addLayout(acts);
    }
    const std::optional<RentalsPage> &loaded = AppStores::of(app).rentals().rentals();
    // Loaded data wins over an error: the message shows only when there is no page at all, so a
    // failed re-read does not replace leases the store still holds.
    if (!loaded && AppStores::of(app).rentals().rentalsError()) {
        auto *error = new MError(*AppStores::of(app).rentals().rentalsError(), [this] { AppStores::of(app).rentals().loadRentals(true); });
        error->setObjectName(QStringLiteral("rentalsError"));
        col->addWidget(error);
    } else if (!loaded) {
        col->addWidget(new MLoading);
    } else {
        // The pruned copy is for drawing only. filter_ keeps what the user chose, so a choice the
        // current data cannot serve is not lost and can apply again after a later load.
        const RentalFilter pruned = filter_.pruned(loaded->rentals, loaded->buildings, loaded->drafts);
        const RentalFiltered shown = applyRentalFilter(*loaded, pruned, &sortKeys);
        // With no leases there is nothing to narrow, so the bar is left out. The options are made
        // once and reused through every filter change until new data resets them.
        if (!loaded->rentals.isEmpty()) {
            if (!options)
                options = rentalFilterOptions(*loaded);
            auto *filters = new MRentalsBar(pruned, *options, [this](RentalFilter f) {
                setFilter(std::move(f));
            });
            bar = filters;
            col->addWidget(filters);
        }
        col->addWidget(figures(*loaded, shown));
        if (const std::optional<RentalBuilding> b = rentalsLineBuilding(*loaded, pruned)) {
            auto *line = new BuildingLine;
            line->setObjectName(QStringLiteral("rentalsBuildingLine"));
            auto *box = new QHBoxLayout(line);
            const qreal lead = st.bldIcon + st.bldLineGap;
            // Margins are not mirrored by the layout: the icon's room goes on the leading side.
            const int inner = int(st.figPadH + lead);
            const bool rtl = Kit::rtlLang();
            // With a padding of 12, an icon of 16 and a gap of 8, inner is 36: left to right the
            // margins are 36 on the left and 12 on the right, and right to left they swap.
            box->setContentsMargins(rtl ? st.figPadH : inner, st.bldLinePadV, rtl ? inner : st.figPadH, st.bldLinePadV);
            box->setSpacing(int(st.bldLineGap));
            box->addWidget(Kit::text(mBldLine(*b), st.rowSub, W::c().sub, {.verbatim = true}), 1);
            box->addWidget(Kit::text(I18n::t(QStringLiteral("דף הבניין")) + QStringLiteral(" ›"), st.bldLineLink,
                                     W::c().blue, {.verbatim = true}));
            line->setAccessibleName(mBldLine(*b));
            const QString id = b->id;
            line->setAction([this, id] { router.go(MScreen::rentalBuilding(id)); });
            col->addWidget(line);
        }
        col->addWidget(table(*loaded, pruned, shown));
    }
    col->addStretch(1);
    holderBox->addWidget(body);
}

// The sums come from the filtered result, so they follow the filter, while the labels go by the
// loaded period. Equal stretch gives the four cells equal shares of the row.
QWidget *MRentals::figures(const RentalsPage &loaded, const RentalFiltered &shown)
{
    const Palette &c = W::c();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rentStyle().figGap);
    const RentalsFigureLabels labels = rentalsFigureLabels(loaded.period);
    row->addWidget(new FigCell(labels.expected, shown.expected, c.ink), 1);
    row->addWidget(new FigCell(labels.received, shown.received, c.green), 1);
    row->addWidget(new FigCell(labels.open, shown.open, c.ink), 1);
    // Red is kept for a sum above zero: 250 late is red, while 0 stays in the plain ink.
    row->addWidget(new FigCell(labels.late, shown.late, shown.late > Decimal() ? c.danger : c.ink), 1);
    return w;
}

QWidget *MRentals::table(const RentalsPage &loaded, const RentalFilter &pruned, const RentalFiltered &shown)
{
    const RentStyle &st = rentStyle();
    auto *card = new MCard(0);
    auto *t = new MRentalsTable;
    // The page scrolls; the table shows every line.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // QList shares its data, so this copy is cheap, and the lease action keeps a list of its own
    // even if the store loads a new page meanwhile.
    const QList<Rental> all = loaded.rentals;
    MRentalsTable::Actions acts;
    acts.lease = [this, all](const Rental &r) {
        AppStores::of(app).rentals().handOver().one = r;
        mOpenRentalCard(app, router, all, r.id, QString(), false);
    };
    acts.building = [this](const RentalBuilding &b) { router.go(MScreen::rentalBuilding(b.id)); };
    acts.draft = [this](const RentalDraft &d) {
        // Set before the move, so that the wanted tab is already in place when the client screen
        // opens.
        nextClientTab() = QStringLiteral("rent");
        router.go(MScreen::client(d.clientId));
    };
    acts.complete = [this](const RentalDraft &d) { completeDraft(app, router, d); };
    acts.sort = [this](const QString &sort) {
        // Starts from filter_ and not from the pruned copy, so a click on a heading does not throw
        // away choices that pruning left out.
        RentalFilter f = filter_;
        f.sort = sort;
        setFilter(f);
    };
    t->setPage(loaded, pruned, shown, app.hasPermission(QStringLiteral("documents.draft")), std::move(acts));
    // Has to come after setPage, since the full height depends on the lines just given to the
    // table.
    t->setFixedHeight(t->fullHeight());
    shownTable = t;
    card->addWidget(t);
    // The empty line goes under the table in the same card, so the table stays in place. Its two
    // cases differ in what the user can do: with no rentals at all it explains how to begin, and
    // otherwise it offers to clear the filter.
    const RentalsEmpty empty = rentalsEmpty(loaded, shown);
    if (empty != RentalsEmpty::None) {
        card->addWidget(new MRowLine);
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("rentalsEmpty"));
        auto *box = new QHBoxLayout(line);
        box->setContentsMargins(st.rowPadH, st.rowPadH, st.rowPadH, st.rowPadH);
        box->setSpacing(st.emptyGap);
        if (empty == RentalsEmpty::NoRentals) {
            box->addWidget(Kit::text(QStringLiteral("עוד אין שכירויות. מוסיפים כל נכס פעם אחת, ו-Pelvo עוקבת אחרי "
                                                    "שכר הדירה בכל חודש."),
                                     st.empty, W::c().muted, {.lines = 0}),
                           1);
        } else {
            box->addWidget(Kit::text(QStringLiteral("אין שוכרים שעונים לסינון"), st.empty, W::c().muted));
            // The sort is a field of the filter, so resetting to a default RentalFilter clears the
            // chosen order along with the rest.
            auto *button = new MBtn(QStringLiteral("איפוס סינון"), MBtnKind::grey, [this] { setFilter(RentalFilter()); });
            reset = button;
            box->addWidget(button);
            box->addStretch(1);
        }
        card->addWidget(line);
    }
    return card;
}
