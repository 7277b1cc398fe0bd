/*
 * Draws the AI connections page from the state of AIConnectModel and turns clicks into calls on
 * that model. Showing the page asks for a load; the model's changed signal then runs redraw(),
 * which rebuilds the content only when a text key of what it shows differs, and goes on to
 * syncSheets(), which treats the guide and the details sheet the same way. Button handlers touch
 * no widgets themselves, so what a sheet or list shows follows the model. Screenshots are decoded
 * in a pool into a map that the guide reads by file name.
 */
#include "Desktop/Integrations/MAIConnect.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/integrations/AIConnectModel.h"
#include "Desktop/Integrations/MAiMark.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Integrations/IntegrationsKit.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QVBoxLayout>

namespace {

struct AiStyle
{
    Type::Face intro = Type::callout;
    Type::Face name = Type::body.at(Type::SEMIBOLD);
    Type::Face line = Type::footnote;
    Type::Face example = Type::callout;
    Type::Face foot = Type::caption;
    Type::Face heading = Type::headline.at(Type::BOLD);
    Type::Face role = Type::footnote;
    int gap = 14;
    qreal sheetWidth = 440;
    qreal softRadius = 12;
    int rowMark = 40;
    int sheetMark = 52;
    int emptyCircle = 64;
    MTag::Look chip{{10.2, Type::SEMIBOLD}, 8, 3, false};
    int kvV = 10;                     // over and under a line of the details sheet
    int kvGap = 8;                    // between a line's label and its value
    QMargins softPad{14, 4, 14, 4};   // inside a soft group of the details sheet
    QMargins rightsPad{14, 12, 14, 12};
    int rightsGap = 8;                // between the permission lines
    int roleGap = 8;                  // between a permission's mark and its text
    int roleBoldGap = 4;              // between an area's bold name and its text
    int introBelow = 18;              // the page's intro over the boxes, the boxes over the foot
    int exampleV = 11;                // over and under an example
    QMargins emptyPad{24, 28, 24, 28};
    int sheetTop = 14;                // a sheet's content under its title and over its actions
    int sheetBottom = 4;
    int headGap = 12;                 // between the sheet's mark and the connection's name
    int sheetGap = 12;                // between the details sheet's head and its groups
    int nameGap = 2;                  // between a name and the line under it
    int emptyGap = 10;                // between the empty box's circle, texts and button
    qreal roleIcon = 16;  // a permission's check or cross
    qreal emptyIcon = 28; // the spark in the empty list's circle
};

// A const object with no initializer compiles only while the fields have default values, so a new
// plain field in AiStyle needs one too.
const AiStyle AI;

// A label and its value on one line of the details sheet.
QWidget *aiKv(const QString &label, const QString &value, const QString &name = QString())
{
    // The label is a Hebrew source text, while the value is verbatim and shown as it comes. A
    // caller whose value is made of words must therefore translate it first, as connSheet() does
    // with I18n::t.
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, AI.kvV, 0, AI.kvV);
    row->setSpacing(AI.kvGap);
    row->addWidget(Kit::text(label, AI.line, W::c().sub));
    row->addStretch(1);
    auto *v = Kit::text(value, AI.line.at(Type::MEDIUM), W::c().ink, {.verbatim = true});
    v->setObjectName(name);
    row->addWidget(v);
    return w;
}

// Rows of the details sheet grouped on a soft rounded fill.
MFillBox *aiSoft()
{
    // Callers add their rows through box->layout(). The spacing is 0 because aiKv rows bring their
    // own space above and below; the permissions group, whose rows have none, sets its own padding
    // and spacing.
    auto *box = new MFillBox(W::c().soft, AI.softRadius);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(AI.softPad);
    col->setSpacing(0);
    return box;
}

