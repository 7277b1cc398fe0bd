/*
 * Draws the business settings page from its model and sends the user's edits back to it. Nothing
 * on the page is patched in place, apart from the logo: a change in the model runs redraw(), which
 * builds a whole new tree through content() and then brings the open layer up to date. Two things
 * outlive a redraw, the setup form, which is moved into the new tree, and the decoded logo, which
 * is kept in members. Typing goes to the model's edit() as it happens, so a rebuilt field starts
 * from the latest text. The logo is decoded in the background and handed to whichever tile is
 * current when it is ready.
 */
#include "Desktop/Settings/MBusinessSettings.h"

#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/settings/BusinessSettingsLogic.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Desktop/Settings/BusinessForm/MBusinessForm.h"
#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/BusinessKit.h"
#include "Desktop/Settings/MLicensedDialog.h"
#include "Desktop/Settings/MNewBusinessSheet.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace S = BusinessSettingsLogic;
using namespace BusinessKit;

namespace {

// The logo, or the name's first letter on the tile blue; while the logo is being
// decoded, the tile blue alone.
class LogoTile : public QWidget
{
public:
    LogoTile(QImage logo, bool pending, QString letter)
        : logo(std::move(logo)), pending(pending), letter(std::move(letter))
    {
        setObjectName(QStringLiteral("bizLogo"));
        setFixedSize(int(BIZ.logo), int(BIZ.logo));
    }

    // Ends the waiting state whatever came back: a null image also clears `pending`, and the next
    // paint falls through to the letter.
    void setLogo(QImage decoded)
    {
        logo = std::move(decoded);
        pending = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QPainterPath clip = Kit::rounded(QRectF(rect()), BIZ.tileRadius);
        p.setClipPath(clip);
        if (!logo.isNull()) {
            // The picture is fitted whole and centred, not cropped. In a tile of 60, say, a 200 by
            // 100 logo becomes 60 by 30 and is drawn 15 below the top, at the left edge.
            const QSize fit = logo.size().scaled(size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit), logo);
            return;
        }
        p.fillRect(rect(), QColor(W::c().avatar));
        if (pending)
            return;
        p.setFont(Kit::font(BIZ.letter));
        p.setPen(QColor(W::c().white));
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, letter);
    }

private:
    QImage logo;
    bool pending = false;
    QString letter;
};

} // namespace

// Goes through the known kinds for a matching key. A code that is not among them is returned as it
// is, so the field shows something rather than nothing.
QString MBusinessSettings::entityLabel(const QString &code)
{
    // The locked field shows its value as given, so the kind's name is translated here.
    for (const EntityType &t : ENTITY_TYPES) {
        if (t.key == code)
            return I18n::t(t.name);
    }
    return code;
}

// Sets up the page frame and the connections, then draws once so there is content before the first
// show. The model's reads are not started here but in showEvent().
MBusinessSettings::MBusinessSettings(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new BusinessSettingsModel(app))
{
    setObjectName(QStringLiteral("MBusinessSettings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::settings).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);
    connect(m.get(), &BusinessSettingsModel::changed, this, &MBusinessSettings::redraw);
    connect(m.get(), &BusinessSettingsModel::filled, this, &MBusinessSettings::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::logoChanged, this, &MBusinessSettings::decodeLogo);
    // Starts the model again when another business becomes the current one. The event also comes
    // without a change of id, and then nothing is started. A hidden page is left alone, since
    // showEvent() takes the new id and starts the model anyway. `this->app` is the member; the
    // bare name would be the constructor's parameter.
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] {
        const QString id = BusinessStore::of(this->app).business() ? BusinessStore::of(this->app).business()->id : QString();
        if (id != lastBusinessId && isVisible()) {
            lastBusinessId = id;
            m->start();
        }
    });
    redraw();
}

// Members are destroyed before the QObject base drops its connections. A signal from the model as
// it goes would otherwise reach redraw() on a page already half taken down.
MBusinessSettings::~MBusinessSettings()
{
    m->disconnect(this);
}

void MBusinessSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The id is noted before the model starts, so a businessChanged that follows with the same
    // business does not start it a second time.
    lastBusinessId = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    m->fill();
    m->start();
}

