/*
 * Drives a three-step dialog that changes an e-mail address or a phone number, or removes the
 * phone. The step is held as a string in stage: "value" for typing the new address or number,
 * "code" for the digits sent to it, "remove" for the confirmation. Handlers change plain state
 * fields and then call refresh, which copies that state into the widgets and calls build when the
 * step differs from the one on screen. send, typed and remove go through SecurityStore, whose
 * callbacks hold a QPointer and test it before touching the dialog.
 */
#include "Desktop/Security/MAcctEditDialog.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MDialogCurrent.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/MDialogWarn.h"
#include "Desktop/Security/MGoogleLinkDialog.h"
#include "Desktop/Security/MPhoneWay.h"
#include "Desktop/Security/PhoneWays.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>


namespace {
const Color LABEL_GREY = W::c().sub;
const Color MUTED = W::c().muted;
const Color GOOD = W::c().ok;
const Color BAD = W::c().danger;

struct AcctEditStyle
{
    int removeGap = 7;  // between the bin and its words
    int codeGap = 8;    // between the code's parts
    int labelGap = 6;   // along the code's label line
    int spamGap = 8;    // around the spam note
    int waysGap = 7;    // between the ways' label and the ways
    int waysDown = 8;   // between ways in a column (three and more)
    int waysAcross = 10; // between ways in a row
    qreal removeIcon = 18;  // the remove link's bin
    qreal verdictIcon = 16; // the code's check or cross
};
const AcctEditStyle ACCT_EDIT;

// The remove link: the trash icon and "הסרת הטלפון" in red.
class RemoveLink : public MHandButton
{
public:
    explicit RemoveLink(QWidget *parent) : MHandButton(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ACCT_EDIT.removeGap);
        row->addWidget(new MIcon(Icons::Trash(), ACCT_EDIT.removeIcon, BAD, false, this));
        row->addWidget(SecKit::text(QStringLiteral("הסרת הטלפון"), Type::callout.at(Type::SEMIBOLD), BAD, this));
    }

protected:
    // Left empty so that nothing of the base button is painted; the icon and the words are child
    // widgets and paint themselves.
    void paintEvent(QPaintEvent *) override {}
};

// A free function that takes the kind as an argument, because it runs while the base class is
// being constructed, before the dialog's own kind member is set.
QWidget *titleIcon(MAcctEditDialog::Kind kind)
{
    return new MIcon(kind == MAcctEditDialog::Kind::phone ? SecKit::ICON_PHONE() : Icons::Mail(), SecKit::CARDS.dialogMark,
                     W::c().check);
}

QString trimmedOf(const QString &text)
{
    return text.trimmed();
}
} // namespace

// The base class is initialised before the members, so it takes a copy of onClose and only then is
// the parameter moved into this class's own field; both hold a usable callback.
MAcctEditDialog::MAcctEditDialog(AppModel &app, Kind kind, SmsStatus sms, std::function<void()> onClose,
                                 std::function<void()> onChanged, QWidget *layer)
    : MAcctDialog(titleIcon(kind), QString(), std::nullopt, false, onClose, layer), app(app), kind(kind),
      sms(std::move(sms)), onClose(std::move(onClose)), onChanged(std::move(onChanged)), layerView(layer)
{
    // Read through this->sms, since the parameter of the same name has already been moved from.
    // The first way offered is preselected, and "sms" stands in when none is offered.
    const QStringList offered = this->sms.ways();
    way = offered.isEmpty() ? QStringLiteral("sms") : offered.first();
    connect(&app, &AppModel::meChanged, this, [this] { refresh(); });
    build();
    // The title and the line under it are words the dialog puts together: they
    // follow a change of the language, and what was typed stays.
    Kit::redoOnLang(this, [this] { refresh(); });
}

// The re-link dialog is created on the layer, not as a child of this one, so it has to be disposed
// of here. The QPointer is null if it has already gone.
MAcctEditDialog::~MAcctEditDialog()
{
    if (relinkDialog)
        relinkDialog->deleteLater();
}

