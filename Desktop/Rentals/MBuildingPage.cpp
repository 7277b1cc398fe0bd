/*
 * Shows one building: a row of figures, then its units in one table per floor or in a single
 * table, each unit drawn as a lease row or a vacant row. The data comes from BuildingModel, and
 * every change it signals throws the content away and builds it again in redraw. The edit and add
 * sheets live outside that content, as children of the page, so a redraw leaves them standing;
 * syncSheet alone decides which one is open, from `editing` and the model's adding state. Clicks
 * either change the model, open a sheet or leave a hand-over in the rentals store before moving
 * on.
 */
#include "Desktop/Rentals/MBuildingPage.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalsListLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Rentals/RentalCard.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Rentals/MPlainHand.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MFloorTile.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Desktop/Rentals/MRentYear.h"
#include "Desktop/Rentals/MUnitAddSheet.h"
#include "Desktop/Rentals/MUnitEditSheet.h"
#include "Desktop/Rentals/RentalFormStyle.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const RentalFormStyle &bpSt()
{
    return rentalFormStyle();
}

// A figure box on the card surface.
class BpFigBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), bpSt().figRadius), QColor(W::c().card));
    }
};

// The kind chip of a unit.
class BpKindChip : public QWidget
{
public:
    explicit BpKindChip(const QString &label)
    {
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(int(bpSt().kindPadH), int(bpSt().kindPadV), int(bpSt().kindPadH), int(bpSt().kindPadV));
        box->addWidget(Kit::text(label, bpSt().kindChip, W::c().sub, {.verbatim = true}));
        // Fixed both ways, so the chip keeps to its text and a wide cell can't stretch the pill.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r(rect());
        // Half the height as the radius makes the ends full half circles at any text size.
        p.fillPath(Kit::rounded(r, r.height() / 2), QColor(W::c().soft));
    }
};

// Puts `w` at the leading edge of a table column. A positive width is fixed; 0 marks the column
// that takes what is left. That one ignores its content's own width, so a long tenant name can't
// push the fixed columns out of line with the rows above and below.
void bpCell(QHBoxLayout *row, QWidget *w, int width)
{
    auto *frame = new QWidget;
    auto *box = new QHBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(w, 0, Qt::AlignLeading | Qt::AlignVCenter);
    box->addStretch(1);
    if (width > 0) {
        frame->setFixedWidth(width);
        row->addWidget(frame);
    } else {
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(frame, 1);
    }
}

// A column head: the cell's whole width (a head takes no width of its own).
void bpHead(QHBoxLayout *row, const QString &text, int width)
{
    auto *frame = new QWidget;
    auto *box = new QHBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new MTh(text, true), 1);
    if (width > 0) {
        frame->setFixedWidth(width);
        row->addWidget(frame);
    } else {
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(frame, 1);
    }
}

// The side padding and column gap must stay the same as those of the heads' row in table(), or the
// cells no longer stand under their heads.
QHBoxLayout *bpRowBox(QWidget *w)
{
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(bpSt().rowPadH, 0, bpSt().rowPadH, 0);
    line->setSpacing(bpSt().colGap);
    w->setMinimumHeight(bpSt().rowMinH);
    return line;
}

QWidget *bpMoney(const Decimal &value, const Color &color)
{
    return new MAmount(rtMoney(value), bpSt().rowAmount, Type::REGULAR, color);
}

} // namespace

