/*
 * Draws one lease from a LeasePaneModel and keeps the lease's sheets in step with that model. Each
 * change of the model or of the user's rights leads to redraw, which as a rule throws the old body
 * away, builds the block for the current mode and ends in syncSheets. Buttons and sheets don't
 * open or close anything themselves: they set or clear a field of the model, and the next pass
 * through syncSheets makes or disposes the sheet. Sheets live over the layer and not in the body,
 * so they outlast a redraw.
 */
#include "Desktop/Rentals/MRentalPane.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/RentalChargeModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MChargeAddSheet.h"
#include "Desktop/Rentals/MChecksPane.h"
#include "Desktop/Rentals/MRentalChargeSheet.h"
#include "Desktop/Rentals/LeaseStyle.h"
#include "Desktop/Rentals/MLeaseSheets.h"
#include "Desktop/Rentals/MMakeBuildingSheet.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The returned function holds only a guarded pointer, so it may be kept longer than the page and
// then does nothing. It also does nothing for a null target or an area without a widget.
MPageScroll mPageScroll(QScrollArea *area)
{
    const QPointer<QScrollArea> page(area);
    return [page](QWidget *target) {
        if (!page || !target || !page->widget())
            return;
        const int y = target->mapTo(page->widget(), QPoint(0, 0)).y();
        QScrollBar *bar = page->verticalScrollBar();
        // With a viewport 600 high and the target at 500, the goal is 500 - 60 = 440. The clamp
        // matters near both ends: a target at 20 would give -40 and is held at the bar's minimum.
        const int goal = std::clamp(y - page->viewport()->height() / 10, bar->minimum(), bar->maximum());
        // The bar owns the animation, so it can't run on after the page is destroyed; otherwise it
        // deletes itself when it stops.
        auto *ease = new QPropertyAnimation(bar, "value", bar);
        ease->setDuration(350);
        ease->setEasingCurve(QEasingCurve::OutCubic);
        ease->setStartValue(bar->value());
        ease->setEndValue(goal);
        ease->start(QAbstractAnimation::DeleteWhenStopped);
    };
}

MRentalPane::MRentalPane(AppModel &app, MRouter &router, QList<Rental> rents, bool lease, bool checks,
                         MPageScroll scroll, QWidget *layer, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new LeasePaneModel(app, std::move(rents))), leaseMode(lease),
      checksMode(checks), scroller(std::move(scroll)), layer(layer), box(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MRentalPane"));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addStretch(1); // the content keeps to the top of a taller pane
    connect(m.get(), &LeasePaneModel::changed, this, &MRentalPane::redraw);
    // What the pane offers follows the signed-in user's rights.
    connect(&app, &AppModel::meChanged, this, &MRentalPane::redraw);
    // The plain name router is the constructor's parameter here, which the lambda doesn't capture,
    // so the member is reached through this.
    connect(m.get(), &LeasePaneModel::openDoc, this, [this](const QString &id) { this->router.go(MScreen::doc(id)); });
    connect(m.get(), &LeasePaneModel::draftMade, this, [this](const QString &id) { this->router.go(MScreen::editor(id)); });
    redraw();
}

// The model is cut off first, so nothing it emits during the teardown can start a redraw. The
// sheets are parented to the layer or the window, not to the pane, and would stay on screen if
// they weren't disposed here.
MRentalPane::~MRentalPane()
{
    m->disconnect(this);
    for (const QPointer<MSheet> &s : std::as_const(sheets))
        Kit::dispose(s.data());
}

void MRentalPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loading hangs on being shown, not on construction: a pane that is never shown doesn't ask
    // for its lease, and one shown again asks again.
    m->load();
}

void MRentalPane::setMode(bool lease, bool checks)
{
    // A redraw would discard the body and what is in it, so a page repeating the current mode
    // costs nothing.
    if (lease == leaseMode && checks == checksMode)
        return;
    leaseMode = lease;
    checksMode = checks;
    redraw();
}

// The model gets the new list in any case, but the pane redraws here only when an id, a label or
// the order differs, which is what the chips show. Both lists of keys are built before the move
// empties rents.
void MRentalPane::setRents(QList<Rental> rents)
{
    QStringList before;
    for (const Rental &x : m->rents())
        before.append(x.id + x.what());
    QStringList after;
    for (const Rental &x : rents)
        after.append(x.id + x.what());
    m->setRents(std::move(rents));
    if (before != after)
        redraw();
}

