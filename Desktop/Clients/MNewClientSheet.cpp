/*
 * Shows the form for a new client, checks what was typed and hands the record to ClientsStore. The
 * fields write into f (rent details into rental); the inputs that affect the layout or the
 * searches call changed(), which redraws through refresh() and lets restartSearches() ask the
 * registry again. The answers come back through hitsFound() and numberFound(), and fill() puts a
 * hit into the boxes. Saving can end in a dialog over an inactive client with the same number, and
 * a picked or dropped file moves the work to a separate import sheet. Whatever must survive the
 * sheet lives in the shared Hooks: callbacks hold those by shared_ptr and reach the sheet through
 * a QPointer.
 */
#include "Desktop/Clients/MNewClientSheet.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/LocalFile.h"
#include "Core/data/I18n.h"
#include "Core/ThreadPool.h"
#include "Core/data/GraveRetry.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/NewClientModel.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MClientImportSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Theme.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The sizes, fonts and shadows of the sheet, its dialog and its drop mark, kept together so that
// the widgets below hold few numbers of their own.
struct NewClientStyle
{
    qreal width = 440;
    int sectionGap = 12;
    int introPad = 2;
    int cardRadius = 14;
    int cardPadLight = 14;
    int cardPadDark = 16;
    int switchRowPad = 12;
    int rowGap = 10;
    int actionsGap = 9;
    int actionsWidth = 400;
    int hitPadH = 14;
    int hitPadV = 10;
    int hitLines = 2;
    int popRadius = 12;
    int dialogWidth = 460;
    int dialogTop = 18;
    int dialogPad = 22;
    int dialogRadius = 14;
    int dialogGap = 20;
    int dialogButtonsGap = 10;
    int tallButton = 46;
    // Replaces the shade colour's own alpha when the scrim is painted, so this number alone sets
    // how dark the sheet gets.
    qreal dialogScrim = 0.35;
    Type::Face intro = Type::callout;
    Type::Face switchTitle = Type::body.at(Type::SEMIBOLD);
    Type::Face note = Type::callout;
    Type::Face warn = Type::compact;
    Type::Face hitName = Type::body.at(Type::BOLD);
    Type::Face hitLine{10.625, Type::REGULAR};
    Type::Face dialogTitle = Type::title;
    Type::Face dialogText = Type::callout;
    Type::Face dialogError{11.39, Type::REGULAR};
    int headGap = 10;
    qreal dropInset = 6;
    qreal dropRadius = 12;
    qreal dropLine = 2;
    QList<qreal> dropDashes{3, 2}; // in line widths: 6 on, 4 off
    Kit::Shadow popShadow{W::c().shadowPop, 10, QPointF(0, 6)};
    Kit::Shadow dialogShadow{W::c().shadowDialog, 30, QPointF(0, 20)};
    int contentTop = 6;       // over the sheet's content
    int fieldGap = 14;        // between a section's fields
    int dialogButtonsTop = 6; // over the dialog's buttons, beyond its gap
};

const NewClientStyle &sheetStyle()
{
    // A function-local static is built on the first call, not at program start, so the palette
    // colours its shadows take are first asked for when a sheet is made. One instance then serves
    // every later caller.
    static const NewClientStyle s;
    return s;
}

// Shown as the tax field's placeholder for occasional clients, companies and individuals; a
// foreign client's field has none.
const QString TAX_HINT = QStringLiteral("חובה לעסקה מעל 5,000 שקלים לפני מע״מ");

// A card framed like a form box but without its header.
class PlainCard : public QWidget
{
public:
    explicit PlainCard(QWidget *parent = nullptr) : QWidget(parent)
    {
        const NewClientStyle &st = sheetStyle();
        auto *box = new QVBoxLayout(this);
        // Chosen once, when the card is built: 16 at the sides in the dark theme, 14 in the light
        // one. Top and bottom stay 0 because the rows put in bring their own switchRowPad.
        const int pad = Theme::shared().dark() ? st.cardPadDark : st.cardPadLight;
        box->setContentsMargins(pad, 0, pad, 0);
        box->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        // The colour is asked for at each paint instead of being stored with the card.
        p.setBrush(MClientLook::box().now());
        p.drawPath(Kit::rounded(rect(), sheetStyle().cardRadius));
    }
};

// The registry suggestions: a pop-up coloured card with a soft shadow.
class PopCard : public QWidget
{
public:
    explicit PopCard(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const NewClientStyle &st = sheetStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(MClientLook::pop().now());
        p.drawPath(Kit::rounded(rect(), st.popRadius));
    }
};

// The twin dialog's layer: the scrim over the sheet and the card in its centre.
class AsleepLayer : public QWidget
{
public:
    // Takes the card as its child, so deleting the layer deletes the card and its buttons too. An
    // empty dismiss is allowed: clicks outside the card then do nothing.
    AsleepLayer(QWidget *card, std::function<void()> dismiss, QWidget *parent)
        : QWidget(parent), card(card), dismiss(std::move(dismiss))
    {
        card->setParent(this);
    }

    void place()
    {
        const NewClientStyle &st = sheetStyle();
        card->setFixedWidth(st.dialogWidth);
        // The wrapped text makes the card's height depend on its width, so the width is fixed
        // first. heightForWidth() gives -1 for a widget without such a dependence, and the size
        // hint is used then.
        const int h = card->heightForWidth(st.dialogWidth) > 0 ? card->heightForWidth(st.dialogWidth)
                                                                : card->sizeHint().height();
        // Centres the card: in a layer 1000 wide and 800 high, a card 460 wide and 300 high lands
        // at x = 270, y = 250.
        card->setGeometry((width() - st.dialogWidth) / 2, (height() - h) / 2, st.dialogWidth, h);
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void paintEvent(QPaintEvent *) override
    {
        const NewClientStyle &st = sheetStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        QColor scrim = W::c().shade.now();
        scrim.setAlphaF(st.dialogScrim);
        p.fillRect(rect(), scrim);
        // The card is a plain widget without a background, so the layer paints the shadow and the
        // rounded face right under the card's geometry. Moving the card without repainting the
        // layer would part the two.
        const QRectF box = card->geometry();
        Kit::paintShadow(p, box, st.dialogRadius, st.dialogShadow);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().card.now());
        p.drawPath(Kit::rounded(box, st.dialogRadius));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted wherever the click falls, so that it does not travel on to the sheet under the
        // scrim. A click inside the card's rectangle stops here without dismissing.
        event->accept();
        if (!card->geometry().contains(event->pos()) && dismiss)
            dismiss();
    }

private:
    QWidget *card;
    std::function<void()> dismiss;
};

