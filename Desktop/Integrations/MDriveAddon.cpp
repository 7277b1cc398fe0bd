/*
 * Builds the Google Drive page out of one DriveModel and replaces its whole content instead of
 * editing widgets in place. The model's changed signal or a new language runs redraw, which asks
 * content for a fresh widget tree and hands it to the page. Until the model has a state, content
 * gives a loading or an error view; after that it fills two columns from account, where and
 * reports. Clicks go to the model, apart from the folder link, which opens directly. Anything that
 * must outlast a redraw has to live in the model.
 */
#include "Desktop/Integrations/MDriveAddon.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/integrations/DriveModel.h"
#include "Core/ui/integrations/DriveReports.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitLogical.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Integrations/IntegrationsKit.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMargins>
#include <QVBoxLayout>

namespace {

struct DriveStyle
{
    Type::Face lead = Type::callout;
    Type::Face para = Type::callout;
    Type::Face key = Type::callout;
    Type::Face value = Type::control.at(Type::MEDIUM);
    int gap = 14;
    Type::Face path = Type::footnote;
    int menuWidth = 160;
    int kvV = 11;                     // over and under a key and value line
    int leadTop = 4;                  // the lead line under its box's head
    int leadBottom = 12;
    QMargins pathPad{14, 10, 14, 10}; // inside the folder's path box
    int lines = 4;                    // between the folder row's lines
    int switchV = 8;                  // over and under a switch line
    qreal noteRadius = 12; // a notice's wash
    QMargins pathsPad{16, 4, 16, 14}; // around the paths' lines (leading, top, trailing, bottom)
    // Takes the place of pathsPad's leading 16 while the connection is active; the top 4, trailing
    // 16 and bottom 14 stay as they are.
    int pathsPast = 68;               // their leading room past the folder row's icon tile
};

const DriveStyle DRIVE;

// A separator inset by the same side margin as the key and value lines, so its ends meet their
// text. It makes a new widget for each place, since a widget can sit in one parent.
QWidget *driveLine()
{
    auto *line = new MRowLine;
    line->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, 0);
    return line;
}

// The key is one of the page's own words; the value is passed as verbatim because it is data, such
// as a count or a formatted date. The stretch between them pushes the two to opposite edges.
QWidget *driveKv(const QString &key, const QString &value)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(KitSizes::boxSide, DRIVE.kvV, KitSizes::boxSide, DRIVE.kvV);
    row->addWidget(Kit::text(key, DRIVE.key, W::c().sub));
    row->addStretch(1);
    row->addWidget(Kit::text(value, DRIVE.value, W::c().ink, {.verbatim = true}));
    return w;
}

QWidget *drivePara(const QString &text)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(KitSizes::boxSide, DRIVE.leadTop, KitSizes::boxSide, DRIVE.leadBottom);
    row->addWidget(Kit::text(text, DRIVE.para, W::c().sub, {.lines = 0}));
    return w;
}

// A notice under the account box: its text, as given, on the light red wash.
QWidget *driveNote(const QString &text, const QString &name)
{
    auto *box = new MFillBox(MTint::red().wash, DRIVE.noteRadius);
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    // The notice borrows the path box's padding, so a change to pathPad moves the text here too.
    row->setContentsMargins(DRIVE.pathPad);
    row->addWidget(Kit::text(text, DRIVE.para, W::c().ink, {.verbatim = true, .lines = 0}));
    return box;
}

// The layout made here must stay a QVBoxLayout: content casts the result of layout() to that type
// with static_cast to reach addStretch, and another layout type would make those casts undefined
// behaviour.
QWidget *driveColumn()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(DRIVE.gap);
    return w;
}

} // namespace

// The page frame has to exist before the first redraw, which writes into it without a null check.
// Nothing is loaded here: the first redraw shows what the model holds at that moment, and loading
// starts when the widget is shown.
MDriveAddon::MDriveAddon(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new DriveModel(app))
{
    setObjectName(QStringLiteral("MDriveAddon"));
    page = IntegrationsKit::framePage(this, router, QStringLiteral("Google Drive"));
    connect(m.get(), &DriveModel::changed, this, &MDriveAddon::redraw);
    // Passing this as the context ties the connection to the page's lifetime and lets the
    // destructor's disconnect reach it as well.
    connect(m.get(), &DriveModel::openAddress, this, [](const QString &url) { WebOpen::https(url); });
    // Back from the browser: a connection or a folder chosen there shows.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Reacts to the change to active and lets the other states pass. Visibility isn't checked,
        // so the model also loads while this page exists but is hidden.
        if (state == Qt::ApplicationActive)
            m->load();
    });
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// Cuts the model's signals to this page while both are still whole. The member m is released after
// this body has run, and a changed signal arriving that late would call redraw on a page that is
// already being destroyed. This is QObject's disconnect and has nothing to do with
// disconnectDrive.
MDriveAddon::~MDriveAddon()
{
    m->disconnect(this);
}