// A permission line: a green tick or a red cross, then its text; an area's line
// leads with its name in bold.
QWidget *aiRole(bool allowed, const QString &text, const QString &bold = QString())
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AI.roleGap);
    row->addWidget(new MIcon(allowed ? Icons::Check() : Icons::Close(), AI.roleIcon, allowed ? W::c().check : W::c().danger));
    if (!bold.isEmpty()) {
        row->addWidget(Kit::text(bold, AI.role.at(Type::BOLD), W::c().ink));
        // A layout has one spacing for all its gaps: with a bold name the mark, the name and the
        // text stand 4 apart, without one the mark and the text stand 8 apart.
        row->setSpacing(AI.roleBoldGap);
    }
    row->addWidget(Kit::text(text, AI.role, W::c().ink, {.lines = 0}), 1);
    return w;
}

} // namespace

MAIConnect::MAIConnect(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new AIConnectModel(app))
{
    setObjectName(QStringLiteral("MAIConnect"));
    // The page frame has to exist before the first redraw(), which reads page->content().
    page = IntegrationsKit::framePage(this, router, QStringLiteral("חיבור ל-AI"));
    // A decode can finish after the page is gone, so the callback carries a weak pointer instead
    // of this, and decodePic() tests it when the picture arrives.
    const QPointer<MAIConnect> self(this);
    m->setDecode([self](QString file, QByteArray bytes) { return decodePic(self, std::move(file), std::move(bytes)); });
    // The appearance is set before changed is connected, so it can't start a redraw halfway
    // through the constructor; the redraw() at the end draws it.
    m->setDark(Theme::shared().dark());
    connect(&Theme::shared(), &Theme::changed, this, [this](bool dark) {
        m->setDark(dark);
        redraw(); // the guide shows the screenshots of the new appearance it holds
    });
    connect(m.get(), &AIConnectModel::changed, this, &MAIConnect::redraw);
    redraw();
}

MAIConnect::~MAIConnect()
{
    // The members are destroyed after this body, and Qt drops a receiver's connections only later,
    // in the base class. A changed signal sent while the model goes down would otherwise run
    // redraw() on strings and pointers that are already destroyed.
    m->disconnect(this);
    m->setDecode({});
}

void MAIConnect::showEvent(QShowEvent *event)
{
    // Runs at every show, not just the first, so coming back to the page asks the model to load
    // again.
    QWidget::showEvent(event);
    m->load();
}

// A static coroutine: its parameters are taken by value and live in its own frame across the wait,
// and nothing in it depends on the page still being there. The result is false when the page is
// gone or the bytes gave no image.
Task<bool> MAIConnect::decodePic(QPointer<MAIConnect> self, QString file, QByteArray bytes)
{
    auto decoding = ImageDecode::decodeInPool(std::move(bytes));
    const QImage image = co_await std::move(decoding);
    if (!self || image.isNull())
        co_return false;
    // The key is the file name, the same one step() looks up, and a second decode of a file
    // replaces the first. Nothing is drawn from here: the guide is rebuilt when the model's count
    // of pictures changes.
    self->pictures.insert(file, image);
    co_return true;
}

void MAIConnect::redraw()
{
    // The page is drawn again only when what it shows changed: a switch flipped in
    // the details sheet must not rebuild the list under a click.
    QString now = m->err().value_or(QString()) + u'|' + QString::number(m->state().has_value());
    // The key starts with the error and whether there is a state, so "|0" means nothing loaded and
    // no error. A loaded state adds its address, then a part for each connection: id 7, app
    // Claude, user A, allowed to issue and never used gives "|7ClaudeA1". A field newly shown in
    // the list must be added here, or its change won't reach the screen.
    if (const auto &st = m->state()) {
        now += st->url;
        for (const AIConnection &c : st->list)
            now += u'|' + c.id + c.app + c.userName + QString::number(c.canIssue) + c.lastUsedAt.value_or(QString());
    }
    // The second test draws the page whenever it holds no content, whatever the key says.
    if (now != pageShown || !page->content()) {
        pageShown = now;
        page->setContent(content());
    }
    // The sheets are checked even when the page stays as it was, since they have keys of their
    // own: a tab chosen in the guide or a disconnect in progress changes nothing in the page's
    // key.
    syncSheets();
}