// The dashed outline over the sheet while a file is dragged over it.
class DropMark : public QWidget
{
public:
    explicit DropMark(QWidget *parent) : QWidget(parent)
    {
        // The mark lies over the whole panel; with this, mouse events go to the widgets under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("dropmark"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const NewClientStyle &st = sheetStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        QPen pen(W::c().blue.now(), st.dropLine);
        pen.setDashPattern(st.dropDashes);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so half its width is added: 6 + 2 / 2 = 7 leaves the
        // line's outer edge exactly 6 from the panel's border.
        const qreal in = st.dropInset + st.dropLine / 2;
        p.drawPath(Kit::rounded(QRectF(rect()).adjusted(in, in, -in, -in), st.dropRadius));
    }
};

// Puts the value between U+2066 (left-to-right isolate) and U+2069 (pop isolate), so a number
// keeps its own direction inside a Hebrew sentence and does not disturb the order of the words
// around it.
QString isolated(const QString &value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}

} // namespace

// What the sheet shares with its running saves, wakes and imports. Each callback keeps a
// shared_ptr to it, so it lives until the last of them is done, even when the sheet is long gone.
struct MNewClientSheet::Hooks
{
    // Held by reference, so the model has to outlive every task that still holds these hooks.
    AppModel &app;
    // Guarded, since the button of a toast may ask for it after the screens have gone.
    QPointer<MRouter> router;
    std::function<void()> onClose;
    ClientFn onSaved;
    ClientFn onOccasional;
    // The sheet's allowOcc once more, for wake()'s callback, which may run without a sheet.
    bool allowOccasional = false;
    // The import outlives the sheet: its state stays here, and a task writes it
    // only while the run it started with is still the current one.
    QPointer<MNewClientSheet> sheet = {};
    // What the import sheet shows. Empty until the first file is taken; showImport() does nothing
    // before that.
    std::optional<ClientImportState> imp = {};
    // The id of the batch that the store holds open for review. It is cleared when the batch is
    // cancelled or when its commit begins, so a value here means there is still something to
    // cancel.
    std::optional<QString> impOpen = {};
    // The number of the current import. A new file, a declined upload, closing the import sheet
    // and the end of this sheet each raise it, which makes every earlier answer stale.
    int impRun = 0;
    // True from commit() until the store's final answer; a second commit is turned away meanwhile.
    bool impBusy = false;
};

// Builds the boxes first and settles what is visible at the end. An initial name goes into f and
// also counts as picked, the name handed to suggest() along with each search.
MNewClientSheet::MNewClientSheet(AppModel &app, MRouter &router, const QString &initialName, bool allowOccasional,
                                 bool tenant, std::function<void()> onClose, ClientFn onSaved, ClientFn onOccasional,
                                 QWidget *layer)
    : MSheet(QStringLiteral("לקוח חדש"), sheetStyle().width, onClose, layer), app(app),
      hooks(std::make_shared<Hooks>(Hooks{app, &router, onClose, std::move(onSaved), std::move(onOccasional),
                                          allowOccasional})),
      lookups(new NewClientModel(app)), allowOcc(allowOccasional), tenantWanted(tenant)
{
    connect(lookups.get(), &NewClientModel::hitsFound, this, &MNewClientSheet::hitsFound);
    connect(lookups.get(), &NewClientModel::numberFound, this, &MNewClientSheet::numberFound);
    const NewClientStyle &st = sheetStyle();
    setObjectName(QStringLiteral("newclientsheet"));
    f = NewClient::blank();
    f.name = initialName;
    picked = NewClient::trimmed(initialName);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, sheetStyle().contentTop, 0, 0);
    column->setSpacing(st.sectionGap);
    auto *intro = Kit::text(QStringLiteral("הפרטים שיופיעו על המסמכים ללקוח"), st.intro, W::c().sub);
    intro->setContentsMargins(st.introPad, 0, st.introPad, 0);
    column->addWidget(intro);
    // Without this option the occasional box is not built, which is why refresh() tests occNote
    // before using it. The tenant box is built either way and merely hidden when tenantOk() says
    // no.
    if (allowOcc)
        column->addWidget(buildOccBox());
    column->addWidget(buildTenantBox());
    auto *who = new MFormBox(Icons::BxPerson(), MClientLook::blue(), QStringLiteral("פרטי הלקוח"));
    who->add(buildIdentity());
    column->addWidget(who);
    rentCard = new MFormBox(Icons::BxHouse(), MClientLook::rose(), QStringLiteral("השכירות"));
    rentCard->add(buildRent());
    column->addWidget(rentCard);
    auto *reach = new MFormBox(Icons::BxPhone(), MClientLook::green(), QStringLiteral("פרטי קשר"));
    reach->add(buildContact());
    column->addWidget(reach);
    termsCard = new MFormBox(Icons::BxWallet(), MClientLook::violet(), QStringLiteral("תשלום"));
    termsCard->add(buildTerms());
    column->addWidget(termsCard);
    addContent(content);

    auto *actions = new QWidget;
    actions->setFixedWidth(st.actionsWidth);
    auto *stack = new QVBoxLayout(actions);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(st.actionsGap);
    mainBtn = new MBtn(QStringLiteral("שמירת הלקוח"), MBtnKind::blue, [this] { save(); });
    mainBtn->setWide(true);
    stack->addWidget(mainBtn);
    // Goes through the hooks and not through the sheet, and does nothing when no close callback
    // was given.
    auto *cancel = new LiftBtn(QStringLiteral("ביטול"), false, false, false, std::nullopt, [h = hooks] {
        if (h->onClose)
            h->onClose();
    });
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(cancel);
    setActions(actions, mainBtn);

    // From here on tasks can find the sheet. The QPointer turns null by itself once the sheet is
    // destroyed, and the callbacks test it before each use.
    hooks->sheet = this;
    // Asked once for the button; a drag or a drop asks for the permission again at its own time.
    if (mayImport()) {
        impBtn = new LiftBtn(QStringLiteral("ייבוא מקובץ"), true, false, false, std::nullopt, [this] { pickFile(); });
        impBtn->setObjectName(QStringLiteral("importfile"));
        // The title takes the free width; the button stands by the close button.
        auto *extra = new QWidget;
        extra->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *extraRow = new QHBoxLayout(extra);
        extraRow->setContentsMargins(st.headGap, 0, st.headGap, 0);
        extraRow->addStretch(1);
        extraRow->addWidget(impBtn);
        setTitleExtra(extra);
        if (auto *head = qobject_cast<QHBoxLayout *>(titleText()->parentWidget()->layout()))
            head->setStretchFactor(extra, 1000); // over the bar's own stretch
    }
    setAcceptDrops(true);
    dropMark = new DropMark(panel());
    dropMark->hide();

    // Has to come after every box and the main button exist, since refresh() uses them without
    // testing for null. The search that follows covers a name the sheet was opened with.
    refresh();
    restartSearches();
}

