/*
 * Turns the model's pending asks into sheets. Change signals lead to refresh(), which picks the
 * one sheet to show, tears down the old one and builds the new. What the user does there goes
 * through verify(), password() or the business form to answer(), which tells the model; its next
 * change signal brings refresh() round again. The first-time offer has no ask in the model, so a
 * flag kept here stands in for it.
 */
#include "Desktop/App/MAsks.h"

#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/auth/KeyringModel.h"
#include "Core/ui/auth/StepUpAsks.h"
#include "Desktop/App/MAsksBusiness.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr qreal CODE_WIDTH = 440;
constexpr qreal PASSWORD_WIDTH = 440;
constexpr qreal BUSINESS_WIDTH = 520;
constexpr int REASON_SPACE = 10;
constexpr int COLUMN_GAP = 5;
constexpr int CODE_LENGTH = 6;
const QString CODE_CAPTION = QStringLiteral("הקוד מהדוא״ל");
} // namespace

const QString MAsks::KEYRING_QUESTION = QStringLiteral("ליצור צרור מפתחות במחשב הזה?");
const QString MAsks::KEYRING_MEANING = QStringLiteral(
    "במחשב הזה אין עדיין צרור מפתחות, שבו Pelvo שומרת את הכניסה בין הפעלה להפעלה. עם צרור מפתחות נשארים "
    "מחוברים גם אחרי שסוגרים את Pelvo, ושולחן העבודה יבקש עכשיו סיסמה לצרור החדש. בלי צרור מפתחות Pelvo "
    "שומרת את הכניסה רק בזיכרון, ונכנסים מחדש בכל הפעלה. השאלה לא תחזור.");
const QString MAsks::KEYRING_MAKE = QStringLiteral("ליצור צרור מפתחות");
const QString MAsks::KEYRING_NONE = QStringLiteral("בלי צרור מפתחות");

MAsks::MAsks(AppModel &model, QWidget *parent)
    : QWidget(parent), app(model), steps(new StepUpAsks(model)), keyring(new KeyringModel(model, this))
{
    init();
}

MAsks::~MAsks()
{
    // Whatever was typed into the password sheet goes with the layer.
    clearPassword();
}

QString MAsks::askedKey(const QString &businessId)
{
    return QStringLiteral("macBizAsked.") + businessId;
}

void MAsks::init()
{
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    Kit::coverParent(this);
    connect(&app, &AppModel::mfaAskChanged, this, &MAsks::refresh);
    connect(&app, &AppModel::pwAskChanged, this, &MAsks::refresh);
    connect(&app, &AppModel::businessAskChanged, this, &MAsks::refresh);
    // The offer needs both the business and the user, and either may arrive last, so both signals
    // lead to the same check.
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MAsks::checkOffer);
    connect(&app, &AppModel::meChanged, this, &MAsks::checkOffer);
    connect(keyring, &KeyringModel::changed, this, &MAsks::askKeyring);
    // The signals tell only of later changes, so what the model already holds is read once here.
    checkOffer();
    refresh();
    askKeyring();
}

// A question box of its own beside the sheets: it asks about this computer,
// whatever the window shows. Closing it answers no, as its second button does.
void MAsks::askKeyring()
{
    // A change may be reported while the box is up; the flag keeps a second box from opening.
    if (!keyring->asking() || keyringOpen)
        return;
    keyringOpen = true;
    const auto words = [] {
        return MConfirm::Question{I18n::t(KEYRING_QUESTION), I18n::t(KEYRING_MEANING), I18n::t(KEYRING_MAKE),
                                  I18n::t(KEYRING_NONE)};
    };
    MConfirm::show(this, words, [this](bool make) {
        // Lowered before answering, so that a change signal sent from within answer() meets an
        // up-to-date flag.
        keyringOpen = false;
        keyring->answer(make);
    });
}

// ---- Which sheet ----

void MAsks::refresh()
{
    // The order of the tests is the priority: with a code ask and a password ask both pending, the
    // code sheet shows first. The offer comes last and waits in `offering` meanwhile.
    Showing want = Showing::none;
    std::shared_ptr<StepAsk> ask;
    if (app.mfaAsk()) {
        want = Showing::code;
        ask = app.mfaAsk();
    } else if (app.pwAsk()) {
        want = Showing::password;
        ask = app.pwAsk();
    } else if (app.businessAsk()) {
        want = Showing::business;
        ask = app.businessAsk();
    } else if (offering) {
        want = Showing::firstBusiness;
    }
    // A new ask of the same kind gets a new sheet, while a repeated signal for the same ask keeps
    // the sheet with what was typed and sends no second e-mail. The offer's ask is null, so there
    // the kind alone decides.
    if (want == shown && ask == shownAsk)
        return;
    // tearDown() goes by the old `shown` and build() reads the new `shownAsk`, so the assignments
    // must stay between the two calls.
    tearDown();
    shown = want;
    shownAsk = ask;
    if (want == Showing::none) {
        hide();
        return;
    }
    build(want);
    show();
    raise();
}