QWidget *MAIConnect::content()
{
    QWidget *w = Kit::column(0);
    // Kit::column hands back a plain widget; the cast, which checks nothing, relies on its layout
    // being a QVBoxLayout and is needed for addSpacing and addLayout.
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    auto *intro = Kit::text(QStringLiteral("שאלו על העסק ובקשו פעולות בצ'אט: מסמכים, הוצאות, לקוחות ותזכורות"), AI.intro,
                            W::c().muted, {.lines = 0});
    col->addWidget(intro);
    col->addSpacing(AI.introBelow);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(AI.gap);
    QWidget *left = Kit::column(0);
    auto *leftCol = static_cast<QVBoxLayout *>(left->layout());
    // A state that is held wins over an error: the error text appears only while there is no state
    // at all, and the loading mark only while there is neither.
    if (const auto &st = m->state()) {
        if (!st->list.isEmpty()) {
            auto *box = new MGroupBox(QStringLiteral("חיבורים פעילים"), std::nullopt, Icons::AiPlug(), MTint::green().tint,
                                   MTint::green().wash);
            box->setObjectName(QStringLiteral("connections"));
            box->addContent(connections());
            leftCol->addWidget(box);
        } else {
            auto *box = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::green().tint, MTint::green().wash);
            box->setObjectName(QStringLiteral("empty"));
            box->addContent(empty());
            leftCol->addWidget(box);
        }
    } else if (m->err()) {
        auto *err = Kit::errorText(*m->err(), AI.intro, {.verbatim = true, .lines = 0});
        err->setObjectName(QStringLiteral("loadError"));
        err->setAlign(MText::Align::Center);
        leftCol->addWidget(err);
    } else {
        leftCol->addWidget(new MLoading);
    }
    leftCol->addStretch(1);
    boxes->addWidget(left, 1);
    // Both halves get stretch 1 and so share the width. The top alignment lets the examples keep
    // their own height instead of growing with a long list of connections.
    boxes->addWidget(examples(), 1, Qt::AlignTop);
    col->addLayout(boxes);
    col->addSpacing(AI.introBelow);
    col->addWidget(Kit::text(QStringLiteral("ניתוק עוצר את החיבור מיד. כל פעולה של ה-AI נרשמת ביומן הפעולות של העסק, עם שם החיבור."),
                             AI.foot, W::c().faint, {.lines = 0}));
    col->addStretch(1);
    return w;
}

QWidget *MAIConnect::examples()
{
    auto *box = new MGroupBox(QStringLiteral("אפשר לבקש למשל:"), std::nullopt, Icons::AiChat(), MTint::violet().tint,
                           MTint::violet().wash);
    box->setObjectName(QStringLiteral("examples"));
    // The number of rows is fixed when the page is built, but each row fetches its text by index
    // when it is composed. value(i) gives an empty text instead of failing if the list is shorter
    // by then.
    const qsizetype asks = AiTexts::examples().size();
    for (qsizetype i = 0; i < asks; ++i) {
        auto *line = new MRowLine;
        line->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, 0);
        box->addContent(line);
        auto *row = new QWidget;
        auto *in = new QHBoxLayout(row);
        in->setContentsMargins(KitSizes::boxSide, AI.exampleV, KitSizes::boxSide, AI.exampleV);
        // The ask and its quotation marks follow the language.
        MText *ask = Kit::text(QString(), AI.example, W::c().ink, {.verbatim = true, .lines = 0});
        ask->compose([i] { return AiTexts::examples().value(i); });
        in->addWidget(ask);
        box->addContent(row);
    }
    return box;
}