// The run number goes up before the open batch is cancelled, so an upload that answers later sees
// a stale run and drops its own batch. The import sheet is deleted by hand because it is a child
// of the layer, not of this sheet; the guarded pointer is null if the layer has already deleted
// it.
MNewClientSheet::~MNewClientSheet()
{
    // Whatever is still on its way for this sheet is no longer wanted.
    ++hooks->impRun;
    cancelOpen(hooks);
    delete impSheet.data();
}

// True only if the sheet was opened for a tenant, has no occasional option, the business has
// rentals on and the signed-in user may draft documents. app.me() is tested before it is
// dereferenced, so a user not yet loaded counts as no. Worked out afresh at each call, not
// remembered.
bool MNewClientSheet::tenantOk() const
{
    return tenantWanted && !allowOcc && BusinessStore::of(app).rentalsOn() && app.me() &&
           app.me()->permissions.contains(QStringLiteral("documents.draft"));
}

QWidget *MNewClientSheet::buildOccBox()
{
    const NewClientStyle &st = sheetStyle();
    occCard = new PlainCard;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, st.switchRowPad, 0, st.switchRowPad);
    row->setSpacing(st.switchRowPad);
    row->addWidget(Kit::text(QStringLiteral("לקוח מזדמן"), st.switchTitle, W::c().ink), 1);
    occToggle = new MSwitch(false);
    row->addWidget(occToggle);
    static_cast<QVBoxLayout *>(occCard->layout())->addLayout(row);
    occNote = Kit::text(QStringLiteral("רק למסמך הזה: הלקוח לא נשמר ברשימת הלקוחות"), st.note, W::c().sub);
    occNote->setContentsMargins(0, 0, 0, st.switchRowPad);
    occCard->layout()->addWidget(occNote);
    // Other rules apply to an occasional client's number, so left is set and a number already
    // typed is judged at once instead of on leaving the field.
    connect(occToggle, &MSwitch::onChanged, this, [this](bool on) {
        occ = on;
        left = true;
        changed();
    });
    return occCard;
}

QWidget *MNewClientSheet::buildTenantBox()
{
    const NewClientStyle &st = sheetStyle();
    tenantCard = new PlainCard;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, st.switchRowPad, 0, st.switchRowPad);
    row->setSpacing(st.switchRowPad);
    row->addWidget(Kit::text(QStringLiteral("שוכר"), st.switchTitle, W::c().ink), 1);
    tenantToggle = new MSwitch(false);
    row->addWidget(tenantToggle);
    static_cast<QVBoxLayout *>(tenantCard->layout())->addLayout(row);
    // Switching off only hides the rent card. What was typed stays in rental and is back when the
    // switch is on again; save() leaves it out while the flag is off.
    connect(tenantToggle, &MSwitch::onChanged, this, [this](bool on) {
        tenantFlag = on;
        changed();
    });
    return tenantCard;
}

QWidget *MNewClientSheet::buildIdentity()
{
    const NewClientStyle &st = sheetStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.fieldGap);

    nameBox = new MClientField(QStringLiteral("שם הלקוח"), QStringLiteral("חובה"), false);
    nameBox->setAutofocus(true);
    // Set before the signal is connected. Otherwise it could run changed() while the cards that
    // refresh() touches are still unbuilt.
    nameBox->setText(f.name);
    connect(nameBox, &MClientField::textChanged, this, [this](const QString &t) {
        // fill() has already put its values into f; without this check every box it writes would
        // start a refresh and a search over a half-filled form.
        if (filling)
            return;
        f.name = t;
        changed();
    });
    connect(nameBox, &MClientField::focusedChanged, this, [this](bool on) {
        // Counts each gain and loss of focus, so that an old timer can tell it is out of date. If
        // a loss makes the count 2 and focus comes back as 3 before the timer fires, 2 differs
        // from 3 and the suggestions stay.
        ++nameFocusSeq;
        if (on) {
            setNameOn(true);
            return;
        }
        // The suggestions stay a moment, so that a click on one still lands.
        QTimer::singleShot(NAME_BLUR_MS, this, [this, seq = nameFocusSeq] {
            if (seq == nameFocusSeq)
                setNameOn(false);
        });
    });
    col->addWidget(nameBox);

    suggestCard = new PopCard;
    suggestRows = new QVBoxLayout(suggestCard);
    suggestRows->setContentsMargins(0, 0, 0, 0);
    suggestRows->setSpacing(0);
    suggestCard->setVisible(false);
    col->addWidget(suggestCard);

    kindPick = new MSelect(QStringLiteral("סוג הלקוח"), {{QStringLiteral("company"), QStringLiteral("עסק / חברה")},
                                                         {QStringLiteral("individual"), QStringLiteral("אדם פרטי")},
                                                         {QStringLiteral("foreign"), QStringLiteral("לקוח בחו״ל")}});
    kindPick->setValue(f.kind);
    connect(kindPick, &MSelect::valueChanged, this, [this](const QString &k) {
        // Choosing the same kind again changes nothing. A real change sets left, because whether a
        // number is valid depends on the kind.
        if (filling || k == f.kind)
            return;
        f.kind = k;
        left = true;
        changed();
    });
    col->addWidget(kindPick);

    taxBox = new MClientField(QStringLiteral("ח.פ. / מספר עוסק"), TAX_HINT, false);
    connect(taxBox, &MClientField::textChanged, this, [this](const QString &t) {
        if (filling)
            return;
        f.tax = t;
        changed();
    });
    connect(taxBox, &MClientField::focusedChanged, this, [this](bool on) {
        // An unfinished number is not called wrong while it is typed for the first time: the first
        // loss of focus sets left, and from then on each refresh judges it. No search is needed
        // here, as f has not changed.
        if (!on && !left) {
            left = true;
            refresh();
        }
    });
    col->addWidget(taxBox);

    warnText = Kit::errorText(QString(), st.warn, {.verbatim = true});
    warnText->setVisible(false);
    col->addWidget(warnText);
    return w;
}