// An empty result means there is nothing to show as current, and build then leaves out that line.
// The address is read live from the account, while the phone comes from the status given at
// construction.
QString MAcctEditDialog::currentValue() const
{
    if (kind == Kind::email)
        return app.me() ? app.me()->email : QString();
    return sms.enrolled ? sms.phone : QString();
}

// True only while a landline number is typed and calling is among the ways offered. It looks at
// the text as it stands, so the answer can change with a keystroke.
bool MAcctEditDialog::landlineMode() const
{
    return kind == Kind::phone && sms.ways().contains(QStringLiteral("call")) && isLandline(val);
}

// The way the dialog displays, which a landline forces to "call" without overwriting way. If "sms"
// was chosen and the landline is then replaced by a mobile number, "sms" is shown again.
QString MAcctEditDialog::shownVia() const
{
    return landlineMode() ? QStringLiteral("call") : way;
}

std::optional<QString> MAcctEditDialog::googleWarning() const
{
    if (kind != Kind::email || !app.me() || !app.me()->google)
        return std::nullopt;
    const QString google = app.me()->google->email;
    // The link is known but its address is not, so there is nothing to compare or to name and the
    // general wording is used.
    if (google.isEmpty()) {
        return I18n::t(QStringLiteral("החשבון מחובר ל-Google. אחרי ההחלפה, הכניסה איתו לא תפתח את החשבון הזה. מיד אחרי ההחלפה אפשר לחבר חשבון Google אחר."));
    }
    if (trimmedOf(val).toLower() == google.toLower())
        return std::nullopt;
    return SecKit::fillLtr(QStringLiteral("החשבון מחובר ל-Google בתור {0}. אחרי ההחלפה, הכניסה איתו לא תפתח את החשבון הזה. מיד אחרי ההחלפה אפשר לחבר חשבון Google אחר."),
                           google);
}

QString MAcctEditDialog::titleNow() const
{
    if (kind == Kind::email)
        return QStringLiteral("החלפת כתובת הדוא״ל");
    if (stage == QLatin1String("remove"))
        return QStringLiteral("הסרת הטלפון");
    return sms.enrolled ? QStringLiteral("החלפת מספר הטלפון") : QStringLiteral("הוספת מספר טלפון");
}

// The code step words its sentence from how the code really went out, as recorded by send. The
// refused SMS case is tested before the plain call, because byCall is true in both.
QString MAcctEditDialog::subNow() const
{
    if (stage == QLatin1String("code")) {
        QString sentence;
        if (kind == Kind::email)
            sentence = QStringLiteral("שלחנו קוד בן 6 ספרות ל-{0}");
        else if (byCall && smsRefused)
            sentence = QStringLiteral("המספר {0} לא מקבל SMS, אז התקשרנו אליו. הקלידו את הקוד שהוקרא בשיחה.");
        else if (byCall)
            sentence = QStringLiteral("התקשרנו ל-{0}. הקלידו את הקוד שהוקרא בשיחה.");
        else if (byWhatsapp)
            sentence = QStringLiteral("שלחנו קוד בן 6 ספרות בוואטסאפ ל-{0}");
        else
            sentence = QStringLiteral("שלחנו קוד בן 6 ספרות ב-SMS ל-{0}");
        return SecKit::fillLtr(sentence, sent);
    }
    if (stage == QLatin1String("remove"))
        return I18n::t(QStringLiteral("קוד הכניסה ימשיך להגיע בדוא״ל. אפשר להוסיף מספר שוב בכל עת."));
    if (kind == Kind::phone)
        return I18n::t(webPhoneSub(sms));
    return I18n::t(QStringLiteral("נשלח קוד לכתובת החדשה כדי לוודא שהיא שלך. עד שיאומת, נכנסים בכתובת הנוכחית."));
}

