/*
 * Lays out the form for a new building and keeps its widgets in step with a NewBuildingModel. The
 * card with the name and address is built once; the floor cards are thrown away and built again
 * from m->form() whenever a floor, a unit or a kind changes. Typed text goes straight into the
 * model or its form and leaves the cards standing, so the cursor stays where it is. Handlers
 * address floors and units by index, which holds only because a change of structure is followed by
 * rebuildFloors(). The model's error, busy state and readiness to save come back through sync().
 */
#include "Desktop/Rentals/MNewBuilding.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Rentals/MPlainHand.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MFloorTile.h"
#include "Desktop/Rentals/RentalFormStyle.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

namespace {

const RentalFormStyle &nbSt()
{
    return rentalFormStyle();
}

// A button of size `box` with a close icon centred in it, so the clickable area can be larger than
// the icon. It is made without a parent: the caller has to put it in a layout, which gives it one.
MHandButton *nbCloseButton(const QString &help, QSize box)
{
    auto *b = new MPlainHand;
    b->setFixedSize(box);
    Kit::tip(b, help);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new MIcon(Icons::Close(), nbSt().closeIcon, W::c().icon), 0, Qt::AlignCenter);
    return b;
}

} // namespace

MNewBuilding::MNewBuilding(AppModel &app, MRouter &nav, QWidget *parent)
    : QWidget(parent), router(nav), m(new NewBuildingModel(app))
{
    setObjectName(QStringLiteral("newBuilding"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, QStringLiteral("בניין חדש"), this);
    box->addWidget(page);

    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(nbSt().pageGap);
    auto *card = new MCard(nbSt().cardPad);
    card->setObjectName(QStringLiteral("buildingCard"));
    auto *inner = new QWidget;
    auto *iv = new QVBoxLayout(inner);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(nbSt().cardGap);
    iv->addWidget(new MCardHead(QStringLiteral("הבניין")));
    name = new MField(QStringLiteral("שם הבניין"), QStringLiteral("למשל: בית הרצל"));
    name->setObjectName(QStringLiteral("nbName"));
    address = new MField(QStringLiteral("כתובת"), QStringLiteral("רחוב, מספר ועיר"));
    address->setObjectName(QStringLiteral("nbAddress"));
    iv->addWidget(name);
    iv->addWidget(address);
    card->addWidget(inner);
    col->addWidget(card);
    // The floor cards get a box and a layout of their own, so rebuildFloors() can empty that
    // layout without touching the name card above or the buttons below.
    floorsBox = new QWidget;
    floorsCol = new QVBoxLayout(floorsBox);
    floorsCol->setContentsMargins(0, 0, 0, 0);
    floorsCol->setSpacing(nbSt().pageGap);
    col->addWidget(floorsBox);
    addFloor = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("קומה")), MBtnKind::grey, [this] {
        m->form().addFloor();
        rebuildFloors();
    });
    addFloor->setObjectName(QStringLiteral("nbAddFloor"));
    addFloor->setWide(true);
    col->addWidget(addFloor);
    error = Kit::errorText(QString(), nbSt().error, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("nbError"));
    col->addWidget(error);
    save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { m->save(); });
    save->setObjectName(QStringLiteral("nbSave"));
    save->setWide(true);
    save->setMaximumWidth(nbSt().saveMax);
    col->addWidget(save);
    col->addStretch(1);
    page->setContent(w);

    // The name is stored without a sync(), unlike the address below: saving depends on the address
    // and the unit names, not on the building's name.
    connect(name, &MField::textChanged, this, [this](const QString &t) { m->name = t; });
    connect(address, &MField::textChanged, this, [this](const QString &t) {
        m->address = t;
        sync();
    });
    connect(m.get(), &NewBuildingModel::changed, this, &MNewBuilding::sync);
    // replace() puts the building's page where the form was, so going back does not return to a
    // form already saved.
    connect(m.get(), &NewBuildingModel::saved, this,
            [this](const QString &id) { router.replace(MScreen::rentalBuilding(id)); });
    // The first filling comes last: it ends in sync(), which uses error and save, so both must
    // exist by now.
    rebuildFloors();
}

