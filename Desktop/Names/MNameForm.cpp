/*
 * Builds the page that makes or edits one trading name, with its logo, contact and bank details,
 * and the sheets that remove the name or bring back a removed one. The draft in form holds the
 * truth: fields write into it as they change, and redraw() builds new content from it, so edits
 * outlive a rebuild. Saving, removing and restoring go to the NamesStore, whose answers first
 * check that the page still exists. Which sheet is open follows from restoreId and removeUses
 * alone: code changes those and then calls syncSheet().
 */
#include "Desktop/Names/MNameForm.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/DocSettings/MBankFields.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Names/MBrandTile.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct NameFormStyle
{
    Type::Face hint = Type::callout;
    Type::Face heading = Type::control.at(Type::SEMIBOLD);
    Type::Face useLabel = Type::callout;
    Type::Face useCount = Type::callout.at(Type::SEMIBOLD);
    Type::Face choiceTitle = Type::body.at(Type::SEMIBOLD);
    Type::Face choiceSub = Type::footnote;
    Type::Face typedName = Type::body.at(Type::SEMIBOLD);
    Type::Face failure = Type::caption; // a save's failure, over the button
    int hintBelow = 22;
    int columnGap = 14;
    int fieldGap = 18;
    int rowGap = 10;
    int boxPad = 16;
    int saveAbove = 18;
    int failureBelow = 8; // between a save's failure and the button
    qreal tile = 30;
    // Used when the removal sheet has uses to show beside the choices; without them, and for
    // restoring, the narrow width does.
    qreal wideSheet = 600;
    qreal narrowSheet = 440;
    qreal cardRadius = 14;
    qreal radio = 19;
    qreal dot = 8;
    qreal ring = 1.5; // the outline of a choice's mark while off
    int boxTop = 4;                  // a box's fields under its head
    QMargins choicePad{15, 13, 15, 13};
    int choiceGap = 11;              // between the radio and the texts
    int choiceLines = 2;             // between a choice's title and sub-line
    int sheetTop = 14;               // over a sheet's text
    int removeGap = 16;              // between the removal sheet's parts
    int restoreGap = 8;              // between the restore sheet's lines
    int usesPad = 14;                // inside the uses card
    int usesGap = 9;                 // between the uses card's lines
    int useGap = 8;                  // between a use and its count
    int buttonGap = 9;
};
const NameFormStyle FORM;

// Margins start at zero, so a caller that wants padding sets it on the returned layout.
QVBoxLayout *formColumn(QWidget *w, int gap)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    return col;
}

// A soft rounded card (the uses, an unchosen option), or the blue wash (a chosen one).
class SoftCard : public QWidget
{
public:
    // Keeps the pointer and reads the colour at each paint, so the colour must outlive the card.
    explicit SoftCard(const Color *fill) : fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), FORM.cardRadius), QColor(*fill));
    }

private:
    const Color *fill;
};

