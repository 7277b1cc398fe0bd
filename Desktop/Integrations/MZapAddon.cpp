/*
 * Shows the automation page from the state of a ZapModel and turns clicks back into calls on that
 * model. Showing the page loads the model, and each change signal leads to redraw(), which
 * compares a text key of what is on screen with one of the new state and rebuilds the page only if
 * they differ. The details sheet has its own key and is handled apart, so opening it or a busy
 * spell leaves the page's widgets alone. Clicks and the sheet's close never touch the widgets
 * directly: they go to the model, and the screen follows from what the model then reports.
 */
#include "Desktop/Integrations/MZapAddon.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/integrations/ZapModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Integrations/IntegrationsKit.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ZapStyle
{
    Type::Face intro = Type::callout;
    Type::Face example = Type::callout;
    Type::Face result = Type::callout.at(Type::SEMIBOLD);
    Type::Face name = Type::body.at(Type::SEMIBOLD);
    Type::Face line = Type::footnote;
    Type::Face hint = Type::caption;
    Type::Face letter = Type::title.at(Type::BOLD);
    int gap = 14;
    qreal sheetWidth = 440;
    int mark = 40;
    qreal markRadius = 11;
    qreal cardRadius = 12;
    int introBelow = 22;             // the page's intro over the boxes
    int kvPadH = 14;                 // a line of the sheet's card, inside the card's edge
    int kvV = 11;
    int kvGap = 8;
    int exampleV = 12;               // over and under an example
    int exampleGap = 10;             // between a trigger, its arrow and its result
    int linksTop = 8;                // the links under the examples
    int linksGap = 10;               // between the buttons and their hint
    int buttonGap = 8;
    int noteTop = 4;                 // the note of an empty box under its head
    int rowV = 11;                   // over and under a connection's row
    int rowGap = 12;                 // between a row's mark, texts and chevron
    int nameGap = 2;                 // between a row's name and its lines
    int sheetTop = 14;               // the sheet's card under its title and over its action
    int sheetBottom = 4;
    qreal chevron = 14; // an example's chevron
};

const ZapStyle ZAP;

// One example as two string literals. They live as long as the program, so bare pointers are
// enough, and each must end in a zero for QString::fromUtf16 to find its length.
struct ZapExample
{
    const char16_t *trigger;
    const char16_t *result;
};

const ZapExample ZAP_EXAMPLES[] = {
    {u"תשלום ב-PayPal", u"חשבונית מס קבלה"},
    {u"טופס באתר", u"לקוח חדש ב-Pelvo"},
    {u"מסמך חדש ב-Pelvo", u"שורה ב-Google Sheets"},
    {u"מסמך חדש ב-Pelvo", u"הודעה בסלאק"},
};

// The platform's letter tile: "M" on Make's purple, "Z" on Zapier's orange.
class ZapMark : public QWidget
{
public:
    // The letter is worked out once from the app's name and then decides both the drawing and the
    // tile's colour.
    explicit ZapMark(const QString &app, QWidget *parent = nullptr) : QWidget(parent), letter(ZapTexts::markLetter(app))
    {
        setFixedSize(ZAP.mark, ZAP.mark);
        setObjectName(QStringLiteral("mark:") + letter);
    }

protected:
    // Only the letter "M" gets the Make tile; any other letter falls to the second colour. The
    // colours are resolved with now() on each paint, so a repaint picks up the current palette.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box(rect());
        p.fillPath(Kit::rounded(box, ZAP.markRadius), (letter == u"M" ? W::makeTile() : W::c().markZapInk).now());
        p.setPen(W::c().white.now());
        p.setFont(Kit::font(ZAP.letter));
        p.drawText(box, Qt::AlignCenter, letter);
    }

private:
    QString letter;
};

// A connection's row: the whole row is the button, the row hover behind it.
class ZapRow : public MHandButton
{
public:
    // Grows to the full width of the box, so that the click area and the hover cover the whole row
    // and not just its texts.
    ZapRow()
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        hoverRow(this, 0, W::c().rowPress);
    }

protected:
    // Left empty on purpose to the eye: whatever the base button would paint is kept out, and the
    // child widgets laid inside the row draw its content.
    void paintEvent(QPaintEvent *) override {}
};