MNewBuilding::~MNewBuilding()
{
    // Qt would drop these connections only in the base class's destructor, after this class's
    // members are gone. Cutting them here keeps a signal sent while the model is being let go from
    // reaching sync() on a half-destroyed form.
    if (m)
        m->disconnect(this);
}

// Builds the floor cards anew from the form. Patching single cards would not do, since their
// handlers hold f and u by value: with floor 0 of three removed, the card made for floor 1 would
// go on writing to index 1, which is now another floor. Any new action that adds, removes or
// reorders floors or units must end here too.
void MNewBuilding::rebuildFloors()
{
    // takeAt() hands over the layout item but not its widget, so the two are let go separately; it
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = floorsCol->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // The lookups below find cards by object name. Without its name, an old card still
            // under floorsBox cannot be taken for the new card of the same index.
            old->setObjectName(QString());
            // The button whose click led here may sit on this very card, so the card goes through
            // Kit::dispose and not a plain delete, which would destroy the button inside its own
            // handler.
            Kit::dispose(old);
        }
        delete item;
    }
    for (int f = 0; f < m->form().floors().size(); ++f)
        floorsCol->addWidget(floorCard(f));
    sync();
}

// Makes the card of floor f: a head with the name and its buttons, then a row for each unit. The
// references to the floor and unit serve only while the card is being built; the handlers capture
// indexes and ask the form again, since a reference could dangle once the lists change.
QWidget *MNewBuilding::floorCard(int f)
{
    const NbFloor &floor = m->form().floors()[f];
    // Counted at build time, which is enough because adding or removing a floor rebuilds the
    // cards. The last floor gets no remove button.
    const bool manyFloors = m->form().floors().size() > 1;
    auto *card = new MCard(nbSt().cardPad);
    card->setObjectName(u"floor:" + QString::number(f));
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(nbSt().unitGap);
    auto *head = new QWidget;
    auto *hr = new QHBoxLayout(head);
    // The column already puts unitGap under the head, so the margin adds only the difference. If
    // floorHeadBelow were 14 and unitGap 10, the margin would be 4 and the whole distance 14.
    hr->setContentsMargins(0, 0, 0, nbSt().floorHeadBelow - nbSt().unitGap);
    hr->setSpacing(nbSt().floorHeadGap);
    hr->addWidget(new MFloorTile);
    auto *fname = new QLineEdit(floor.name);
    fname->setObjectName(QStringLiteral("floorName"));
    fname->setFrame(false);
    fname->setFont(Kit::font(nbSt().floorName));
    Kit::placeholder(fname, QStringLiteral("שם הקומה"));
    Kit::speak(fname, QStringLiteral("שם הקומה"));
    fname->setMaxLength(NewBuildingForm::NAME_LIMIT);
    QPalette pal = fname->palette();
    pal.setColor(QPalette::Text, W::c().ink);
    pal.setColor(QPalette::Base, Qt::transparent);
    fname->setPalette(pal);
    // textEdited fires for typing only, not for text set by code. No sync() follows, as a floor's
    // name has no say in whether the form can be saved.
    connect(fname, &QLineEdit::textEdited, this, [this, f](const QString &t) { m->form().setFloorName(f, t); });
    hr->addWidget(fname, 1);
    auto *addUnit = new MBtn(QStringLiteral("+ ") + I18n::t(QStringLiteral("יחידה")), MBtnKind::link, [this, f] {
        m->form().addUnit(f);
        rebuildFloors();
    });
    addUnit->setObjectName(QStringLiteral("floorAddUnit"));
    addUnit->setSmall(true);
    hr->addWidget(addUnit);
    if (manyFloors) {
        auto *remove = nbCloseButton(QStringLiteral("הסרת קומה"), nbSt().floorRemove);
        remove->setObjectName(QStringLiteral("floorRemove"));
        remove->setAction([this, f] {
            m->form().removeFloor(f);
            rebuildFloors();
        });
        hr->addWidget(remove);
    }
    col->addWidget(head);
    const bool manyUnits = floor.units.size() > 1;
    for (int u = 0; u < floor.units.size(); ++u) {
        const NbUnit &unit = floor.units[u];
        auto *rowBox = new QWidget;
        rowBox->setObjectName(u"unit:" + QString::number(u));
        auto *rv = new QVBoxLayout(rowBox);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->setSpacing(nbSt().unitRowGap);
        auto *line = new QWidget;
        auto *lr = new QHBoxLayout(line);
        lr->setContentsMargins(0, 0, 0, 0);
        lr->setSpacing(nbSt().floorHeadGap);
        auto *uname = new MField(QStringLiteral("שם היחידה"));
        uname->setObjectName(QStringLiteral("unitName"));
        uname->setText(unit.name);
        // Connected after setText(), so filling in the name is not taken for an edit. A typed name
        // calls sync() because one empty unit name is enough to block saving.
        connect(uname, &MField::textChanged, this, [this, f, u](const QString &t) {
            m->form().setUnitName(f, u, t);
            sync();
        });
        lr->addWidget(uname, 1, Qt::AlignBottom);
        auto *kind = new MSelect(QStringLiteral("סוג"), m->form().kindOptions(f, u));
        kind->setObjectName(QStringLiteral("unitKind"));
        kind->setFixedWidth(nbSt().kindWidth);
        kind->setValue(unit.kind);
        // The kind decides whether the row has the field for a typed kind, so a change rebuilds
        // the cards. The value is set before this connection; the other way round, filling it
        // could start a rebuild in the middle of this one.
        connect(kind, &MSelect::valueChanged, this, [this, f, u](const QString &k) {
            m->form().setKind(f, u, k);
            rebuildFloors();
        });
        lr->addWidget(kind, 0, Qt::AlignBottom);
        if (manyUnits) {
            auto *remove = nbCloseButton(QStringLiteral("הסרה"), nbSt().unitRemove);
            remove->setObjectName(QStringLiteral("unitRemove"));
            remove->setAction([this, f, u] {
                m->form().removeUnit(f, u);
                rebuildFloors();
            });
            lr->addWidget(remove, 0, Qt::AlignBottom);
        }
        rv->addWidget(line);
        if (unit.kind == u"other") {
            auto *custom = new MField(QStringLiteral("סוג הנכס (לא חובה)"), QStringLiteral("למשל: אולם, קליניקה, גלריה"));
            custom->setObjectName(QStringLiteral("unitCustom"));
            custom->setText(unit.custom);
            // A text over the limit is put back cut to its first NAME_LIMIT characters. The cut
            // text is within the limit, so if setting it runs this handler again, the second pass
            // stores it and stops.
            connect(custom, &MField::textChanged, this, [this, f, u, custom](const QString &t) {
                m->form().setCustom(f, u, t);
                if (t.size() > NewBuildingForm::NAME_LIMIT)
                    custom->setText(t.left(NewBuildingForm::NAME_LIMIT));
            });
            rv->addWidget(custom);
        }
        col->addWidget(rowBox);
    }
    card->addWidget(inner);
    return card;
}

