/*
 * Builds the rentals page from what the rentals store holds and the current filter. redraw() drops
 * the whole body and builds a new one: the header buttons, then an error, a loading sign, or the
 * figures and the table. The store's signal, a change of the user and setFilter() all lead there,
 * and a click on a sort head goes through setFilter(), so rows and heads are rebuilt rather than
 * updated in place. The lists `ids` and `buttons`, and `headKeys` and `heads`, run in parallel and
 * describe the latest body.
 */
#include "Mac/Tenants/MRentals.h"

#include "Core/data/ApiChange.h"
#include "Core/data/I18n.h"
#include "Core/data/models/RentalFilterOptions.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalsListLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Mac/Shell/ClientTab.h"
#include "Mac/Tenants/MBldChip.h"
#include "Mac/Tenants/RentalCard.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MAmount.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MError.h"
#include "Mac/Components/MLoading.h"
#include "Mac/Components/MPage.h"
#include "Mac/Components/MRowButton.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Mac/Tenants/MRentChip.h"
#include "Mac/Tenants/MRentYear.h"
#include "Mac/Tenants/RentStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A hand-cursor button whose children draw its face.
class PlainButton : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

// A figure of the month on the card fill.
class FigCell : public QWidget
{
public:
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

// A cell of one column's width (the property column takes what is left).
void addCell(QHBoxLayout *row, QWidget *w, int width)
{
    auto *frame = new QWidget;
    auto *box = new QHBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(w, 0, Qt::AlignLeading | Qt::AlignVCenter);
    box->addStretch(1);
    // A width of 0 marks the property column; the other columns pass their fixed width, in the
    // heads and in the rows alike, which keeps them aligned.
    if (width > 0) {
        frame->setFixedWidth(width);
        row->addWidget(frame);
    } else {
        // Ignoring the size hint keeps a long address from widening its row and pushing the fixed
        // columns out of line with the heads. The stretch of 1 then gives this cell the rest of
        // the row.
        frame->setMinimumWidth(0);
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(frame, 1);
    }
}

QWidget *amount(const Decimal &value, const Color &color)
{
    return new MAmount(rtMoney(value), rentStyle().rowAmount, Type::REGULAR, color);
}

QWidget *dash()
{
    return Kit::text(QStringLiteral("—"), rentStyle().rowSub, W::c().muted, {.verbatim = true});
}

// The label of a row button, across the whole row so that its cells line up
// with the heads (the button's own label slot keeps to its natural width).
void fillRow(MRowButton *button, QWidget *label)
{
    // The label covers the button, so it lets the mouse through for the button itself to get hover
    // and clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast holds only as long as MRowButton lays itself out with a QHBoxLayout.
    static_cast<QHBoxLayout *>(button->layout())->addWidget(label, 1);
}

// Shared by the lease, building and draft rows and by the line of a single building. headRow()
// uses the same side padding and column gap, so a change here has to be made there too.
QHBoxLayout *rowLayout(QWidget *w)
{
    const RentStyle &st = rentStyle();
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(st.rowPadH, st.rowPadV, st.rowPadH, st.rowPadV);
    line->setSpacing(st.colGap);
    w->setMinimumHeight(st.rowMinH);
    return line;
}

} // namespace

MRentals::MRentals(AppModel &app, MRouter &router, QWidget *parent) : QWidget(parent), app(app), router(router)
{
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
    connect(&app.rentals(), &RentalsStore::rentalsChanged, this, &MRentals::redraw);
    // The permission checked in redraw() decides whether the header buttons exist, so a change of
    // the user has to redraw as well.
    connect(&app, &AppModel::meChanged, this, &MRentals::redraw);
    // A lease, cheque or building changed anywhere: the page is read again.
    app.onChange(this, {ApiRoot::RENTALS}, [this] { this->app.rentals().loadRentals(true); });
    // Shows what the store holds already, or the loading sign. The reload below waits for the
    // event loop, so the constructor has finished by then.
    redraw();
    // The page is read again each time it opens; the old one shows meanwhile.
    QTimer::singleShot(0, this, [this] { this->app.rentals().loadRentals(true); });
}

// Keeps the filter as given. redraw() prunes a copy for display, so filter() may still hold a
// choice that the loaded page does not offer.
void MRentals::setFilter(RentalFilter f)
{
    filter_ = std::move(f);
    redraw();
}

// Null for an id without a lease row in the latest table. The pointer is not to be kept past the
// next redraw(), which disposes of the row.
MRowButton *MRentals::rowButton(const QString &id) const
{
    const qsizetype i = ids.indexOf(id);
    return i < 0 ? nullptr : buttons.at(i);
}