void MAsks::tearDown()
{
    // The field must still exist to be emptied, so this comes before the sheet is disposed of.
    if (shown == Showing::password)
        clearPassword();
    if (shown == Showing::code)
        steps->stopSending(); // the sheet went away: its e-mail is no longer awaited
    Kit::dispose(sheetView);
    sheetView = nullptr;
    // These point into the disposed sheet. The null tests in setCode(), setState(), setError() and
    // checked() rely on this reset, since the answer to a check can come after the sheet has gone.
    boxes = nullptr;
    errorText = nullptr;
    pwField = nullptr;
    okBtn = nullptr;
    bizContent = nullptr;
}

void MAsks::clearPassword()
{
    pw.clear();
    if (pwField) {
        pwField->setText(QString());
        pwField->edit()->clear();
    }
}

// Answers the ask of that kind that the model holds now, then removes it.
void MAsks::answer(Showing kind, bool yes)
{
    switch (kind) {
    case Showing::code:
        app.answerAsk(GraveStep::Code, yes);
        break;
    case Showing::password:
        app.answerAsk(GraveStep::Password, yes);
        break;
    case Showing::business:
        app.answerAsk(GraveStep::Business, yes);
        break;
    case Showing::firstBusiness:
        // No ask in the model stands behind the offer, so no signal follows; the layer refreshes
        // itself.
        offering = false;
        refresh();
        break;
    case Showing::none:
        break;
    }
}

void MAsks::close(Showing kind)
{
    answer(kind, false);
}

// ---- Building the sheets ----

QWidget *MAsks::reasonText(const QString &reason)
{
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, REASON_SPACE, 0, REASON_SPACE);
    auto *text = new MText(reason, holder);
    text->setFont(Type::callout);
    text->setColor(W::c().sub);
    text->setMaxLines(0);
    box->addWidget(text);
    return holder;
}

QWidget *MAsks::businessForm(const QString &reason, Showing kind)
{
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, REASON_SPACE, 0, REASON_SPACE);
    // Cancelling declines the ask (or ends the offer); completing ends the offer,
    // while the ask is answered by the model's own set-up.
    QWidget *form = MAsksBusiness::form(
        app, reason, [this, kind] { close(kind); },
        [this, kind] {
            if (kind == Showing::firstBusiness)
                answer(kind, false);
        },
        holder);
    box->addWidget(form);
    bizContent = form;
    return holder;
}

void MAsks::build(Showing kind)
{
    switch (kind) {
    case Showing::code: {
        auto *sheet = new MSheet(QStringLiteral("אימות"), CODE_WIDTH, [this] { close(Showing::code); }, this);
        okBtn = new MBtn(QStringLiteral("אישור"), MBtnKind::blue, [this] { verify(); });
        okBtn->setWide(true);
        // A check begun under an earlier code sheet may still be out, and verify() starts no other
        // until it is answered.
        okBtn->setBusy(verifying);
        sheet->setActions(okBtn);
        sheet->addContent(reasonText(shownAsk->reason));

        auto *column = new QWidget;
        auto *col = new QVBoxLayout(column);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(COLUMN_GAP);
        auto *caption = new MText(CODE_CAPTION, column);
        caption->setFont(Type::caption);
        caption->setColor(W::c().sub);
        col->addWidget(caption);
        boxes = new MCodeBoxes(CODE_CAPTION, column);
        boxes->setSubmit([this] { verify(); });
        col->addWidget(boxes, 0, Qt::AlignLeading);
        errorText = new MText(QString(), column);
        errorText->setFont(Type::callout);
        errorText->setColor(W::c().danger);
        errorText->setMaxLines(0);
        errorText->setContentsMargins(0, COLUMN_GAP, 0, 0);
        errorText->hide();
        col->addWidget(errorText);
        sheet->addContent(column);
        connect(boxes, &MCodeBoxes::codeChanged, this, &MAsks::codeEdited);
        sheetView = sheet;

        // A new ask: a fresh code, and one e-mail with it.
        setCode(QString());
        setState(MCodeState::idle);
        setError(std::nullopt);
        steps->sendCode();
        break;
    }
    case Showing::password: {
        auto *sheet = new MSheet(QStringLiteral("הסיסמה"), PASSWORD_WIDTH, [this] { close(Showing::password); }, this);
        okBtn = new MBtn(QStringLiteral("אישור"), MBtnKind::blue, [this] { password(); });
        okBtn->setWide(true);
        sheet->setActions(okBtn);
        sheet->addContent(reasonText(shownAsk->reason));
        pwField = new MField(QStringLiteral("סיסמה"), QString());
        pwField->setSecure(true);
        pwField->setSubmit([this] { password(); });
        connect(pwField, &MField::textChanged, this, [this](const QString &text) { pw = text; });
        sheet->addContent(pwField);
        sheetView = sheet;
        break;
    }
    case Showing::business:
    case Showing::firstBusiness: {
        auto *sheet = new MSheet(QStringLiteral("פרטי העסק"), BUSINESS_WIDTH, [this, kind] { close(kind); }, this);
        // The offer has no ask: shownAsk is null there and must not be read.
        sheet->addContent(businessForm(kind == Showing::business ? shownAsk->reason : QString(), kind));
        sheetView = sheet;
        break;
    }
    case Showing::none:
        break;
    }
    if (sheetView) {
        // The sheet fills the layer. If the layer is still hidden, Qt holds the focus request
        // until refresh() shows it after this.
        sheetView->setGeometry(rect());
        sheetView->show();
        if (boxes)
            boxes->setFocus();
        else if (pwField)
            pwField->edit()->setFocus();
        else
            sheetView->setFocus();
    }
}

