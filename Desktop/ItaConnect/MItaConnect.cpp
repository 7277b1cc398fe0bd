/*
 * Shows the state of the tax authority connection and runs the authorisation flow in a web view
 * laid over the page. The ItaConnectModel drives both: each change signal rebuilds the page's
 * content from the model's kind and consent, and then opens, keeps or closes the overlay according
 * to the model's address. Buttons, the Escape key and the web view's events only call the model,
 * so the overlay goes away when the model drops its address. The overlay sits outside the page's
 * content, so a rebuild of the page does not interrupt a flow that is under way.
 */
#include "Desktop/ItaConnect/MItaConnect.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/itaconnect/ItaConnectLogic.h"
#include "Core/ui/itaconnect/ItaConnectModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/ItaConnect/MBoxNote.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Security/MBoxKv.h"
#include "Desktop/Security/MBoxPara.h"
#include "Desktop/Security/MChip.h"
#include "Desktop/Security/MSecLine.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace L = ItaConnectLogic;

namespace {

struct ItaStyle
{
    Type::Face intro = Type::callout;
    Type::Face fact = Type::label.at(Type::SEMIBOLD);
    Type::Face stepNumber{11.475, Type::BOLD};
    Type::Face stepText = Type::label;
    Type::Face overlayTitle = Type::headline.at(Type::HEAVY);
    Type::Face overlayFail = Type::caption;
    int columnMax = 760;
    int columnAbove = 14;
    int gap = 12;
    int side = 16;
    qreal stepCircle = 26;
    int panelWidth = 460;
    int panelPad = 14;
    qreal panelRadius = 16;
    int boxTop = 2;       // a box's content under its head
    int stepsBelow = 14;  // under the connection steps
    int stepTextTop = 2;  // a step's text down to its number's middle
    int panelHeadGap = 10;
};
const ItaStyle ITA;

// A plain widget with a vertical layout and no margins. box() counts on that layout being a
// QVBoxLayout.
QWidget *column(int spacing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

// The cast is unchecked, so only pass widgets made by column().
QVBoxLayout *box(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

// Numbers and dates are laid out left to right even on a right-to-left page, so their digits and
// signs keep their order.
MText *fact(const QString &value)
{
    MText *t = Kit::text(value, ITA.fact, W::c().ink, {.verbatim = true});
    t->setLayoutDirection(Qt::LeftToRight);
    return t;
}

// The step's number in a filled circle.
class StepNumber : public QWidget
{
public:
    explicit StepNumber(int n) : number(QString::number(n)) { setFixedSize(int(ITA.stepCircle), int(ITA.stepCircle)); }

protected:
    // Paints the circle over the widget's whole square and centres the number in the same
    // rectangle, so the two stay concentric.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().chosenFill));
        p.drawEllipse(QRectF(rect()));
        p.setFont(Kit::font(ITA.stepNumber));
        p.setPen(QColor(W::c().accent));
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, number);
    }

private:
    QString number;
};

// The dimmed layer over the page with the overlay's panel in its middle.
class Overlay : public QWidget
{
public:
    // Mouse events that nothing in the layer handles stop here instead of passing on to the page
    // beneath, which is the layer's parent.
    explicit Overlay(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_NoMousePropagation); }
    // Null until openOverlay() sets it; place() does nothing before that.
    QWidget *panel = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().sheetScrim.now());
    }
    // Places the panel again whenever the layer changes size, which it does together with the
    // page.
    void resizeEvent(QResizeEvent *) override { place(); }

public:
    // The panel at the middle, as high as its content now.
    void place()
    {
        if (!panel)
            return;
        // Leaves at least 12 on each side: a layer 400 wide gives a panel of 376, while one 1000
        // wide gives the full 460, starting at 270.
        const int w = std::min(ITA.panelWidth, width() - 24);
        // heightForWidth() answers -1 when the content has no height that depends on its width, so
        // the minimum height serves as the floor. The layer's height less 24 is the ceiling.
        const int h = std::min(std::max(panel->heightForWidth(w), panel->minimumSizeHint().height()), height() - 24);
        panel->setGeometry(QRect(QPoint((width() - w) / 2, (height() - h) / 2), QSize(w, h)));
        // A mask also clips the children, so the web view cannot paint over the rounded corners.
        // It depends on the size and is set again after each new geometry.
        panel->setMask(QRegion(Kit::rounded(QRectF(panel->rect()), ITA.panelRadius).toFillPolygon().toPolygon()));
    }
};

} // namespace