// One option of the remove sheet: the radio mark, the title over its sub line.
class Choice : public MHandButton
{
public:
    // The chosen state is fixed for the card's life. Picking an option runs the action, which
    // builds the sheet again with new cards.
    Choice(bool on, const QString &title, const QString &sub, bool subVerbatim, std::function<void()> action) : on(on)
    {
        setAction(std::move(action));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(FORM.choicePad);
        row->setSpacing(FORM.choiceGap);
        // An empty widget that only holds the place in the layout; paintEvent() draws the circle
        // there.
        mark = new QWidget;
        mark->setFixedSize(int(FORM.radio), int(FORM.radio));
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(FORM.choiceLines);
        texts->addWidget(Kit::text(title, FORM.choiceTitle, W::c().ink, {.lines = 0}));
        texts->addWidget(Kit::text(sub, FORM.choiceSub, W::c().muted, {.verbatim = subVerbatim, .lines = 0}));
        row->addLayout(texts, 1);
        // A click on the texts or the mark must reach the button. This runs after addLayout(),
        // which is what makes the texts children of the card; earlier, findChildren() would miss
        // them.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    // The layout decides the size, so the card has room for its texts.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool chosen() const { return on; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), FORM.cardRadius), QColor(on ? MTint::blue().wash : W::c().soft));
        // Drawn one pixel below its place: with a top padding of 13, the circle starts at 14.
        const QRectF mark = QRectF(this->mark->geometry()).translated(0, 1);
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(MTint::blue().tint));
            p.drawEllipse(mark);
            p.setBrush(QColor(W::c().white));
            // A dot of 8 centred in the circle of 19 leaves 5.5 of blue on each side.
            p.drawEllipse(QRectF(mark.center().x() - FORM.dot / 2, mark.center().y() - FORM.dot / 2, FORM.dot, FORM.dot));
        } else {
            // A pen is centred on its path, so the path moves in by half the ring: 0.75 on each
            // side makes it 17.5 wide, and with the 1.5 pen the outline measures 19, like the
            // filled circle.
            const qreal in = FORM.ring / 2;
            p.setPen(QPen(QColor(W::c().muted), FORM.ring));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(mark.adjusted(in, in, -in, -in));
        }
    }

private:
    bool on;
    QWidget *mark; // the radio mark's place, painted by the card
};

// The logo button of the name box: the tile itself, clickable.
class LogoButton : public MHandButton
{
protected:
    // Draws nothing of its own, so the tile inside is all that is seen.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

MNameForm::MNameForm(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), givenId(screen.text().value_or(QString()))
{
    setObjectName(QStringLiteral("MNameForm"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, QStringLiteral("שם חדש"), this);
    page->setShowNew(true);
    page->setBack(true);
    box->addWidget(page);
    // Comes before the first redraw(), which builds the fields from the draft.
    fill();
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MNameForm::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::designChanged, this, &MNameForm::redraw);
    // A change of the busy state touches only the button, so the fields are not rebuilt while a
    // save starts or ends.
    connect(&AppStores::of(app).feature<NamesStore>(), &NamesStore::busyChanged, this, [this] {
        if (saveBtn)
            saveBtn->setBusy(AppStores::of(this->app).feature<NamesStore>().saving());
    });
    redraw();
}

MNameForm::~MNameForm()
{
    tasks.release();
}

void MNameForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded) {
        fill();
        redraw();
    }
}

void MNameForm::fill()
{
    if (loaded)
        return;
    loaded = true;
    // The id the page works under: empty for a name not stored yet, and replaced by the store's id
    // once a save has succeeded.
    saved = givenId;
    if (!BusinessStore::of(app).business())
        return;
    // An id that the business has no name for leaves the draft as it was.
    if (const auto n = BusinessStore::of(app).business()->nameOf(givenId))
        form = NameDraft::of(*n);
}

// Looks the field up by object name at each call. A redraw makes new fields, so the result should
// not be kept across one.
MFloatField *MNameForm::field(const QString &name) const
{
    return findChild<MFloatField *>(u"field:" + name);
}

// Replaces the content and the open sheet with ones built from the current state. The title is the
// stored name, not the text being typed, so it changes when the business does.
void MNameForm::redraw()
{
    const auto stored = BusinessStore::of(app).business() && !saved.isEmpty() ? BusinessStore::of(app).business()->nameOf(saved) : std::nullopt;
    page->setTitle(stored ? stored->name : QStringLiteral("שם חדש"));
    page->setContent(content());
    syncSheet();
}