// A rule with the box's side margins, so it starts and ends in line with the texts above and below
// it.
QWidget *zapLine()
{
    auto *line = new MRowLine;
    line->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, 0);
    return line;
}

// A line of the details card: the label leads, and the stretch between pushes the value to the
// trailing edge. The given name marks the whole line, while the value inside is named "value" in
// each of them.
QWidget *zapKv(const QString &label, const QString &value, const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(ZAP.kvPadH, ZAP.kvV, ZAP.kvPadH, ZAP.kvV);
    row->setSpacing(ZAP.kvGap);
    row->addWidget(Kit::text(label, ZAP.line, W::c().sub));
    row->addStretch(1);
    auto *v = Kit::text(value, ZAP.line.at(Type::MEDIUM), W::c().ink, {.verbatim = true});
    v->setObjectName(QStringLiteral("value"));
    v->setAlign(MText::Align::Trailing);
    row->addWidget(v);
    return w;
}

} // namespace

MZapAddon::MZapAddon(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new ZapModel(app))
{
    setObjectName(QStringLiteral("MZapAddon"));
    // The page has to exist before the signal is connected and before the first redraw(), since
    // redraw() reads it at once. That first drawing normally has no state yet and shows the
    // loading note.
    page = IntegrationsKit::framePage(this, router, QStringLiteral("Zapier ו-Make"));
    connect(m.get(), &ZapModel::changed, this, &MZapAddon::redraw);
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] {
        // The key is made of data and does not change with the language, so it is emptied to force
        // a rebuild. A real key holds at least a "|", so it can never equal the emptied one.
        pageShown.clear();
        redraw();
    });
}

MZapAddon::~MZapAddon()
{
    // The model may still signal while the members are being torn down; cutting the connection
    // first keeps redraw() from running on a half-destroyed widget.
    m->disconnect(this);
}

// Loads on each show and not only the first, so coming back to the page asks for the connections
// again.
void MZapAddon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// Rebuilds the page only when something visible on it has changed, then lets the sheet decide for
// itself.
void MZapAddon::redraw()
{
    // The key starts with the error and whether there is a state: "|0" while loading without an
    // error, "|1" once a state without an error is in. The addresses and the shown fields of each
    // connection are added below, so a new field shown in a row has to be added here too, or its
    // change will not be drawn.
    QString now = m->err().value_or(QString()) + u'|' + QString::number(m->state().has_value());
    if (const auto &st = m->state()) {
        now += st->zapierUrl + u'|' + st->makeUrl;
        for (const ZapConnection &c : st->list)
            now += u'|' + c.id + c.app + c.userName + c.createdAt.value_or(QString()) + c.lastAction.value_or(QString())
                   + c.lastActionAt.value_or(QString());
    }
    // The second test covers a page that has no content, which is filled even if the key is the
    // same.
    if (now != pageShown || !page->content()) {
        pageShown = now;
        page->setContent(content());
    }
    // Runs even when the page was left alone, because the opened connection and the busy flag are
    // not part of the page's key.
    syncSheet();
}

// The two boxes share the width equally, and the top alignment lets each keep its own height
// instead of stretching to the taller one.
QWidget *MZapAddon::content()
{
    QWidget *w = Kit::column(0);
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    col->addWidget(Kit::text(QStringLiteral("מחברים את Pelvo לאלפי אפליקציות, בלי מתכנת. כמה דוגמאות:"), ZAP.intro, W::c().sub,
                             {.lines = 0}));
    col->addSpacing(ZAP.introBelow);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(ZAP.gap);
    boxes->addWidget(examples(), 1, Qt::AlignTop);
    boxes->addWidget(connections(), 1, Qt::AlignTop);
    col->addLayout(boxes);
    col->addStretch(1);
    return w;
}