// Throws away the widgets of the previous step and makes those of the current one from the state
// fields, which is why typed text and digits survive a rebuild. It ends in refresh, which fills in
// whatever depends on state.
void MAcctEditDialog::build()
{
    // Has to be set before the refresh at the end of this method: refresh calls build whenever the
    // two differ, so a stale value would make them call each other without end.
    builtStage = stage;
    clearContent();
    clearFoot();
    // clearContent deletes the widgets these point to. refresh tests warn, boxes and the list of
    // ways to learn what the step contains, so none may keep an old pointer.
    input = nullptr;
    warn = nullptr;
    ways.clear();
    boxes = nullptr;
    codeLabel = nullptr;
    checking = nullptr;
    good = bad = nullptr;
    noteLine = nullptr;
    QWidget *host = card();
    const bool phone = kind == Kind::phone;
    const QString current = currentValue();

    if (stage == QLatin1String("code")) {
        auto *block = new QWidget(host);
        auto *col = new QVBoxLayout(block);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ACCT_EDIT.codeGap);
        auto *labelRow = new QHBoxLayout;
        labelRow->setSpacing(ACCT_EDIT.labelGap);
        const QString label = !phone ? QStringLiteral("הקוד מהמייל")
            : byCall                 ? QStringLiteral("הקוד מהשיחה")
            : byWhatsapp             ? QStringLiteral("הקוד מהוואטסאפ")
                                     : QStringLiteral("הקוד מה-SMS");
        codeLabel = SecKit::text(label, Type::caption, LABEL_GREY, block);
        labelRow->addWidget(codeLabel);
        checking = new MSpinner(MSpinner::Size::Mini, block);
        good = new MIcon(Icons::Check(), ACCT_EDIT.verdictIcon, GOOD, false, block);
        bad = new MIcon(Icons::Close(), ACCT_EDIT.verdictIcon, BAD, false, block);
        labelRow->addWidget(checking);
        labelRow->addWidget(good);
        labelRow->addWidget(bad);
        labelRow->addStretch(1);
        col->addLayout(labelRow);
        boxes = new MCodeBoxes(phone ? QStringLiteral("הקוד") : QStringLiteral("הקוד מהמייל"), block);
        // Filled before the signal is connected, so restoring the digits is not handled as typing.
        boxes->setCode(digits);
        connect(boxes, &MCodeBoxes::codeChanged, this, [this](const QString &c) {
            // refresh raises this flag while it writes digits back into the boxes; a change
            // signalled during that time did not come from the user and must not reach typed.
            if (writing)
                return;
            digits = c;
            typed(c);
        });
        col->addWidget(boxes, 0, Qt::AlignLeading);
        noteLine = SecKit::text(QString(), Type::tiny, MUTED, block);
        noteLine->setAlign(MText::Align::Center);
        noteLine->setMaxLines(0);
        col->addWidget(noteLine);
        if (!phone) {
            MText *spam = SecKit::text(QStringLiteral("לא מוצאים את המייל? בודקים גם בתיקיית הספאם, ומסמנים שהוא לא ספאם."),
                                       Type::tiny.px, Type::tiny.weight, MUTED, block);
            spam->setMaxLines(0);
            col->addSpacing(ACCT_EDIT.spamGap);
            col->addWidget(spam);
            col->addSpacing(ACCT_EDIT.spamGap);
        }
        content()->addWidget(block);
    } else if (stage == QLatin1String("remove")) {
        if (!current.isEmpty())
            content()->addWidget(new MDialogCurrent(QStringLiteral("המספר הנוכחי"), current, host));
    } else {
        if (!current.isEmpty()) {
            content()->addWidget(new MDialogCurrent(phone ? QStringLiteral("המספר הנוכחי") : QStringLiteral("הכתובת הנוכחית"),
                                                    current, host));
        }
        if (!phone) {
            // Created without text; refresh supplies the words and shows it only while
            // googleWarning returns something.
            warn = new MDialogWarn(QStringLiteral("הכניסה עם Google תיפסק"), QString(), host);
            content()->addWidget(warn);
        }
        QString label;
        if (!phone)
            label = QStringLiteral("הכתובת החדשה");
        else if (sms.enrolled)
            label = QStringLiteral("המספר החדש");
        else if (sms.calls)
            label = QStringLiteral("מספר טלפון");
        else
            label = QStringLiteral("טלפון נייד");
        input = new MField(label, phone ? QStringLiteral("054-1234567") : QStringLiteral("name@example.com"), host);
        input->setLtr(true);
        // Restores what was typed before a rebuild. It precedes the connection below, so it cannot
        // run refresh while the error line and the buttons of this step are still to be made.
        input->setText(val);
        input->setSubmit([this] { send(); });
        connect(input, &MField::textChanged, this, [this](const QString &t) {
            val = t;
            refresh();
        });
        content()->addWidget(input);
        const QStringList offered = sms.ways();
        // With a single way there is nothing to choose, so the list appears from two upwards. Two
        // ways stand side by side with a gap of 10, three or more go in a column with a gap of 8.
        if (phone && offered.size() >= 2) {
            auto *block = new QWidget(host);
            auto *col = new QVBoxLayout(block);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(ACCT_EDIT.waysGap);
            col->addWidget(SecKit::text(QStringLiteral("איך לקבל את הקוד"), Type::caption, LABEL_GREY, block));
            const bool three = offered.size() >= 3;
            QBoxLayout *list = three ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
            list->setSpacing(three ? ACCT_EDIT.waysDown : ACCT_EDIT.waysAcross);
            for (const QString &w : offered) {
                auto *row = new MPhoneWay(webPhoneWayName(w), webPhoneWaySub(w, false), w == shownVia(), !three,
                                          [this, w] { chooseWay(w); }, block);
                // refresh reads this property to tell which way a row stands for.
                row->setProperty("way", w);
                ways.append(row);
                list->addWidget(row, 0, three ? Qt::Alignment() : Qt::AlignTop);
            }
            col->addLayout(list);
            content()->addWidget(block);
        }
    }
    // Made in all three steps, because refresh writes to it without testing the pointer; the same
    // holds for the second button below.
    errLine = new MDialogErr(QString(), host);
    content()->addWidget(errLine);
    if (stage == QLatin1String("value") && phone && sms.enrolled) {
        auto *link = new RemoveLink(host);
        link->setAction([this] { toRemove(); });
        content()->addWidget(link, 0, Qt::AlignLeading);
    }

    if (stage == QLatin1String("code")) {
        first = new MBtn(phone ? QStringLiteral("שינוי המספר") : QStringLiteral("שינוי הכתובת"), MBtnKind::ghost,
                         [this] { back(); }, host);
        first->setIcon(Icons::BackChevron());
        // A resend is the same send as the first one: it reads val and way, which the code step
        // leaves in place.
        second = new MBtn(phone && byCall ? QStringLiteral("להתקשר שוב") : QStringLiteral("שליחת קוד חדש"),
                          MBtnKind::ghost, [this] { send(); }, host);
    } else if (stage == QLatin1String("remove")) {
        first = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { cancelRemove(); }, host);
        second = new MBtn(QStringLiteral("הסרה"), MBtnKind::danger, [this] { remove(); }, host);
        second->setIcon(Icons::Trash());
    } else {
        first = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose, host);
        second = new MBtn(QStringLiteral("שליחת קוד"), MBtnKind::blue, [this] { send(); }, host);
        second->setIcon(Icons::Send());
    }
    foot()->addWidget(first);
    foot()->addWidget(second);
    // Comes after the foot is filled, since refresh sets the title, icon or busy mark of the
    // second button.
    refresh();
    if (input)
        input->edit()->setFocus();
    if (boxes)
        boxes->setFocus();
}