MBuildingPage::MBuildingPage(AppModel &model, MRouter &nav, QString id, QWidget *parent)
    : QWidget(parent), app(model), router(nav), m(new BuildingModel(model, std::move(id)))
{
    setObjectName(QStringLiteral("buildingPage"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen::rentalBuilding(m->id()).title(), this);
    box->addWidget(page);
    // Both signals are connected before load(), so nothing it emits is missed. The redraw after it
    // draws the first state, be it loading, an error or data already at hand, without waiting for
    // a signal.
    connect(m.get(), &BuildingModel::changed, this, &MBuildingPage::redraw);
    connect(m.get(), &BuildingModel::addChanged, this, &MBuildingPage::syncSheet);
    m->load();
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MBuildingPage::~MBuildingPage()
{
    // Cut the model's signals to the page first: closing the sheet below may touch the model, and
    // a signal then would start a redraw or syncSheet in a page that is half gone.
    if (m)
        m->disconnect(this);
    // An open sheet holds the model to its own end: it goes while the model is
    // whole, before the model is retired below.
    delete shown.data();
}

// Looks a control up by the key it was given when drawn, such as "addFloor" or "edit:" with a
// unit's id. The keys are filled again by each redraw, so a pointer must not be kept across one.
QWidget *MBuildingPage::control(const QString &name) const
{
    return controls.value(name);
}

void MBuildingPage::redraw()
{
    // These describe the widgets about to be replaced; content() fills them again as it builds.
    controls.clear();
    tableTitles.clear();
    const auto b = m->building();
    // The title is the building's name, else its address, else the screen's general title while
    // there is no building.
    page->setTitle(b ? (b->name.isEmpty() ? b->address : b->name) : MScreen::rentalBuilding(m->id()).title());
    QWidget *body;
    // The order of the cases matters. Loaded data wins over an error, so a page already held stays
    // on show when an error is set later. With no page, an error offers a retry and no error means
    // it is still loading. The last case is a loaded page that doesn't hold this building.
    if (b && m->page())
        body = content(*b, *m->page());
    else if (!m->page() && m->error())
        body = new MError(*m->error(), [this] { m->reload(); });
    else if (!m->page())
        body = new MLoading;
    else
        body = new MError(QStringLiteral("הבניין לא נמצא"));
    page->setContent(body);
    // The add sheet needs a building to add to, so adding ends when the building is not there.
    if (m->adding() && !b)
        m->closeAdd();
}

QWidget *MBuildingPage::content(const RentalBuilding &b, const RentalsPage &p)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(bpSt().pageGap);
    col->addWidget(figures(b, p));
    QHash<QString, Rental> byId;
    // The first rental with an id is kept; a plain insert would let a later duplicate replace it.
    for (const Rental &r : p.rentals) {
        if (!byId.contains(r.id))
            byId.insert(r.id, r);
    }
    const bool canEdit = m->canEdit();
    // Used by both layouts below, which differ only in the button's kind. The next floor is worked
    // out at the click from the model's building of that moment, as `b` is only a reference for
    // the length of this call.
    const auto addFloorButton = [this](MBtnKind kind) -> QWidget * {
        auto *btn = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("קומה")), kind, [this] {
            if (const auto bb = m->building())
                m->openAdd(bdNextFloor(*bb), true);
        });
        btn->setSmall(true);
        controls.insert(QStringLiteral("addFloor"), btn);
        return btn;
    };
    // Floor groups give each table a heading with its own add button; without them one table
    // stands with no heading, so the unit button moves to the row under it.
    if (const auto groups = RentalWords::floorGroups(b.units)) {
        for (const auto &g : *groups)
            col->addWidget(table(g.values, b, byId, canEdit, g.key));
        if (canEdit)
            col->addWidget(addFloorButton(MBtnKind::grey), 0, Qt::AlignLeading);
    } else {
        // No title at all means no heading. That differs from an empty title, which is a group
        // without a floor name and still gets a heading.
        col->addWidget(table(b.units, b, byId, canEdit, std::nullopt));
        if (canEdit) {
            auto *row = new QWidget;
            auto *hr = new QHBoxLayout(row);
            hr->setContentsMargins(0, 0, 0, 0);
            hr->setSpacing(bpSt().linkGap);
            auto *unit = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("יחידה")), MBtnKind::link,
                                  [this] { m->openAdd(QString(), false); });
            unit->setSmall(true);
            controls.insert(QStringLiteral("addUnit"), unit);
            hr->addWidget(unit);
            hr->addWidget(addFloorButton(MBtnKind::link));
            hr->addStretch(1);
            col->addWidget(row);
        }
    }
    // Takes the spare height, so a short building's tables stay at the top instead of spreading
    // out.
    col->addStretch(1);
    return w;
}