// The page is made before the signal is connected and before the first redraw(), which fills it
// with whatever the new model answers.
MItaConnect::MItaConnect(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new ItaConnectModel(app))
{
    setObjectName(QStringLiteral("MItaConnect"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::itaconnect).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);
    connect(m.get(), &ItaConnectModel::changed, this, &MItaConnect::redraw);
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MItaConnect::~MItaConnect()
{
    // Stops the model's signals before the members go, so that redraw() is not called on a widget
    // that is being destroyed.
    m->disconnect(this);
}

// Null when no overlay is open, so callers have to test it. The same holds for overlayButton().
MItaWebView *MItaConnect::webView() const
{
    return web.data();
}

MBtn *MItaConnect::overlayButton() const
{
    return closer.data();
}

// Asks for the connection's state each time the page is shown, as it may have changed since the
// last time.
void MItaConnect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// The layer is in no layout, so it has to be given the new size by hand; its own resize then
// centres the panel.
void MItaConnect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (layer)
        layer->setGeometry(rect());
}

// Builds the content anew on each change without comparing, then brings the overlay in line. No
// widget inside the content may be kept from one change to the next.
void MItaConnect::redraw()
{
    page->setContent(content());
    syncOverlay();
}

// Stacks the intro, the status box, up to two notes and, for some kinds, the facts box, in a
// column of limited width.
QWidget *MItaConnect::content()
{
    QWidget *w = column(0);
    box(w)->addWidget(Kit::text(QStringLiteral("נדרש לקבלת מספר הקצאה לחשבוניות מעל סף הדיווח"), ITA.intro, W::c().sub,
                                {.lines = 0}));
    box(w)->addSpacing(ITA.columnAbove);
    QWidget *col = column(ITA.gap);
    col->setMaximumWidth(ITA.columnMax);
    box(col)->addWidget(statusBox());
    const std::optional<Consent> &c = m->consent();
    // The consent is read here without a test of its own, so canConnect() must be true only once
    // there is one.
    if (m->canConnect() && !c->connected) {
        auto *note = new MBoxNote(QStringLiteral("אם אתם מחוברים כרגע דרך מערכת אחרת, רשות המיסים תסרב לחיבור ותציג לכם מספר טלפון."),
                                  QStringLiteral("שיחה קולית קצרה עם רשות המיסים תפתור את זה. עונים שם מיד."), false);
        note->setObjectName(QStringLiteral("otherSystemNote"));
        box(col)->addWidget(note);
    }
    // An empty error text counts as no error, so the note does not appear with a lead-in and
    // nothing after it.
    if (c && c->lastError && !c->lastError->isEmpty()) {
        auto *note = new MBoxNote(QStringLiteral("שגיאה אחרונה"), *c->lastError, true);
        note->setObjectName(QStringLiteral("lastErrorNote"));
        box(col)->addWidget(note);
    }
    // These are the kinds whose status box does not list the tax id and the threshold itself. For
    // "ok" and "soon" the status box has them, so they are not shown twice.
    const QString kind = m->kind();
    if (kind == u"fail" || kind == u"na" || kind == u"none" || kind == u"expired")
        box(col)->addWidget(factsBox());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The column takes the width first, up to its limit, and the empty stretch gets the rest: of
    // 1000 the column takes 760 and 240 stay free.
    row->addWidget(col, 1);
    row->addStretch(0);
    box(w)->addLayout(row);
    box(w)->addStretch(1);
    return w;
}

