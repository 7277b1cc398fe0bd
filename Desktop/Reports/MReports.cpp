/*
 * Lays out the reports hub as two groups of rows, built from lists of report definitions, and
 * decides what a click on a row opens. Two keys lead to screens of their own through the router;
 * the others open a sheet over the hub, one at a time. A hub created with a report key opens that
 * sheet at once, and closing it puts the plain hub back in the router.
 */
#include "Desktop/Reports/MReports.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Reports/ReportNamesBox.h"
#include "Desktop/Settings/MReportsTabs.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The "soon" badge beside a row's title.
class SoonBadge : public QWidget
{
public:
    SoonBadge()
    {
        const ReportsStyle &st = reportsStyle();
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(st.badgeSide, 0, st.badgeSide, 0);
        box->addWidget(Kit::text(QStringLiteral("בקרוב"), st.badge, W::c().muted), 0, Qt::AlignCenter);
        setFixedHeight(st.badgeH);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), reportsStyle().badgeRadius), QColor(reportsStyle().badgeFill));
    }
};

// Gives the content exactly `height` pixels below a gap of `above`: with 18 and 3 the widget is 21
// tall and the content keeps 18. Rows thus keep their height whatever the text's own size hint.
QWidget *fixedLine(QWidget *content, int height, int above)
{
    auto *w = new QWidget;
    auto *box = new QHBoxLayout(w);
    box->setContentsMargins(0, above, 0, 0);
    box->setSpacing(0);
    box->addWidget(content, 1, Qt::AlignVCenter);
    w->setFixedHeight(height + above);
    return w;
}

} // namespace

// Matches the key exactly; one that is not listed falls through to the plain document icon, so a
// new report shows an icon before it is given its own.
const IconDef &MReports::bxIcon(const QString &key)
{
    if (key == u"yearend")
        return Icons::BxCal();
    if (key == u"income")
        return Icons::BxReceipt();
    if (key == u"expenses")
        return Icons::BxWallet();
    if (key == u"pnl")
        return Icons::BxSwap();
    if (key == u"vat")
        return Icons::BxPercent();
    if (key == u"advance")
        return Icons::BxChart();
    if (key == u"export")
        return Icons::BxDownload();
    if (key == u"book")
        return Icons::BxBook();
    if (key == u"continuity")
        return Icons::BxHash();
    return Icons::BxDoc();
}

MReports::MReports(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : MReports(app, router, screen.text(), parent)
{
}

// The other constructor and MVat both end here. `open` is the key of the report to show at once,
// or empty for the hub alone.
MReports::MReports(AppModel &app, MRouter &router, std::optional<QString> open, QWidget *parent)
    : QWidget(parent), app(app), router(router), openKey(std::move(open))
{
    const ReportsStyle &st = reportsStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen::reports().title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);

    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(0, 0, 0, st.hubTabsBelow);
    tabsRow->addWidget(new MReportsTabs(router, QStringLiteral("all")));
    tabsRow->addStretch(1);
    box->addLayout(tabsRow);
    names = new ReportNamesBox(app);
    box->addWidget(names);

    const bool dev = isDevServer(app.serverUrl());
    auto *groups = new QHBoxLayout;
    groups->setSpacing(st.hubGroupGap);
    // Equal stretch gives both groups the same width, and the top alignment keeps the shorter one
    // from being stretched to the height of the other.
    groups->addWidget(group(QStringLiteral("דוחות חשבונאיים"), Icons::BxChart(), true, rpAccountingRows(dev)), 1,
                      Qt::AlignTop);
    groups->addWidget(group(QStringLiteral("דוחות לרשויות"), Icons::BxGov(), false, RP_AUTHORITIES), 1, Qt::AlignTop);
    box->addLayout(groups);
    box->addStretch(1);
    page->setContent(content);

    // The export has a screen of its own, so its key opens no sheet. This comes last so that the
    // sheet is raised over a finished hub.
    if (openKey && *openKey != u"export")
        showSheet(*openKey);
}

MReports::~MReports()
{
    // The sheet goes with the hub; its own destructor stops its production.
}

QWidget *MReports::group(const QString &title, const IconDef &icon, bool accounting, const QList<ReportDef> &rows)
{
    const ReportsStyle &st = reportsStyle();
    auto *panel = new MGroupBox(title, std::nullopt, icon, accounting ? st.accountingInk : st.authoritiesInk,
                             accounting ? st.accountingWash : st.authoritiesWash);
    auto *list = new QWidget;
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(st.groupSide, 0, st.groupSide, 0);
    col->setSpacing(0);
    for (const ReportDef &def : rows) {
        // A line goes before each row, the first included, which also parts the rows from the
        // panel's heading.
        col->addWidget(new MRowLine);
        col->addWidget(row(def));
    }
    panel->addContent(list);
    return panel;
}

