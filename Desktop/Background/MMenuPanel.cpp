/*
 * Shows the tray panel by building its whole content anew from the model. rebuild() replaces one
 * child widget, body, and everything in it; model signals reach it through scheduleRebuild(),
 * while a theme change, setDocs() and finished reads call it directly. followBusiness() keeps the
 * document list tied to the open business, and the first showEvent() starts the reading. Buttons,
 * links and alert rows run through act(), which closes the panel before the action.
 */
#include "Desktop/Background/MMenuPanel.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/home/TrayDocs.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Desktop/Background/MMenuAlertRow.h"
#include "Desktop/Background/MMenuDropZone.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int WIDTH = 320;
constexpr int PAD = 14;

struct MenuPanelStyle
{
    int gap = 12;        // between the panel's parts
    int headerGap = 8;   // between the logo and the header's marks
    int buttonGap = 8;   // between the new document and the new expense
    int alertGap = 8;    // between the alerts
    // Caps the name's width: 320 - 2 * 14 - 100 leaves it at most 192.
    int nameRoom = 100;  // what the business's name leaves of the row to the marks beside it
    qreal logo = 22;       // the wordmark's height in the header
    qreal openLink = 13.8; // "פתיחת Pelvo" (nominal)
};
const MenuPanelStyle MENU_PANEL;

} // namespace

MMenuPanel::MMenuPanel(AppModel &app, Background &background, bool readDocs, std::function<void()> close,
                       QWidget *parent)
    : QWidget(parent), clock([] { return currentInstant().toMSecsSinceEpoch(); }), app(app),
      background(background), docReads(readDocs ? new TrayDocs(app) : nullptr), closer(std::move(close)),
      column(new QVBoxLayout(this))
{
    setFixedWidth(WIDTH);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground, false);
    column->setContentsMargins(PAD, PAD, PAD, PAD);
    column->setSpacing(0);
    // The layout holds the panel at its size hint, so the height follows the content after each
    // rebuild.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // phaseChanged and businessChanged are each connected twice: followBusiness() drops outdated
    // documents but does not rebuild, so it relies on the scheduleRebuild() connection beside it.
    connect(&app, &AppModel::phaseChanged, this, &MMenuPanel::followBusiness);
    connect(&app, &AppModel::phaseChanged, this, &MMenuPanel::scheduleRebuild);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MMenuPanel::followBusiness);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MMenuPanel::scheduleRebuild);
    connect(&app, &AppModel::meChanged, this, &MMenuPanel::scheduleRebuild);
    connect(&AppStores::of(app).integrations(), &IntegrationsStore::mailAlertChanged, this, &MMenuPanel::scheduleRebuild);
    connect(&Theme::shared(), &Theme::changed, this, [this] { rebuild(); });
    rebuild();
}

// Defined here, where TrayDocs is a complete type; the header only declares it.
MMenuPanel::~MMenuPanel() = default;

void MMenuPanel::setDocs(std::optional<QList<Doc>> docs)
{
    docList = std::move(docs);
    // Ties the given list to the business open now; otherwise the next followBusiness() could take
    // it for another business's list and drop it.
    docsOf = openBusiness();
    rebuild();
}

QString MMenuPanel::openBusiness() const
{
    const std::optional<Business> &open = BusinessStore::of(app).business();
    return app.phase() == Phase::ready && open ? open->id : QString();
}

void MMenuPanel::readDocs()
{
    // Nothing is read when the panel was built without document reading or no business is open.
    // The callers set docsOf first, because this check depends on it.
    if (!docReads || docsOf.isEmpty())
        return;
    docReads->load([this](QList<Doc> docs) {
        docList = std::move(docs);
        rebuild();
    });
}

void MMenuPanel::followBusiness()
{
    const QString now = openBusiness();
    // A signal that leaves the open business the same keeps the documents already read.
    if (now == docsOf)
        return;
    docsOf = now;
    // The old list goes at once, so a rebuild before the new read ends shows no shipping alerts of
    // the business before.
    docList.reset();
    if (docReads)
        docReads->drop();
    // Until the first show only docsOf is updated; showEvent() does the reading then.
    if (loaded)
        readDocs();
}

QString MMenuPanel::businessName() const
{
    return shownName;
}