// Everything here follows from the kind: the colours, the chip, the reason, the steps, the facts
// and the action rows. Two groups recur, green for "ok" and "soon" and red for "none" and
// "expired"; any other kind is grey and has no chip.
QWidget *MItaConnect::statusBox()
{
    const QString kind = m->kind();
    const std::optional<Consent> &c = m->consent();
    const bool green = kind == u"ok" || kind == u"soon";
    const bool red = kind == u"none" || kind == u"expired";
    const Color tint = green ? MTint::green().tint : red ? MTint::red().tint : SecKit::TINT_GREY().icon;
    const Color wash = green ? MTint::green().wash : red ? MTint::red().wash : SecKit::TINT_GREY().wash;
    // Stays null for the grey kinds and is passed to the box as null. "soon" has a waiting chip in
    // a green box, as the connection still works.
    MChip *chip = nullptr;
    if (kind == u"ok")
        chip = new MChip(QStringLiteral("מחובר"), MChipTone::own);
    else if (kind == u"soon")
        chip = new MChip(QStringLiteral("יפוג בקרוב"), MChipTone::wait);
    else if (red)
        chip = new MChip(QStringLiteral("לא מחובר"), MChipTone::wait);
    if (chip)
        chip->setObjectName(QStringLiteral("itaChip"));
    auto *status = new MGroupBox(QStringLiteral("רשות המיסים"), L::sub(kind, c), Icons::BxGov(), tint, wash, nullptr, chip);
    status->setObjectName(QStringLiteral("itaBox"));
    // The reason is optional, and its paragraph is added only if there is one. It may also come
    // from a failed load, which is why the load error is passed along.
    if (const auto why = L::why(kind, c, m->loadError())) {
        auto *para = new MBoxPara(I18n::t(*why), 0);
        para->setObjectName(QStringLiteral("itaWhy"));
        status->addContent(para);
    }
    if (kind == u"none")
        status->addContent(steps());
    // The large button belongs to the red kinds only; "soon" gets a renewal row further down. Its
    // words depend on the consent's status: with one it offers a renewal, without one a first
    // connection.
    if (m->canConnect() && red) {
        auto *connectBtn = new MBtn(c->status ? QStringLiteral("חידוש ההרשאה") : QStringLiteral("התחברות לרשות המיסים"),
                                    MBtnKind::blue, [this] { m->start(); });
        connectBtn->setObjectName(QStringLiteral("itaConnect"));
        connectBtn->setWide(true);
        connectBtn->setBusy(m->busy());
        QWidget *holder = column(0);
        box(holder)->setContentsMargins(ITA.side, ITA.boxTop, ITA.side, ITA.side);
        box(holder)->addWidget(connectBtn);
        status->addContent(holder);
    }
    // The business and the catalogue may not be there yet. An empty optional is passed then, and
    // the text helpers choose the words for it, so no line disappears.
    const QString taxId = L::taxIdText(BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->taxId) : std::nullopt);
    const QString threshold = L::thresholdText(BusinessStore::of(app).catalog() ? BusinessStore::of(app).catalog()->threshold : std::nullopt);
    if (green) {
        status->addContent(new MSecLine(true));
        status->addContent(new MBoxKv(QStringLiteral("מספר עוסק"), fact(taxId)));
        status->addContent(new MSecLine(true));
        status->addContent(new MBoxKv(QStringLiteral("סף מספר הקצאה"), fact(threshold)));
        status->addContent(new MSecLine(true));
        MText *last = fact(L::checkedText(m->checked()));
        last->setObjectName(QStringLiteral("itaChecked"));
        status->addContent(new MBoxKv(QStringLiteral("בדיקה אחרונה"), last));
        // Shown only for a sandbox connection, with its own rule, so the facts otherwise end with
        // the last check.
        if (c->sandbox) {
            status->addContent(new MSecLine(true));
            status->addContent(new MBoxKv(QStringLiteral("סביבה"),
                                          Kit::text(QStringLiteral("ניסיון (sandbox)"), ITA.fact, W::c().ink)));
        }
    }
    // Adds an action row with its rule above it. The rows stay in place but are disabled while the
    // model is busy, so a second action cannot be started from them. The lambda captures by
    // reference and is only used inside this method.
    const auto addRow = [&](const QString &title, const IconDef &icon, bool crit, std::function<void()> action,
                            const char *name) {
        status->addContent(new MSecLine(false));
        auto *row = new MGroupAction(title, icon, crit, std::move(action));
        row->setObjectName(QLatin1String(name));
        row->setEnabled(!m->busy());
        status->addContent(row);
    };
    // The three rows are decided separately and can appear together: renewing for "soon", checking
    // for a live connection, and disconnecting for a consent with a status if the user also has
    // the right to it.
    if (m->canConnect() && kind == u"soon")
        addRow(QStringLiteral("חידוש ההרשאה"), Icons::BxRefresh(), false, [this] { m->start(); }, "itaRenew");
    if (c && c->connected)
        addRow(QStringLiteral("בדיקת חיבור"), Icons::BxRefresh(), false, [this] { m->check(); }, "itaCheck");
    if (c && c->status && m->hasItaRight())
        addRow(QStringLiteral("ניתוק"), Icons::BxMinus(), true, [this] { disconnectAsked(); }, "itaDisconnect");
    return status;
}