// Finds the field by the object names given in floorCard(), so the names in both places must
// change together. Null when there is no floor f. The match is on the whole name: "floor:1" does
// not find "floor:10".
QLineEdit *MNewBuilding::floorName(int f) const
{
    auto *card = floorsBox->findChild<QWidget *>(u"floor:" + QString::number(f));
    return card ? card->findChild<QLineEdit *>(QStringLiteral("floorName")) : nullptr;
}

MBtn *MNewBuilding::addUnitButton(int f) const
{
    auto *card = floorsBox->findChild<QWidget *>(u"floor:" + QString::number(f));
    return card ? card->findChild<MBtn *>(QStringLiteral("floorAddUnit")) : nullptr;
}

// Unit numbers start at 0 on every floor, so "unit:0" exists once per card; the search has to go
// through the floor's card first. Null when either index has no widget.
MField *MNewBuilding::unitName(int f, int u) const
{
    auto *card = floorsBox->findChild<QWidget *>(u"floor:" + QString::number(f));
    auto *row = card ? card->findChild<QWidget *>(u"unit:" + QString::number(u)) : nullptr;
    return row ? row->findChild<MField *>(QStringLiteral("unitName")) : nullptr;
}

// Copies the model's state onto the error text and the save button. It only reads the model, so it
// can be called after any edit, however often.
void MNewBuilding::sync()
{
    error->setText(m->error().value_or(QString()));
    error->setVisible(m->error().has_value());
    save->setBusy(m->busy());
    save->setDisabled(!m->canSave());
}