// Null for an unknown key, and for every key while no table is shown, since headRow() fills the
// lists.
QWidget *MRentals::sortHead(const QString &key) const
{
    const qsizetype i = headKeys.indexOf(key);
    return i < 0 ? nullptr : heads.at(i);
}

void MRentals::redraw()
{
    const RentStyle &st = rentStyle();
    // These lists hold plain pointers into the old body, so they are emptied before it goes.
    ids.clear();
    buttons.clear();
    headKeys.clear();
    heads.clear();
    Kit::dispose(body);
    body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.pageGap);
    if (app.hasPermission(QStringLiteral("documents.draft"))) {
        auto *acts = new QHBoxLayout;
        acts->setSpacing(10);
        acts->addWidget(new MBtn(QStringLiteral("שוכר חדש"), MBtnKind::blue, [this] {
            // Drops a lease left over for editing, so that the form starts with a new one.
            app.rentals().handOver().edit.reset();
            router.go(MScreen::rentalForm(QString()));
        }));
        // The route takes "new" in the place where an existing building has its id.
        acts->addWidget(new MBtn(QStringLiteral("בניין חדש"), MBtnKind::grey,
                                 [this] { router.go(MScreen::rentalBuilding(QStringLiteral("new"))); }));
        acts->addStretch(1);
        col->addLayout(acts);
    }
    const std::optional<RentalsPage> &loaded = app.rentals().rentals();
    // The error shows only when there is no page at all. While the store still holds one, a failed
    // reload leaves the table on screen.
    if (!loaded && app.rentals().rentalsError()) {
        auto *error = new MError(*app.rentals().rentalsError(), [this] { app.rentals().loadRentals(true); });
        error->setObjectName(QStringLiteral("rentalsError"));
        col->addWidget(error);
    } else if (!loaded) {
        col->addWidget(new MLoading);
    } else {
        // One pruned filter feeds the figures, the building line, the heads and the rows, so they
        // agree with each other.
        const RentalFilter pruned = filter_.pruned(loaded->rentals, loaded->buildings, loaded->drafts);
        const RentalFiltered shown = applyRentalFilter(*loaded, pruned);
        col->addWidget(figures(*loaded, shown));
        if (const std::optional<RentalBuilding> b = rentalsLineBuilding(*loaded, pruned)) {
            auto *line = new PlainButton;
            auto *box = rowLayout(line);
            box->addWidget(Kit::text(mBldLine(*b), st.rowSub, W::c().sub, {.verbatim = true}), 1);
            box->addWidget(Kit::text(I18n::t(QStringLiteral("דף הבניין")) + QStringLiteral(" ›"), st.rowName,
                                     W::c().accent, {.verbatim = true}));
            // `b` ends with this block, so the action keeps its own copy of the id.
            const QString id = b->id;
            line->setAction([this, id] { router.go(MScreen::rentalBuilding(id)); });
            col->addWidget(line);
        }
        col->addWidget(table(*loaded, pruned, shown));
    }
    col->addStretch(1);
    holderBox->addWidget(body);
}

QWidget *MRentals::figures(const RentalsPage &loaded, const RentalFiltered &shown)
{
    const Palette &c = W::c();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rentStyle().figGap);
    row->addWidget(new FigCell(rentalsExpectedLabel(loaded.period), shown.expected, c.ink), 1);
    row->addWidget(new FigCell(I18n::t(QStringLiteral("התקבל")), shown.received, c.green), 1);
    row->addWidget(new FigCell(I18n::t(QStringLiteral("פתוח")), shown.open, c.ink), 1);
    // The late sum takes the danger colour only above zero; a month with nothing late shows its 0
    // in plain ink.
    row->addWidget(new FigCell(I18n::t(QStringLiteral("באיחור")), shown.late, shown.late > Decimal() ? c.danger : c.ink),
                   1);
    return w;
}

