/*
 * Edits one unit through a UnitEditModel that the sheet creates for itself. The fields are filled
 * from the model once; after that text goes one way, from the widgets to the model through read(),
 * before a save or a change of kind. Busy state and errors come back through sync(), and the
 * model's done signal is passed on to the caller's onDone.
 */
#include "Desktop/Rentals/MUnitEditSheet.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Rentals/MPlainHand.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/MKindChips.h"
#include "Desktop/Rentals/RentalFormStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MUnitEditSheet::MUnitEditSheet(AppModel &app, const RentalUnit &u, QStringList others, bool rented,
                               std::function<void()> onClose, std::function<void()> onDone, QWidget *layer)
    : MSheet(QStringLiteral("עריכת יחידה"), rentalFormStyle().sheetWidth, onClose, layer),
      m(new UnitEditModel(app, u, std::move(others)))
{
    const RentalFormStyle &st = rentalFormStyle();
    setObjectName(QStringLiteral("unitEditSheet"));
    auto *actions = new QWidget;
    auto *av = new QVBoxLayout(actions);
    av->setContentsMargins(0, 0, 0, 0);
    save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] {
        read();
        m->save();
    });
    save->setObjectName(QStringLiteral("unitSave"));
    save->setWide(true);
    av->addWidget(save);
    // For a rented unit del keeps its null default, so code that uses the button has to check it
    // first.
    if (!rented) {
        del = new MPlainHand;
        del->setObjectName(QStringLiteral("unitDelete"));
        del->setMinimumHeight(st.deleteMinH);
        auto *dl = new QHBoxLayout(del);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->addWidget(Kit::text(QStringLiteral("מחיקת היחידה"), st.deleteFace, W::c().danger), 0, Qt::AlignCenter);
        // Deletes without read(): edits still in the fields play no part.
        del->setAction([this] { m->remove(); });
        av->addWidget(del);
    }
    setActions(actions);

    const UnitFields &f = m->fields();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.sheetTop, 0, 0);
    col->setSpacing(st.sheetGap);
    name = new MField(QStringLiteral("שם"));
    name->setText(f.name);
    col->addWidget(name);
    floor = new MField(QStringLiteral("קומה"), QStringLiteral("למשל: קומת קרקע, קומה 1"));
    floor->setText(f.floor);
    col->addWidget(floor);
    // The typed texts are stored first because the whole set is then taken out, changed in its
    // kind alone and put back. The chips are updated here by hand, since sync() does not touch
    // them.
    kinds = new MKindChips(f.kind, false, [this](const QString &k) {
        read();
        UnitFields next = m->fields();
        next.kind = k;
        m->setFields(next);
        kinds->setCur(k);
        fit();
    });
    col->addWidget(kinds);
    size = new MField(QStringLiteral("גודל (מ״ר)"));
    size->setLtr(true);
    size->setAmount(true);
    size->setText(f.sizeM2);
    col->addWidget(size);
    error = Kit::errorText(QString(), st.error, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("unitError"));
    col->addWidget(error);
    addContent(body);
    connect(m.get(), &UnitEditModel::changed, this, &MUnitEditSheet::sync);
    // Captured by value, as the constructor's parameter is gone by the time the signal comes.
    // Calling an empty std::function would throw, hence the test.
    connect(m.get(), &UnitEditModel::done, this, [onDone] {
        if (onDone)
            onDone();
    });
    sync();
}

MUnitEditSheet::~MUnitEditSheet()
{
    // Cut first, so that no signal reaches sync() while the sheet is being taken down.
    if (m)
        m->disconnect(this);
}

MField *MUnitEditSheet::field(const QString &which) const
{
    if (which == u"name")
        return name;
    if (which == u"floor")
        return floor;
    return which == u"size" ? size : nullptr;
}

void MUnitEditSheet::read()
{
    m->setFields({name->text(), m->fields().kind, size->text(), floor->text()});
}

// Writes no text back into the fields, so a failed save leaves what was typed in place.
void MUnitEditSheet::sync()
{
    save->setBusy(m->busy());
    error->setText(m->error().value_or(QString()));
    error->setVisible(m->error().has_value());
    fit();
}