QWidget *MAIConnect::empty()
{
    QWidget *w = Kit::column(AI.emptyGap);
    w->setContentsMargins(AI.emptyPad);
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    // Half the side as the radius turns the square into a circle: 64 gives 32.
    auto *circle = new MFillBox(MTint::green().wash, AI.emptyCircle / 2.0);
    circle->setFixedSize(AI.emptyCircle, AI.emptyCircle);
    auto *inCircle = new QHBoxLayout(circle);
    inCircle->setContentsMargins(0, 0, 0, 0);
    inCircle->addWidget(new MIcon(Icons::AiSpark(), AI.emptyIcon, MTint::green().tint), 0, Qt::AlignCenter);
    col->addWidget(circle, 0, Qt::AlignHCenter);
    auto *head = Kit::text(QStringLiteral("עוד אין חיבורים"), AI.heading, W::c().ink);
    head->setAlign(MText::Align::Center);
    col->addWidget(head);
    auto *say = Kit::text(QStringLiteral("מחברים את Claude, ChatGPT, Gemini או Grok, וה-AI עובד על המנוי שלכם"), AI.intro,
                          W::c().muted, {.lines = 0});
    say->setAlign(MText::Align::Center);
    col->addWidget(say);
    // Only tells the model that the guide is wanted; the sheet itself is made by syncSheets() once
    // the model reports the change.
    auto *btn = new MBtn(QStringLiteral("חיבור אפליקציה"), MBtnKind::blue, [this] { m->setConnecting(true); });
    btn->setObjectName(QStringLiteral("connect"));
    btn->setIcon(Icons::Plus());
    col->addWidget(btn, 0, Qt::AlignHCenter);
    return w;
}

QWidget *MAIConnect::connections()
{
    QWidget *w = Kit::column(0);
    // Reads the state without a test, so this may be called only when there is one, as content()
    // does. A line goes before every row and before the closing action: two connections give line,
    // row, line, row, line, action.
    for (const AIConnection &c : m->state()->list) {
        w->layout()->addWidget(new MRowLine);
        w->layout()->addWidget(row(c));
    }
    w->layout()->addWidget(new MRowLine);
    auto *add = new MGroupAction(QStringLiteral("חיבור אפליקציה"), Icons::Plus(), false, [this] { m->setConnecting(true); });
    add->setObjectName(QStringLiteral("connect"));
    w->layout()->addWidget(add);
    return w;
}

QWidget *MAIConnect::row(const AIConnection &c)
{
    // The connection belongs to the model's list, which can be replaced before the click comes, so
    // the handler keeps a copy of the id and lets the model find the connection again.
    const QString id = c.id;
    auto *row = new MGroupRow(c.app, AiTexts::rowLine(c), c.canIssue ? std::optional<QString>(QStringLiteral("הפקה ושליחה")) : std::nullopt,
                           true, [this, id] { m->open(id); }, new MAiMark(c.app, AI.rowMark));
    row->setObjectName(QStringLiteral("conn:") + c.id);
    // Who connected and the last use: put together of translated words.
    if (MText *line = row->subText())
        line->compose([c] { return AiTexts::rowLine(c); });
    return row;
}