// Lists the connection steps, numbered from 1 while the index runs from 0. The number keeps its
// size at the top of the row and the text takes the rest of the width, so a long step wraps beside
// its number and not under it.
QWidget *MItaConnect::steps()
{
    QWidget *list = column(ITA.gap);
    list->setObjectName(QStringLiteral("itaSteps"));
    box(list)->setContentsMargins(ITA.side, ITA.boxTop, ITA.side, ITA.stepsBelow);
    for (int i = 0; i < L::CONNECT_STEPS.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ITA.gap);
        row->addWidget(new StepNumber(i + 1), 0, Qt::AlignTop);
        MText *text = Kit::text(L::CONNECT_STEPS[i], ITA.stepText, W::c().ink, {.lines = 0});
        text->setContentsMargins(0, ITA.stepTextTop, 0, 0);
        row->addWidget(text, 1, Qt::AlignTop);
        box(list)->addLayout(row);
    }
    return list;
}

// The tax id and the threshold in a box without a head, for the kinds whose status box leaves them
// out.
QWidget *MItaConnect::factsBox()
{
    auto *facts = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, W::c().check, W::c().soft);
    facts->setObjectName(QStringLiteral("itaFacts"));
    facts->addContent(new MBoxKv(QStringLiteral("מספר עוסק"),
                                 fact(L::taxIdText(BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->taxId)
                                                                  : std::nullopt))));
    facts->addContent(new MSecLine(true));
    facts->addContent(new MBoxKv(QStringLiteral("סף מספר הקצאה"),
                                 fact(L::thresholdText(BusinessStore::of(app).catalog() ? BusinessStore::of(app).catalog()->threshold : std::nullopt))));
    return facts;
}

// Asks before disconnecting. Busy is tested twice, now and again on the answer, because other work
// may have started while the question was open.
void MItaConnect::disconnectAsked()
{
    if (m->busy())
        return;
    MConfirm::ask(this, QStringLiteral("לנתק את העסק מרשות המיסים?"),
                  QStringLiteral("האסימונים יימחקו מיד. ההרשאה עצמה רשומה באתר הרשות עד שתפוג, ואפשר לבטל אותה שם."),
                  [this] {
                      if (!m->busy())
                          m->disconnectIta();
                  });
}

// Brings the overlay in line with the model's address. No address closes it, a new or different
// one opens it afresh, and the same address leaves the running page alone, so a change signal in
// the middle of the flow does not reload it.
void MItaConnect::syncOverlay()
{
    const std::optional<QString> &url = m->url();
    if (!url) {
        if (layer)
            closeOverlay();
        return;
    }
    if (!layer || shownUrl != *url)
        openOverlay(*url);
    // Both kinds of failure count, the model's own and one the web view reported, since after
    // either the button ends the flow instead of breaking it off.
    if (closer)
        closer->setTitle(m->failed() || openFailed ? QStringLiteral("סיום") : QStringLiteral("סגירה"));
}

