/*
 * Shows an optional area as a catalogue card and switches the area on or off. The inner card is
 * not updated in place: redraw makes a new one from the area's state, the user's permissions and
 * the running flag, and it runs at construction, on business or user changes, and around each
 * switch. Adding goes straight to set, while removing passes through the sheet opened by ask. set
 * starts switchArea, whose callback clears the flag, closes the sheet on success and redraws.
 */
#include "Desktop/Components/MAreaAddonCard.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/market/AddonSwitch.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MLit.h"
#include "Desktop/Components/MAddonCard.h"
#include "Desktop/Components/TitleTile.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct AreaCardStyle
{
    Type::Face text = Type::body;
    qreal sheetWidth = 420;
    qreal tileSize = 24;
    qreal tileRadius = 7;
    int actionGap = 10; // between the removal sheet's buttons
};

const AreaCardStyle AREA_CARD;

} // namespace

MAreaAddonCard::MAreaAddonCard(AppModel &app, MRouter &router, Area a, QWidget *parent)
    : QWidget(parent), app(app), router(router), area(std::move(a))
{
    setObjectName(QStringLiteral("area:") + area.key);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Owned by this widget through its parent, not by the inner card, so it outlasts each redraw.
    new MLit(app, QStringLiteral("addon.") + area.key, this);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MAreaAddonCard::redraw);
    connect(&app, &AppModel::meChanged, this, &MAreaAddonCard::redraw);
    redraw();
}

QWidget *MAreaAddonCard::tile(const IconDef &icon, const Color &bottom, const Color &top)
{
    return new TitleTile(icon, bottom, top, AREA_CARD.tileSize, AREA_CARD.tileRadius);
}

MAreaAddonCard::~MAreaAddonCard()
{
    tasks.release();
    // The sheet is a child of the window, so it would stay open after the card if it were not
    // disposed of here.
    if (asking)
        Kit::dispose(asking.data());
}

MSheet *MAreaAddonCard::sheet() const
{
    return asking.data();
}

void MAreaAddonCard::redraw()
{
    const bool on = area.isOn(app);
    auto *next = new MAddonCard({area.name, area.desc, !on, on ? QStringLiteral("פעיל") : QStringLiteral("לא פעיל"),
                                  on, area.tile ? area.tile() : nullptr});
    // With no user loaded, or one without this permission, the card has no button but still opens
    // an area that is on.
    if (app.me() && app.me()->permissions.contains(QStringLiteral("settings.business"))) {
        MBtn *btn = on ? new MBtn(QStringLiteral("הסרה"), MBtnKind::ghost, [this] { ask(true); })
                       : new MBtn(QStringLiteral("הוספה"), MBtnKind::blue, [this] { set(true); });
        btn->setObjectName(on ? QStringLiteral("remove") : QStringLiteral("add"));
        // Only adding shows as busy here; a removal shows it on the sheet's confirm button, below.
        btn->setBusy(!on && running);
        next->setButton(btn);
    }
    if (on)
        next->setClick([this] { area.open(router); });
    if (face) {
        layout()->replaceWidget(face, next);
        Kit::dispose(face);
    } else {
        layout()->addWidget(next);
    }
    face = next;
    face->show();
    if (asking) {
        for (MBtn *b : asking->findChildren<MBtn *>(QStringLiteral("confirmRemove")))
            b->setBusy(running);
    }
    // A new child widget is stacked above its older siblings, so the card just made would cover
    // the highlight without this.
    for (MLit *lit : findChildren<MLit *>(Qt::FindDirectChildrenOnly))
        lit->raise();
}

void MAreaAddonCard::ask(bool open)
{
    if (!open) {
        if (asking)
            Kit::dispose(asking.data());
        // Cleared at once, so that the next ask(true) makes a fresh sheet.
        asking = nullptr;
        return;
    }
    // A second request keeps the sheet already open.
    if (asking)
        return;
    asking = new MSheet(area.removeTitle, AREA_CARD.sheetWidth, [this] { ask(false); }, window());
    asking->setObjectName(QStringLiteral("removeSheet"));
    asking->addContent(Kit::text(area.removeText, AREA_CARD.text, W::c().sub, {.lines = 0}));
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AREA_CARD.actionGap);
    auto *remove = new MBtn(QStringLiteral("הסרה"), MBtnKind::danger, [this] { set(false); });
    remove->setObjectName(QStringLiteral("confirmRemove"));
    // The sheet can be cancelled and opened again while a switch is still running.
    remove->setBusy(running);
    row->addWidget(remove);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { ask(false); });
    cancel->setObjectName(QStringLiteral("cancelRemove"));
    row->addWidget(cancel);
    row->addStretch(1);
    asking->setActions(actions);
    asking->show();
}

void MAreaAddonCard::set(bool on)
{
    // One switch at a time: a further click is ignored until the callback clears the flag.
    if (running)
        return;
    // Set before redraw, which reads it to mark the buttons busy.
    running = true;
    redraw();
    const QPointer<MAreaAddonCard> self(this);
    AppModel *model = &app;
    // The task gets its own copy of the area and a weak pointer to the card, so it does not depend
    // on the card's members.
    const Area a = area;
    tasks.start([self, model, a, on] { return switchArea(self, model, a, on); });
}

// Static, so that the card can be reached only through self, which turns null if the card is
// destroyed during the switch.
Task<void> MAreaAddonCard::switchArea(QPointer<MAreaAddonCard> self, AppModel *model, Area a, bool on)
{
    const std::function<Task<void>()> write = [model, setOn = a.setOn, on] { return setOn(*model, on); };
    return AddonSwitch::run(*model, write, on ? a.addedToast : a.removedToast, [self, a, on](bool done) {
        if (!self)
            return;
        // Cleared before redraw, so after a failure the sheet stays open with its confirm button
        // ready for another try.
        self->running = false;
        if (done)
            self->ask(false);
        self->redraw();
        // Only a successful addition opens the area; a removal or a failure leaves the user on the
        // page.
        if (done && on)
            a.open(self->router);
    });
}