// Runs at each show, not just the first, so coming back to the page reads the status again. Qt
// also sends show events when a minimised window is restored, so load has to bear being called
// repeatedly, and close to the call made on activation.
void MDriveAddon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// The new tree is finished before it is handed over. Don't keep pointers to widgets inside the
// content across this call, because the next redraw puts other widgets in their place.
void MDriveAddon::redraw()
{
    page->setContent(content());
}

QWidget *MDriveAddon::content()
{
    QWidget *w = driveColumn();
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    col->addWidget(Kit::text(QStringLiteral("כל מסמך שמופק, והדוחות של כל חודש, נשמרים לבד בתיקייה של העסק"), DRIVE.lead,
                             W::c().sub, {.lines = 0}));
    // The error is looked at only while there is no state. When a later load fails over a state
    // that is already there, the page goes on showing that state and this message doesn't appear.
    if (!m->state()) {
        if (m->err()) {
            MText *error = Kit::errorText(*m->err(), DRIVE.para, {.verbatim = true, .lines = 0});
            error->setObjectName(QStringLiteral("loadError"));
            col->addWidget(error);
        } else
            col->addWidget(new MLoading);
        col->addStretch(1);
        return w;
    }
    // The builders read st during this call only. What a click needs later is copied out first, as
    // account does with the folder's address.
    const DriveStatus &st = *m->state();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(DRIVE.gap);
    QWidget *first = driveColumn();
    first->layout()->addWidget(account(st));
    // An error text alone isn't enough: some file must still be waiting or have failed. With
    // pending 0 and failed 0 an old lastError stays hidden; with failed 1 it shows.
    if (st.status == u"active" && st.lastError && (st.pending > 0 || st.failed > 0)) {
        first->layout()->addWidget(
            driveNote(I18n::t(QStringLiteral("שגיאה אחרונה")) + QStringLiteral(": ") + *st.lastError, QStringLiteral("lastError")));
    }
    // Each sentence is translated by itself and {0} is filled with the regular folder's name, so
    // driveNote receives finished text and can treat it as verbatim.
    if (st.status == u"active" && !st.folderLost.isEmpty()) {
        first->layout()->addWidget(driveNote(
            I18n::t(QStringLiteral("התיקייה שבחרת לא נמצאה")) + QStringLiteral(". ")
                + I18n::t(QStringLiteral("היא נמחקה, הועברה לאשפה או שהשיתוף שלה בוטל. הקבצים נשמרים מעכשיו בתיקייה הרגילה, {0}, ושום דבר לא הלך לאיבוד."),
                          {homeName()}),
            QStringLiteral("folderLost")));
    }
    first->layout()->addWidget(where(st));
    static_cast<QVBoxLayout *>(first->layout())->addStretch(1);
    columns->addWidget(first, 1);
    // The second column is added even when it gets no box, which keeps the first at half the
    // width. The stretch at the foot of each column holds its boxes at the top.
    QWidget *second = driveColumn();
    if (m->reportsShown())
        second->layout()->addWidget(reports());
    // Disconnecting needs an active connection and the right to connect. In the other states
    // account may offer connecting in its place.
    if (st.status == u"active" && st.canConnect) {
        auto *off = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::red().tint, MTint::red().wash);
        auto *row = new MGroupAction(QStringLiteral("ניתוק"), Icons::BxMinus(), true, [this] { m->disconnectDrive(); });
        row->setObjectName(QStringLiteral("disconnect"));
        off->addContent(row);
        second->layout()->addWidget(off);
    }
    static_cast<QVBoxLayout *>(second->layout())->addStretch(1);
    columns->addWidget(second, 1);
    col->addLayout(columns);
    col->addStretch(1);
    return w;
}

