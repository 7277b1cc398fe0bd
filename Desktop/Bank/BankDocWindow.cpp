#include "Desktop/Bank/BankDocWindow.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/bank/BankDocModel.h"
#include "Core/ui/bank/BankDocRules.h"
#include "Core/ui/bank/BankRules.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Bank/BankWidgets.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMargins>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct DocWindowStyle
{
    qreal width = 520;
    int pad = 22;
    Type::Face title = Type::title;
    Type::Face summary = Type::small.at(Type::REGULAR);
    Type::Face amount = Type::headline.at(Type::BOLD);
    Type::Face label = Type::caption.at(Type::SEMIBOLD);
    Type::Face empty = Type::callout;
    Type::Face name = Type::control;
    Type::Face detail = Type::fine;
    Type::Face why{10.285, 400};
    Type::Face typeFace = Type::callout.at(Type::SEMIBOLD);
    Type::Face hint = Type::fine;
    Type::Face remember = Type::small;
    int listMax = 232;
    qreal formReserve = 190;
    int titleTop = 18;       // over the title
    int titleBelow = 4;
    QMargins stripInner{14, 10, 14, 10}; // inside the transaction's strip
    int stripGap = 12;       // between the strip's summary and its amount
    int amountBefore = 8;    // before the amount, beyond the strip's gap
    int stripAbove = 8;
    int stripBelow = 4;
    int labelAbove = 14;     // over a part of the form's label
    int labelBelow = 6;
    int listAbove = 8;       // between the search field and the clients
    int emptyPad = 12;       // around the line that no client was found
    QMargins clientPad{12, 9, 12, 9}; // inside a client's row
    int clientGap = 10;      // between a client's texts and the reason it is suggested
    int clientLines = 1;     // between a client's name and its details, and the remember row's lines
    int nameGap = 6;         // between a client's name and its pill
    int whyGap = 3;          // between the reason's tick and its words
    int typesGap = 8;        // between the document types
    QMargins typePad{10, 10, 10, 12}; // inside a document type's button
    int hintAbove = 7;       // between the types and their hint
    int rememberAbove = 12;
    QMargins rememberPad{12, 10, 12, 12};
    int rememberGap = 10;    // between the remember row's texts and its switch
    int switchBefore = 8;    // before the switch, beyond the row's gap
    int formBelow = 2;       // under the remember row, inside the scroll
    int buttonsTop = 16;
    int buttonsBottom = 18;
    int buttonsGap = 8;
    Color muted = W::c().muted;
    Color picked = W::c().tintGreenWash;
    Color hover = W::c().hover;
    Color reason = W::c().ok;
    Color typeOnInk = W::c().green;
    Color typeOnFill = W::c().tintGreenWash;
    Color typeInk = W::c().ink;
    Color typeFill = W::c().lift;
    int reasonMark = 13; // the reason's mark, a square
    QSize emptyCard{100, 40}; // a card with nothing laid out in it yet
    int amountSlack = 2;      // the amount's box beyond its text
    qreal washRadius = 9;      // the dark wash under the type strip and the list
    qreal rememberRadius = 10; // the "remember" row under the pointer
    qreal typeRadius = 9;      // a type's button
};

const DocWindowStyle &docStyle()
{
    static const DocWindowStyle s;
    return s;
}