QWidget *MBuildingPage::figures(const RentalBuilding &b, const RentalsPage &p)
{
    const Palette &c = W::c();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("figures"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(bpSt().figGap);
    // Each box gets the same stretch, so the four figures share the row evenly whatever their
    // amounts.
    const auto fig = [&](const QString &label, const QString &value, const Color &color) {
        auto *box = new BpFigBox;
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(bpSt().figPadH, bpSt().figPadV, bpSt().figPadH, bpSt().figPadV);
        v->setSpacing(bpSt().figLabelGap);
        v->addWidget(Kit::text(label, bpSt().figLabel, c.muted, {.verbatim = true}));
        v->addWidget(new MAmount(value, bpSt().figValue.px, bpSt().figValue.weight, color));
        row->addWidget(box, 1);
    };
    // Counts rented units against all of them: 3 rented in a building of 4 units reads "3 מתוך 4".
    fig(I18n::t(QStringLiteral("יחידות מושכרות")),
        I18n::t(QStringLiteral("{0} מתוך {1}"), {QString::number(b.rented), QString::number(b.units.size())}), c.ink);
    // The wording of the three sums depends on the period the page was loaded for, so it is asked
    // for again on each draw.
    const RentalsFigureLabels labels = rentalsFigureLabels(p.period);
    fig(labels.expected, rtMoney(b.expected), c.ink);
    fig(labels.received, rtMoney(b.received), c.green);
    // Red only when something is late; a zero stays in plain ink.
    fig(labels.late, rtMoney(b.late), b.late > Decimal() ? c.danger : c.ink);
    return w;
}

// Builds one card: an optional floor heading, the column heads, then a line and a row for each
// unit. `byId` is only read while the rows are built, so the rows copy what their clicks will
// need.
QWidget *MBuildingPage::table(const QList<RentalUnit> &units, const RentalBuilding &b,
                              const QHash<QString, Rental> &byId, bool canEdit, const std::optional<QString> &floorTitle)
{
    const Palette &c = W::c();
    auto *card = new MCard(0);
    card->setObjectName(u"table:" + floorTitle.value_or(QString()));
    tableTitles.append(floorTitle.value_or(QString()));
    if (floorTitle) {
        auto *head = new QWidget;
        auto *hr = new QHBoxLayout(head);
        hr->setContentsMargins(bpSt().headPadH, bpSt().headPadV, bpSt().headPadH, bpSt().headPadV);
        hr->setSpacing(bpSt().colGap);
        hr->addWidget(new MFloorTile);
        const QString title = floorTitle->isEmpty() ? I18n::t(QStringLiteral("יחידות")) : *floorTitle;
        hr->addWidget(Kit::text(title, bpSt().floorTitle, c.ink, {.verbatim = true}), 1);
        if (canEdit) {
            // The button outlives this call, so it holds its own copy of the floor. An empty floor
            // is passed on as it is, not as the general word shown in the heading.
            const QString fl = *floorTitle;
            auto *add = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("יחידה")), MBtnKind::link,
                                 [this, fl] { m->openAdd(fl, false); });
            add->setSmall(true);
            // Every floor's button says "+ unit": a reader hears which floor it adds to.
            if (fl.isEmpty())
                Kit::describe(add, QStringLiteral("יחידות"));
            else
                add->setAccessibleDescription(fl);
            controls.insert(u"addUnit:" + fl, add);
            hr->addWidget(add);
        }
        card->addWidget(head);
        card->addWidget(new MRowLine);
    }
    auto *heads = new QWidget;
    auto *hh = new QHBoxLayout(heads);
    hh->setContentsMargins(bpSt().rowPadH, 0, bpSt().rowPadH, 0);
    hh->setSpacing(bpSt().colGap);
    heads->setFixedHeight(bpSt().headH);
    // Widths and order here must follow the cells of unitRow. The tenant column's 0 makes it the
    // one that takes the remaining room.
    bpHead(hh, QStringLiteral("יחידה"), bpSt().colUnit);
    bpHead(hh, QStringLiteral("שוכר"), 0);
    bpHead(hh, QStringLiteral("שכר דירה"), bpSt().colRent);
    bpHead(hh, QStringLiteral("12 חודשים"), bpSt().colYear);
    bpHead(hh, QStringLiteral("החודש"), bpSt().colMonth);
    bpHead(hh, QStringLiteral("פתוח"), bpSt().colOpen);
    card->addWidget(heads);
    for (const RentalUnit &u : units) {
        card->addWidget(new MRowLine);
        card->addWidget(unitRow(u, b, byId, canEdit));
    }
    return card;
}