void MBusinessSettings::redraw()
{
    // The setup form moves into the new drawing, and a widget that changes parent
    // loses the focus: the field being typed in gets it back, its cursor where it was.
    QPointer<QWidget> typing = QApplication::focusWidget();
    // Focus elsewhere, on another field or outside the page, is of no concern here: `typing` stays
    // set just for a widget inside the setup form.
    if (!setupForm || !typing || !setupForm->isAncestorOf(typing))
        typing = nullptr;
    // This has to be read before the content is swapped, because the move takes the focus away. It
    // decides whether the focus is given back as if by Tab, so that a keyboard user's focus ring
    // returns with it.
    const bool byKeys = typing && FocusRing::target() == typing;
    page->setContent(content());
    // Everything is tested again after the swap: the form may have been left out of the new
    // drawing, or the field may be gone, hidden or disabled. `typing` is a QPointer, so a deleted
    // field reads as null.
    if (typing && setupForm && setupForm->isAncestorOf(typing) && typing->isVisible() && typing->isEnabled())
        typing->setFocus(byKeys ? Qt::TabFocusReason : Qt::OtherFocusReason);
    // The layers show data from the same model, so they are brought up to date along with the
    // page.
    syncLayer();
}

// Builds the page from top to bottom out of the model's present state. The parts that depend on
// rights are left out or disabled here, so a change of rights shows with the next redraw.
QWidget *MBusinessSettings::content()
{
    QWidget *w = vstack(0);
    vbox(w)->addWidget(header());
    vbox(w)->addSpacing(BIZ.headerBelow);
    auto *first = new QHBoxLayout;
    first->setSpacing(BIZ.gap);
    QWidget *details = detailsBox();
    QWidget *address = addressBox();
    // Disabling a box disables everything inside it, so a user without editing rights sees the
    // details but cannot type in them.
    details->setEnabled(m->canEdit());
    address->setEnabled(m->canEdit());
    first->addWidget(details, 1);
    first->addWidget(address, 1);
    vbox(w)->addLayout(first);
    vbox(w)->addSpacing(BIZ.gap);
    auto *second = new QHBoxLayout;
    second->setSpacing(BIZ.gap);
    QWidget *activity = activityBox();
    activity->setEnabled(m->canEdit());
    second->addWidget(activity, 1);
    // Matches the rows namesCard() can hold: the names need editing rights, the inactive row needs
    // an owner or a non-empty list. Without this test the card could come out empty.
    if (m->canEdit() || m->isOwner() || !app.inactiveBusinesses().isEmpty())
        second->addWidget(namesCard(), 1);
    vbox(w)->addLayout(second);
    vbox(w)->addSpacing(BIZ.gap);
    vbox(w)->addWidget(migrationCard());
    if (m->canEdit()) {
        vbox(w)->addSpacing(BIZ.saveAbove);
        if (m->saveError()) {
            MText *error = Kit::errorText(*m->saveError(), BIZ.saveError, {.verbatim = true, .lines = 0});
            error->setObjectName(QStringLiteral("bizSaveError"));
            vbox(w)->addWidget(error);
            vbox(w)->addSpacing(BIZ.saveErrorBelow);
        }
        auto *save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { m->save(); });
        save->setObjectName(QStringLiteral("bizSave"));
        // The busy mark is a snapshot of the model at build time, and a later redraw replaces the
        // button.
        save->setBusy(m->busy());
        auto *row = new QHBoxLayout;
        row->addWidget(save);
        row->addStretch(1);
        vbox(w)->addLayout(row);
    }
    if (m->canLeave()) {
        vbox(w)->addSpacing(BIZ.gap);
        vbox(w)->addWidget(leaveButton());
    }
    vbox(w)->addStretch(1);
    return w;
}

QWidget *MBusinessSettings::header()
{
    const std::optional<Business> &b = BusinessStore::of(app).business();
    const QString name = b ? BusinessStore::displayName(*b) : QString();
    // Called before the tile is made, so logoImage and logoPending_ already speak of the current
    // logo when the tile takes them.
    decodeLogo();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(BIZ.logoGap);
    auto *tile = new LogoTile(logoImage, logoPending_, firstLetter(name));
    // Each redraw makes a new tile, and the member is moved to it so that a decoding under way
    // delivers to the tile on screen.
    logoTile = tile;
    row->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(BIZ.nameLines);
    MText *shownName = Kit::text(name, BIZ.name, W::c().ink, {.verbatim = true});
    shownName->setObjectName(QStringLiteral("bizName"));
    names->addWidget(shownName);
    names->addWidget(Kit::text(b ? b->legalName : QString(), BIZ.legal, W::c().muted, {.verbatim = true}));
    row->addLayout(names, 1);
    auto *add = new MBtn(QStringLiteral("הוספת עסק חדש"), MBtnKind::grey, [this] { openLayer(QStringLiteral("newBiz")); });
    add->setObjectName(QStringLiteral("bizNew"));
    add->setSmall(true);
    row->addWidget(add);
    return w;
}