MText *docText(const QString &text, const Type::Face &face, const Color &color, int lines = 1, bool verbatim = false)
{
    auto *t = Kit::text(text, face, color, {.verbatim = verbatim, .lines = lines});
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// A clickable face whose fill follows picked and hover; children take no clicks.
// Tab reaches it and Space presses it, as every control.
class DocRowButton : public QAbstractButton
{
public:
    DocRowButton(std::function<QColor(bool hover)> fill, qreal radius, bool lift)
        : fill(std::move(fill)), radius(radius), lift(lift)
    {
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PointingHand::apply(this);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : docStyle().emptyCard; }

protected:
    void enterEvent(QEnterEvent *) override
    {
        hover = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        hover = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r = QRectF(rect()).adjusted(0, 0, 0, lift ? -cashLiftRoom() : 0);
        if (lift)
            cashLiftPaint(p, r, radius);
        const QColor c = fill(hover);
        if (c.alpha() > 0)
            p.fillPath(Kit::rounded(r, radius), c);
    }

private:
    std::function<QColor(bool)> fill;
    qreal radius;
    bool lift;
    bool hover = false;
};

// The check icon of the suggestion's reason.
class ReasonMark : public QWidget
{
public:
    ReasonMark()
    {
        setFixedSize(docStyle().reasonMark, docStyle().reasonMark);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::paintIcon(p, Icons::Check(), QRectF(rect()), docStyle().reason.now(), false);
    }
};

// Shows the widgets a layout holds now, as its parent would once the event loop
// runs, so that the layout measures them at once.
void showItems(QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget())
            w->show();
}

} // namespace