// Brings the visible widgets in line with the state fields. Call it after changing any of them;
// running it twice in a row does no harm.
void MAcctEditDialog::refresh()
{
    // Once the re-link dialog has taken over, this one is hidden and is no longer updated.
    if (unlink)
        return;
    // build calls refresh again with the steps now equal, so the rest has already been done when
    // it returns.
    if (builtStage != stage) {
        build();
        return;
    }
    setTitle(titleNow());
    setSub(subNow());
    if (warn) {
        const std::optional<QString> text = googleWarning();
        warn->setText(text.value_or(QString()));
        warn->setVisible(text.has_value());
    }
    const bool line = landlineMode();
    for (MPhoneWay *row : ways) {
        const QString w = row->property("way").toString();
        row->setOn(w == shownVia());
        row->setSub(webPhoneWaySub(w, line));
        // For a landline only the call row stays usable; the others are disabled and dimmed.
        const bool enabled = !line || w == QLatin1String("call");
        row->setEnabled(enabled);
        if (enabled) {
            // Removing the effect also deletes it, as Qt owns an installed effect. The branch
            // below creates one only if the row has none, because refresh runs on each change of
            // the text.
            row->setGraphicsEffect(nullptr);
        } else if (!row->graphicsEffect()) {
            auto *dim = new QGraphicsOpacityEffect(row);
            dim->setOpacity(0.45);
            row->setGraphicsEffect(dim);
        }
    }
    errLine->setText(err.value_or(QString()));
    errLine->setVisible(err.has_value());
    if (boxes) {
        writing = true;
        boxes->setCode(digits);
        writing = false;
        boxes->setState(state);
        checking->setVisible(state == MCodeState::checking);
        good->setVisible(state == MCodeState::good);
        bad->setVisible(state == MCodeState::bad);
        // Without a note from a check, the line says that the code is valid for ten minutes.
        noteLine->setText(note.value_or(QStringLiteral("הקוד תקף לעשר דקות")));
        noteLine->setColor(state == MCodeState::good ? GOOD : state == MCodeState::bad ? BAD : MUTED);
    }
    // The button names the way shown, not the one stored, so typing a landline turns it into a
    // request to be called.
    if (stage == QLatin1String("value") && kind == Kind::phone) {
        const QString shown = shownVia();
        if (shown == QLatin1String("call")) {
            second->setTitle(QStringLiteral("התקשרו אליי"));
            second->setIcon(SecKit::ICON_CALL());
        } else if (shown == QLatin1String("whatsapp")) {
            second->setTitle(QStringLiteral("שליחת קוד בוואטסאפ"));
            second->setIcon(Icons::Send());
        } else {
            second->setTitle(QStringLiteral("שליחת קוד"));
            second->setIcon(Icons::Send());
        }
    }
    second->setBusy(isBusy);
}