QWidget *MBuildingPage::unitRow(const RentalUnit &u, const RentalBuilding &b, const QHash<QString, Rental> &byId,
                                bool canEdit)
{
    const Palette &c = W::c();
    const auto found = byId.constFind(u.rentalId);
    // A lease row needs both an id on the unit and its rental in `byId`; in every other case the
    // vacant row below is drawn.
    if (!u.rentalId.isEmpty() && found != byId.constEnd()) {
        // A copy, because the click's action keeps it after `byId`, a local of content(), is gone.
        const Rental r = *found;
        // A reader hears the row's words: the unit, its tenant, the rent, the
        // month's state and what is open.
        auto *button = new MRowButton(0, c.hover);
        auto *label = new QWidget;
        QHBoxLayout *line = bpRowBox(label);
        bpCell(line, unitCell(u, canEdit), bpSt().colUnit);
        bpCell(line, Kit::text(r.clientName, bpSt().tenant, c.sub, {.verbatim = true}), 0);
        // The month's own amount comes before the lease's usual one, which serves only when there
        // is no month record. A covered month is muted, so the rents still to come stand out.
        bpCell(line, bpMoney(r.month ? r.month->amount : r.monthAmount, r.month && r.month->covered ? c.muted : c.ink),
                bpSt().colRent);
        auto *strip = new MRentYear;
        strip->setYear(r.year, r.yearPay);
        bpCell(line, strip, bpSt().colYear);
        auto *chip = new MRentChip;
        chip->setMonth(r.month);
        bpCell(line, chip, bpSt().colMonth);
        bpCell(line, bpMoney(r.open, r.open > Decimal() ? c.ink : c.muted), bpSt().colOpen);
        // The cast relies on the row button's layout being a QHBoxLayout; a different layout there
        // would break this line without a compile error.
        static_cast<QHBoxLayout *>(button->layout())->addWidget(label, 1);
        button->setAction([this, r] {
            // The rental is left in the store before the card opens. The list goes along only if
            // the store holds one, otherwise the card gets no list.
            AppStores::of(app).rentals().handOver().one = r;
            const auto &held = AppStores::of(app).rentals().rentals();
            mOpenRentalCard(app, router, held ? std::optional(held->rentals) : std::nullopt, r.id, QString(), false);
        });
        controls.insert(u"lease:" + u.id, button);
        return button;
    }
    // The vacant row is a plain widget, not a button: only the controls inside it can be clicked.
    auto *row = new QWidget;
    QHBoxLayout *line = bpRowBox(row);
    bpCell(line, unitCell(u, canEdit), bpSt().colUnit);
    // A known size follows the word, so a unit of 45 reads "פנויה · 45 מ״ר"; with no size the word
    // stands alone.
    QString status = I18n::t(QStringLiteral("פנויה"));
    if (u.sizeM2)
        status += u" · " + I18n::t(QStringLiteral("{0} מ״ר"), {u.sizeM2->normalized().toString()});
    bpCell(line, Kit::text(status, bpSt().tenant, c.muted, {.verbatim = true}), 0);
    if (canEdit) {
        // Copied for the click, since `b` and `u` refer to data that a reload may replace while
        // the button is still there.
        const QString address = b.address;
        const RentalUnit unit = u;
        auto *start = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("שוכר")), MBtnKind::link, [this, address, unit] {
            RentalsStore::HandOver &ho = AppStores::of(app).rentals().handOver();
            // An edit left in the hand-over from before is dropped, so the form doesn't get it
            // together with this unit. All of the hand-over is written before the router moves,
            // and the empty id opens the form without an existing rental.
            ho.edit.reset();
            ho.unit = RentalsStore::HandOver::Unit{address, unit.name, unit.id};
            ho.unitKind = RentalsStore::HandOver::UnitKind{unit.kind, unit.sizeM2};
            router.go(MScreen::rentalForm(QString()));
        });
        start->setSmall(true);
        // Every vacant unit's button says "+ tenant": a reader hears which unit it lets.
        start->setAccessibleDescription(u.name);
        controls.insert(u"vacant:" + u.id, start);
        line->addWidget(start);
    }
    // Keeps the width of the open-amount column free after the button. The status cell, which
    // stretches, covers the year and month columns that this row doesn't have.
    line->addSpacing(bpSt().colOpen);
    return row;
}