QWidget *MReports::row(const ReportDef &def)
{
    const ReportsStyle &st = reportsStyle();
    auto *button = new MRowButton(0, Color()); // no fill: the hover shows in the title
    Kit::speak(button, def.title);
    auto *label = new QWidget;
    auto *line = new QHBoxLayout(label);
    line->setContentsMargins(0, st.rowPadV, 0, st.rowPadV);
    line->setSpacing(st.rowGap);
    line->addWidget(new MGroupTile(bxIcon(def.key), def.soon ? W::c().muted : st.rowIconGreen, st.rowTile), 0,
                    Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLine = new QWidget;
    auto *titleBox = new QHBoxLayout(titleLine);
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->setSpacing(st.badgeGap);
    MText *title = Kit::text(def.title, st.rowTitle, def.soon ? W::c().muted : W::c().ink);
    titleBox->addWidget(title, 0, Qt::AlignVCenter);
    if (def.soon)
        titleBox->addWidget(new SoonBadge, 0, Qt::AlignVCenter);
    titleBox->addStretch(1);
    // A fixed height keeps rows with and without the badge equally tall.
    titleLine->setFixedHeight(st.rowTitleH);
    texts->addWidget(titleLine);
    texts->addWidget(fixedLine(Kit::text(def.sub, st.rowSub, def.soon ? W::c().muted : W::c().sub), st.rowSubH,
                               st.rowSubAbove));
    texts->addWidget(fixedLine(Kit::text(def.who, st.rowWho, W::c().muted), st.rowWhoH, st.rowWhoAbove));
    line->addLayout(texts, 1);
    button->setLabel(label);
    // The chevron in a cell of its own at the trailing end (the label keeps to the leading edge).
    auto *chevron = new MIcon(Icons::ChevronForward(), st.rowChevron, W::c().icon);
    // Lets the mouse through, so that a click or hover on the chevron counts as one on the row.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast is unchecked: it relies on MRowButton laying itself out with a QHBoxLayout.
    static_cast<QHBoxLayout *>(button->layout())->addWidget(chevron, 0, Qt::AlignVCenter);
    // Only available reports turn green under the pointer; the title of a "soon" row stays muted.
    // With the title as context, the connection ends when the title is destroyed.
    if (!def.soon) {
        connect(button, &MRowButton::highlightChanged, title,
                [title](bool on) { title->setColor(on ? reportsStyle().rowHoverGreen : W::c().ink); });
    }
    // Copied because `def` refers into a list that may be a temporary of the constructor, while
    // the action runs much later.
    const QString key = def.key;
    button->setAction([this, key] { openRow(key); });
    // The two lists grow together, so a key and its button share an index; rowButton() depends on
    // this.
    keys.append(key);
    buttons.append(button);
    return button;
}

// Finds the button by the key's position: if "pnl" is at index 3 of keys, the answer is
// buttons[3]. An unknown key gives null.
MRowButton *MReports::rowButton(const QString &key) const
{
    const qsizetype i = keys.indexOf(key);
    return i < 0 ? nullptr : buttons[i];
}

// Reads the key from the open sheet's model rather than from openKey, so it also holds for a sheet
// opened by a click on a row.
std::optional<QString> MReports::sheetKey() const
{
    if (!shown)
        return std::nullopt;
    return shown->model().kind();
}

// The keys with their own screens must be caught before showSheet(), which would make a sheet for
// whatever key it is given.
void MReports::openRow(const QString &key)
{
    if (key == u"export") {
        router.go(MScreen::reports(QStringLiteral("export")));
        return;
    }
    if (key == u"yearend") {
        router.go(MScreen(MScreen::Kind::yearend));
        return;
    }
    showSheet(key);
}

void MReports::showSheet(const QString &key)
{
    // Disposes of the previous sheet first, so the hub holds one at most. The new sheet's close
    // callback leads to the hub's closeSheet(), which clears the pointer.
    Kit::dispose(shown);
    shown = new MReportSheet(app, router, key, [this] { closeSheet(); }, this);
    shown->show(); // opens on its first control (MScrimLayer)
    shown->raise();
}

void MReports::closeSheet()
{
    Kit::dispose(shown);
    // Cleared before the router is called, so sheetKey() and sheet() already report no sheet if
    // the navigation asks.
    shown = nullptr;
    // A hub opened with "vat" replaces its screen with the plain reports one, so the key does not
    // linger in the router. A hub opened without a key has nothing to replace.
    if (openKey)
        router.replace(MScreen::reports());
}

// The same hub with the "vat" sheet already open; closing the sheet leads to the plain reports
// screen.
MVat::MVat(AppModel &app, MRouter &router, QWidget *parent) : MReports(app, router, QStringLiteral("vat"), parent) {}

MReportSheet *MReports::sheet() const
{
    return shown;
}
