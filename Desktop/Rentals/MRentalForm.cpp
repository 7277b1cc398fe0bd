/*
 * Builds the frame of the rental form and carries values between its controls and the model.
 * rebuild swaps the page between an error, a loading and a form body, and sync then writes the
 * model's values into the controls. User input goes the other way through edit, which changes a
 * copy of the input and hands it back to the model. The model's saved signals lead on to the
 * client page or the lease card.
 */
#include "Desktop/Rentals/MRentalForm.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/rentals/RentalFormLogic.h"
#include "Desktop/Screens/ClientTab.h"
#include "Desktop/Rentals/RentalCard.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MFormCols.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/RentalFormStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MRentalForm::MRentalForm(AppModel &model, MRouter &nav, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(model), router(nav), m(new RentalFormModel(model, screen.id()))
{
    setObjectName(QStringLiteral("rentalForm"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen::rentalForm(QString()).title(), this);
    box->addWidget(page);
    // Controls are rebuilt only around loading and errors, or while no form stands; any other
    // change just syncs, so a field keeps its focus while the user types. body is still null while
    // start runs in the constructor, so a signal sent then does not build the form early.
    connect(m.get(), &RentalFormModel::changed, this, [this] {
        if (body && (m->loading() || m->loadError() || !saveBtn))
            rebuild();
        sync();
    });
    connect(m.get(), &RentalFormModel::clientsChanged, this, &MRentalForm::syncClients);
    connect(m.get(), &RentalFormModel::savedDraft, this, [this](const QString &clientId) {
        // Left for the client page to pick up, so it is set before the route is replaced.
        nextClientTab() = QStringLiteral("rent");
        router.replace(MScreen::client(clientId));
    });
    connect(m.get(), &RentalFormModel::savedLease, this, [this](const QString &rentalId) {
        mOpenRentalCard(app, router, std::nullopt, rentalId, QString(), true);
    });
    m->start();
    rebuild();
    sync();
}

MRentalForm::~MRentalForm()
{
    if (m)
        m->disconnect(this);
}

void MRentalForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor has already started the model, so start is called repeatedly and has to bear
    // it.
    m->start();
}

void MRentalForm::rebuild()
{
    // Lookups and pointers to the former body's controls are dropped before a new body is made.
    // sync reads a null saveBtn as "no form stands".
    fields.clear();
    selects.clear();
    switches.clear();
    dates.clear();
    saveBtn = nullptr;
    errorLine = nullptr;
    kindHint = payLine = nullptr;
    kinds = nullptr;
    every = nullptr;
    vatRow = draftRow = remindRow = nullptr;
    if (m->loadError()) {
        body = new MError(*m->loadError(), [this] { m->reload(); });
    } else if (m->loading()) {
        body = new MLoading;
    } else {
        body = content();
    }
    page->setContent(body);
}

QWidget *MRentalForm::content()
{
    const RentalFormStyle &st = rentalFormStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.pageGap);
    auto *cols = new MFormCols(st.minColumn, st.columnGap);
    cols->setObjectName(QStringLiteral("formCols"));
    cols->addWidget(propertyCard());
    cols->addWidget(tenantCard());
    cols->addWidget(rentCard());
    cols->addWidget(contractCard());
    cols->addWidget(monthCard());
    col->addWidget(cols);
    errorLine = Kit::errorText(QString(), st.error, {.verbatim = true, .lines = 0});
    errorLine->setObjectName(QStringLiteral("formError"));
    col->addWidget(errorLine);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { m->save(); });
    saveBtn->setObjectName(QStringLiteral("formSave"));
    saveBtn->setWide(true);
    saveBtn->setMaximumWidth(st.saveMax);
    col->addWidget(saveBtn);
    col->addStretch(1);
    syncClients();
    return w;
}

void MRentalForm::edit(const std::function<void(RentalInput &)> &change)
{
    // Setting a control from sync can fire its change handler. Dropping that echo keeps it from
    // being written back as if the user had typed it.
    if (syncing)
        return;
    RentalInput in = m->input();
    change(in);
    m->setInput(in);
}

void MRentalForm::pickKind(const QString &kind)
{
    const bool patur = m->patur();
    // Kind, type and the VAT flag change in one step, so the model does not see a new kind with
    // the former type. A type picked by hand earlier is replaced.
    edit([&](RentalInput &in) {
        in.kind = kind;
        in.type = rfKindType(kind, patur);
        in.rentIncludesVat = false;
    });
}

MField *MRentalForm::field(const QString &name) const
{
    // Gives nullptr for an unknown name, and for any name while the loading or error body is
    // shown.
    return fields.value(name);
}

MSelect *MRentalForm::select(const QString &name) const
{
    return selects.value(name);
}

MSwitch *MRentalForm::toggle(const QString &name) const
{
    return switches.value(name);
}

MDateField *MRentalForm::dateField(const QString &name) const
{
    return dates.value(name);
}