// Keeps logoImage in step with the store's logo. It is called on every redraw as well as on a logo
// change, and comparing the shared pointer with logoFor is what keeps a redraw from decoding the
// same picture again.
void MBusinessSettings::decodeLogo()
{
    const std::shared_ptr<const DesignImage> logo = BusinessStore::of(app).logo();
    if (logo == logoFor)
        return; // decoded or being decoded: the page's redraws reuse it
    // Recorded before the decoding begins, so calls made meanwhile return at once and the
    // coroutine can tell whether its logo is still the wanted one.
    logoFor = logo;
    logoImage = QImage();
    logoPending_ = logo != nullptr;
    // A removed logo gives way to the letter at once. A replaced one leaves the tile on screen as
    // it is until the new picture is decoded or the page is redrawn.
    if (auto *tile = static_cast<LogoTile *>(logoTile.data()); tile && !logo)
        tile->setLogo(QImage());
    if (!logo)
        return;
    // The server's picture is decoded in the pool, within the pixel budget, at the
    // tile's size on a dense screen: the full picture is let go at once.
    const QSize fit = QSize(int(BIZ.logo), int(BIZ.logo)) * 2;
    const QPointer<MBusinessSettings> self(this);
    Async::spawn([self, logo, fit]() -> Task<void> {
        auto decoding = ImageDecode::decodeInPool(logo->png(), fit);
        const QImage decoded = co_await std::move(decoding);
        // Both can change while the decoding is awaited. If logo A is replaced by B before A is
        // done, logoFor holds B, and A's picture is dropped instead of overwriting B's.
        if (!self || self->logoFor != logo)
            co_return; // gone, or another logo came meanwhile
        self->logoImage = decoded;
        self->logoPending_ = false;
        // The tile is looked up now and not captured at the start, because a redraw in between may
        // have put another in its place.
        if (auto *tile = static_cast<LogoTile *>(self->logoTile.data()))
            tile->setLogo(decoded);
    });
}

QWidget *MBusinessSettings::detailsBox()
{
    SetBox *details = new SetBox(QStringLiteral("פרטי העסק"), Icons::BxStore(), MTint::blue());
    details->setObjectName(QStringLiteral("detailsBox"));
    details->add(identity());
    // The handlers hold the model's pointer and hand it each edit with the text copied in, so they
    // need nothing from this function once it returns.
    BusinessSettingsModel *mm = m.get();
    details->add(floatField(QStringLiteral("שם מסחרי"), mm->fields().trade, "trade",
                            [mm](const QString &t) { mm->edit([t](auto &f) { f.trade = t; }); }));
    details->add(floatField(QStringLiteral("שם העסק באנגלית"), mm->fields().nameEn, "nameEn",
                            [mm](const QString &t) { mm->edit([t](auto &f) { f.nameEn = t; }); }));
    details->finish();
    return details;
}

QWidget *MBusinessSettings::addressBox()
{
    SetBox *address = new SetBox(QStringLiteral("כתובת ופרטי קשר"), Icons::BxPin(), MTint::amber());
    address->setObjectName(QStringLiteral("addressBox"));
    BusinessSettingsModel *mm = m.get();
    // The reference serves to fill the fields' starting texts. The handlers do not hold it: they
    // reach the fields through edit(), under the name x.
    const auto &f = mm->fields();
    address->add(floatField(QStringLiteral("כתובת"), f.street, "street",
                            [mm](const QString &t) { mm->edit([t](auto &x) { x.street = t; }); }));
    MFloatField *zip = floatField(QStringLiteral("מיקוד"), f.zip, "zip",
                                  [mm](const QString &t) { mm->edit([t](auto &x) { x.zip = t; }); });
    zip->setFixedWidth(BIZ.zipWidth);
    address->add(pair(floatField(QStringLiteral("עיר"), f.city, "city",
                                 [mm](const QString &t) { mm->edit([t](auto &x) { x.city = t; }); }),
                      zip));
    address->add(pair(floatField(QStringLiteral("טלפון"), f.phone, "phone",
                                 [mm](const QString &t) { mm->edit([t](auto &x) { x.phone = t; }); }),
                      floatField(QStringLiteral("דוא״ל"), f.email, "email",
                                 [mm](const QString &t) { mm->edit([t](auto &x) { x.email = t; }); })));
    address->finish();
    return address;
}