void MAIConnect::syncSheets()
{
    // The guide first, then the details over it.
    QString guideNow;
    // An empty key stands for a closed guide. An open one is never empty because of its
    // separators: tab 1, address u, two pictures and the dark look give "1|u|2|1". The picture
    // count is in it so that the steps are drawn again as screenshots arrive.
    if (m->connecting()) {
        guideNow = QString::number(m->tab()) + u'|' + m->connectUrl() + u'|' + QString::number(m->pics().size()) + u'|'
                   + QString::number(Theme::shared().dark());
    }
    // The second half covers a sheet that was destroyed while the model still wants it open: the
    // QPointer is null then, though the key hasn't changed.
    if (guideNow != guideShown || (!guideNow.isEmpty() && !guideSheet)) {
        guideShown = guideNow;
        // The old sheet goes before the new one is made, so two guides are never held at once.
        // Choosing another tab takes this path too and rebuilds the whole sheet.
        Kit::dispose(guideSheet.data());
        guideSheet = guideNow.isEmpty() ? nullptr : connectSheet();
    }
    // Null when no details are open, which leaves the key empty and closes the sheet. The pointer
    // is used only within this call; connSheet() copies what its handlers need later.
    const AIConnection *c = m->openConnection();
    QString detailNow;
    if (c) {
        // The busy flag and the error belong to the key because the sheet is never updated in
        // place: a disconnect that starts or fails shows up by drawing the sheet again. The
        // numbers keep the key from being empty even when every text is.
        detailNow = c->id + c->app + c->userName + QString::number(c->canIssue) + QString::number(m->canSwitch(*c))
                    + c->createdAt.value_or(QString()) + c->lastUsedAt.value_or(QString()) + QString::number(m->busy())
                    + m->sheetErr().value_or(QString());
    }
    if (detailNow != detailShown || (!detailNow.isEmpty() && !detailSheet)) {
        detailShown = detailNow;
        Kit::dispose(detailSheet.data());
        detailSheet = c ? connSheet(*c, m->canSwitch(*c)) : nullptr;
    }
}

MSheet *MAIConnect::connSheet(const AIConnection &c, bool canSwitch)
{
    // Closing only tells the model; the sheet is taken away by syncSheets() when the model no
    // longer has an open connection.
    auto *sheet = new MSheet(QStringLiteral("פרטי החיבור"), AI.sheetWidth, [this] { m->close(); }, this);
    sheet->setObjectName(QStringLiteral("connSheet"));
    QWidget *body = Kit::column(AI.sheetGap);
    body->setContentsMargins(0, AI.sheetTop, 0, AI.sheetBottom);
    auto *col = static_cast<QVBoxLayout *>(body->layout());
    auto *head = new QHBoxLayout;
    head->setSpacing(AI.headGap);
    head->addWidget(new MAiMark(c.app, AI.sheetMark));
    QWidget *who = Kit::column(AI.nameGap);
    who->layout()->addWidget(Kit::text(c.app, AI.name, W::c().ink, {.verbatim = true}));
    if (!c.userName.isEmpty()) {
        QString name = c.userName;
        // The name keeps its own direction apart (first strong isolate), so the
        // line reads in the window's: in English "(you)" follows a Hebrew name.
        if (c.mine)
            name = QChar(0x2068) + name + QChar(0x2069) + u' ' + I18n::t(QStringLiteral("(את/ה)"));
        auto *user = Kit::text(name, AI.line, W::c().muted, {.verbatim = true});
        user->setObjectName(QStringLiteral("user"));
        who->layout()->addWidget(user);
    }
    head->addWidget(who, 1);
    col->addLayout(head);
    MFillBox *dates = aiSoft();
    dates->layout()->addWidget(aiKv(QStringLiteral("מאז"), heDate(c.createdAt), QStringLiteral("since")));
    dates->layout()->addWidget(new MRowLine);
    // A connection that was never used has no time to format, so the fallback words are chosen
    // here, translated already because aiKv shows its value verbatim.
    dates->layout()->addWidget(aiKv(QStringLiteral("שימוש אחרון"),
                                    c.lastUsedAt ? heDateTime(*c.lastUsedAt) : I18n::t(QStringLiteral("עוד לא")),
                                    QStringLiteral("lastUsed")));
    col->addWidget(dates);
    MFillBox *issue = aiSoft();
    // The caller decides through the model whether the user may change this. If not, the same
    // setting is shown as plain words, on or off, with nothing to press.
    if (canSwitch) {
        auto *w = new QWidget;
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, AI.kvV, 0, AI.kvV);
        QWidget *texts = Kit::column(AI.nameGap);
        texts->layout()->addWidget(Kit::text(QStringLiteral("הפקה ושליחה"), AI.line.at(Type::SEMIBOLD), W::c().ink));
        texts->layout()->addWidget(
            Kit::text(QStringLiteral("מסמך חדש מופק רק אחרי שתאשרו אותו ב-Pelvo"), AI.foot, W::c().muted, {.lines = 0}));
        row->addWidget(texts, 1);
        auto *sw = new MSwitch(c.canIssue);
        sw->setObjectName(QStringLiteral("issue"));
        // The handler outlives this call and the reference may not, so it holds a whole copy of
        // the connection. The disconnect button below does the same.
        const AIConnection conn = c;
        connect(sw, &MSwitch::onChanged, this, [this, conn](bool on) { m->setIssue(conn, on); });
        row->addWidget(sw);
        issue->layout()->addWidget(w);
    } else {
        issue->layout()->addWidget(aiKv(QStringLiteral("הפקה ושליחה"), I18n::t(c.canIssue ? QStringLiteral("פעיל")
                                                                                              : QStringLiteral("כבוי")),
                                        QStringLiteral("issueState")));
    }
    col->addWidget(issue);
    MFillBox *rights = aiSoft();
    // Permission lines have no vertical margins of their own, so this group replaces the padding
    // from aiSoft() with 12 above and below and puts 8 between the lines.
    rights->layout()->setContentsMargins(AI.rightsPad);
    static_cast<QVBoxLayout *>(rights->layout())->setSpacing(AI.rightsGap);
    rights->layout()->addWidget(aiRole(true, QStringLiteral("שאלות על העסק, טיוטות, הוצאות, לקוחות ופריטים")));
    rights->layout()->addWidget(roles());
    col->addWidget(rights);
    if (m->sheetErr()) {
        auto *err = Kit::errorText(*m->sheetErr(), AI.line, {.verbatim = true, .lines = 0});
        err->setObjectName(QStringLiteral("sheetErr"));
        col->addWidget(err);
    }
    sheet->addContent(body);
    const AIConnection conn = c;
    // The busy state is fixed when the sheet is built; it changes on screen because syncSheets()
    // has it in its key.
    IntegrationsKit::setDisconnect(sheet, m->busy(), [this, conn] { m->disconnectFrom(conn); });
    sheet->show();
    return sheet;
}

