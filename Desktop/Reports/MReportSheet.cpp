/*
 * Builds the body and action bar of one report's sheet and passes the user's choices to the
 * sheet's model. The model's signals come back to the produce button as its busy state and its
 * period label. Leaving goes through closeSheet(), and the two links to other screens navigate
 * only after it.
 */
#include "Desktop/Reports/MReportSheet.h"

#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Reports/ReportBodies.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Reports/ReportKit.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPointer>

MReportSheet::MReportSheet(AppModel &app, MRouter &router, const QString &kind, std::function<void()> close,
                           QWidget *layer)
    : ReportWindow(rpTitle(kind), reportsStyle().sheetWidth, kind != u"expenses", [this] { closeSheet(); }, layer),
      app(app), router(router), m(new ReportSheetModel(app, kind)), onClose(std::move(close))
{
    setContent(rpBody(*this));
    setActions(actions());
    // The "pcn" sheet has no produce button, so go stays null there and both handlers test it.
    connect(m.get(), &ReportSheetModel::flagsChanged, this, [this] {
        if (go)
            go->setBusy(m->busy());
    });
    connect(m.get(), &ReportSheetModel::periodChanged, this, [this] {
        if (go)
            followRange();
    });
}

// The button says the period in the language in force.
void MReportSheet::followRange()
{
    Kit::followLang(go, [this] { go->setRange(rpRangeLabel(m->from(), m->to())); });
}

MReportSheet::~MReportSheet()
{
    // Qt would drop these connections only in the QObject base destructor, after the members are
    // gone; a late signal would then reach handlers that use go and m.
    m->disconnect(this);
}

Color MReportSheet::fieldBg() const
{
    return m->kind() == u"expenses" ? W::c().card : reportsStyle().grey;
}

QWidget *MReportSheet::actions()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(reportsStyle().windowActionsGap);
    if (m->kind() == u"pcn") {
        toSettingsBtn = new MBtn(QStringLiteral("לסימון בהגדרות"), MBtnKind::blue, [this] { toSettings(); });
        cancel = new MGreyButton(QStringLiteral("סגירה"), [this] { closeSheet(); });
        row->addWidget(toSettingsBtn, 1);
    } else {
        go = new ReportGoBtn(rpRangeLabel(m->from(), m->to()), [this] { produce(); });
        followRange();
        cancel = new MGreyButton(QStringLiteral("ביטול"), [this] { closeSheet(); });
        row->addWidget(go, 1);
    }
    row->addWidget(cancel);
    return bar;
}

void MReportSheet::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    m->start();
}

void MReportSheet::produce()
{
    m->produce(FilePanels::taskSaver(this));
}

void MReportSheet::closeSheet()
{
    // Production is stopped first because onClose may dispose of this sheet; nothing here may
    // touch a member after that call.
    m->cancelProduction();
    if (onClose)
        onClose();
}

void MReportSheet::toSettings()
{
    // Keeps the router reachable once closeSheet() has let the sheet go.
    MRouter &r = router;
    closeSheet();
    r.go(MScreen(MScreen::Kind::acctsettings));
}

void MReportSheet::toExpenses()
{
    const QPointer<MReportSheet> self(this);
    m->expensesMonth([self](std::optional<YearMonth> month) {
        if (!self)
            return; // the sheet went meanwhile: nothing to leave
        // Set before navigating, so the month is already in place when the expenses screen opens.
        MExpenses::openMonth = month;
        MRouter &r = self->router;
        self->closeSheet();
        r.go(MScreen(MScreen::Kind::expenses));
    });
}