QWidget *MNameForm::content()
{
    auto *w = new QWidget;
    QVBoxLayout *col = formColumn(w, 0);
    col->addWidget(Kit::text(QStringLiteral("מה שיישאר ריק יילקח מהעסק הרשום"), FORM.hint, W::c().sub, {.lines = 0}));
    col->addSpacing(FORM.hintBelow);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(FORM.columnGap);
    auto *first = new QWidget;
    QVBoxLayout *firstCol = formColumn(first, FORM.columnGap);
    firstCol->addWidget(nameBox());
    // Only a name with an id can be removed; after a first save the next redraw adds this box.
    if (!saved.isEmpty())
        firstCol->addWidget(removeBox());
    firstCol->addStretch(1);
    columns->addWidget(first, 1);
    auto *second = new QWidget;
    QVBoxLayout *secondCol = formColumn(second, FORM.columnGap);
    secondCol->addWidget(contactBox());
    secondCol->addWidget(bankBox());
    secondCol->addStretch(1);
    columns->addWidget(second, 1);
    col->addLayout(columns);
    col->addSpacing(FORM.saveAbove);
    // A save's failure stays over the button until the next save: the server's
    // words as it sent them, or that the name may have been made.
    if (failure) {
        MText *line = Kit::errorText(*failure, FORM.failure, {.verbatim = true, .lines = 0});
        line->setObjectName(QStringLiteral("saveFailure"));
        col->addWidget(line);
        col->addSpacing(FORM.failureBelow);
    }
    // Set anew with each content, as tile and bankFields are, so callbacks that go through the
    // page reach the current widgets.
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setObjectName(QStringLiteral("saveName"));
    // The new button knows nothing of a save under way or of the draft, so both states are applied
    // again.
    saveBtn->setBusy(AppStores::of(app).feature<NamesStore>().saving());
    saveBtn->setDisabled(!form.savable());
    auto *row = new QHBoxLayout;
    row->addWidget(saveBtn);
    row->addStretch(1);
    col->addLayout(row);
    col->addStretch(1);
    return w;
}

QWidget *MNameForm::nameBox()
{
    auto *logoButton = new LogoButton;
    logoButton->setObjectName(QStringLiteral("logoButton"));
    Kit::tip(logoButton, QStringLiteral("לוגו"));
    logoButton->setFixedSize(int(FORM.tile), int(FORM.tile));
    // The typed name and the picked image are handed over here, so that a rebuilt tile still shows
    // them before they are saved.
    tile = new MBrandTile(app, saved, FORM.tile, form.name, logo, false, logoButton);
    // Lets the click through to the button, which has the action.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    logoButton->setAction([this] { pickLogo(); });
    auto *box = new MGroupBox(QStringLiteral("השם על המסמכים"), std::nullopt, Icons::BxStore(), MTint::blue().tint,
                           MTint::blue().wash, nullptr, logoButton);
    auto *fields = new QWidget;
    QVBoxLayout *col = formColumn(fields, FORM.fieldGap);
    col->setContentsMargins(FORM.boxPad, FORM.boxTop, FORM.boxPad, FORM.boxPad);
    auto *name = new MFloatField(QStringLiteral("שם העסק"), W::c().card);
    name->setObjectName(QStringLiteral("field:name"));
    // The text is set before the signal is connected, so filling the field does not count as an
    // edit. The fields below keep the same order.
    name->setText(form.name);
    connect(name, &MFloatField::textChanged, this, [this, name](const QString &t) {
        form.setName(t);
        // The draft may keep something other than what was typed; the field then takes the draft's
        // text, so that what is seen is what will be saved.
        if (t != form.name)
            name->setText(form.name);
        edited();
    });
    col->addWidget(name);
    auto *en = new MFloatField(QStringLiteral("השם באנגלית"), W::c().card);
    en->setObjectName(QStringLiteral("field:nameEn"));
    en->setLtr(true);
    en->setText(form.nameEn);
    connect(en, &MFloatField::textChanged, this, [this, en](const QString &t) {
        form.setNameEn(t);
        if (t != form.nameEn)
            en->setText(form.nameEn);
    });
    col->addWidget(en);
    box->addContent(fields);
    return box;
}