BankDocWindow::BankDocWindow(AppModel &app, MRouter &router, BankTx t, QString type,
                             std::optional<SuggestClient> suggested, std::optional<QString> chosen,
                             std::function<void()> onClose, QWidget *host)
    : BankDialog(docStyle().width, onClose, host), app(app), router(router), m(new BankDocModel(app)), t(std::move(t)),
      kind(std::move(type)),
      sugg(std::move(suggested)), onClose(std::move(onClose)), pick(std::move(chosen))
{
    const DocWindowStyle &st = docStyle();

    auto *title = docText(QStringLiteral("מסמך מתנועה בבנק"), st.title, W::c().ink, 2);
    auto *titleBox = new QWidget;
    auto *titleCol = new QVBoxLayout(titleBox);
    titleCol->setContentsMargins(st.pad, st.titleTop, st.pad, st.titleBelow);
    titleCol->addWidget(title);
    addWidget(titleBox);

    // The transaction.
    auto *strip = new QWidget;
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(st.stripInner);
    stripRow->setSpacing(st.stripGap);
    auto *summary = docText(rpRtl(BankDocRules::summary(this->t)), st.summary, W::c().ink, 2, true);
    summary->setObjectName(QStringLiteral("summary"));
    stripRow->addWidget(summary, 1);
    stripRow->addSpacing(st.amountBefore);
    auto *amount = docText(money(this->t.amount, this->t.currency), st.amount, W::c().ink, 1, true);
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    amount->setMinimumWidth(int(Kit::textWidth(amount->shown(), Kit::font(st.amount))) + st.amountSlack);
    stripRow->addWidget(amount);
    auto *stripBox = new QWidget;
    auto *stripPad = new QVBoxLayout(stripBox);
    stripPad->setContentsMargins(st.pad, st.stripAbove, st.pad, st.stripBelow);
    stripPad->addWidget(new DarkWash(strip, st.washRadius));
    addWidget(stripBox);

    // The form.
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(st.pad, 0, st.pad, 0);
    col->setSpacing(0);
    const auto label = [&](const QString &text) {
        col->addSpacing(st.labelAbove);
        col->addWidget(docText(text, st.label, st.muted));
        col->addSpacing(st.labelBelow);
    };
    label(QStringLiteral("לקוח"));
    const QPointer<BankDocWindow> self(this);
    field = new ReportSearchField(QStringLiteral("חיפוש לפי שם או מספר עוסק"), [self](const QString &text) {
        if (!self)
            return;
        self->q = text;
        self->redraw();
    });
    col->addWidget(field);
    col->addSpacing(st.listAbove);
    list = new QWidget;
    listCol = new QVBoxLayout(list);
    listCol->setContentsMargins(0, 0, 0, 0);
    listCol->setSpacing(0);
    listScroll = new QScrollArea;
    listScroll->setWidget(list);
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listScroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    col->addWidget(new DarkWash(listScroll, st.washRadius));
    label(QStringLiteral("סוג המסמך"));
    typesRow = new QWidget;
    new QHBoxLayout(typesRow);
    typesRow->layout()->setContentsMargins(0, 0, 0, 0);
    typesRow->layout()->setSpacing(st.typesGap);
    col->addWidget(typesRow);
    col->addSpacing(st.hintAbove);
    hintText = docText(QString(), st.hint, st.muted, 0, true);
    hintText->setObjectName(QStringLiteral("hint"));
    col->addWidget(hintText);
    col->addSpacing(st.rememberAbove);

    auto *rememberBtn = new DocRowButton([](bool) { return QColor(Qt::transparent); }, st.rememberRadius, true);
    auto *rememberRow = new QHBoxLayout(rememberBtn);
    rememberRow->setContentsMargins(st.rememberPad);
    rememberRow->setSpacing(st.rememberGap);
    auto *rememberTexts = new QVBoxLayout;
    rememberTexts->setSpacing(st.clientLines);
    rememberTexts->addWidget(docText(QStringLiteral("לזכור את המשלם"), st.remember, W::c().ink));
    rememberSub = docText(QString(), st.hint, st.muted, 2, true);
    rememberTexts->addWidget(rememberSub);
    rememberRow->addLayout(rememberTexts, 1);
    rememberRow->addSpacing(st.switchBefore);
    rememberSwitch = new MSwitch(true);
    rememberSwitch->setAttribute(Qt::WA_TransparentForMouseEvents);
    rememberRow->addWidget(rememberSwitch);
    rememberBtn->setObjectName(QStringLiteral("remember"));
    // A reader hears a check box: the switch inside it shows what it holds.
    Kit::speak(rememberBtn, QStringLiteral("לזכור את המשלם"));
    rememberBtn->setCheckable(true);
    rememberBtn->setChecked(keepPayer);
    connect(rememberBtn, &QAbstractButton::clicked, this, [this] {
        keepPayer = !keepPayer;
        rememberSwitch->setOn(keepPayer);
    });
    remember = rememberBtn;
    col->addWidget(rememberBtn);
    col->addSpacing(st.formBelow);

    auto *scroll = new QScrollArea;
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    addWidget(scroll);
    formScroll = scroll;
    onHeight([self](qreal h) {
        if (!self)
            return;
        self->room = h;
        self->fit();
    });

    // The buttons.
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(st.pad, st.buttonsTop, st.pad, st.buttonsBottom);
    row->setSpacing(st.buttonsGap);
    row->addStretch(1);
    cancel = new MGreyButton(QStringLiteral("ביטול"), [self] {
        if (self && self->onClose)
            self->onClose();
    });
    // Escape reaches the dialog, which closes as cancel does.
    next = new MGreyButton(QStringLiteral("המשך למסמך"), [self] {
        if (self)
            self->go();
    });
    next->setObjectName(QStringLiteral("continue"));
    row->addWidget(cancel);
    row->addWidget(next);
    addWidget(buttons);

    redraw();
    connect(m.get(), &BankDocModel::clientsChanged, this, &BankDocWindow::redraw);
    connect(m.get(), &BankDocModel::docsChanged, this, &BankDocWindow::redraw);
    connect(m.get(), &BankDocModel::suggested, this, [this](const SuggestClient &client) {
        sugg = client;
        if (!pick)
            pick = client.id;
        redraw();
    });
    m->load(this->t.id, !sugg.has_value());
}

BankDocWindow::BankDocWindow(AppModel &app, MRouter &router, const BankLayers::Making &making,
                             std::optional<QString> chosen, std::function<void()> onClose, QWidget *host)
    : BankDocWindow(app, router, making.tx, making.type, making.client, std::move(chosen), std::move(onClose), host)
{
}

BankDocWindow::~BankDocWindow() = default;