// These fields write to rental and not to f, and call neither refresh() nor the searches, since
// nothing else on the sheet depends on them. The texts go to the store as typed.
QWidget *MNewClientSheet::buildRent()
{
    const NewClientStyle &st = sheetStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.fieldGap);
    col->addWidget(Kit::text(QStringLiteral("לא חובה. בלי הפרטים האלה השוכר יופיע ב״שוכרים״ כטיוטה."), st.note, W::c().sub));
    rentAddrBox = new MClientField(QStringLiteral("כתובת הנכס"), QStringLiteral("רחוב, מספר ועיר"), false);
    connect(rentAddrBox, &MClientField::textChanged, this, [this](const QString &t) { rental.addr = t; });
    col->addWidget(rentAddrBox);

    auto *row = new QHBoxLayout;
    row->setSpacing(st.rowGap);
    rentBox = new MClientField(QStringLiteral("סכום בחודש"), QString(), true);
    connect(rentBox, &MClientField::textChanged, this, [this](const QString &t) { rental.rent = t; });
    row->addWidget(rentBox, 1, Qt::AlignTop);
    QList<MSelect::Option> days;
    // The pattern is translated once and the day put in afterwards, so one translation serves all
    // 31 options. Day 5 has the value "5" and the pattern's text with 5 in place of {0}.
    const QString pattern = I18n::t(QStringLiteral("{0} בחודש"));
    for (int d = 1; d <= 31; ++d)
        days.append({QString::number(d), QString(pattern).replace(QStringLiteral("{0}"), QString::number(d))});
    dayChoice = new MSelect(QStringLiteral("יום התשלום"), days);
    dayChoice->setValue(rental.day);
    connect(dayChoice, &MSelect::valueChanged, this, [this](const QString &d) { rental.day = d; });
    row->addWidget(dayChoice, 1, Qt::AlignTop);
    col->addLayout(row);

    startPick = new MDateField(QStringLiteral("מתאריך"), MClientLook::box());
    // The date is kept as zero-padded year-month-day text, so 7 March 2025 becomes "2025-03-07".
    // The field is then set from that text, so it shows exactly what will be saved.
    startPick->setSet([this](LocalDate d) {
        rental.start = QString::asprintf("%04d-%02d-%02d", int(d.year()), int(d.monthValue()), int(d.dayOfMonth()));
        startPick->setDate(LocalDate::parseOrNull(rental.start));
    });
    col->addWidget(startPick);
    return w;
}

// Phone, contact and e-mail go straight into f without changed(), since refresh() shows nothing
// that depends on them. The e-mail is first checked in save().
QWidget *MNewClientSheet::buildContact()
{
    const NewClientStyle &st = sheetStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.fieldGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(st.rowGap);
    phoneBox = new MClientField(QStringLiteral("טלפון"), QString(), true);
    connect(phoneBox, &MClientField::textChanged, this, [this](const QString &t) { f.phone = t; });
    row->addWidget(phoneBox, 1, Qt::AlignTop);
    contactBox = new MClientField(QStringLiteral("איש קשר"), QString(), false);
    connect(contactBox, &MClientField::textChanged, this, [this](const QString &t) { f.contact = t; });
    row->addWidget(contactBox, 1, Qt::AlignTop);
    col->addLayout(row);
    emailBox = new MClientField(QStringLiteral("דוא״ל"), QString(), true);
    connect(emailBox, &MClientField::textChanged, this, [this](const QString &t) { f.email = t; });
    col->addWidget(emailBox);
    addrBox = new MClientField(QStringLiteral("כתובת"), QString(), false);
    // The one field here that fill() also writes, hence the only one with the filling check.
    connect(addrBox, &MClientField::textChanged, this, [this](const QString &t) {
        if (!filling)
            f.addr = t;
    });
    col->addWidget(addrBox);
    return w;
}

QWidget *MNewClientSheet::buildTerms()
{
    termsPick = new MSelect(QStringLiteral("תנאי תשלום"), {{QStringLiteral("0"), QStringLiteral("מיידי")},
                                                           {QStringLiteral("30"), QStringLiteral("שוטף + 30")},
                                                           {QStringLiteral("60"), QStringLiteral("שוטף + 60")},
                                                           {QStringLiteral("90"), QStringLiteral("שוטף + 90")}});
    termsPick->setValue(QString::number(f.terms));
    connect(termsPick, &MSelect::valueChanged, this, [this](const QString &v) {
        bool ok = false;
        const qint64 days = v.toLongLong(&ok);
        // The option's value is the number of days as text: "30" gives 30. A value that is not a
        // number gives 60.
        f.terms = ok ? days : 60;
    });
    return termsPick;
}