QWidget *MNameForm::contactBox()
{
    QWidget *same = nullptr;
    // Without contact details to copy there is no button, and the box gets a null one.
    if (const auto c = sameContact(BusinessStore::of(app).business())) {
        // The button's action runs long after this optional is gone, so it captures its own copy.
        const NameContact copy = *c;
        auto *btn = new MBtn(QStringLiteral("כמו בעסק הראשי"), MBtnKind::link, [this, copy] {
            form.setAddr(copy.addr);
            form.phone = copy.phone;
            form.email = copy.email;
            // The fields do not follow the draft by themselves; the rebuild is what shows the
            // copied values.
            redraw();
        });
        btn->setSmall(true);
        btn->setObjectName(QStringLiteral("sameContact"));
        // The boxes' copy buttons say the same words: a reader hears which details each copies.
        Kit::describe(btn, QStringLiteral("פרטי קשר"));
        same = btn;
    }
    auto *box = new MGroupBox(QStringLiteral("פרטי קשר"), std::nullopt, Icons::BxPin(), MTint::amber().tint,
                           MTint::amber().wash, nullptr, same);
    auto *fields = new QWidget;
    QVBoxLayout *col = formColumn(fields, FORM.fieldGap);
    col->setContentsMargins(FORM.boxPad, FORM.boxTop, FORM.boxPad, FORM.boxPad);
    auto *addr = new MFloatField(QStringLiteral("כתובת"), W::c().card);
    addr->setObjectName(QStringLiteral("field:addr"));
    addr->setText(form.addr);
    connect(addr, &MFloatField::textChanged, this, [this, addr](const QString &t) {
        form.setAddr(t);
        // As with the name, the field gives way to what the draft kept.
        if (t != form.addr)
            addr->setText(form.addr);
    });
    col->addWidget(addr);
    auto *row = new QHBoxLayout;
    row->setSpacing(FORM.rowGap);
    auto *phone = new MFloatField(QStringLiteral("טלפון"), W::c().card);
    phone->setObjectName(QStringLiteral("field:phone"));
    phone->setLtr(true);
    phone->setText(form.phone);
    connect(phone, &MFloatField::textChanged, this, [this](const QString &t) { form.phone = t; });
    row->addWidget(phone);
    auto *email = new MFloatField(QStringLiteral("דוא״ל"), W::c().card);
    email->setObjectName(QStringLiteral("field:email"));
    email->setLtr(true);
    email->setText(form.email);
    connect(email, &MFloatField::textChanged, this, [this](const QString &t) { form.email = t; });
    row->addWidget(email);
    col->addLayout(row);
    box->addContent(fields);
    return box;
}

QWidget *MNameForm::bankBox()
{
    QWidget *same = nullptr;
    if (const auto parts = sameBank(BusinessStore::of(app).design())) {
        const BankParts copy = *parts;
        auto *btn = new MBtn(QStringLiteral("כמו בעסק הראשי"), MBtnKind::link, [this, copy] {
            // The draft and the fields are both set here, so no redraw is needed and the rest of
            // the page stays as it is.
            form.bank = copy;
            if (bankFields)
                bankFields->setParts(copy);
        });
        btn->setSmall(true);
        btn->setObjectName(QStringLiteral("sameBank"));
        Kit::describe(btn, QStringLiteral("פרטי בנק במסמך"));
        same = btn;
    }
    auto *box = new MGroupBox(QStringLiteral("פרטי בנק במסמך"), std::nullopt, Icons::BxBank(), MTint::violet().tint,
                           MTint::violet().wash, nullptr, same);
    // The fields start from the draft and hand back a whole BankParts at each report, which
    // replaces the draft's.
    bankFields = new MBankFields(form.bank, [this](BankParts parts) { form.bank = std::move(parts); });
    bankFields->setContentsMargins(FORM.boxPad, FORM.boxTop, FORM.boxPad, FORM.boxPad);
    box->addContent(bankFields);
    return box;
}

QWidget *MNameForm::removeBox()
{
    auto *box = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::red().tint, MTint::red().wash);
    auto *remove = new MGroupAction(QStringLiteral("הסרת השם"), Icons::BxMinus(), true, [this] { askRemove(); });
    remove->setObjectName(QStringLiteral("removeName"));
    box->addContent(remove);
    return box;
}