void MAcctEditDialog::chooseWay(const QString &w)
{
    way = w;
    refresh();
}

// Returns to the first step and drops the code and its verdict. val is kept, so the field comes
// back with the address or number ready to correct.
void MAcctEditDialog::back()
{
    stage = QStringLiteral("value");
    err.reset();
    note.reset();
    digits.clear();
    state = MCodeState::idle;
    refresh();
}

void MAcctEditDialog::toRemove()
{
    stage = QStringLiteral("remove");
    err.reset();
    refresh();
}

void MAcctEditDialog::cancelRemove()
{
    stage = QStringLiteral("value");
    err.reset();
    refresh();
}

// Serves the first send, the submit of the field and the resend. A second request is ignored while
// one runs, and an empty or blank value stops here with an error instead of reaching the store.
void MAcctEditDialog::send()
{
    if (isBusy)
        return;
    const QString trimmed = trimmedOf(val);
    if (trimmed.isEmpty()) {
        err = kind == Kind::phone ? QStringLiteral("צריך להקליד מספר") : QStringLiteral("צריך להקליד כתובת");
        refresh();
        return;
    }
    isBusy = true;
    err.reset();
    refresh();
    // Copied now because the selection can change before the answer arrives, and the answer has to
    // be compared with what was asked for.
    const QString chosen = way;
    const Kind k = kind;
    AppStores::of(app).feature<SecurityStore>().sendCode(
        k == Kind::phone, trimmed, chosen,
        [self = QPointer<MAcctEditDialog>(this), trimmed, chosen, k](std::optional<PhoneSent> answer,
                                                                     std::optional<QString> failure) {
            if (!self)
                return;
            if (!answer) {
                self->failed(failure);
                return;
            }
            // Falls back to the typed value when the answer names no destination, so the sentence
            // of the code step is not left with a blank.
            self->sent = isBlank(answer->sentTo) ? trimmed : answer->sentTo;
            if (k == Kind::phone) {
                const QString used = answer->via;
                self->byCall = used == QLatin1String("call");
                self->byWhatsapp = used == QLatin1String("whatsapp");
                // A call nobody asked for means SMS was refused, except for a landline. With "sms"
                // chosen and "call" answered, a mobile number sets this flag and a landline does
                // not.
                self->smsRefused = self->byCall && chosen != QLatin1String("call") && !isLandline(trimmed);
                if (self->byCall)
                    self->way = QStringLiteral("call");
            }
            self->digits.clear();
            // Forgets the last code checked, so the same digits can be checked again after a new
            // send.
            self->asked.clear();
            self->state = MCodeState::idle;
            self->note.reset();
            // Read before stage is overwritten. On a resend the step stays "code", so refresh
            // alone would see no change and leave the old label and button words in place.
            const bool rebuild = self->stage == QLatin1String("code");
            self->stage = QStringLiteral("code");
            self->isBusy = false;
            if (rebuild)
                self->build(); // the resend may have changed the way's texts
            else
                self->refresh();
        });
}