QWidget *MZapAddon::examples()
{
    auto *box = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::blue().tint, MTint::blue().wash);
    box->setObjectName(QStringLiteral("examples"));
    // This box has no head, so rules go only between examples: four examples get three rules. The
    // connections box does have a head and puts a rule before its first row as well.
    bool first = true;
    for (const ZapExample &e : ZAP_EXAMPLES) {
        if (!first)
            box->addContent(zapLine());
        first = false;
        auto *w = new QWidget;
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(KitSizes::boxSide, ZAP.exampleV, KitSizes::boxSide, ZAP.exampleV);
        row->setSpacing(ZAP.exampleGap);
        row->addWidget(Kit::text(QString::fromUtf16(e.trigger), ZAP.example, W::c().ink));
        // From the trigger to its result, in the reading direction.
        // A drawn arrow, which a reader does not say as a symbol between the two.
        row->addWidget(new MMark(Kit::Symbol::ArrowForward, ZAP.example.px, W::c().sub, w));
        row->addWidget(Kit::text(QString::fromUtf16(e.result), ZAP.result, W::c().ink));
        row->addStretch(1);
        box->addContent(w);
    }
    // With no state yet, or with both addresses empty, the box ends after the examples, without
    // buttons or hint.
    const auto &st = m->state();
    if (!st || (st->zapierUrl.isEmpty() && st->makeUrl.isEmpty()))
        return box;
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("links"));
    auto *col = new QVBoxLayout(foot);
    col->setContentsMargins(KitSizes::boxSide, ZAP.linksTop, KitSizes::boxSide, KitSizes::boxSide);
    col->setSpacing(ZAP.linksGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ZAP.buttonGap);
    // Only an https address with a host makes a button: anything else would open nothing.
    if (WebOpen::httpsUrl(st->zapierUrl)) {
        // The address is copied into the click handler, as the model's state may have been
        // replaced by the time of the click.
        const QString url = st->zapierUrl;
        auto *zapier = new MBtn(QStringLiteral("פתיחה ב-Zapier"), MBtnKind::blue, [url] { WebOpen::https(url); });
        zapier->setObjectName(QStringLiteral("openZapier"));
        buttons->addWidget(zapier);
    }
    if (WebOpen::httpsUrl(st->makeUrl)) {
        const QString url = st->makeUrl;
        auto *make = new MBtn(QStringLiteral("פתיחה ב-Make"), MBtnKind::grey, [url] { WebOpen::https(url); });
        make->setObjectName(QStringLiteral("openMake"));
        buttons->addWidget(make);
    }
    buttons->addStretch(1);
    col->addLayout(buttons);
    col->addWidget(Kit::text(QStringLiteral("ב-Zapier או ב-Make מתחברים עם חשבון Pelvo, ובוחרים את העסק."), ZAP.hint, W::c().sub,
                             {.lines = 0}));
    box->addContent(foot);
    return box;
}

// Lists one row for each connection, or a single note in their place. The note has three forms:
// the error or the loading text while there is no state, and the invitation to connect once a
// loaded state has an empty list.
QWidget *MZapAddon::connections()
{
    auto *box = new MGroupBox(QStringLiteral("חיבורים פעילים"), std::nullopt, Icons::BxLink(), MTint::blue().tint,
                           MTint::blue().wash);
    box->setObjectName(QStringLiteral("connections"));
    const auto &st = m->state();
    if (!st || st->list.isEmpty()) {
        const QString text = !st ? m->err().value_or(I18n::t(QStringLiteral("טוענים את החיבורים…")))
                                 : I18n::t(QStringLiteral("עוד אין חיבורים. אחרי ההתחברות ב-Zapier או ב-Make הם יופיעו כאן."));
        // The text was already translated above, or is the model's error, so it is passed as
        // verbatim and not looked up again.
        auto *note = Kit::text(text, ZAP.line, W::c().sub, {.verbatim = true, .lines = 0});
        note->setObjectName(QStringLiteral("note"));
        auto *holder = new QWidget;
        auto *in = new QHBoxLayout(holder);
        in->setContentsMargins(KitSizes::boxSide, ZAP.noteTop, KitSizes::boxSide, KitSizes::boxSide);
        in->addWidget(note);
        box->addContent(holder);
        return box;
    }
    for (const ZapConnection &c : st->list) {
        box->addContent(zapLine());
        box->addContent(row(c));
    }
    return box;
}

