/*
 * Builds a sheet for one charge: detail rows, optional document and bill rows, an error line and
 * the buttons chargeActions allows. Stop and delete go through RentalChargeModel, whose signals
 * drive the busy look and the error line, and both hand a lease to onRental through one shared
 * callback. Opening the document closes the sheet first, while fetching the bill leaves it open.
 */
#include "Desktop/Rentals/MRentalChargeSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/ChecksLogic.h"
#include "Core/ui/rentals/RentalChargeLogic.h"
#include "Core/ui/rentals/RentalChargeModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPlainButton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// The base class takes its copy of onClose before the member moves from the parameter. In the body
// the plain name still means that moved-from parameter, which is why the lambdas go through
// this->onClose.
MRentalChargeSheet::MRentalChargeSheet(AppModel &app, MRouter &router, const RentalCharge &g,
                                       std::function<void()> onClose, std::function<void(const Rental &)> onRental,
                                       QWidget *layer)
    : MSheet(g.name, checksStyle().sheetWidth, onClose, layer), app(app), router(router), g(g),
      onClose(std::move(onClose)), onRental(std::move(onRental)), m(new RentalChargeModel(app, g))
{
    setObjectName(QStringLiteral("rentalChargeSheet"));
    const ChecksStyle &st = checksStyle();
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, 0);
    for (const ChargeDetail &row : chargeDetails(g))
        column->addWidget(ChecksKit::kv(row.title, row.value));
    // The document and the bill are open to every user, whatever the rights.
    if (g.doc) {
        docBtn = rowButton(QStringLiteral("chargeDoc"), QStringLiteral("מסמך"), mtCheckDocLabel(*g.doc));
        docBtn->setAction([this] { openDoc(); });
        column->addWidget(docBtn);
    }
    if (!g.fileName.isEmpty()) {
        billBtn = rowButton(QStringLiteral("chargeBill"), QStringLiteral("החשבון"), g.fileName);
        billBtn->setAction([this] { openFile(); });
        column->addWidget(billBtn);
    }
    errLine = ChecksKit::errorLine();
    column->addSpacing(st.errorTop);
    column->addWidget(errLine);
    addContent(content);

    QList<QWidget *> buttons;
    // The flags are tested independently, so the order of these blocks is the order of the
    // buttons. A button that is not offered is never created, and busyChanged therefore tests the
    // pointers.
    const ChargeActions offered = chargeActions(g, m->canEdit());
    // Captured by value in the stop and delete actions, because this local is gone by the time
    // they run.
    const auto back = [this](const Rental &lease) {
        if (this->onRental)
            this->onRental(lease);
    };
    if (offered.closeOnly) {
        closeBtn = new MBtn(QStringLiteral("סגירה"), MBtnKind::ghost, [this] {
            if (this->onClose)
                this->onClose();
        });
        closeBtn->setWide(true);
        buttons.append(closeBtn);
    }
    if (offered.stop) {
        stopBtn = new MBtn(QStringLiteral("הפסקה"), MBtnKind::grey, [this, back] { m->stop(back); });
        stopBtn->setObjectName(QStringLiteral("chargeStop"));
        stopBtn->setWide(true);
        buttons.append(stopBtn);
    }
    if (offered.remove) {
        auto *link = new MPlainButton;
        link->setObjectName(QStringLiteral("chargeDelete"));
        link->setMinimumHeight(checksStyle().deleteHeight);
        auto *box = new QHBoxLayout(link);
        box->setContentsMargins(0, 0, 0, 0);
        deleteText = Kit::text(QStringLiteral("מחיקת החיוב"), st.kvValue, W::c().danger);
        deleteText->setAlign(MText::Align::Center);
        // The text lies over the button, so it has to let mouse events through for the press to
        // reach the link.
        deleteText->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(deleteText);
        link->setAccessibleName(deleteText->shown());
        // No confirmation: the press deletes at once.
        link->setAction([this, back] { m->remove(back); });
        deleteBtn = link;
        buttons.append(link);
    }
    setActions(ChecksKit::actions(buttons));

    // Connected after the error line and the buttons exist, since both handlers use them.
    connect(m.get(), &CheckWriteModel::busyChanged, this, &MRentalChargeSheet::busyChanged);
    connect(m.get(), &CheckWriteModel::errorChanged, this, [this] { ChecksKit::showError(errLine, m->error()); });
}

MRentalChargeSheet::~MRentalChargeSheet() = default;

// Wraps a title and value line in a button. The line ignores the mouse so that a press anywhere on
// it lands on the button, and the title is what gets spoken. The row is created without a parent,
// so the caller has to add it to a layout.
MHandButton *MRentalChargeSheet::rowButton(const QString &name, const QString &title, const QString &value)
{
    auto *row = new MPlainButton;
    row->setObjectName(name);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    QWidget *line = ChecksKit::kv(title, value);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(line);
    Kit::speak(row, title);
    return row;
}

void MRentalChargeSheet::busyChanged()
{
    const bool busy = m->busy();
    if (stopBtn)
        stopBtn->setBusy(busy);
    // The delete text stays where it is; its presses are refused while a write runs.
    if (deleteText)
        deleteText->setColor(busy ? W::c().muted : W::c().danger);
}

void MRentalChargeSheet::openDoc()
{
    // Closing may take the sheet away: the id and the router are taken first.
    const QString id = g.doc->id;
    // A local pointer is used because nothing of the sheet, not even its router member, may be
    // read after onClose has run.
    MRouter *nav = &router;
    if (onClose)
        onClose();
    nav->go(MScreen::doc(id));
}

void MRentalChargeSheet::openFile()
{
    // The model receives the saver made for this sheet and does the rest; a failure it reports
    // through errorChanged appears in the error line.
    m->fetchBill(FilePanels::saver(this));
}