QWidget *MRentals::headRow(const RentalFilter &pruned)
{
    const RentStyle &st = rentStyle();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(st.rowPadH, 0, st.rowPadH, 0);
    row->setSpacing(st.colGap);
    w->setFixedHeight(st.headH);
    // Makes one clickable head. `key` is its name for sortHead(), `next` is the sort that a click
    // sets, and `arrow` shows only when `on` says that the table is sorted by this column.
    const auto head = [&](const QString &title, const QString &key, bool on, const QString &arrow, QString next,
                          int width) {
        auto *button = new PlainButton;
        auto *box = new QHBoxLayout(button);
        box->setContentsMargins(0, 0, 0, 0);
        QString text = I18n::t(title);
        if (on)
            text += u' ' + arrow;
        box->addWidget(Kit::text(text, st.head, on ? W::c().rentOk : W::c().muted, {.verbatim = true}));
        button->setAccessibleName(text);
        // The click rebuilds the page, this button included, so setFilter() comes last in the
        // action. Starting from `filter_` keeps the other choices and replaces the sort alone.
        button->setAction([this, next] {
            RentalFilter f = filter_;
            f.sort = next;
            setFilter(f);
        });
        headKeys.append(key);
        heads.append(button);
        addCell(row, button, width);
    };
    // The heads mark the pruned sort, the one that the rows are listed by, which may differ from
    // the sort in `filter_`.
    const QString &sort = pruned.sort;
    head(QStringLiteral("שוכר"), QStringLiteral("name"), sort == u"name", QStringLiteral("↓"), QStringLiteral("name"),
         st.colTenant);
    head(QStringLiteral("נכס"), QStringLiteral("address"), sort == u"address", QStringLiteral("↓"),
         QStringLiteral("address"), 0);
    // The one head with two directions: "rent_asc" shows ↑, "rent_desc" shows ↓, and
    // rentHeadNext() gives the sort for the next click. The other heads set the same sort each
    // time, so a second click on them changes nothing.
    head(QStringLiteral("שכר דירה"), QStringLiteral("rent"), sort == u"rent_desc" || sort == u"rent_asc",
         sort == u"rent_asc" ? QStringLiteral("↑") : QStringLiteral("↓"), rentHeadNext(sort), st.colRent);
    // The year strip has no sort, so its head is plain text and is not in `heads`.
    addCell(row, Kit::text(QStringLiteral("12 חודשים"), st.head, W::c().muted), st.colYear);
    head(QStringLiteral("החודש"), QStringLiteral("urgency"), sort == u"urgency", QStringLiteral("↓"),
         QStringLiteral("urgency"), st.colMonth);
    head(QStringLiteral("פתוח"), QStringLiteral("open_desc"), sort == u"open_desc", QStringLiteral("↓"),
         QStringLiteral("open_desc"), st.colOpen);
    return w;
}

// Lists the drafts first, then the buildings if the filter groups them, then the leases. Each row
// brings the hairline above it, so none is left hanging under the last one.
QWidget *MRentals::table(const RentalsPage &loaded, const RentalFilter &pruned, const RentalFiltered &shown)
{
    const RentStyle &st = rentStyle();
    auto *card = new MCard(0);
    card->addWidget(headRow(pruned));
    // The message does not end the method: the loops below still run, and add nothing for empty
    // lists.
    const RentalsEmpty empty = rentalsEmpty(loaded, shown);
    if (empty != RentalsEmpty::None) {
        card->addWidget(new MRowLine);
        auto *line = new QWidget;
        auto *box = new QHBoxLayout(line);
        box->setContentsMargins(18, 18, 18, 18);
        box->setSpacing(12);
        if (empty == RentalsEmpty::NoRentals) {
            box->addWidget(Kit::text(QStringLiteral("עוד אין שכירויות. מוסיפים כל נכס פעם אחת, ו-Pelvo עוקבת אחרי "
                                                    "שכר הדירה בכל חודש."),
                                     st.empty, W::c().muted, {.lines = 0}),
                           1);
        } else {
            box->addWidget(Kit::text(QStringLiteral("אין שוכרים שעונים לסינון"), st.empty, W::c().muted));
            // A default filter replaces the whole filter, so the sort is reset along with the
            // other choices.
            auto *button = new MBtn(QStringLiteral("איפוס סינון"), MBtnKind::grey, [this] { setFilter(RentalFilter()); });
            // `reset` is a guarded pointer, which turns null once the button is destroyed, so
            // redraw() need not clear it.
            reset = button;
            box->addWidget(button);
            box->addStretch(1);
        }
        card->addWidget(line);
    }
    for (const RentalDraft &d : shown.drafts) {
        card->addWidget(new MRowLine);
        card->addWidget(draftRow(d));
    }
    if (rentalsGrouped(pruned)) {
        // The buildings come from the loaded page, not from `shown`; rentalsLeaseRows() then
        // chooses which leases get a row.
        for (const RentalBuilding &b : loaded.buildings) {
            card->addWidget(new MRowLine);
            card->addWidget(buildingRow(b));
        }
    }
    for (const Rental &r : rentalsLeaseRows(pruned, shown)) {
        card->addWidget(new MRowLine);
        // The row gets all the loaded leases, not just the filtered ones, to pass on to the rental
        // card.
        card->addWidget(leaseRow(r, loaded.rentals));
    }
    return card;
}