// Lays the tile, the three lines of text and the chevron inside one button. The texts take the
// spare width, which keeps the chevron at the trailing edge.
QWidget *MZapAddon::row(const ZapConnection &c)
{
    auto *btn = new ZapRow;
    btn->setObjectName(QStringLiteral("conn:") + c.id);
    auto *line = new QHBoxLayout(btn);
    line->setContentsMargins(KitSizes::boxSide, ZAP.rowV, KitSizes::boxSide, ZAP.rowV);
    line->setSpacing(ZAP.rowGap);
    line->addWidget(new ZapMark(c.app));
    QWidget *texts = Kit::column(ZAP.nameGap);
    texts->layout()->addWidget(Kit::text(c.app, ZAP.name, W::c().ink, {.verbatim = true}));
    auto *who = Kit::text(ZapTexts::who(c), ZAP.line, W::c().sub, {.verbatim = true});
    who->setObjectName(QStringLiteral("who"));
    texts->layout()->addWidget(who);
    auto *last = Kit::text(ZapTexts::lastLine(c, israelToday()), ZAP.line, W::c().sub, {.verbatim = true});
    last->setObjectName(QStringLiteral("last"));
    texts->layout()->addWidget(last);
    line->addWidget(texts, 1);
    line->addWidget(new MIcon(Icons::ChevronForward(), ZAP.chevron, W::c().iconSoft));
    // The connection is copied, as the reference points into the model's list and a later load may
    // replace that list while the row is still on screen.
    const ZapConnection conn = c;
    connect(btn, &MHandButton::clicked, this, [this, conn] { m->open(conn); });
    return btn;
}

// Makes the sheet match the model's opened connection. The key joins the id and the busy flag, so
// when work starts on connection "c1" it goes from "c1|0" to "c1|1" and the sheet is built again
// with its button in the new state.
void MZapAddon::syncSheet()
{
    const auto &c = m->opened();
    QString now;
    if (c)
        now = c->id + u'|' + QString::number(m->busy());
    // Nothing to do when nothing is open and nothing was, or when the same sheet is still alive.
    // An unchanged key whose sheet is gone goes on and builds it again, which the QPointer makes
    // visible by turning null.
    if (now == sheetShown && (now.isEmpty() || sheet))
        return;
    sheetShown = now;
    Kit::dispose(sheet.data());
    sheet = c ? connSheet(*c) : nullptr;
}

MSheet *MZapAddon::connSheet(const ZapConnection &c)
{
    // Closing only tells the model; the sheet is removed by syncSheet() once the model reports no
    // opened connection.
    auto *s = new MSheet(c.app, ZAP.sheetWidth, [this] { m->close(); }, this);
    s->setObjectName(QStringLiteral("connSheet"));
    // The title is the app's name, which is data, so it is kept from being translated.
    s->titleText()->setVerbatim(true);
    auto *card = new MFillBox(W::c().soft, ZAP.cardRadius);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(zapKv(QStringLiteral("חיבר"), c.userName.isEmpty() ? QStringLiteral("—") : c.userName, QStringLiteral("who")));
    col->addWidget(new MRowLine);
    col->addWidget(zapKv(QStringLiteral("מאז"), heDate(c.createdAt), QStringLiteral("since")));
    col->addWidget(new MRowLine);
    col->addWidget(zapKv(QStringLiteral("פעולה אחרונה"), ZapTexts::action(c.lastAction), QStringLiteral("action")));
    // The time line and its rule are left out together when there is no last action time, so the
    // card does not end in a bare rule.
    if (c.lastActionAt) {
        col->addWidget(new MRowLine);
        col->addWidget(zapKv(QStringLiteral("מתי"), mailWhen(*c.lastActionAt, israelToday()), QStringLiteral("when")));
    }
    auto *body = new QWidget;
    auto *holder = new QVBoxLayout(body);
    holder->setContentsMargins(0, ZAP.sheetTop, 0, ZAP.sheetBottom);
    holder->addWidget(card);
    s->addContent(body);
    // A copy again: the reference comes from the model's opened connection, which may change
    // before the button is pressed. The busy flag passed below is read only now, which is why it
    // is part of the sheet's key.
    const ZapConnection conn = c;
    IntegrationsKit::setDisconnect(s, m->busy(), [this, conn] { m->disconnectFrom(conn); });
    s->show();
    return s;
}