QWidget *MAIConnect::roles()
{
    // The texts are plain pointers to literals, which live as long as the program;
    // QString::fromUtf16 reads each up to its closing zero.
    struct Area
    {
        bool on;
        const char16_t *label;
        const char16_t *text;
    };
    const auto &b = BusinessStore::of(app).business();
    // The order here is the order on the sheet. The clinic entry tests b first, so with no
    // business loaded that area counts as off.
    const Area areas[] = {
        {BusinessStore::of(app).rentalsOn(), u"שוכרים:", u"חודשים, צ׳קים, חיובים ובניינים"},
        {BusinessStore::of(app).lawyersOn(), u"תיקים:", u"שעות, שעון, אגרות, פיקדון וחיוב"},
        {b && b->clinicsOn, u"קליניקה:", u"מטופלים, פגישות, כרטיסיות וסגירת חודש"},
    };
    QWidget *w = Kit::column(AI.rightsGap);
    w->setObjectName(QStringLiteral("roles"));
    bool any = false;
    for (const Area &a : areas) {
        if (!a.on)
            continue;
        any = true;
        w->layout()->addWidget(aiRole(true, QString::fromUtf16(a.text), QString::fromUtf16(a.label)));
    }
    // With no area on, one crossed line says that documents can be neither deleted nor cancelled.
    // With at least one, that line is split: deletion gets a tick, subject to approval, and
    // cancelling keeps the cross. Rentals and clinics on therefore give four lines, two for the
    // areas and two for these rules.
    if (!any) {
        w->layout()->addWidget(aiRole(false, QStringLiteral("מחיקה וביטול מסמכים")));
        return w;
    }
    w->layout()->addWidget(aiRole(true, QStringLiteral("מחיקה, רק אחרי אישור ב-Pelvo")));
    w->layout()->addWidget(aiRole(false, QStringLiteral("ביטול מסמכים")));
    return w;
}