// For inputs that can alter both the layout and the searches. It may be called freely: refresh()
// only sets states, and restartSearches() skips a search whose key is the same.
void MNewClientSheet::changed()
{
    refresh();
    restartSearches();
}

// The one place that turns the state (f, occ, tenantFlag, left, warn, saving, found, nameOn) into
// what the widgets show. It sets everything anew each time, so a caller changes the state first
// and need not know which widgets it affects.
void MNewClientSheet::refresh()
{
    const bool tenantShown = tenantOk();
    if (occNote)
        occNote->setVisible(occ);
    tenantCard->setVisible(tenantShown);
    rentCard->setVisible(tenantShown && tenantFlag);
    // Hidden fields keep their values in f and return when the occasional switch goes off.
    // NewClient::record() is told of occ separately.
    termsCard->setVisible(!occ);
    kindPick->setVisible(!occ);
    contactBox->setVisible(!occ);
    addrBox->setVisible(!occ);

    // occ comes first because f.kind keeps its value while its picker is hidden: an occasional
    // client whose kind was set to foreign still gets the business number label.
    if (occ) {
        taxBox->setLabel(QStringLiteral("מספר עוסק"));
        taxBox->setPlaceholder(TAX_HINT);
    } else if (f.kind == u"foreign") {
        taxBox->setLabel(QStringLiteral("מספר מזהה"));
        taxBox->setPlaceholder(QString());
    } else if (f.kind == u"individual") {
        taxBox->setLabel(QStringLiteral("ת״ז"));
        taxBox->setPlaceholder(TAX_HINT);
    } else {
        taxBox->setLabel(QStringLiteral("ח.פ. / מספר עוסק"));
        taxBox->setPlaceholder(TAX_HINT);
    }
    // left is false until the field has been left once, the kind or the occasional switch has been
    // changed, or a save has failed on the number.
    const bool bad = clientIdBad(f.tax, NewClient::israeli(occ, f.kind), left);
    taxBox->setBelow(bad ? std::optional<QString>(QStringLiteral("מספר לא תקין")) : std::nullopt);
    warnText->setText(warn.value_or(QString()));
    warnText->setVisible(warn.has_value());
    mainBtn->setTitle(occ ? QStringLiteral("המשך") : QStringLiteral("שמירת הלקוח"));
    mainBtn->setBusy(saving);
    // Needs both: hits that arrive after the name lost focus stay hidden, and focus without hits
    // shows no empty card.
    suggestCard->setVisible(!found.isEmpty() && nameOn);
}

// nameOn is part of the name search's key as well as of the card's visibility, so a change goes
// through changed() and not just refresh().
void MNewClientSheet::setNameOn(bool on)
{
    if (on == nameOn)
        return;
    nameOn = on;
    changed();
}

// Compares each search's key with the last one used and starts a search only when it differs.
// Flipping the occasional switch, for instance, alters neither f nor nameOn, so a search under way
// is left alone.
void MNewClientSheet::restartSearches()
{
    const QString nk = NewClient::nameKey(f, nameOn);
    if (nk != nameKeyNow) {
        nameKeyNow = nk;
        lookups->suggest(f, nameOn, picked);
    }
    const QString tk = NewClient::taxKey(f);
    if (tk != taxKeyNow) {
        taxKeyNow = tk;
        lookups->lookNumber(f);
    }
}

// Each answer replaces the earlier hits as a whole; an empty list ends with the card hidden.
void MNewClientSheet::hitsFound(const QList<RegistryHit> &hits)
{
    found = hits;
    showHits();
}

// The answer for the typed tax number. No hit clears an earlier warning; an inactive one sets it.
void MNewClientSheet::numberFound(const std::optional<RegistryHit> &hit)
{
    if (!hit) {
        warn.reset();
        refresh();
        return;
    }
    // A name already typed is kept; the registry's details go in only while the name is blank or
    // spaces.
    if (NewClient::trimmed(f.name).isEmpty())
        fill(*hit);
    warn = hit->active ? std::nullopt : std::optional<QString>(NewClient::registryWarnText(*hit));
    // fill() holds back the boxes' signals, so the new values reach refresh() and the searches
    // through this call.
    changed();
}

void MNewClientSheet::showHits()
{
    const NewClientStyle &st = sheetStyle();
    Kit::clearLayout(suggestRows);
    for (qsizetype i = 0; i < found.size(); ++i) {
        // A copy, because the row's action keeps the hit after found has been replaced or cleared.
        const RegistryHit hit = found.at(i);
        if (i > 0)
            suggestRows->addWidget(new MRowLine);
        auto *row = new MRowButton(0, W::c().hover);
        row->setObjectName(QStringLiteral("hit"));
        auto *label = new QWidget;
        auto *lines = new QVBoxLayout(label);
        lines->setContentsMargins(st.hitPadH, st.hitPadV, st.hitPadH, st.hitPadV);
        lines->setSpacing(st.hitLines);
        lines->addWidget(Kit::text(hit.name, st.hitName, W::c().ink, {.verbatim = true}));
        auto *second = new QHBoxLayout;
        second->setSpacing(0);
        // The second line reads as the number, or "number · address" when the hit has an address.
        // An inactive hit's status follows as a separate text, because it has its own colour.
        QString where = hit.number;
        if (!hit.address.isEmpty())
            where += u" · " + hit.address;
        second->addWidget(Kit::text(where, st.hitLine, W::c().muted, {.verbatim = true}));
        if (!hit.active) {
            second->addWidget(Kit::text(QStringLiteral(" · "), st.hitLine, W::c().muted, {.verbatim = true}));
            second->addWidget(Kit::text(hit.status, st.hitLine, W::c().danger));
        }
        second->addStretch(1);
        lines->addLayout(second);
        row->setLabel(label);
        row->setAction([this, hit] { pickHit(hit); });
        suggestRows->addWidget(row);
    }
    // Rebuilding the rows does not show the card; refresh() decides that from found and nameOn.
    refresh();
}

void MNewClientSheet::pickHit(const RegistryHit &hit)
{
    // Set before changed() runs below, so that suggest() is handed the chosen name together with
    // the new text. The list is emptied as well, which hides the card.
    picked = hit.name;
    found.clear();
    showHits();
    fill(hit);
    warn = hit.active ? std::nullopt : std::optional<QString>(NewClient::registryWarnText(hit));
    changed();
}

