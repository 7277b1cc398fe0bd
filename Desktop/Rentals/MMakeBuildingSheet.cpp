/*
 * Asks for a building's name, its number of units and the tenant's unit, and saves them through a
 * MakeBuildingModel. The fields are filled from the model once, and from then on each edit is
 * written straight into it, so saving needs no values from the sheet. The model's changed signal
 * runs sync() for the busy button and the error line, and its done signal passes an id to onDone.
 */
#include "Desktop/Rentals/MMakeBuildingSheet.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/RentalFormStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MMakeBuildingSheet::MMakeBuildingSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                                       std::function<void(const QString &)> onDone, QWidget *layer)
    : MSheet(QStringLiteral("בניין עם כמה שוכרים"), rentalFormStyle().sheetWidth, onClose, layer),
      m(new MakeBuildingModel(app, r))
{
    const RentalFormStyle &st = rentalFormStyle();
    setObjectName(QStringLiteral("makeBuildingSheet"));
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { m->save(); });
    save->setObjectName(QStringLiteral("makeSave"));
    save->setWide(true);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancel->setObjectName(QStringLiteral("makeCancel"));
    cancel->setWide(true);
    row->addWidget(save);
    row->addWidget(cancel);
    setActions(actions);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.sheetTop, 0, 0);
    col->setSpacing(st.sheetGap);
    name = new MField(QStringLiteral("שם הבניין"));
    name->setObjectName(QStringLiteral("makeName"));
    // The fields take the model's values before textChanged is connected, so filling them does not
    // write back to the model.
    name->setText(m->name);
    col->addWidget(name);
    auto *pair = new QWidget;
    auto *pr = new QHBoxLayout(pair);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->setSpacing(st.sheetGap);
    units = new MField(QStringLiteral("כמה יחידות"));
    units->setObjectName(QStringLiteral("makeUnits"));
    units->setLtr(true);
    units->setText(m->units);
    unit = new MField(QStringLiteral("היחידה של השוכר"));
    unit->setObjectName(QStringLiteral("makeUnit"));
    unit->setText(m->unit);
    pr->addWidget(units, 1);
    pr->addWidget(unit, 1);
    col->addWidget(pair);
    error = Kit::errorText(QString(), st.error, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("makeError"));
    col->addWidget(error);
    addContent(body);

    connect(name, &MField::textChanged, this, [this](const QString &t) { m->name = t; });
    connect(unit, &MField::textChanged, this, [this](const QString &t) { m->unit = t; });
    connect(units, &MField::textChanged, this, [this](const QString &t) {
        // The model gets the filtered text, never the raw one. When the filter changes something,
        // setText() emits textChanged again and this runs a second time; it ends once the filter
        // returns its input unchanged.
        m->units = bdCountFilter(t);
        if (m->units != t)
            units->setText(m->units);
    });
    connect(m.get(), &MakeBuildingModel::changed, this, &MMakeBuildingSheet::sync);
    connect(m.get(), &MakeBuildingModel::done, this, [onDone](const QString &id) {
        if (onDone)
            onDone(id);
    });
    sync();
}

MMakeBuildingSheet::~MMakeBuildingSheet()
{
    // Members are destroyed after this body but before the QObject base drops its connections.
    // Cutting them here keeps a signal sent while the model goes away from reaching a sheet that
    // is already partly destroyed.
    if (m)
        m->disconnect(this);
}

void MMakeBuildingSheet::sync()
{
    save->setBusy(m->busy());
    error->setText(m->error().value_or(QString()));
    error->setVisible(m->error().has_value());
    // Comes last, because the error's text and visibility change the height of the content.
    fit();
}