// Gathers several signals into one rebuild on the next turn of the event loop: a phase change
// followed directly by a business change builds the content once. The flag is cleared before
// rebuild(), so a signal raised during it can queue another. With this as the timer's context,
// nothing runs after the panel is destroyed.
void MMenuPanel::scheduleRebuild()
{
    if (rebuildQueued)
        return;
    rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued = false;
        rebuild();
    });
}

void MMenuPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The reads start once in the life of a panel: loaded is not cleared again, so hiding and
    // showing the same panel starts none.
    if (loaded)
        return;
    loaded = true;
    docsOf = openBusiness();
    readDocs();
    AppStores::of(app).integrations().loadMailAlert();
}

// The callback must not capture the panel. Callers first take a reference to Background or
// AppModel, or a copy of the id, and capture that. The callback itself belongs to the caller's
// stack frame, so it outlasts the closing.
void MMenuPanel::act(const std::function<void()> &then)
{
    // The panel may be gone once it is closed: keep what the action needs.
    auto closeNow = closer;
    if (closeNow)
        closeNow();
    then();
}

// Returns the untranslated text, which the row translates when it paints. A decision other than
// "declined" reads as approved, and a kind not named here falls through to the last text,
// delivered but not opened.
QString MMenuPanel::shipTitle(const ShipAlert &alert)
{
    if (alert.kind == QLatin1String("opened"))
        return QStringLiteral("המסמך נפתח");
    if (alert.kind == QLatin1String("decided"))
        return alert.decision == QLatin1String("declined") ? QStringLiteral("ההצעה נדחתה")
                                                           : QStringLiteral("ההצעה אושרה");
    if (alert.kind == QLatin1String("bounced"))
        return QStringLiteral("המייל חזר");
    return QStringLiteral("נמסר ועוד לא נפתח");
}

// The number text wins over the plain number, and a document with neither is called a draft. With
// only the number 1042 the line reads type | 1042 · client. The type name is translated here
// because it becomes part of a composed string.
QString MMenuPanel::shipSub(const Doc &doc)
{
    QString number;
    if (doc.numberText)
        number = *doc.numberText;
    else if (doc.number)
        number = QString::number(*doc.number);
    else
        number = QStringLiteral("טיוטה");
    return I18n::t(doc.typeName) + QStringLiteral(" | ") + number + QStringLiteral(" · ") + doc.clientName;
}