// Name and number are overwritten, the address only if the hit has one and the form's is blank.
// The kind is left as it is. Callers have to call changed() afterwards, since the boxes' own
// signals are ignored here.
void MNewClientSheet::fill(const RegistryHit &hit)
{
    f.name = hit.name;
    f.tax = hit.number;
    if (!hit.address.isEmpty() && NewClient::trimmed(f.addr).isEmpty())
        f.addr = hit.address;
    // Held only around the three setText() calls, so what the user types next is taken up again.
    filling = true;
    nameBox->setText(f.name);
    taxBox->setText(f.tax);
    addrBox->setText(f.addr);
    filling = false;
}

void MNewClientSheet::setSaving(bool on)
{
    saving = on;
    refresh();
}

// Checks name, number and e-mail in that order and stops at the first that fails, moving the focus
// to it. When all pass, the record goes to the store and the sheet stays busy until the answer.
void MNewClientSheet::save()
{
    // A second click while the first save is on its way must not create the client twice.
    if (saving)
        return;
    const QString name = NewClient::trimmed(f.name);
    const QString tax = NewClient::trimmed(f.tax);
    const QString email = NewClient::trimmed(f.email);
    if (name.isEmpty()) {
        app.toast(QStringLiteral("שם הלקוח הוא שדה חובה."));
        // The count grows with each request, so a repeated failure does not send the number of the
        // one before.
        nameBox->setFocusAsk(++focusName);
        return;
    }
    // Judged as if the field had been left, even when it was not. The message appears under the
    // field through left and refresh(), so there is no toast as for the other two.
    if (clientIdBad(tax, NewClient::israeli(occ, f.kind), true)) {
        left = true;
        refresh();
        taxBox->setFocusAsk(++focusTax);
        return;
    }
    // The e-mail is optional: an empty one passes, and only a filled one is checked.
    if (!email.isEmpty() && !NewClient::emailOk(email)) {
        app.toast(QStringLiteral("כתובת הדוא״ל אינה תקינה."));
        emailBox->setFocusAsk(++focusEmail);
        return;
    }
    const Client record = NewClient::record(f, occ);
    std::optional<NewRental> rent;
    // tenantOk() is asked again because the permission or the business's rentals setting may have
    // changed since the switch was turned on.
    if (!occ && tenantOk() && tenantFlag)
        rent = rental;
    // Turned on before the call, so that the callback, whenever it comes, is the last to set it.
    // The callback takes occ by value: the outcome follows the switch as it was at saving, even if
    // it is flipped meanwhile.
    setSaving(true);
    // The save outlives the sheet: the opener's callbacks follow all the same.
    AppStores::of(app).feature<ClientsStore>().create(record, occ, rent,
                         [self = QPointer<MNewClientSheet>(this), h = hooks, o = occ](ClientsStore::Created made) {
                             using Kind = ClientsStore::Created::Kind;
                             // No client was made: the number belongs to an inactive one, and the
                             // user is asked whether to wake that one. Without the sheet there is
                             // nobody to ask, so neither callback runs.
                             if (made.kind == Kind::asleep) {
                                 if (self) {
                                     self->wakeErr.clear();
                                     self->twin = made.client;
                                     self->saving = false;
                                     self->showAsleep();
                                     self->refresh();
                                 }
                                 return;
                             }
                             if (made.kind == Kind::made) {
                                 // onOccasional gets the client only when it was saved as
                                 // occasional, is not an existing one and the callback is set. An
                                 // occasional save that matched an existing client goes to onSaved
                                 // instead.
                                 if (!o || made.existing || !h->onOccasional) {
                                     if (h->onSaved)
                                         h->onSaved(made.client);
                                 } else {
                                     h->onOccasional(made.client);
                                 }
                             }
                             // Tested after the callbacks, since either of them may have closed
                             // the sheet.
                             if (self)
                                 self->setSaving(false);
                         },
                         opening);
}

