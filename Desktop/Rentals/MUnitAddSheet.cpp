/*
 * Shows the form for one new unit and keeps it in step with the building model, which holds the
 * fields, the busy state and the error. Typed text stays in the widgets until read() copies it
 * into the model, before a send and before a change of kind. In the other direction sync() runs on
 * addChanged and writes the model's state back.
 */
#include "Desktop/Rentals/MUnitAddSheet.h"

#include "Core/ui/rentals/BuildingModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/MKindChips.h"
#include "Desktop/Rentals/RentalFormStyle.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The base class is built before m, so the title and the close callback use the parameter. The
// sheet keeps a reference, so the model must outlive it.
MUnitAddSheet::MUnitAddSheet(BuildingModel &model, QWidget *layer)
    : MSheet(model.add().newFloor ? QStringLiteral("קומה חדשה") : QStringLiteral("יחידה חדשה"),
             rentalFormStyle().sheetWidth, [&model] { model.closeAdd(); }, layer),
      m(model)
{
    const RentalFormStyle &st = rentalFormStyle();
    setObjectName(QStringLiteral("unitAddSheet"));
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    add = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue, [this] {
        // addUnit() is handed nothing, so the typed text has to be in the model first.
        read();
        m.addUnit();
    });
    add->setObjectName(QStringLiteral("addUnitSend"));
    add->setWide(true);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { m.closeAdd(); });
    cancel->setObjectName(QStringLiteral("addUnitCancel"));
    cancel->setWide(true);
    row->addWidget(add);
    row->addWidget(cancel);
    setActions(actions);

    const UnitFields &f = m.add().fields;
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.sheetTop, 0, 0);
    col->setSpacing(st.addGap);
    floor = new MField(QStringLiteral("קומה"), QStringLiteral("למשל: קומת קרקע, קומה 1"));
    floor->setText(f.floor);
    name = new MField(QStringLiteral("שם היחידה"));
    name->setText(f.name);
    // Both fields exist either way; just their order in the layout differs.
    if (m.add().newFloor)
        col->addWidget(floor);
    col->addWidget(name);
    if (!m.add().newFloor)
        col->addWidget(floor);
    kinds = new MKindChips(f.kind, false, [this](const QString &k) {
        // Without this a following sync() would put the model's older name over the one just
        // typed.
        read();
        m.pickAddKind(k);
    });
    col->addWidget(kinds);
    size = new MField(QStringLiteral("גודל (מ״ר)"));
    size->setLtr(true);
    size->setAmount(true);
    size->setText(f.sizeM2);
    col->addWidget(size);
    error = Kit::errorText(QString(), st.error, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("addUnitError"));
    col->addWidget(error);
    addContent(body);
    connect(&m, &BuildingModel::addChanged, this, &MUnitAddSheet::sync);
    sync();
}

MUnitAddSheet::~MUnitAddSheet()
{
    m.disconnect(this);
}

MField *MUnitAddSheet::field(const QString &which) const
{
    if (which == u"name")
        return name;
    if (which == u"floor")
        return floor;
    return which == u"size" ? size : nullptr;
}

void MUnitAddSheet::read()
{
    // Filled by position: name, kind, size, floor. The kind has no text field, so the model's
    // current one is passed back.
    m.setAddFields({name->text(), m.add().fields.kind, size->text(), floor->text()});
}

void MUnitAddSheet::sync()
{
    const UnitFields &f = m.add().fields;
    {
        // Setting the name from here must not be signalled as typing. Floor and size are not
        // written back at all.
        const QSignalBlocker quiet(name);
        if (name->text() != f.name)
            name->setText(f.name);
    }
    kinds->setCur(f.kind);
    add->setBusy(m.addBusy());
    error->setText(m.addError().value_or(QString()));
    error->setVisible(m.addError().has_value());
    fit();
}