QList<Client> BankDocWindow::shown() const
{
    return BankDocRules::shown(m->clients(), q, sugg, pick);
}

QString BankDocWindow::hint() const
{
    return BankDocRules::hint(kind, BankDocRules::openInvoices(m->docs(), pick));
}

QString BankDocWindow::emptyText() const
{
    return emptyShown;
}

// The row of that name now shown; rows a redraw replaced wait hidden for their deletion.
static QAbstractButton *shownNamed(const QWidget *in, const QString &name)
{
    for (QAbstractButton *b : in->findChildren<QAbstractButton *>(name))
        if (!b->isHidden())
            return b;
    return nullptr;
}

QAbstractButton *BankDocWindow::clientRow(const QString &id) const
{
    return shownNamed(list, u"client:" + id);
}

QAbstractButton *BankDocWindow::typeButton(const QString &key) const
{
    return shownNamed(typesRow, u"type:" + key);
}

void BankDocWindow::pickClient(const QString &id)
{
    pick = id;
    redraw();
}

void BankDocWindow::setType(const QString &key)
{
    kind = key;
    redraw();
}

void BankDocWindow::redraw()
{
    const DocWindowStyle &st = docStyle();
    const QPointer<BankDocWindow> self(this);

    // The clients.
    Kit::clearLayout(listCol);
    const QList<Client> rows = shown();
    emptyShown.clear();
    if (rows.isEmpty()) {
        emptyShown = QStringLiteral("לא נמצאו לקוחות.");
        auto *none = docText(emptyShown, st.empty, st.muted);
        none->setContentsMargins(st.emptyPad, st.emptyPad, st.emptyPad, st.emptyPad);
        none->setObjectName(QStringLiteral("empty"));
        listCol->addWidget(none);
    }
    const QString reason = BankDocRules::why(sugg);
    for (int i = 0; i < rows.size(); ++i) {
        const Client &c = rows.at(i);
        if (i > 0)
            listCol->addWidget(new MRowLine);
        const bool on = pick && *pick == c.id;
        auto *btn = new DocRowButton(
            [on](bool hover) {
                const DocWindowStyle &s = docStyle();
                return on ? s.picked.now() : hover ? s.hover.now() : QColor(Qt::transparent);
            },
            0, false);
        btn->setObjectName(u"client:" + c.id);
        btn->setCheckable(true);
        btn->setChecked(on);
        btn->setAccessibleName(c.name);
        auto *face = new QHBoxLayout(btn);
        face->setContentsMargins(st.clientPad);
        face->setSpacing(st.clientGap);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(st.clientLines);
        auto *nameRow = new QHBoxLayout;
        nameRow->setSpacing(st.nameGap);
        nameRow->addWidget(docText(c.name, st.name, W::c().ink, 1, true));
        if (c.status == u"archived") {
            auto *pill = new MPill(QStringLiteral("לא פעיל"), Tone::plain);
            pill->setAttribute(Qt::WA_TransparentForMouseEvents);
            nameRow->addWidget(pill);
        }
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        QString details = c.taxId.trimmed().isEmpty() ? I18n::t(QStringLiteral("ללא מספר עוסק"))
                                                      : I18n::t(QStringLiteral("ח.פ. {0}"), {c.taxId});
        if (c.bank.has())
            details += QStringLiteral(" · ") + c.bank.text();
        texts->addWidget(docText(details, st.detail, st.muted, 1, true));
        // A reader hears the client's numbers and why it is suggested after its name.
        btn->setAccessibleDescription(sugg && c.id == sugg->id && !reason.isEmpty() ? details + QStringLiteral(" · ") + reason
                                                                                    : details);
        face->addLayout(texts, 1);
        if (sugg && c.id == sugg->id && !reason.isEmpty()) {
            auto *why = new QHBoxLayout;
            why->setSpacing(st.whyGap);
            why->addWidget(new ReasonMark);
            auto *whyText = docText(reason, st.why, st.reason);
            whyText->setObjectName(QStringLiteral("why"));
            why->addWidget(whyText);
            face->addLayout(why);
        }
        connect(btn, &QAbstractButton::clicked, this, [self, id = c.id] {
            if (self)
                self->pickClient(id);
        });
        listCol->addWidget(btn);
    }
    // Rows made while the window is shown would show only later, and a hidden row
    // counts for nothing in the list's height: the list would shrink to nothing.
    showItems(listCol);
    listCol->activate();
    listScroll->setFixedHeight(std::min(st.listMax, listCol->sizeHint().height()));
    // The form measures the list's frame afresh (fit()), not its height of before.
    if (QWidget *wash = listScroll->parentWidget())
        wash->updateGeometry();

    // The types.
    Kit::clearLayout(typesRow->layout());
    for (const auto &[key, title] : BankDocRules::types(BusinessStore::of(app).business(), t.date)) {
        const bool on = key == kind;
        auto *btn = new DocRowButton(
            [on](bool) {
                const DocWindowStyle &s = docStyle();
                return on ? s.typeOnFill.now() : QColor(Qt::transparent);
            },
            docStyle().typeRadius, !on);
        btn->setObjectName(u"type:" + key);
        Kit::speak(btn, title);
        btn->setCheckable(true);
        btn->setChecked(on);
        auto *face = new QHBoxLayout(btn);
        face->setContentsMargins(st.typePad);
        auto *label = docText(title, st.typeFace, on ? st.typeOnInk : st.typeInk);
        label->setAlign(MText::Align::Center);
        face->addWidget(label);
        connect(btn, &QAbstractButton::clicked, this, [self, k = key] {
            if (self)
                self->setType(k);
        });
        static_cast<QHBoxLayout *>(typesRow->layout())->addWidget(btn, 1);
    }

    showItems(typesRow->layout());
    hintText->setText(hint());
    remember->setVisible(!t.name.trimmed().isEmpty() && pick.has_value());
    rememberSub->setText(I18n::t(QStringLiteral("כסף מ״{0}״ יוצע מעכשיו ללקוח הזה"), {t.name}));
    rememberSwitch->setOn(keepPayer);
    next->setDisabled(!pick.has_value());
    next->setBusy(creating);
    fit();
    // Rows shown or hidden just now settle their sizes when the event loop runs;
    // the form is fitted again to what they came to.
    QTimer::singleShot(0, this, [this] { fit(); });
}