// Builds the layer, its head and the web view, and records the address so that syncOverlay() can
// recognise it later.
void MItaConnect::openOverlay(const QString &url)
{
    // An overlay for an earlier address is removed first, and its children, the old web view among
    // them, go with it. The failure flag belonged to that page and starts again from false.
    delete layer;
    openFailed = false;
    shownUrl = url;
    auto *over = new Overlay(this);
    over->setObjectName(QStringLiteral("itaOverlay"));
    auto *panel = new QWidget(over);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, W::c().card.now());
    panel->setPalette(pal);
    over->panel = panel;
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(ITA.panelPad, ITA.panelPad, ITA.panelPad, ITA.panelPad);
    head->setSpacing(ITA.panelHeadGap);
    head->addWidget(Kit::text(QStringLiteral("רשות המיסים"), ITA.overlayTitle, W::c().ink));
    // The words of a page that could not be opened, beside the way out.
    MText *fail = Kit::text(QStringLiteral("לא הצלחנו לפתוח את דף ההרשאה של רשות המיסים."), ITA.overlayFail,
                            W::c().danger, {.lines = 0});
    fail->setObjectName(QStringLiteral("itaOpenFailed"));
    // Hidden at first, so it takes no room in the head until a failure shows it.
    fail->hide();
    failNote = fail;
    head->addWidget(fail, 1);
    head->addStretch(0);
    // Like Escape and the web view's own close, this only tells the model; the overlay is taken
    // down by syncOverlay() when the address is gone.
    auto *close = new MBtn(QStringLiteral("סגירה"), MBtnKind::grey, [this] { m->closeOverlay(); });
    close->setObjectName(QStringLiteral("itaClose"));
    close->setSmall(true);
    closer = close;
    head->addWidget(close);
    v->addLayout(head);
    const AppModel::WebSession session = app.webSession();
    // The view gets the session's server and cookie along with the address, and reports each
    // finished page to the model, which decides what it means for the flow.
    auto *view = new MItaWebView(url, session.server, session.cookie,
                                 [this](std::optional<QString> at, std::optional<QString> ita) { m->pageFinished(at, ita); });
    web = view;
    connect(view, &MItaWebView::closedByUser, this, [this] { m->closeOverlay(); });
    // The window that could not be opened, or a page of the flow that did not
    // load: said beside the way out instead of a blank panel.
    const auto failedNow = [this] {
        // The failure is remembered as well as shown, because a later redraw() sets the button's
        // title again and would otherwise put the closing word back.
        openFailed = true;
        if (failNote)
            failNote->show();
        if (closer)
            closer->setTitle(QStringLiteral("סיום"));
        // The note that has just appeared can change the height the panel needs, so the panel is
        // measured and centred again.
        if (auto *over = static_cast<Overlay *>(layer.data()))
            over->place();
    };
    connect(view, &MItaWebView::openFailed, this, failedNow);
    connect(view, &MItaWebView::pageFailed, this, failedNow);
    v->addWidget(view, 1);
    // Works only while the focus is in the layer or one of its children, so Escape elsewhere is
    // not taken. The focus given to the view at the end makes it work from the start.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), over, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { m->closeOverlay(); });
    // From here on the layer counts as open: resizes reach it, and syncOverlay() no longer builds
    // one for this address.
    layer = over;
    over->setGeometry(rect());
    over->show();
    // The layer is a sibling of the page, so it is raised to lie above it.
    over->raise();
    view->setFocus(Qt::OtherFocusReason);
}

// Deletes the layer with all it holds and forgets its address and failure. The other methods test
// layer, closer and failNote afterwards, so these have to turn null by themselves when their
// widgets go. The focus was usually inside the layer and is handed back to this widget.
void MItaConnect::closeOverlay()
{
    delete layer;
    shownUrl.clear();
    openFailed = false;
    setFocus(Qt::OtherFocusReason);
}