// Runs at each change of the name and updates the button and the tile in place. A redraw() here
// would replace the very field being typed in, with its focus and cursor.
void MNameForm::edited()
{
    if (saveBtn)
        saveBtn->setDisabled(!form.savable());
    if (tile)
        tile->setTyped(form.name);
}

// Runs in the thread pool, so it must touch neither the page nor the stores. The result tells
// three cases apart: refused is set when the file was not read, the image is null when the bytes
// are no picture, and otherwise the image is there with its PNG bytes.
MNameForm::Picked MNameForm::readLogo(const QString &path)
{
    Picked out;
    // The limit is given to the read itself, so a file over it is refused before any decoding.
    const LocalFile::Result file = LocalFile::read(path, UploadFile::MAX_ON_DISK);
    out.refused = file.failure;
    if (file.failure)
        return out;
    out.image = ImageDecode::decode(file.bytes);
    if (out.image.isNull())
        return out;
    // The picture is encoded again whatever its source, so a picked JPEG is kept for the save as
    // PNG.
    QBuffer buffer(&out.png);
    if (!buffer.open(QIODevice::WriteOnly) || !out.image.save(&buffer, "PNG"))
        out.png.clear();
    return out;
}

void MNameForm::pickLogo()
{
    FilePanels::pick(this, {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, false,
                   [this](const QList<QUrl> &urls) { logoPicked(urls); });
}

void MNameForm::logoPicked(const QList<QUrl> &urls)
{
    // An empty list means that nothing was picked, and the current logo stays.
    if (urls.isEmpty())
        return;
    const QString path = urls.first().toLocalFile();
    const QPointer<MNameForm> self(this);
    tasks.start("logo", [self, path]() -> Task<void> {
        // Only the path goes to the pool. The page is touched after the wait, and only once self
        // is known to be alive.
        auto reading = Async::runInPool([path] { return readLogo(path); });
        Picked picked = co_await std::move(reading);
        if (!self)
            co_return;
        // Refused unread (the limit named, or a file that could not be opened), or
        // read but no picture: said, as the client's logo says it, and the logo
        // stays as it was.
        if (picked.refused) {
            self->app.toast(UploadFile::refusedText(*picked.refused));
            co_return;
        }
        if (picked.image.isNull()) {
            self->app.toast(QStringLiteral("אפשר להעלות קובץ תמונה בלבד"));
            co_return;
        }
        // The image is for the tile and the bytes are for the store, so the two change together.
        // Nothing is sent until save().
        self->logo = picked.image;
        self->logoPng = picked.png;
        if (self->tile)
            self->tile->setPicked(self->logo);
    });
}

// Sends the draft under the current id and leaves the page only when the answer reports success
// with nothing left to ask or show. Otherwise the page stays open with the draft as typed.
void MNameForm::save()
{
    // Comes before the check and the sending, so that an IBAN committed here is part of this save.
    if (bankFields)
        bankFields->commitIban();
    if (!form.savable())
        return;
    // Stays empty when no logo was picked on this page, which differs from a logo with given
    // bytes.
    std::optional<NamesStore::Logo> pickedLogo;
    if (logo)
        pickedLogo = NamesStore::Logo{logoPng};
    const QPointer<MNameForm> self(this);
    const QPointer<MRouter> to(&router);
    // Made at the first save and passed to each later one, so a second try from this page carries
    // the same object as the first.
    if (!opening)
        opening = std::make_shared<NamesStore::Opening>();
    // The last failure goes before the new attempt starts, so its words never stand beside a save
    // under way.
    if (failure) {
        failure.reset();
        redraw();
    }
    AppStores::of(app).feature<NamesStore>().save(saved, form, pickedLogo, [self, to](const NamesStore::Saved &out) {
        if (!self)
            return;
        if (out.failure) {
            self->failure = out.failure;
            self->redraw();
        }
        // From here on the page edits the stored name: if it stays open, as after a logo problem,
        // the next save goes to this id instead of an empty one.
        if (out.ok)
            self->saved = out.id;
        // Tested before ok, so the offer to restore opens whichever way ok is set. The page stays
        // open under the sheet.
        if (!out.removedId.isEmpty()) {
            self->restoreId = out.removedId;
            self->syncSheet();
            return;
        }
        if (!out.ok)
            return;
        // The save succeeded apart from the logo. The picked image is dropped, so the tile returns
        // to the stored picture and the next save does not send it again, and the page stays for
        // another pick.
        if (out.logoProblem) {
            self->logo.reset();
            self->logoPng.clear();
            self->redraw();
            return;
        }
        // The router has its own guard, as it may be gone even while the page is not.
        if (to)
            to->back();
    }, opening);
}

// The uses are fetched first and the sheet opens with the answer, so it is built with the full
// list. Each opening starts with the option that moves them to the main name.
void MNameForm::askRemove()
{
    const QPointer<MNameForm> self(this);
    AppStores::of(app).feature<NamesStore>().uses(saved, [self](const QList<NamesStore::Use> &uses) {
        if (!self)
            return;
        // Having a value is what opens the sheet: an empty list still does, and only leaves out
        // the uses and the choices.
        self->removeUses = uses;
        self->keep = false;
        self->syncSheet();
    });
}

// Takes down the open sheet and builds the one the state asks for, if any. When both values are
// set, the restore sheet wins. redraw() ends here too, so a change of the business refreshes an
// open sheet.
void MNameForm::syncSheet()
{
    if (shownSheet) {
        Kit::dispose(shownSheet.data());
        shownSheet = nullptr;
    }
    if (restoreId)
        shownSheet = restoreSheet(*restoreId);
    else if (removeUses)
        shownSheet = removeSheet(*removeUses);
}

MSheet *MNameForm::removeSheet(const QList<NamesStore::Use> &uses)
{
    auto *sheet = new MSheet(QStringLiteral("הסרת השם"), uses.isEmpty() ? FORM.narrowSheet : FORM.wideSheet,
                             [this] {
                                 // The state is cleared first; with it still set, syncSheet()
                                 // would open the same sheet again. The restore sheet closes in
                                 // the same order.
                                 removeUses.reset();
                                 syncSheet();
                             },
                             this);
    sheet->setObjectName(QStringLiteral("removeSheet"));
    auto *body = new QWidget;
    QVBoxLayout *col = formColumn(body, FORM.removeGap);
    col->setContentsMargins(0, FORM.sheetTop, 0, 0);
    col->addWidget(Kit::text(QStringLiteral("השם יישאר ברשימה באפור, ואי אפשר יהיה לבחור בו. מסמכים שכבר הופקו בו לא ישתנו."),
                             FORM.hint, W::c().ink, {.lines = 0}));
    // With nothing using the name there is nothing to decide, so the sheet keeps only the text and
    // the buttons.
    if (!uses.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(FORM.columnGap);
        auto *usesCard = new SoftCard(&W::c().soft);
        usesCard->setObjectName(QStringLiteral("usesCard"));
        QVBoxLayout *list = formColumn(usesCard, FORM.usesGap);
        const int pad = FORM.usesPad;
        list->setContentsMargins(pad, pad, pad, pad);
        list->addWidget(Kit::text(QStringLiteral("משתמשים בשם הזה"), FORM.heading, W::c().ink));
        for (const NamesStore::Use &u : uses) {
            auto *line = new QHBoxLayout;
            line->setSpacing(FORM.useGap);
            line->addWidget(Kit::text(u.label, FORM.useLabel, W::c().ink, {.lines = 0}), 1);
            line->addWidget(Kit::text(QString::number(u.count), FORM.useCount, W::c().ink, {.verbatim = true}));
            list->addLayout(line);
        }
        list->addStretch(1);
        row->addWidget(usesCard, 1, Qt::AlignTop);
        auto *choices = new QWidget;
        QVBoxLayout *options = formColumn(choices, FORM.rowGap);
        options->addWidget(Kit::text(QStringLiteral("מה יקרה איתם?"), FORM.heading, W::c().ink));
        // Both options read the one flag, so exactly one is marked. A click sets it and rebuilds
        // the sheet with the marks swapped. The main name is the business's own data and is passed
        // as verbatim, while the other option's fixed line is not.
        auto *move = new Choice(!keep, QStringLiteral("יעברו להפיק בשם הראשי"), mainName(BusinessStore::of(app).business()), true, [this] {
            keep = false;
            syncSheet();
        });
        move->setObjectName(QStringLiteral("choiceMove"));
        options->addWidget(move);
        auto *stay = new Choice(keep, QStringLiteral("ימשיכו להפיק בשם הזה"), QStringLiteral("השם לא יופיע יותר בבחירה"),
                                false, [this] {
                                    keep = true;
                                    syncSheet();
                                });
        stay->setObjectName(QStringLiteral("choiceKeep"));
        options->addWidget(stay);
        row->addWidget(choices, 1, Qt::AlignTop);
        col->addLayout(row);
    }
    sheet->addContent(body);
    sheetActions(
        sheet, QStringLiteral("הסרה"), MBtnKind::danger, QStringLiteral("confirmRemove"),
        [this](std::function<void(bool)> done) { AppStores::of(app).feature<NamesStore>().remove(saved, keep, std::move(done)); },
        [this] { removeUses.reset(); });
    return sheet;
}

// Offers to bring back the removed name that a save ran into. The name shown is the one in the
// draft, while the id is that of the removed name.
MSheet *MNameForm::restoreSheet(const QString &id)
{
    auto *sheet = new MSheet(QStringLiteral("שם חדש"), FORM.narrowSheet,
                             [this] {
                                 restoreId.reset();
                                 syncSheet();
                             },
                             this);
    sheet->setObjectName(QStringLiteral("restoreSheet"));
    auto *body = new QWidget;
    QVBoxLayout *col = formColumn(body, FORM.restoreGap);
    col->setContentsMargins(0, FORM.sheetTop, 0, 0);
    col->addWidget(Kit::text(form.name, FORM.typedName, W::c().ink, {.verbatim = true, .lines = 0}));
    col->addWidget(Kit::text(QStringLiteral("השם הזה הוסר בעבר. להחזיר אותו?"), FORM.hint, W::c().ink, {.lines = 0}));
    sheet->addContent(body);
    sheetActions(
        sheet, QStringLiteral("החזרת השם"), MBtnKind::blue, QStringLiteral("confirmRestore"),
        [this, id](std::function<void(bool)> done) { AppStores::of(app).feature<NamesStore>().restore(id, std::move(done)); },
        [this] { restoreId.reset(); });
    return sheet;
}

// Gives a sheet its two buttons and shows it. confirm does the work and reports through the
// callback it is given; forget clears the state that keeps the sheet open. Both buttons need
// forget to run before syncSheet(), or the sheet would come straight back.
void MNameForm::sheetActions(MSheet *sheet, const QString &title, MBtnKind kind, const QString &name,
                             std::function<void(std::function<void(bool)>)> confirm, std::function<void()> forget)
{
    auto *actions = new QWidget;
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(FORM.buttonGap);
    const QPointer<MNameForm> self(this);
    const QPointer<MRouter> to(&router);
    // The page may be gone by the time the store answers, so the answer checks
    // it before closing the sheet and leaving.
    auto *ok = new MBtn(title, kind, [self, to, confirm, forget] {
        confirm([self, to, forget](bool done) {
            // When the work did not succeed, the sheet stays open with its state, so the user can
            // press again or cancel.
            if (!self || !done)
                return;
            forget();
            self->syncSheet();
            // The name was removed or restored, so the page is left without saving the draft.
            if (to)
                to->back();
        });
    });
    ok->setObjectName(name);
    ok->setWide(true);
    buttons->addWidget(ok);
    // Closes the sheet without asking the store for anything; the draft and the page stay as they
    // were.
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this, forget] {
        forget();
        syncSheet();
    });
    cancel->setWide(true);
    buttons->addWidget(cancel);
    sheet->setActions(actions);
    sheet->show();
}