// Rebuilds the body from the model's present state. It can run at any time after the constructor
// has set up the box, with or without a lease loaded.
void MRentalPane::redraw()
{
    const LeaseStyle &st = leaseStyle();
    // The lease read again while cheques are being added (after an add whose answer
    // was lost) goes to the cheques pane in place: drawn anew, the pane would take
    // the add sheet and what was typed in it.
    if (checksMode && body && m->lease()) {
        if (auto *shown = body->findChild<MChecksPane *>(); shown && shown->addSheet()) {
            shown->setRental(*m->lease());
            return;
        }
    }
    if (body) {
        Kit::dispose(body);
        body = nullptr;
    }
    // These are raw pointers to widgets, so they must not outlive the body that was just disposed.
    monthRows.clear();
    body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // With a single lease there is nothing to switch between, so no chips are drawn.
    if (m->rents().size() >= 2)
        col->addWidget(chips());
    const auto &r = m->lease();
    // Without a lease the pane shows either the error with a retry that loads again, or the
    // loading sign. The blocks below may therefore dereference the lease freely.
    if (!r) {
        auto *wrap = new QWidget;
        auto *pad = new QVBoxLayout(wrap);
        pad->setContentsMargins(st.boxPad, st.boxPad, st.boxPad, st.boxPad);
        if (m->error())
            pad->addWidget(new MError(*m->error(), [this] { m->load(); }));
        else
            pad->addWidget(new MLoading);
        col->addWidget(wrap);
    } else if (checksMode) {
        auto *wrap = new QWidget;
        auto *pad = new QVBoxLayout(wrap);
        pad->setContentsMargins(st.boxPad, st.sideTop, st.boxPad, st.sideBottom);
        const QPointer<MRentalPane> self(this);
        auto *checks = new MChecksPane(app, router, *r, m->canDraft(), [self](const Rental &x) {
            if (!self)
                return;
            // The open cheques pane shows the lease itself, keeping its open sheet.
            const QSignalBlocker quiet(self->m.get());
            // With the model's signals blocked, this refresh doesn't reach redraw, which could
            // dispose the very cheques pane that is calling. The lease is therefore passed on to
            // that pane by hand.
            self->m->refresh(x, false);
            if (auto *shown = self->body->findChild<MChecksPane *>())
                shown->setRental(x);
        });
        // The lease model takes each answer in place and reads nothing again.
        checks->writeAs(m.get());
        pad->addWidget(checks);
        col->addWidget(wrap);
    } else if (leaseMode) {
        col->addWidget(contract(*r));
    } else {
        col->addWidget(rent(*r));
    }
    // Index 0 keeps the body above the stretch added in the constructor; appended, it would be
    // pushed to the bottom.
    box->insertWidget(0, body);
    syncSheets();
}

QWidget *MRentalPane::chips()
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("leaseChips"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(st.padH, st.chipsTop, st.padH, 0);
    row->setSpacing(st.chipsGap);
    for (const Rental &x : m->rents()) {
        // The click handler keeps its own copy of the id, as the loop's reference is gone by the
        // time of the click.
        const QString id = x.id;
        auto *chip = new MBtn(x.what(), id == m->curId() ? MBtnKind::blue : MBtnKind::ghost, [this, id] { m->choose(id); });
        chip->setSmall(true);
        chip->setObjectName(u"lease:" + id);
        row->addWidget(chip);
    }
    row->addStretch(1);
    return w;
}

// Brings one named sheet in line with want. A sheet that is wanted and already open is left alone,
// so what was typed in it survives a redraw. The guarded pointer turns null when a sheet is
// destroyed elsewhere, and one still wanted is then made again. make runs at once and only when
// want is true, so the callers' lambdas may capture by reference and dereference the optionals
// that want has checked.
void MRentalPane::place(const QString &name, bool want, const std::function<MSheet *()> &make)
{
    QPointer<MSheet> &held = sheets[name];
    if (!want && held) {
        Kit::dispose(held.data());
        held = nullptr;
    }
    if (want && !held) {
        held = make();
        held->setObjectName(name + u"Sheet");
        held->show();
        held->raise();
    }
}