// ---- The code ----

void MAsks::setCode(const QString &code)
{
    // codeText is set first: if the boxes report the change, codeEdited() finds the same text and
    // stops, so a code set from here is not taken for typing.
    codeText = code;
    if (boxes && boxes->code() != code)
        boxes->setCode(code);
}

void MAsks::codeEdited(const QString &code)
{
    if (code == codeText)
        return;
    // Typing takes away the verdict on the earlier code. The sixth character, as in "123456",
    // starts the check without a press of the button.
    codeText = code;
    setState(MCodeState::idle);
    setError(std::nullopt);
    if (codeText.size() == CODE_LENGTH)
        verify();
}

void MAsks::setState(MCodeState next)
{
    state = next;
    if (boxes)
        boxes->setState(next);
}

void MAsks::setError(std::optional<QString> message)
{
    error = std::move(message);
    if (errorText) {
        errorText->setText(error.value_or(QString()));
        errorText->setVisible(error.has_value());
    }
}

void MAsks::verify()
{
    if (verifying || codeText.isEmpty())
        return;
    verifying = true;
    setState(MCodeState::checking);
    // okBtn serves the password sheet too, so the sheet is tested before the button is touched.
    if (okBtn && shown == Showing::code)
        okBtn->setBusy(true);
    // The user may go on typing during the check, so the answer is later compared with this copy.
    // The guarded pointer covers a layer destroyed before the answer comes.
    const QString sent = codeText;
    steps->verify(sent, [self = QPointer<MAsks>(this), sent](const StepUpAsks::Checked &checked) {
        if (self)
            self->checked(sent, checked.ok, checked.refused);
    });
}

void MAsks::checked(const QString &sent, bool ok, const std::optional<QString> &refused)
{
    // Lowered first, since the verify() at the end would otherwise return at once.
    verifying = false;
    if (okBtn && shown == Showing::code)
        okBtn->setBusy(false);
    if (ok) {
        setCode(QString());
        answer(Showing::code, true);
        return;
    }
    // An answer about a code the user has already replaced is not shown.
    if (codeText == sent) {
        // A failure without a refusal text shows no error and leaves the code in place for another
        // try.
        if (refused) {
            setError(refused);
            setState(MCodeState::bad);
        } else {
            setState(MCodeState::idle);
        }
    }
    // If "111111" was sent and "222222" typed during the check, verify() turned the second away
    // then, so it is sent now. An unfinished "2222" waits for more typing.
    if (codeText != sent && codeText.size() == CODE_LENGTH)
        verify();
}

// ---- The password ----

void MAsks::password()
{
    const QString typed = pw;
    steps->password(typed, [self = QPointer<MAsks>(this)] {
        if (!self)
            return;
        self->clearPassword();
        self->answer(Showing::password, true);
    });
}

// ---- The first-time offer ----

void MAsks::checkOffer()
{
    const auto &business = BusinessStore::of(app).business();
    // These returns come before the flag is set, so a user without the permission does not use up
    // the one offer.
    if (!business || !business->detailsPending)
        return;
    const auto &user = app.me();
    if (!user || !user->permissions.contains(QStringLiteral("settings.business")))
        return;
    const auto defaults = UserDefaults::standard();
    const QString key = askedKey(business->id);
    if (defaults->flag(key))
        return;
    // Marked when the offer is made, not when it is answered, so closing the sheet does not bring
    // it back.
    defaults->setFlag(key, true);
    offering = true;
    refresh();
}