// Gives one of two things: the setup form while the business's details are still pending, or the
// locked official details. With no business at all the locked fields are drawn empty.
QWidget *MBusinessSettings::identity()
{
    const std::optional<Business> &b = BusinessStore::of(app).business();
    if (b && b->detailsPending) {
        // The page is drawn again whenever something it shows changes (a read it set
        // going may land while the form is filled in): the form keeps what was typed
        // and a set-up under way, so it moves into the new drawing.
        if (setupForm && setupFormOf == b->id)
            return setupForm;
        // Reached when there is no form yet or the one at hand belongs to another business, whose
        // typing must not be carried over to this one.
        auto *form = new MBusinessForm(app, QString(), true);
        form->setObjectName(QStringLiteral("setupForm"));
        setupForm = form;
        // The id is kept beside the form so that the next redraw can tell whether the form may be
        // reused.
        setupFormOf = b->id;
        return form;
    }
    QWidget *w = vstack(BIZ.fieldGap);
    vbox(w)->addWidget(locked(QStringLiteral("שם רשמי"), b ? b->legalName : QString()));
    const QString taxId = b ? b->taxId : QString();
    vbox(w)->addWidget(pair(locked(QStringLiteral("סוג העסק"), b ? entityLabel(b->entityType) : QString()),
                           locked(taxIdLabelFor(taxId), taxId), Qt::AlignTop));
    // It names the header's button: the note is no link of its own.
    auto *note = Kit::text(QStringLiteral("לא ניתן לשינוי. עסק אחר פותחים ב״הוספת עסק חדש״ למעלה"), BIZ.note, W::c().ink, {.lines = 0});
    note->setObjectName(QStringLiteral("identityNote"));
    vbox(w)->addWidget(note);
    // The row for changing the tax status depends on both the business and the user's editing
    // rights, and the rule for that is kept in the logic namespace.
    if (S::showLicensed(b, m->canEdit()))
        vbox(w)->addWidget(licensedRow());
    return w;
}

QWidget *MBusinessSettings::licensedRow()
{
    auto *row = new BlueRow(QStringLiteral("מעבר מעוסק פטור לעוסק מורשה"),
                            S::licensedSub(BusinessStore::of(app).business() ? BusinessStore::of(app).business()->licensedFrom : std::nullopt));
    row->setObjectName(QStringLiteral("licensedRow"));
    row->setAction([this] { openLayer(QStringLiteral("lic")); });
    return row;
}

QWidget *MBusinessSettings::activityBox()
{
    SetBox *activity = new SetBox(QStringLiteral("תחום העיסוק"), Icons::Briefcase(), MTint::green());
    activity->setObjectName(QStringLiteral("activityBox"));
    BusinessSettingsModel *mm = m.get();
    // The field is made without a change handler, because the handler here has to write back to
    // the field itself and so needs its pointer first.
    MFloatField *field = floatField(QStringLiteral("תחום העיסוק"), mm->fields().activity, "activity", {});
    MFloatField *f = field;
    connect(field, &MFloatField::textChanged, this, [mm, f](const QString &t) {
        // The model is given the text first and then read back to see what it kept. If "abcd" was
        // typed and the model holds "abc", the two differ and the field is set to "abc". Should
        // that write raise textChanged again, it carries the text the model already holds.
        mm->edit([t](auto &x) { x.activity = t; });
        // What is typed or pasted beyond the limit is not kept.
        if (mm->fields().activity != t)
            f->setText(mm->fields().activity);
    });
    QWidget *col = vstack(BIZ.activityGap);
    vbox(col)->addWidget(field);
    vbox(col)->addWidget(Kit::text(QStringLiteral("כדאי לפרט: לפי תחום העיסוק נוכל לקצר לך את זמן העבודה על המסמכים"),
                                  BIZ.hint, W::c().sub, {.lines = 0}));
    activity->add(col);
    activity->finish();
    return activity;
}
