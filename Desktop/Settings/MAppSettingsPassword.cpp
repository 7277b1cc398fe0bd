// The password card of the settings page: change with the current password or
// with a code sent by e-mail, or set a first password.

#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/MAppSettings.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/settings/PasswordModel.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {
// The four colours are copied out of the palette once, when the program's statics are set up, and
// keep those values from then on.
const Color LABEL_GREY = W::c().sub;
const Color MUTED = W::c().muted;
const Color GOOD = W::c().ok;
const Color BAD = W::c().danger;

struct AppPasswordStyle
{
    int gap = 12;        // between the password card's rows
    int fieldGap = 20;   // between a field and what stands beside it
    int codeGap = 5;     // between the code's parts
    int codeHeadGap = 6; // along the code's head line
    int spamGap = 10;    // around the spam note
    int pairGap = 7;     // between the new password and its repeat
    int buttonAbove = 2; // over the button, beyond the gap
    int fieldWidth = 340; // a password field, and the code block under them
    int rulesWidth = 300; // the password rules, in lines under the new password
    qreal link = 13.8;      // the forgotten-password and new-code links (nominal)
    qreal verdictIcon = 16; // the code's check or cross
};
const AppPasswordStyle APP_PASSWORD;

// User-perceived characters: a Hebrew letter or an emoji counts once.
int graphemes(const QString &text)
{
    // The finder starts at position 0, and each call moves it to the end of the next cluster, so
    // the number of successful steps is the number of characters. "ab" stops at 1 and 2 and then
    // returns -1, which gives 2. An empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

// White space (spaces and tabs) trimmed from both ends.
QString trimSpaces(const QString &text)
{
    // The kept text is the half-open range from `from` to `to`. For " 12 " the loops stop at 1 and
    // 3, and mid(1, 2) gives "12". In a text of spaces alone the first loop runs up to `to`, so
    // the second does not start and the result is empty. Line breaks are in neither test, so they
    // stay.
    qsizetype from = 0;
    qsizetype to = text.size();
    auto space = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (from < to && space(text[from]))
        ++from;
    while (to > from && space(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

MField *passwordField(const QString &placeholder, QWidget *parent)
{
    auto *f = new MField(std::nullopt, placeholder, parent);
    f->setSecure(true);
    f->setFixedWidth(APP_PASSWORD.fieldWidth);
    return f;
}
} // namespace

// With no profile at hand the answer is yes, so the card asks for the current password rather than
// offering to set a first one.
bool MAppSettings::hasPassword() const
{
    return app.me() ? app.me()->hasPassword : true;
}

// Builds the rows for all the card's modes once; renderPassword() then shows, hides and fills them
// from the members. A mode change therefore creates no widgets, and what was typed stays in place.
QWidget *MAppSettings::buildPassword()
{
    auto *card = new QWidget;
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    passBox = new QVBoxLayout(card);
    passBox->setContentsMargins(0, 0, 0, 0);
    passBox->setSpacing(0);
    passHead = new MCardHead(QString(), QString(), card);
    passBox->addWidget(passHead);

    auto *col = new QVBoxLayout;
    col->setSpacing(APP_PASSWORD.gap);

    currentRow = new QWidget(card);
    auto *cur = new QHBoxLayout(currentRow);
    cur->setContentsMargins(0, 0, 0, 0);
    cur->setSpacing(APP_PASSWORD.fieldGap);
    currentInput = passwordField(QStringLiteral("הסיסמה הנוכחית"), currentRow);
    // The member follows the field on every edit, without a render. The members are what
    // changePassword() reads and what renderPassword() writes back.
    connect(currentInput, &MField::textChanged, this, [this](const QString &t) { currentPw = t; });
    cur->addWidget(currentInput);
    forgotSpin = new MSpinner(MSpinner::Size::Mini, currentRow);
    forgotSpin->hide();
    cur->addWidget(forgotSpin);
    forgot = new MLink(QStringLiteral("שכחתי סיסמה"), APP_PASSWORD.link, currentRow);
    forgot->setAction([this] { sendPassCode(); });
    cur->addWidget(forgot);
    cur->addStretch(1);
    col->addWidget(currentRow);

    codeBlock = new QWidget(card);
    codeBlock->setMaximumWidth(APP_PASSWORD.fieldWidth);
    auto *code = new QVBoxLayout(codeBlock);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(APP_PASSWORD.codeGap);
    auto *head = new QHBoxLayout;
    head->setSpacing(APP_PASSWORD.codeHeadGap);
    head->addWidget(SecKit::text(QStringLiteral("קוד אימות"), Type::caption, LABEL_GREY, codeBlock));
    codeChecking = new MSpinner(MSpinner::Size::Mini, codeBlock);
    codeGood = new MIcon(Icons::Check(), APP_PASSWORD.verdictIcon, GOOD, false, codeBlock);
    codeBad = new MIcon(Icons::Close(), APP_PASSWORD.verdictIcon, BAD, false, codeBlock);
    head->addWidget(codeChecking);
    head->addWidget(codeGood);
    head->addWidget(codeBad);
    head->addStretch(1);
    resendSpin = new MSpinner(MSpinner::Size::Mini, codeBlock);
    resendSpin->hide();
    head->addWidget(resendSpin);
    resend = new MLink(QStringLiteral("שליחת קוד חדש"), APP_PASSWORD.link, codeBlock);
    resend->setAction([this] { sendPassCode(); });
    head->addWidget(resend);
    code->addLayout(head);
    codeBoxes = new MCodeBoxes(QStringLiteral("קוד אימות"), codeBlock);
    // Submitting from the code boxes takes the same path as the card's button, with the same
    // checks on the new password.
    codeBoxes->setSubmit([this] { changePassword(); });
    connect(codeBoxes, &MCodeBoxes::codeChanged, this, [this](const QString &c) {
        if (writingCode)
            return;
        // The typed value has to be stored before passCodeChanged() runs, because that method
        // renders and the render writes passCodeTypedValue back into the boxes. In the other order
        // the boxes would get the previous code back.
        passCodeTypedValue = c;
        passCodeChanged(c);
    });
    code->addWidget(codeBoxes);
    codeNote = SecKit::text(QString(), Type::tiny, MUTED, codeBlock);
    codeNote->setVerbatim(true);
    codeNote->setMaxLines(0);
    code->addWidget(codeNote);
    MText *spam = SecKit::text(QStringLiteral("לא מוצאים את המייל? בודקים גם בתיקיית הספאם, ומסמנים שהוא לא ספאם."), Type::tiny,
                               MUTED, codeBlock);
    spam->setMaxLines(0);
    code->addSpacing(APP_PASSWORD.spamGap);
    code->addWidget(spam);
    code->addSpacing(APP_PASSWORD.spamGap);
    col->addWidget(codeBlock);

    auto *group = new QVBoxLayout;
    group->setSpacing(APP_PASSWORD.pairGap);
    auto *nextRow = new QHBoxLayout;
    nextRow->setSpacing(APP_PASSWORD.fieldGap);
    nextInput = passwordField(QStringLiteral("סיסמה חדשה"), card);
    connect(nextInput, &MField::textChanged, this, [this](const QString &t) { nextPw = t; });
    nextRow->addWidget(nextInput);
    MText *rules = SecKit::text(QStringLiteral("לפחות 8 תווים, בלי רצפים וחזרות (כמו 12345678), ובלי הדוא״ל או השם."),
                                Type::tiny.px, Type::tiny.weight, MUTED, card);
    rules->setMaxLines(0);
    rules->setFixedWidth(APP_PASSWORD.rulesWidth);
    // The minimum height is worked out from the text at its fixed width, so the wrapped lines keep
    // their room when the layout is tight.
    rules->setMinimumHeight(rules->heightForWidth(APP_PASSWORD.rulesWidth));
    nextRow->addWidget(rules);
    nextRow->addStretch(1);
    group->addLayout(nextRow);
    next2Input = passwordField(QStringLiteral("הסיסמה החדשה שוב"), card);
    connect(next2Input, &MField::textChanged, this, [this](const QString &t) { next2Pw = t; });
    group->addWidget(next2Input);
    col->addLayout(group);

    errorLine = SecKit::text(QString(), Type::small.at(Type::REGULAR), BAD, card);
    errorLine->setMaxLines(0);
    col->addWidget(errorLine);

    // The title is empty here because it depends on whether a password exists; renderPassword()
    // sets it.
    passButton = new MBtn(QString(), MBtnKind::grey, [this] { changePassword(); }, card);
    col->addSpacing(APP_PASSWORD.buttonAbove);
    col->addWidget(passButton, 0, Qt::AlignLeading);
    passBox->addLayout(col);
    // This comes last: the render touches the widgets made above through their members, without
    // testing them one by one.
    renderPassword();
    return card;
}

// Brings the whole card in line with the state members. The methods here change the members first
// and then call it, and passBox serves as the sign that the card has been built, so state may
// change before that without touching a widget.
void MAppSettings::renderPassword()
{
    if (!passBox)
        return;
    const bool pw = hasPassword();
    const std::optional<Me> &me = app.me();
    QString hint;
    // A missing profile counts as having a password, so it gets the first hint. The last one is
    // reached when there is a profile with neither a password nor Google sign-in.
    if (pw)
        hint = QStringLiteral("אחרי השינוי, ההתחברויות במכשירים האחרים מתנתקות");
    else if (me && me->google)
        hint = QStringLiteral("כרגע נכנסים לחשבון רק עם Google. עם סיסמה אפשר להיכנס גם עם הדוא״ל");
    else
        hint = QStringLiteral("כרגע נכנסים לחשבון עם קוד שנשלח לדוא״ל. סיסמה נדרשת לחיבור לרשות המיסים");
    passHead->titleText()->setText(pw ? QStringLiteral("שינוי סיסמה") : QStringLiteral("קביעת סיסמה"));
    passHead->hintText()->setText(hint);
    // passCodeValue holds the address the code went to, and its presence is what switches the
    // proof asked for. With a password and no address the current password's row shows; with an
    // address the code block takes its place; without a password both are hidden.
    currentRow->setVisible(pw && !passCodeValue);
    codeBlock->setVisible(pw && passCodeValue.has_value());
    forgotSpin->setVisible(sendingCodeValue);
    resendSpin->setVisible(sendingCodeValue);
    forgot->setTitle(sendingCodeValue ? QStringLiteral("שולחים קוד…") : QStringLiteral("שכחתי סיסמה"));
    resend->setTitle(sendingCodeValue ? QStringLiteral("שולחים קוד…") : QStringLiteral("שליחת קוד חדש"));
    forgot->setEnabled(!sendingCodeValue);
    resend->setEnabled(!sendingCodeValue);
    // Writing the code can come back as codeChanged, which would run passCodeChanged() and render
    // again from inside this render. The flag makes the slot ignore the boxes for the length of
    // the write.
    writingCode = true;
    codeBoxes->setCode(passCodeTypedValue);
    writingCode = false;
    codeBoxes->setState(passCodeStateValue);
    codeChecking->setVisible(passCodeStateValue == MCodeState::checking);
    codeGood->setVisible(passCodeStateValue == MCodeState::good);
    codeBad->setVisible(passCodeStateValue == MCodeState::bad);
    // A note set by a check takes precedence; otherwise the line tells where the code was sent.
    // The empty fallback address matters just while the block is hidden.
    codeNote->setText(passCodeNoteValue ? *passCodeNoteValue
                                        : SecKit::fillLtr(QStringLiteral("שלחנו קוד ל-{0}"), passCodeValue.value_or(QString())));
    codeNote->setColor(passCodeStateValue == MCodeState::good  ? GOOD
                       : passCodeStateValue == MCodeState::bad ? BAD
                                                               : MUTED);
    errorLine->setText(errorValue.value_or(QString()));
    errorLine->setVisible(errorValue.has_value());
    passButton->setTitle(pw ? QStringLiteral("שינוי הסיסמה") : QStringLiteral("קביעת הסיסמה"));
    passButton->setBusy(busyValue);
    // A field is written to when its text differs from the member, so a render in the middle of
    // typing leaves it alone. It is also how the fields empty after a successful change, which
    // clears the members and then renders.
    if (currentInput->text() != currentPw)
        currentInput->setText(currentPw);
    if (nextInput->text() != nextPw)
        nextInput->setText(nextPw);
    if (next2Input->text() != next2Pw)
        next2Input->setText(next2Pw);
}

// Checks the proof, the length and the repeat in that order and shows the first that fails. For an
// account without a password the proof check is skipped.
void MAppSettings::changePassword()
{
    const bool pw = hasPassword();
    const bool byCode = pw && passCodeValue.has_value();
    const QString proof = byCode ? passCodeTypedValue : currentPw;
    // Trimming serves the emptiness test alone: a proof of blanks is refused here, while any other
    // is sent exactly as typed, with its spaces.
    if (pw && trimSpaces(proof).isEmpty()) {
        errorValue = byCode ? QStringLiteral("צריך את קוד האימות מהמייל") : QStringLiteral("צריך את הסיסמה הנוכחית");
        renderPassword();
        return;
    }
    // Length is counted in graphemes rather than QString units, so an emoji stored as two units
    // adds 1 and not 2.
    if (graphemes(nextPw) < MIN_PASSWORD) {
        errorValue = QStringLiteral("הסיסמה החדשה צריכה להכיל לפחות ") + QString::number(MIN_PASSWORD)
            + QStringLiteral(" תווים");
        renderPassword();
        return;
    }
    if (nextPw != next2Pw) {
        errorValue = QStringLiteral("שתי הסיסמאות החדשות אינן זהות");
        renderPassword();
        return;
    }
    // A request under way stops a second one here, after the checks, so Enter in the code boxes
    // cannot start another change in parallel.
    if (busyValue)
        return;
    errorValue.reset();
    busyValue = true;
    renderPassword();
    // The new password is read when the request goes out (also on the retry).
    QPointer<MAppSettings> self(this);
    // The proof is fixed at the moment of the press, unlike the new password. The guarded pointer
    // lets the callback outlive the page, in which case it gives an empty string.
    passwordSteps().change(byCode, proof, [self] { return self ? self->nextPw : QString(); }, pw);
}

// The model is created on first use and connected just that once; later calls return the same
// object. Connecting on each call would run every slot several times per answer.
PasswordModel &MAppSettings::passwordSteps()
{
    if (passwordModel)
        return *passwordModel;
    passwordModel = std::make_shared<PasswordModel>(app);
    PasswordModel *m = passwordModel.get();
    connect(m, &PasswordModel::changeFailed, this, &MAppSettings::failed);
    // Dropping the address along with the code takes the card back to the current password's row
    // for the next change.
    connect(m, &PasswordModel::changed, this, [this] {
        currentPw.clear();
        nextPw.clear();
        next2Pw.clear();
        passCodeTypedValue.clear();
        passCodeValue.reset();
        passCodeStateValue = MCodeState::idle;
        passCodeNoteValue.reset();
        renderPassword();
    });
    connect(m, &PasswordModel::settled, this, [this] {
        bumpReload();
        busyValue = false;
        renderPassword();
    });
    // An answer without an address means no code went out: the card stays in the mode it was in,
    // and the error line changes if a refusal text came with it.
    connect(m, &PasswordModel::codeSent, this, [this](const PasswordSteps::CodeSent &sent) {
        if (!sent.address) {
            if (sent.refused)
                errorValue = *sent.refused;
            sendingCodeValue = false;
            renderPassword();
            return;
        }
        // A new code makes the earlier one void, so the typed digits and the verdict go too.
        // Clearing passCodeAskedValue also makes a late answer about the earlier code fail the
        // comparison in the codeChecked slot.
        passCodeValue = *sent.address;
        passCodeTypedValue.clear();
        passCodeAskedValue.clear();
        passCodeStateValue = MCodeState::idle;
        passCodeNoteValue.reset();
        sendingCodeValue = false;
        renderPassword();
        // The focus is moved after the render, since it is the render that makes the code block
        // visible. On a page that is not showing, the focus is left where it is.
        if (codeBoxes->isVisible())
            codeBoxes->setFocus();
    });
    connect(m, &PasswordModel::codeChecked, this, [this](const QString &code, const PasswordSteps::CodeChecked &checked) {
        // An answer counts if it is about the code last asked for. Say 123456 is being checked and
        // a digit is deleted: passCodeAskedValue is now empty, so the verdict on 123456 no longer
        // matches and is passed over.
        if (passCodeAskedValue != code || checked.kind == PasswordSteps::CodeChecked::Kind::dropped)
            return;
        if (checked.kind == PasswordSteps::CodeChecked::Kind::bad) {
            passCodeStateValue = MCodeState::bad;
            passCodeNoteValue = I18n::t(checked.note);
            renderPassword();
            return;
        }
        passCodeStateValue = MCodeState::good;
        passCodeNoteValue = I18n::t(QStringLiteral("הקוד נכון, אפשר לקבוע סיסמה חדשה"));
        renderPassword();
    });
    return *passwordModel;
}

// Serves both the forgotten-password link and the new-code link. The flag is raised before the
// request and lowered by the codeSent slot, whichever way the answer goes.
void MAppSettings::sendPassCode()
{
    if (sendingCodeValue)
        return;
    sendingCodeValue = true;
    errorValue.reset();
    renderPassword();
    passwordSteps().sendCode();
}

// Puts a code in the boxes without having it checked: the render's write is muted by writingCode,
// so passCodeChanged() does not run.
void MAppSettings::setPassCodeTyped(const QString &code)
{
    passCodeTypedValue = code;
    renderPassword();
}

// Decides from the code's length whether to ask for a check. Up to 5 characters is unfinished,
// which withdraws the last question and any verdict; from 6 on the code is sent.
void MAppSettings::passCodeChanged(const QString &code)
{
    if (code.size() <= 5) {
        passCodeAskedValue.clear();
        if (passCodeStateValue != MCodeState::idle) {
            passCodeStateValue = MCodeState::idle;
            passCodeNoteValue.reset();
        }
        renderPassword();
        return;
    }
    // The same code reported again keeps its verdict, or its check under way, without a second
    // request.
    if (code == passCodeAskedValue)
        return;
    passCodeAskedValue = code;
    // The asked code and the state are set before checkCode() is called, so that an answer finds
    // the code it has to match, however soon it comes.
    passCodeStateValue = MCodeState::checking;
    passCodeNoteValue = I18n::t(QStringLiteral("בודקים את הקוד…"));
    renderPassword();
    passwordSteps().checkCode(code);
}

// A failure without a message leaves the error line as it stands, but the button is released in
// both cases so the change can be tried again.
void MAppSettings::failed(const std::optional<QString> &message)
{
    if (message)
        errorValue = *message;
    busyValue = false;
    renderPassword();
}