QWidget *MRentals::leaseRow(const Rental &r, const QList<Rental> &all)
{
    const RentStyle &st = rentStyle();
    const Palette &c = W::c();
    auto *button = new MRowButton(0, c.hover);
    button->setAccessibleName(r.clientName);
    auto *label = new QWidget;
    auto *line = rowLayout(label);
    addCell(line, Kit::text(r.clientName, st.rowName, c.ink, {.verbatim = true}), st.colTenant);
    addCell(line, Kit::text(r.whatEvery(), st.rowSub, c.sub, {.verbatim = true}), 0);
    // The month's own amount comes first, and the lease's monthly amount stands in when there is
    // no month. A covered month has its amount muted.
    const Decimal rent = r.month ? r.month->amount : r.monthAmount;
    addCell(line, amount(rent, r.month && r.month->covered ? c.muted : c.ink), st.colRent);
    auto *strip = new MRentYear;
    strip->setYear(r.year, r.yearPay);
    addCell(line, strip, st.colYear);
    // A lease that has ended gets a word in place of the month chip, and is faded below.
    if (r.active) {
        auto *chip = new MRentChip;
        chip->setMonth(r.month);
        addCell(line, chip, st.colMonth);
    } else {
        addCell(line, Kit::text(QStringLiteral("הסתיימה"), st.ended, c.muted), st.colMonth);
    }
    addCell(line, amount(r.open, r.open > Decimal() ? c.ink : c.muted), st.colOpen);
    if (!r.active) {
        // The effect is set on the label, which then owns it, so the cells fade while the button
        // around them keeps its full strength.
        auto *fade = new QGraphicsOpacityEffect(label);
        fade->setOpacity(st.endedOpacity);
        label->setGraphicsEffect(fade);
    }
    fillRow(button, label);
    // `r` may refer to a list that ends with redraw(), so the action holds its own copy of the
    // lease. `all` is captured by value too, which is cheap because a QList shares its data until
    // it is changed.
    const Rental lease = r;
    button->setAction([this, lease, all] {
        // The lease is handed over before the card opens, so that it is in place by then.
        app.rentals().handOver().one = lease;
        mOpenRentalCard(app, router, all, lease.id, QString(), false);
    });
    // Only lease rows are recorded, in table order; buildings and drafts cannot be found through
    // rowButton().
    ids.append(r.id);
    buttons.append(button);
    return button;
}

QWidget *MRentals::buildingRow(const RentalBuilding &b)
{
    const RentStyle &st = rentStyle();
    const Palette &c = W::c();
    auto *button = new MRowButton(0, c.hover);
    auto *label = new QWidget;
    auto *line = rowLayout(label);
    // A building without a name goes by its address, on screen and in the accessible name.
    const QString name = b.name.isEmpty() ? b.address : b.name;
    button->setAccessibleName(name);
    addCell(line, Kit::text(name, st.rowName, c.ink, {.verbatim = true}), st.colTenant);
    addCell(line, Kit::text(mBldLine(b), st.rowSub, c.sub, {.verbatim = true}), 0);
    addCell(line, amount(b.expected, c.ink), st.colRent);
    // An empty cell holds the place of the year strip, or the columns after it would shift.
    addCell(line, new QWidget, st.colYear);
    addCell(line, new MBldChip(b), st.colMonth);
    addCell(line, amount(b.open, b.open > Decimal() ? c.ink : c.muted), st.colOpen);
    fillRow(button, label);
    const QString id = b.id;
    button->setAction([this, id] { router.go(MScreen::rentalBuilding(id)); });
    return button;
}

QWidget *MRentals::draftRow(const RentalDraft &d)
{
    const RentStyle &st = rentStyle();
    const Palette &c = W::c();
    auto *button = new PlainButton;
    button->setAccessibleName(d.clientName);
    // The cells are laid out on the button itself, so this row needs neither a label nor
    // fillRow().
    auto *line = rowLayout(button);
    addCell(line, Kit::text(d.clientName, st.rowName, c.ink, {.verbatim = true}), st.colTenant);
    addCell(line, Kit::text(d.missText(), st.rowSub, c.sub, {.verbatim = true, .lines = 0}), 0);
    // A draft may have no rent yet, and a dash tells that apart from a rent of 0. The open sum is
    // a dash for each draft.
    const std::optional<Decimal> rent = draftRent(d);
    addCell(line, rent ? amount(*rent, c.ink) : dash(), st.colRent);
    addCell(line, new QWidget, st.colYear);
    addCell(line, Kit::text(QStringLiteral("טיוטה"), st.chip, c.sub), st.colMonth);
    addCell(line, dash(), st.colOpen);
    const QString client = d.clientId;
    button->setAction([this, client] {
        // The tab is chosen before the route changes, so that the client page can open on it.
        nextClientTab() = QStringLiteral("rent");
        router.go(MScreen::client(client));
    });
    return button;
}