// Builds the box for each state: the tag, one explaining paragraph unless active, the connect
// button where allowed, and, for an active connection, the counts and actions. An absent status
// compares unequal to both names, so it is treated as not connected.
QWidget *MDriveAddon::account(const DriveStatus &st)
{
    const bool active = st.status == u"active";
    // Stays null when the server has no set-up and the status is neither active nor expired; the
    // box then has no tag.
    QWidget *chip = nullptr;
    if (active)
        chip = new MTag(QStringLiteral("מחובר"), W::c().green, MTint::green().wash);
    else if (st.status == u"expired")
        chip = new MTag(QStringLiteral("החיבור פג"), W::c().sub, W::c().soft);
    else if (st.configured)
        chip = new MTag(QStringLiteral("לא מחובר"), W::c().sub, W::c().soft);
    if (chip)
        chip->setObjectName(QStringLiteral("state"));
    auto *box = new MGroupBox(QStringLiteral("Google Drive"), active ? std::optional<QString>(st.email) : std::nullopt,
                           Icons::BxCloud(), W::c().check, W::c().soft, nullptr, chip);
    box->setObjectName(QStringLiteral("account"));
    // The set-up is tested before the status here, while the tag tests the status first. With
    // status expired and configured false, the tag says the connection expired and the paragraph
    // says the server isn't set up.
    if (!st.configured)
        box->addContent(drivePara(QStringLiteral("החיבור ל-Google Drive עוד לא הוגדר בשרת.")));
    else if (st.status == u"expired")
        box->addContent(drivePara(QStringLiteral("ההרשאה ב-Google בוטלה או פגה. אחרי חיבור מחדש, מה שממתין יעלה, ושום דבר לא הולך לאיבוד.")));
    else if (!active)
        box->addContent(drivePara(QStringLiteral("אחרי החיבור, כל מסמך שמופק נשמר כ-PDF, ובתחילת כל חודש נשמרים גם ריכוז הכנסות, ריכוז הוצאות ודוח מע״מ של החודש שעבר.")));
    if (st.configured && st.canConnect && !active) {
        // No status, or a revoked one, reads as a first connection; another inactive status, such
        // as expired, reads as a reconnection.
        const bool fresh = !st.status || st.status == u"revoked";
        auto *btn = new MBtn(fresh ? QStringLiteral("חיבור ל-Google Drive") : QStringLiteral("חיבור מחדש"), MBtnKind::blue,
                             [this] { m->connectDrive(); });
        btn->setObjectName(QStringLiteral("connect"));
        // The button is new after each redraw, so its busy look has to be taken from the model
        // again.
        btn->setBusy(m->busy());
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, KitSizes::boxSide);
        row->addWidget(btn);
        row->addStretch(1);
        box->addContent(holder);
    }
    if (!active)
        return box;
    // Puts a separator above each row it adds, the first included. Rows below should go through
    // it, or they will lack their line.
    const auto add = [&](QWidget *row) {
        box->addContent(driveLine());
        box->addContent(row);
    };
    // The saved count shows even at zero, while the other two need at least one file. With done
    // 12, pending 0 and failed 2 the box has two count rows.
    add(driveKv(QStringLiteral("קבצים שנשמרו"), QString::number(st.done)));
    if (st.pending > 0)
        add(driveKv(QStringLiteral("ממתינים"), QString::number(st.pending)));
    if (st.failed > 0)
        add(driveKv(QStringLiteral("נכשלו"), QString::number(st.failed)));
    if (st.lastUploadAt)
        add(driveKv(QStringLiteral("שמירה אחרונה"), heDateTime(*st.lastUploadAt)));
    if (!st.folderUrl.isEmpty()) {
        // Copied because the click comes after this method has returned, when st may no longer be
        // valid.
        const QString url = st.folderUrl;
        auto *open = new MGroupAction(QStringLiteral("פתיחת התיקייה ב-Drive"), Icons::BxExt(), false, [url] { WebOpen::https(url); });
        open->setObjectName(QStringLiteral("openFolder"));
        add(open);
    }
    auto *sync = new MGroupAction(QStringLiteral("שמירה עכשיו"), Icons::BxRefresh(), false, [this] { m->syncNow(); });
    sync->setObjectName(QStringLiteral("sync"));
    add(sync);
    return box;
}

// The last argument lets homeFolder tell a business whose names are empty from no business at all,
// since both arrive as empty names.
QString MDriveAddon::homeName() const
{
    const auto &b = BusinessStore::of(app).business();
    return DriveReports::homeFolder(b ? b->tradeName : QString(), b ? b->legalName : QString(), b.has_value());
}