// Starts a check by itself once six digits are in. asked remembers the code being checked and also
// serves to recognise late answers.
void MAcctEditDialog::typed(const QString &next)
{
    if (stage != QLatin1String("code"))
        return;
    // Clearing asked makes a pending refusal or acceptance of the earlier code be ignored.
    // Deleting one digit of a refused 123456 therefore returns the boxes to idle and removes the
    // note.
    if (next.size() <= 5) {
        asked.clear();
        if (state != MCodeState::idle) {
            state = MCodeState::idle;
            note.reset();
        }
        refresh();
        return;
    }
    // The same six digits reported again do not start a second check.
    if (next == asked)
        return;
    asked = next;
    state = MCodeState::checking;
    note = QStringLiteral("בודקים את הקוד…");
    refresh();
    using Step = SecurityStore::CodeStep;
    QPointer<MAcctEditDialog> self(this);
    AppModel *model = &app;
    // The two callbacks are copied into the closure because the settled and reread steps may call
    // them after the dialog is gone.
    std::function<void()> close = onClose;
    std::function<void()> changed = onChanged;
    AppStores::of(app).feature<SecurityStore>().confirmCode(kind == Kind::phone, next, [self, model, next, close, changed](const Step &step) {
        switch (step.kind) {
        case Step::refused:
            if (self && self->asked == next) {
                self->state = MCodeState::bad;
                self->note = step.note;
                self->refresh();
            }
            return false;
        case Step::accepted:
            // Answers false if the dialog has gone or the digits have changed since, so an
            // outdated acceptance is not displayed.
            if (!self || self->asked != next)
                return false;
            self->state = MCodeState::good;
            self->note = step.note;
            self->refresh();
            return true;
        case Step::settled:
            if (step.unlinked) {
                // The new address ended the Google link: the re-link dialog takes
                // this one's place.
                if (self) {
                    // Set before hiding, so that refresh leaves this dialog alone from here on.
                    // The new dialog receives the same close callback, and the destructor above
                    // disposes of it.
                    self->unlink = step.unlinked;
                    self->hide();
                    self->relinkDialog = new MGoogleLinkDialog(*model, self->unlink, close, {}, self->layerView.data());
                }
            } else if (close) {
                close();
            }
            return true;
        case Step::reread:
            if (changed)
                changed();
            return true;
        }
        return true;
    });
}

// The first callback reports the result and, on success, closes without needing the dialog. The
// second reports the change and ends the busy state only if the dialog still exists; until then a
// repeated press does nothing.
void MAcctEditDialog::remove()
{
    if (isBusy)
        return;
    isBusy = true;
    err.reset();
    refresh();
    QPointer<MAcctEditDialog> self(this);
    AppStores::of(app).feature<SecurityStore>().removePhone(
        [self, close = onClose](bool ok, std::optional<QString> failure) {
            if (!ok) {
                if (self)
                    self->failed(failure);
                return;
            }
            if (close)
                close();
        },
        [self, changed = onChanged] {
            if (changed)
                changed();
            if (self) {
                self->isBusy = false;
                self->refresh();
            }
        });
}

// Keeps the step and the typed text so the user can try again. Without a message err stays as it
// was, which is empty here because send and remove reset it before calling the store.
void MAcctEditDialog::failed(const std::optional<QString> &message)
{
    if (message)
        err = *message;
    isBusy = false;
    refresh();
}