void MMenuPanel::rebuild()
{
    // Direction and background are set on each rebuild, so a changed theme reaches the panel
    // itself and not only its new children.
    setLayoutDirection(Theme::direction());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, W::c().card.now());
    setPalette(pal);

    if (body)
        column->removeWidget(body);
    Kit::dispose(body);
    body = new QWidget(this);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(MENU_PANEL.gap);
    // These pointers lead into the body just disposed of. They are cleared because the widgets may
    // not be created again below; open is made anew in every rebuild.
    newDoc = nullptr;
    newExpense = nullptr;
    zone = nullptr;
    rows.clear();
    headingShown = false;
    shownName.clear();

    const bool ready = app.phase() == Phase::ready;
    const Color brandInk = W::c().navy;

    // Header.
    auto *header = new QHBoxLayout();
    header->setSpacing(MENU_PANEL.headerGap);
    header->addWidget(new MLogo(MENU_PANEL.logo, brandInk, isDevServer(app.serverUrl()), body), 0, Qt::AlignVCenter);
    header->addStretch(1);
    if (ready && BusinessStore::of(app).business()) {
        const Business &b = *BusinessStore::of(app).business();
        // A blank trade name falls back to the legal name. The name is data, so the label shows it
        // verbatim.
        shownName = isBlank(b.tradeName) ? b.legalName : b.tradeName;
        auto *name = new MText(shownName, body);
        name->setVerbatim(true);
        name->setFont(Type::footnote);
        name->setColor(W::c().sub);
        name->setMaximumWidth(WIDTH - 2 * PAD - MENU_PANEL.nameRoom);
        header->addWidget(name, 0, Qt::AlignVCenter);
    }
    stack->addLayout(header);

    if (ready) {
        // Without a loaded user or the permission, both the expense button and the drop zone are
        // left out, and their accessors return null.
        const bool expenses = app.me() && app.me()->permissions.contains(QStringLiteral("expenses.edit"));
        auto *buttons = new QHBoxLayout();
        buttons->setSpacing(MENU_PANEL.buttonGap);
        newDoc = new MBtn(QStringLiteral("+ מסמך חדש"), MBtnKind::blue, body);
        newDoc->setSmall(true);
        newDoc->setWide(true);
        newDoc->setAction([this] {
            Background &bg = background;
            act([&bg] {
                bg.showMainWindow();
                bg.go(WindowPlace::wclient);
            });
        });
        buttons->addWidget(newDoc, 1);
        if (expenses) {
            newExpense = new MBtn(QStringLiteral("+ הוצאה חדשה"), MBtnKind::grey, body);
            newExpense->setSmall(true);
            newExpense->setWide(true);
            newExpense->setAction([this] {
                Background &bg = background;
                act([&bg] {
                    bg.showMainWindow();
                    bg.go(WindowPlace::newExpense);
                });
            });
            buttons->addWidget(newExpense, 1);
        }
        stack->addLayout(buttons);

        if (expenses) {
            zone = new MMenuDropZone(body);
            // A drop does not go through act(), so it does not call closer. With no intakeDrop
            // set, the files are ignored.
            zone->onDrop = [this](const QList<QUrl> &files) {
                if (background.intakeDrop)
                    background.intakeDrop(files);
            };
            stack->addWidget(zone);
        }

        // Documents not yet read count as an empty list. Of five alerts the first three stay, in
        // the order shipAlerts() gives; the mail row is extra, which makes four rows at most.
        QList<ShipAlert> ships = shipAlerts(docList.value_or(QList<Doc>()), clock());
        if (ships.size() > 3)
            ships = ships.mid(0, 3);
        const auto &mail = AppStores::of(app).integrations().mailAlert();
        if (!ships.isEmpty() || mail) {
            headingShown = true;
            auto *alerts = new QVBoxLayout();
            alerts->setSpacing(MENU_PANEL.alertGap);
            auto *heading = new MText(QStringLiteral("התראות"), body);
            heading->setFont(Type::footnote.at(Type::SEMIBOLD));
            heading->setColor(W::c().sub);
            alerts->addWidget(heading);
            if (mail) {
                // The row paints its second colour at the top, so alertMailTo is the upper end of
                // the gradient.
                auto *row = new MMenuAlertRow(Icons::Share(), W::c().alertMailFrom, W::c().alertMailTo,
                                              mailTitle(0, mail->waiting), QStringLiteral("מחכות להשלמה"), body);
                row->setAction([this] {
                    Background &bg = background;
                    act([&bg] {
                        bg.showMainWindow();
                        bg.go(WindowPlace::received);
                    });
                });
                rows.append(row);
                alerts->addWidget(row);
            }
            for (const ShipAlert &alert : std::as_const(ships)) {
                auto *row = new MMenuAlertRow(Icons::Check(), W::c().alertShipFrom, W::c().alertShipTo,
                                              shipTitle(alert), shipSub(alert.doc), body);
                // Copied because the action runs long after this loop, when the local list of
                // alerts is gone.
                const QString id = alert.doc.id;
                row->setAction([this, id] {
                    Background &bg = background;
                    act([&bg, id] {
                        bg.showMainWindow();
                        bg.go(WindowPlace::doc, id);
                    });
                });
                rows.append(row);
                alerts->addWidget(row);
            }
            stack->addLayout(alerts);
        }
    }

    stack->addWidget(new MRowLine(body));

    auto *footer = new QHBoxLayout();
    open = new MLink(QStringLiteral("פתיחת Pelvo"), MENU_PANEL.openLink, body);
    open->setAction([this] {
        Background &bg = background;
        act([&bg] { bg.showMainWindow(); });
    });
    footer->addWidget(open, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    logout = nullptr;
    if (ready) {
        logout = new MBtn(QStringLiteral("התנתקות"), MBtnKind::ghost, body);
        logout->setSmall(true);
        logout->setAction([this] {
            AppModel &model = app;
            act([&model] { model.logout(); });
        });
        footer->addWidget(logout, 0, Qt::AlignVCenter);
    }
    stack->addLayout(footer);

    body->setFixedWidth(WIDTH - 2 * PAD);
    column->addWidget(body);
    // A child added to a visible parent is not visible at once, and a layout leaves hidden widgets
    // out of its size. The body is therefore shown before adjustSize() measures the panel.
    body->show();
    adjustSize();
}