// The box and its paths show in every state, so the layout of the folders can be read before
// connecting. The folder row and the actions need an active connection. A chosen folder's name
// heads the paths; without one, homeName does.
QWidget *MDriveAddon::where(const DriveStatus &st)
{
    auto *box = new MGroupBox(QStringLiteral("איפה הקבצים"), std::nullopt, Icons::BxTree(), MTint::blue().tint, MTint::blue().wash);
    box->setObjectName(QStringLiteral("where"));
    const bool active = st.status == u"active";
    const bool chosen = !st.folderName.isEmpty();
    const QString label = chosen ? st.folderName : homeName();
    // Asked of the page itself, since the widgets built here have no parent yet from which to
    // inherit a direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (active) {
        box->addContent(driveLine());
        auto *folder = new MGroupRow(DriveReports::pathLine(label, rtl).text, DriveReports::folderSub(st), std::nullopt, false, {},
                                  new MGroupTile(Icons::BxFolder(), MTint::amber().tint, MTint::amber().wash));
        folder->setObjectName(QStringLiteral("folder"));
        box->addContent(folder);
    }
    auto *paths = new QWidget;
    paths->setObjectName(QStringLiteral("paths"));
    auto *lines = new QVBoxLayout(paths);
    // Under the row's title, past its icon tile, while the folder row shows.
    Kit::setLogicalMargins(lines, active ? DRIVE.pathsPast : DRIVE.pathsPad.left(), DRIVE.pathsPad.top(), DRIVE.pathsPad.right(),
                           DRIVE.pathsPad.bottom(), rtl);
    lines->setSpacing(DRIVE.lines);
    // The whole template, with {0} in it, is what gets translated, and the folder's name goes in
    // as an argument. Joining the name in beforehand would give a different text to look up for
    // each folder.
    for (const QString &layout : {QStringLiteral("{0} › מסמכים › שנה › חודש › סוג המסמך"), QStringLiteral("{0} › דוחות › הכנסות / הוצאות")}) {
        const DriveReports::PathLine line = DriveReports::pathLine(I18n::t(layout, {label}), rtl);
        auto *t = Kit::text(line.text, DRIVE.path, W::c().sub, {.verbatim = true, .lines = 0});
        // The direction comes from pathLine for each line, so a path need not follow the page's
        // own direction.
        t->setLayoutDirection(line.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        lines->addWidget(t);
    }
    box->addContent(paths);
    if (active && st.canPick) {
        auto *pick = new MGroupAction(chosen ? QStringLiteral("החלפת תיקייה") : QStringLiteral("בחירת תיקייה אחרת"), Icons::BxFolder(),
                                false, [this] { m->pickFolder(); });
        pick->setObjectName(QStringLiteral("pick"));
        box->addContent(driveLine());
        box->addContent(pick);
        // Nested under canPick, so whoever can't choose a folder isn't offered the way back
        // either.
        if (chosen) {
            auto *reset = new MGroupAction(QStringLiteral("חזרה לתיקייה הרגילה"), Icons::BxRefresh(), false, [this] { m->resetFolder(); });
            reset->setObjectName(QStringLiteral("resetFolder"));
            box->addContent(driveLine());
            box->addContent(reset);
        }
    }
    return box;
}

QWidget *MDriveAddon::reports()
{
    auto *box = new MGroupBox(QStringLiteral("שמירת דוחות לחודש"),
                           QStringLiteral("בתחילת כל חודש הדוחות נשמרים לבד. כאן אפשר לשמור, או לעדכן, חודש אחר."), Icons::BxCal(),
                           MTint::green().tint, MTint::green().wash);
    box->setObjectName(QStringLiteral("reports"));
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(KitSizes::boxSide, DRIVE.switchV, KitSizes::boxSide, DRIVE.switchV);
    line->addWidget(Kit::text(QStringLiteral("חודש"), DRIVE.key, W::c().sub));
    line->addStretch(1);
    auto *menu = new MFloatMenu(QString(), W::c().card);
    menu->setObjectName(QStringLiteral("month"));
    Kit::speak(menu, QStringLiteral("חודש")); // the words beside it
    menu->setFixedWidth(DRIVE.menuWidth);
    // Starts as the model's raw month value and becomes the label once the loop meets that month.
    // A month outside the offered options is therefore shown as its raw value.
    QString shown = m->month();
    QList<MFloatMenu::Option> options;
    // The options are counted from today's date in Israel, not the computer's own zone, and are
    // worked out again at each redraw.
    for (const auto &[value, label] : DriveReports::monthOptions(israelToday())) {
        options.append({value, label});
        if (value == m->month())
            shown = label;
    }
    menu->setOptions(options);
    menu->setText(shown);
    menu->setPick([this](const QString &value) { m->setMonth(value); });
    line->addWidget(menu);
    box->addContent(row);
    box->addContent(driveLine());
    // The click passes no month along; the choice has to have reached the model through setMonth
    // in the menu above.
    auto *save = new MGroupAction(QStringLiteral("שמירת ריכוז הכנסות, הוצאות ודוח מע״מ"), Icons::BxSave(), false,
                            [this] { m->saveReports(); });
    save->setObjectName(QStringLiteral("saveReports"));
    box->addContent(save);
    return box;
}