// Builds the dialog anew from twin, wakeErr and wakeBusy, or just removes it when twin is empty.
// To change the dialog, set those and call this.
void MNewClientSheet::showAsleep()
{
    const NewClientStyle &st = sheetStyle();
    delete asleepView;
    asleepView = nullptr;
    // Both belonged to the deleted view; wake() tests them for null before use.
    wakeBtn = nullptr;
    wakeErrText = nullptr;
    if (!twin)
        return;
    // A copy for the button's action, independent of twin, which closeAsleep() empties.
    const Client sleeper = *twin;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("asleepcard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(st.dialogPad, st.dialogTop, st.dialogPad, st.dialogPad);
    col->setSpacing(st.dialogGap);
    col->addWidget(Kit::text(QStringLiteral("יש כבר לקוח לא פעיל עם המספר הזה"), st.dialogTitle, W::c().ink));

    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("asleeptext"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setFont(Kit::font(st.dialogText));
    const QString sub = W::c().sub.now().name(QColor::HexArgb);
    const QString ink = W::c().ink.now().name(QColor::HexArgb);
    // The label reads its text as HTML, so number, name and translations are escaped: a name like
    // "A & B" would otherwise be taken as markup. The arguments go in with one arg() call, so a
    // "%1" inside a name is not replaced in turn.
    text->setText(QStringLiteral("<div style=\"color:%1; line-height:130%\">%2 %3<b style=\"color:%4\">%5</b>%6</div>")
                      .arg(sub, isolated(sleeper.taxId).toHtmlEscaped(),
                           I18n::t(QStringLiteral("שייך ל")).toHtmlEscaped(), ink, sleeper.name.toHtmlEscaped(),
                           I18n::t(QStringLiteral(", שסומן כלא פעיל. להפעיל אותו מחדש במקום לפתוח לקוח חדש?"))
                               .toHtmlEscaped()));
    // The same sentence without markup for screen readers, up to the client's name.
    text->setAccessibleName(isolated(sleeper.taxId) + u' ' + I18n::t(QStringLiteral("שייך ל")) + sleeper.name);
    col->addWidget(text);

    wakeErrText = Kit::errorText(wakeErr, st.dialogError, {.verbatim = true});
    wakeErrText->setVisible(!wakeErr.isEmpty());
    col->addWidget(wakeErrText);

    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, st.dialogButtonsTop, 0, 0);
    buttons->setSpacing(st.dialogButtonsGap);
    wakeBtn = new MBtn(QStringLiteral("הפעלה מחדש"), MBtnKind::blue, [this, sleeper] { wake(sleeper); });
    wakeBtn->setWide(true);
    wakeBtn->setFixedHeight(st.tallButton);
    wakeBtn->setBusy(wakeBusy);
    buttons->addWidget(wakeBtn);
    auto *cancel =
        new LiftBtn(QStringLiteral("ביטול"), false, false, false, std::nullopt, [this] { closeAsleep(); });
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancel->setFixedHeight(st.tallButton);
    buttons->addWidget(cancel);
    col->addLayout(buttons);

    auto *layerView = new AsleepLayer(card, [this] { closeAsleep(); }, this);
    layerView->setObjectName(QStringLiteral("asleep"));
    layerView->setGeometry(rect());
    layerView->show();
    layerView->raise();
    layerView->place();
    asleepView = layerView;
}

// With twin emptied first, showAsleep() only takes the dialog down. A wake already sent is not
// stopped by this, and its success is still reported.
void MNewClientSheet::closeAsleep()
{
    twin.reset();
    wakeErr.clear();
    showAsleep();
}

// Makes the inactive client active again instead of creating a new one. The callback keeps its own
// copy of the client and the hooks, so it finishes the job even without the sheet.
void MNewClientSheet::wake(const Client &sleeper)
{
    // One wake at a time; the flag is cleared when the store answers, whether it worked or not.
    if (wakeBusy)
        return;
    wakeBusy = true;
    wakeErr.clear();
    if (wakeBtn)
        wakeBtn->setBusy(true);
    if (wakeErrText)
        wakeErrText->setVisible(false);
    AppStores::of(app).feature<ClientsStore>().wake(sleeper.id, [self = QPointer<MNewClientSheet>(this), h = hooks, sleeper](
                                       bool ok, std::optional<QString> error) {
        // The dialog is rebuilt with the error text and a button that can be pressed again,
        // provided twin is still set; a dialog closed meanwhile stays closed.
        if (!ok) {
            if (self) {
                self->wakeErr = error.value_or(QString());
                self->wakeBusy = false;
                self->showAsleep();
            }
            return;
        }
        if (self) {
            self->twin.reset();
            self->wakeBusy = false;
            self->showAsleep();
        }
        AppModel &app = h->app;
        // A sheet opened with the occasional option hands the woken client to its opener through
        // onSaved. Otherwise a toast offers to show the client and the sheet closes.
        if (h->allowOccasional) {
            app.toast(QStringLiteral("הלקוח פעיל שוב"));
            if (h->onSaved)
                h->onSaved(sleeper);
        } else {
            // The toast's button may be pressed long after the sheet has closed, so it gets a
            // guarded router and a copy of the id.
            const QPointer<MRouter> router = h->router;
            const QString id = sleeper.id;
            app.toast(QStringLiteral("הלקוח פעיל שוב"), QStringLiteral("הצגה"), false, [router, id] {
                if (router)
                    router->go(MScreen::client(id));
            });
            if (h->onClose)
                h->onClose();
        }
    });
}

void MNewClientSheet::keyPressEvent(QKeyEvent *event)
{
    // While the dialog is open, Escape closes just that; the sheet's own key handling is not
    // reached, and accepting the event keeps it from the parents.
    if (twin && event->key() == Qt::Key_Escape) {
        event->accept();
        closeAsleep();
        return;
    }
    MSheet::keyPressEvent(event);
}

void MNewClientSheet::resizeEvent(QResizeEvent *event)
{
    MSheet::resizeEvent(event);
    // The layer is not in a layout, so it has to follow the sheet's size by hand; its own resize
    // event centres the card again.
    if (asleepView)
        asleepView->setGeometry(rect());
}

// ---- Import from a spreadsheet ----

namespace {

} // namespace

bool MNewClientSheet::mayImport() const
{
    return app.hasPermission(QStringLiteral("data.import"));
}

const std::optional<ClientImportState> &MNewClientSheet::importState() const
{
    return hooks->imp;
}

std::optional<QString> MNewClientSheet::importOpen() const
{
    return hooks->impOpen;
}

int MNewClientSheet::importRun() const
{
    return hooks->impRun;
}

bool MNewClientSheet::importBusy() const
{
    return hooks->impBusy;
}

// Serves both the title button and the import sheet's request for another file. Only the first
// file is taken, and a cancelled choice or one that is not local changes nothing.
void MNewClientSheet::pickFile()
{
    FilePanels::pick(this, {QStringLiteral("*.xlsx"), QStringLiteral("*.xlsm"), QStringLiteral("*.csv")}, false,
                   [this](const QList<QUrl> &chosen) {
                       if (!chosen.isEmpty() && chosen.first().isLocalFile())
                           readFile(chosen.first().toLocalFile());
                   });
}

void MNewClientSheet::readFile(const QString &path)
{
    setDropping(false);
    // Raised before anything else, so an earlier reading is stale from here on. If file A started
    // as run 1 and file B makes it 2, A's answer finds 2 and cancels its own batch.
    const int run = ++hooks->impRun;
    cancelImport();
    const QString name = QFileInfo(path).fileName();
    // Shown at once with the loading flag set, so the import sheet appears before the file has
    // been read.
    hooks->imp = ClientImportState{name, true, std::nullopt, std::nullopt};
    showImport();
    Async::spawn([h = hooks, path, name, run] { return runRead(h, path, name, run); });
}

// Static in effect: it works from the hooks alone, so callbacks can use it without a sheet. The id
// is taken out before the store is called, so one batch is not cancelled twice.
void MNewClientSheet::cancelOpen(const std::shared_ptr<Hooks> &hooks)
{
    if (!hooks->impOpen)
        return;
    AppStores::of(hooks->app).feature<ClientsStore>().importCancel(*std::exchange(hooks->impOpen, std::nullopt));
}

void MNewClientSheet::cancelImport()
{
    cancelOpen(hooks);
}

// The parameters are taken by value because a coroutine keeps them in its own frame; references
// could dangle after the first co_await.
Task<void> MNewClientSheet::runRead(std::shared_ptr<Hooks> hooks, QString path, QString name, int run)
{
    // A regular file only, opened without blocking and within the limit: a FIFO
    // named like a spreadsheet never holds a pool thread for good, and a file over
    // the limit is refused by its size, the limit named.
    auto reading = Async::runInPool([path] { return LocalFile::read(path, UploadFile::MAX_ON_DISK); });
    const LocalFile::Result file = co_await std::move(reading);
    if (file.failure) {
        // A stale run fails silently. Nothing has been uploaded at this point, so there is no
        // batch to drop.
        if (hooks->impRun == run)
            importFailed(hooks, name,
                         *file.failure == LocalFile::Failure::tooLarge ? UploadFile::refusedText(*file.failure)
                                                                       : QString::fromUtf16(ClientImport::UNREADABLE));
        co_return;
    }
    AppStores::of(hooks->app).feature<ClientsStore>().importFile(name, file.bytes, [hooks, name, run](ClientsStore::Uploaded up) {
        using Kind = ClientsStore::Uploaded::Kind;
        if (hooks->impRun != run) {
            // A newer file or a closed review: the batch of this one goes.
            if (up.review && !up.review->state.batch.id.isEmpty())
                AppStores::of(hooks->app).feature<ClientsStore>().importCancel(up.review->state.batch.id);
            return;
        }
        // Ends the import and closes the sheet if it still exists. Raising the run makes any other
        // answer for this import stale.
        if (up.kind == Kind::declined) {
            ++hooks->impRun;
            cancelOpen(hooks);
            if (hooks->sheet && hooks->onClose)
                hooks->onClose();
            return;
        }
        if (up.kind == Kind::failed) {
            importFailed(hooks, name, up.error);
            return;
        }
        // Set before the review is shown, so that closing it from now on cancels the batch. This
        // relies on a review being present whenever the upload was neither declined nor failed.
        hooks->impOpen = up.review->state.batch.id;
        hooks->imp = ClientImportState{name, false, up.review, std::nullopt};
        if (hooks->sheet)
            hooks->sheet->showImport();
    });
}

// Replaces the whole state, which also ends the loading look. impOpen needs no care: readFile()
// emptied it, and only a successful upload sets it again.
void MNewClientSheet::importFailed(const std::shared_ptr<Hooks> &hooks, const QString &name, const QString &text)
{
    hooks->imp = ClientImportState{name, false, std::nullopt, text};
    if (hooks->sheet)
        hooks->sheet->showImport();
}

void MNewClientSheet::commit()
{
    if (!hooks->impOpen || hooks->impBusy)
        return;
    // A copy, as the store's first callback empties impOpen while the id is still needed.
    const QString id = *hooks->impOpen;
    hooks->impBusy = true;
    showImport();
    const std::shared_ptr<Hooks> h = hooks;
    AppStores::of(app).feature<ClientsStore>().importCommit(
        id,
        [h, id] {
            // Compared with the id because another file may have opened a batch of its own by now,
            // and that one must stay cancellable.
            if (h->impOpen == id)
                h->impOpen.reset(); // committing: closing no longer drops the batch
        },
        [h](bool added) {
            // Only this sheet is closed: a sheet opened since must keep what is typed in it.
            if (added && h->sheet && h->onClose)
                h->onClose();
            // The state is cleared even when the sheet has gone. The sheet is tested again below
            // because onClose may just have ended it.
            h->impBusy = false;
            if (h->sheet)
                h->sheet->showImport();
        });
}

// Hands the current state to the import sheet, making it the first time. Each step of the import
// changes the hooks and then calls this.
void MNewClientSheet::showImport()
{
    if (!hooks->imp)
        return;
    if (!impSheet) {
        lookups->cancel(); // the form gives way: its searches end
        // The close action holds the hooks rather than this sheet. It raises the run first, so a
        // file still being read is dropped when it arrives, then cancels the open batch.
        const std::shared_ptr<Hooks> h = hooks;
        impSheet = new MClientImportSheet([this] { pickFile(); }, [this] { commit(); },
                                          [h] {
                                              ++h->impRun;
                                              cancelOpen(h);
                                              if (h->sheet && h->onClose)
                                                  h->onClose();
                                          },
                                          parentWidget());
        impSheet->setAcceptDrops(false);
        // This form stays alive but hidden, since it owns the import's steps. The import sheet is
        // therefore its sibling under the same parent: as a child it would be hidden with it.
        hide();
        impSheet->show();
        impSheet->raise();
    }
    impSheet->show(*hooks->imp, hooks->impBusy);
}

// The mark is fitted and raised each time, because the panel may have changed size or gained
// widgets since the last drag.
void MNewClientSheet::setDropping(bool on)
{
    dropOn = on;
    dropMark->setGeometry(panel()->rect());
    dropMark->setVisible(on);
    dropMark->raise();
}

void MNewClientSheet::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The outline appears only for users who may import, though a drag with URLs is accepted
    // either way; dropEvent() then refuses it without the permission.
    setDropping(mayImport());
}

void MNewClientSheet::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MNewClientSheet::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropping(false);
}

void MNewClientSheet::dropEvent(QDropEvent *event)
{
    setDropping(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    // The permission is asked again at the drop itself, whatever the outline showed.
    if (!mayImport() || urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Local files only; the first one is read, after the drop has been answered.
    const QUrl first = urls.first();
    if (!first.isLocalFile())
        return;
    const QString path = first.toLocalFile();
    // The sheet is the timer's context object, so the call is dropped if the sheet is destroyed
    // before it fires.
    QTimer::singleShot(0, this, [this, path] { readFile(path); });
}