// The first cell of both row kinds: the name, a kind chip if the unit has a kind, and an edit
// button for those who may edit.
QWidget *MBuildingPage::unitCell(const RentalUnit &u, bool canEdit)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(bpSt().unitGapIn);
    row->addWidget(Kit::text(u.name, bpSt().unitName, W::c().ink, {.verbatim = true}));
    if (!u.kind.isEmpty())
        row->addWidget(new BpKindChip(RentalWords::kindLabel(u.kind)));
    if (canEdit) {
        auto *edit = new MPlainHand;
        edit->setFixedSize(int(bpSt().editBox), int(bpSt().editBox));
        Kit::tip(edit, QStringLiteral("עריכת יחידה"));
        auto *l = new QHBoxLayout(edit);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new MIcon(Icons::Edit(), bpSt().editIcon, W::c().muted), 0, Qt::AlignCenter);
        // The action needs its own copy: it may run long after the list `u` came from has changed.
        const RentalUnit unit = u;
        edit->setAction([this, unit] { openEdit(unit); });
        edit->setAccessibleDescription(u.name); // which unit each row's edit opens
        controls.insert(u"edit:" + u.id, edit);
        row->addWidget(edit);
    }
    return w;
}

void MBuildingPage::openEdit(const RentalUnit &u)
{
    editing = u;
    syncSheet();
}

// Brings the open sheet in line with the state: 0 for none, 1 for edit, 2 for add. Editing wins,
// so with both set the add sheet waits until `editing` is cleared. Call it after any change to
// `editing`; changes to adding arrive through addChanged.
void MBuildingPage::syncSheet()
{
    const int want = editing ? 1 : m->adding() && m->building() ? 2 : 0;
    // The kind alone is not enough: with no sheet open the code goes on, so a wanted sheet is
    // built even if the last one was of the same kind.
    if (shown && want == shownKind)
        return; // the sheet shown follows the model itself
    if (shown) {
        Kit::dispose(shown.data());
        shown = nullptr;
    }
    shownKind = want;
    if (want == 1) {
        // The sheet gets the names found in the building, or an empty list if the building is
        // gone, and whether the unit has a lease.
        shown = new MUnitEditSheet(
            app, *editing, m->building() ? bdNames(m->building()->units, editing->id) : QStringList(),
            !editing->rentalId.isEmpty(),
            [this] {
                // Cleared before syncSheet, which reads it: the wanted kind then falls to 0, or to
                // 2 if adding is still on.
                editing.reset();
                syncSheet();
            },
            [this] {
                // Same closing as above, then a reload, so the rows are drawn from fresh data once
                // the sheet has been put away.
                editing.reset();
                syncSheet();
                m->reload();
            },
            this);
    } else if (want == 2) {
        // Takes the model itself and no callbacks: when adding ends there, addChanged leads back
        // here and the sheet is put away.
        shown = new MUnitAddSheet(*m, this);
    }
    if (shown)
        shown->show();
}