void MRentalPane::syncSheets()
{
    const auto &r = m->lease();
    // The pane's own window stands in when no layer was given or the layer is gone.
    QWidget *over = layer ? layer.data() : window();
    const QPointer<MRentalPane> self(this);
    // Each close and done may come after the pane is gone.
    const auto later = [self](std::function<void(MRentalPane &)> f) {
        return [self, f = std::move(f)] {
            if (self)
                f(*self);
        };
    };
    // Builds a close callback for one yes/no field: given the renewing field, it returns a
    // function that sets renewing to false on the model, if the pane still exists.
    const auto flag = [later](bool LeasePaneModel::*field) {
        return later([field](MRentalPane &p) { p.m->sheet([field](LeasePaneModel &mm) { mm.*field = false; }); });
    };
    // Like flag, but for a finished sheet: the field is cleared first, then the lease the sheet
    // returned goes to the model.
    const auto doneWith = [self](bool LeasePaneModel::*field) {
        return [self, field](const Rental &x) {
            if (!self)
                return;
            self->m->sheet([field](LeasePaneModel &mm) { mm.*field = false; });
            self->m->refresh(x, true);
        };
    };
    place(QStringLiteral("renew"), r && m->renewing, [&] {
        return new MRenewSheet(app, *r, flag(&LeasePaneModel::renewing), doneWith(&LeasePaneModel::renewing), over);
    });
    place(QStringLiteral("step"), r && m->stepping, [&] {
        return new MRentStepSheet(app, *r, flag(&LeasePaneModel::stepping), doneWith(&LeasePaneModel::stepping), over);
    });
    place(QStringLiteral("charge"), r && m->charging, [&] {
        // Adding a charge may also yield a document; an empty id means there is none and the user
        // stays on this page.
        return new MChargeAddSheet(app, *r, flag(&LeasePaneModel::charging), [self](const Rental &x, const QString &docId) {
            if (!self)
                return;
            self->m->sheet([](LeasePaneModel &mm) { mm.charging = false; });
            self->m->refresh(x, false);
            if (!docId.isEmpty())
                self->router.go(MScreen::doc(docId));
        }, over);
    });
    // A charge's sheet shows the charge as the lease holds it: a charge changed
    // since (stopped) is drawn anew.
    if (auto *open = qobject_cast<MRentalChargeSheet *>(sheets.value(QStringLiteral("chargeOpen")).data());
        open && m->chargeOpen && !(open->model().charge() == *m->chargeOpen))
        place(QStringLiteral("chargeOpen"), false, {});
    // This sheet needs the open charge and not the lease, so the lease isn't part of the
    // condition.
    place(QStringLiteral("chargeOpen"), bool(m->chargeOpen), [&] {
        return new MRentalChargeSheet(
            app, router, *m->chargeOpen, later([](MRentalPane &p) { p.m->sheet([](LeasePaneModel &mm) { mm.chargeOpen.reset(); }); }),
            [self](const Rental &x) {
                if (self)
                    self->m->refresh(x, false);
            },
            over);
    });
    // A mark sheet is for one month: another month opens a sheet of its own.
    if (sheets.value(QStringLiteral("mark")) && sheets.value(QStringLiteral("mark"))->property("period") != m->marking.value_or(QString()))
        place(QStringLiteral("mark"), false, {});
    // If the sheet for one month was disposed just above because marking moved to another, its
    // slot is empty by now and this call opens the new one.
    place(QStringLiteral("mark"), r && m->marking, [&] {
        auto *sheet = new MMarkSheet(
            app, *r, *m->marking, later([](MRentalPane &p) { p.m->sheet([](LeasePaneModel &mm) { mm.marking.reset(); }); }),
            [self](const Rental &x) {
                if (!self)
                    return;
                self->m->sheet([](LeasePaneModel &mm) { mm.marking.reset(); });
                self->m->refresh(x, true);
            },
            over);
        // The month is stored on the sheet itself so that the next pass can compare it with
        // marking.
        sheet->setProperty("period", *m->marking);
        return sheet;
    });
    place(QStringLiteral("make"), r && m->making, [&] {
        return new MMakeBuildingSheet(app, *r, flag(&LeasePaneModel::making), [self](const QString &buildingId) {
            if (!self)
                return;
            self->m->sheet([](LeasePaneModel &mm) { mm.making = false; });
            // The store's list is emptied before the building's page opens, so that page doesn't
            // start from the rentals as they were before the building was made.
            AppStores::of(self->app).rentals().setRentals(std::nullopt);
            self->router.go(MScreen::rentalBuilding(buildingId));
        }, over);
    });
    // This sheet is given the model itself, where the others get a lease or a charge. It stays
    // open across changes of the model, so it is told to sync on each pass, including the one that
    // makes it.
    place(QStringLiteral("end"), r && m->ending, [&] { return new MEndLeaseSheet(*m, flag(&LeasePaneModel::ending), over); });
    if (auto *end = qobject_cast<MEndLeaseSheet *>(sheets.value(QStringLiteral("end")).data()))
        end->sync();
}