void BankDocWindow::fit()
{
    if (!formScroll || !formScroll->widget())
        return;
    QWidget *form = formScroll->widget();
    if (form->layout())
        form->layout()->activate();
    // Never shorter than the form's least height, which the scroll area gives it
    // whatever its hint says: the last rows would be cut off.
    const int want = std::max(form->sizeHint().height(), form->minimumSizeHint().height());
    const int h = std::max(0, std::min(int(room - docStyle().formReserve), want));
    formScroll->setFixedHeight(h);
}

void BankDocWindow::go()
{
    if (!pick || creating)
        return;
    creating = true;
    BankMemory::client().insert(t.id, *pick);
    const bool already = sugg && sugg->id == *pick && sugg->why == u"remembered";
    const bool rememberIt = keepPayer && !t.name.trimmed().isEmpty() && !already && !t.sealed;
    redraw();
    // The draft is made whatever became of the window: it opens, and the window
    // closes when it is still there (its owner's close acts on the window).
    const QPointer<BankDocWindow> self(this);
    const QPointer<MRouter> r(&router);
    m->make(t, kind, *pick, rememberIt, [self, r, close = onClose](std::optional<QString> doc) {
        if (doc) {
            if (self && close)
                close();
            if (r)
                r->go(MScreen::editor(*doc));
        }
        if (self) {
            self->creating = false;
            self->redraw();
        }
    });
}
