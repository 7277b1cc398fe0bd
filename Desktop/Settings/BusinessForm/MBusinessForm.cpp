/*
 * Collects a business's legal details in one of two layouts: a stacked one with an introduction,
 * an activity field and a cancel button, or a compact one for use inside a page. The first show
 * loads the stored values. Edits and failed checks change a few flags, and refresh derives the
 * visibility of every message from them. submit checks the fields, marks the form busy and hands
 * the values to the set-up model, whose ended signal brings the outcome back, frees the button
 * and, on success, calls onDone.
 */
#include "Desktop/Settings/BusinessForm/MBusinessForm.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/auth/AuthLogic.h"
#include "Core/ui/settings/BusinessFormModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

// The keys are compared and submitted, the names are only shown. types and taxLabel test some keys
// by their text, so a renamed key must change there too.
const QList<EntityType> ENTITY_TYPES = {
    {QStringLiteral("company"), QStringLiteral("חברה בע״מ")},
    {QStringLiteral("osek_murshe"), QStringLiteral("עוסק מורשה")},
    {QStringLiteral("osek_patur"), QStringLiteral("עוסק פטור")},
    {QStringLiteral("amuta"), QStringLiteral("עמותה")},
    {QStringLiteral("partnership"), QStringLiteral("שותפות")},
};

namespace {
// load treats this stored name as no name and leaves the field empty, so that the user has to
// enter the legal one.
const QString NEW_BUSINESS_NAME = QStringLiteral("העסק שלי");

// Lets load ignore a stored type that the list doesn't offer; the selection then keeps its
// default.
bool knownEntity(const QString &key)
{
    for (const EntityType &type : ENTITY_TYPES) {
        if (type.key == key)
            return true;
    }
    return false;
}

// At most the first max characters, never half of a surrogate pair.
QString firstChars(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    int cut = max;
    // Sizes count UTF-16 units. For "ab" and an emoji, four units, a max of 3 would cut the
    // emoji's pair in the middle, so cut falls to 2 and "ab" remains.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

QString collapsed(const QString &text)
{
    // Runs of white space, line breaks included, become one space and the ends are trimmed: "  a
    // \n b " gives "a b".
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(u' ');
}

struct BusinessFormStyle
{
    int gap = 12;        // between the form's rows
    int taxLines = 4;    // between the tax number and its hint
    int termsGap = 10;   // between the terms switch and its words
    int buttonsTop = 4;  // over the buttons, beyond the gap
    int buttonGap = 8;
    int pairGap = 14;    // between two fields side by side
};
const BusinessFormStyle BUSINESS_FORM;
} // namespace

QList<QPair<QString, QString>> MBusinessForm::types()
{
    // Two passes put "osek_patur", the form's default, at the top and keep the table's order for
    // the rest: company, osek_murshe, amuta, partnership.
    QList<QPair<QString, QString>> list;
    for (const EntityType &type : ENTITY_TYPES) {
        if (type.key == QLatin1String("osek_patur"))
            list.append({type.key, type.name});
    }
    for (const EntityType &type : ENTITY_TYPES) {
        if (type.key != QLatin1String("osek_patur"))
            list.append({type.key, type.name});
    }
    return list;
}

QString MBusinessForm::taxLabel(const QString &key)
{
    if (key == QLatin1String("company"))
        return QStringLiteral("ח.פ.");
    if (key == QLatin1String("amuta"))
        return QStringLiteral("מספר עמותה");
    if (key == QLatin1String("partnership"))
        return QStringLiteral("מספר שותפות");
    // Both osek types share this label, and an unknown key gets it too.
    return QStringLiteral("מספר עוסק");
}

MBusinessForm::MBusinessForm(AppModel &app, const QString &reason, bool inlineLayout, QWidget *parent)
    : QWidget(parent),
      serverUrl([&app] { return app.serverUrl(); }),
      openLink([](const QUrl &url) {
          // Only web pages leave the program.
          if (url.scheme() == QLatin1String("https"))
              WebOpen::browse(url);
      }),
      app(app), setup(std::make_shared<BusinessFormModel>(app)), reason(reason), inlineLayout(inlineLayout)
{
    // Qt drops this connection when the form is destroyed, so an outcome that arrives later finds
    // no receiver.
    connect(setup.get(), &BusinessFormModel::ended, this, &MBusinessForm::ended);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(BUSINESS_FORM.gap);

    if (!inlineLayout) {
        auto *intro = new MText(isBlank(reason)
                                    ? QStringLiteral("כדי להפיק מסמכים צריך להשלים את פרטי העסק: שם העסק, סוג העסק, "
                                                     "מספר עוסק ודוא״ל.")
                                    : reason,
                                this);
        intro->setFont(Type::callout);
        intro->setColor(W::c().sub);
        intro->setMaxLines(0);
        stack->addWidget(intro);
    }

    legal = new MField(inlineLayout ? QStringLiteral("שם רשמי") : QStringLiteral("שם העסק הרשמי"), QString(), this);
    entity = new MSelect(QStringLiteral("סוג העסק"), types(), this);
    // Must precede the tax field, whose first caption is read from this value. The handler that
    // updates the caption is connected only further down.
    entity->setValue(QStringLiteral("osek_patur"));

    // The tax group: the field and, under it, its message.
    auto *taxGroup = new QWidget(this);
    auto *taxStack = new QVBoxLayout(taxGroup);
    taxStack->setContentsMargins(0, 0, 0, 0);
    taxStack->setSpacing(BUSINESS_FORM.taxLines);
    tax = new MField(taxLabel(entity->value()), QString(), taxGroup);
    tax->setLtr(true);
    tax->setSubmit([this] { submit(); });
    taxStack->addWidget(tax);
    taxMsg = err(QStringLiteral("מספר לא תקין"));
    taxMsg->setParent(taxGroup);
    taxStack->addWidget(taxMsg);

    email = new MField(QStringLiteral("דוא״ל"), QString(), this);
    email->setLtr(true);
    email->setSubmit([this] { submit(); });
    emailMsg = err(QStringLiteral("כתובת דוא״ל אינה תקינה"));

    // The terms row and its message.
    termsRow = new QWidget(this);
    auto *termsLine = new QHBoxLayout(termsRow);
    termsLine->setContentsMargins(0, 0, 0, 0);
    termsLine->setSpacing(BUSINESS_FORM.termsGap);
    terms = new MSwitch(false, termsRow);
    termsText = new QLabel(termsRow);
    termsText->setWordWrap(true);
    termsText->setTextFormat(Qt::RichText);
    // With this off, a click arrives as linkActivated and goes through openLink, which lets only
    // https addresses out.
    termsText->setOpenExternalLinks(false);
    termsText->setFont(Kit::font(Type::callout));
    termsText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(termsText, &QLabel::linkActivated, this, [this](const QString &link) {
        if (openLink)
            openLink(QUrl(link));
    });
    termsLine->addWidget(terms, 0, Qt::AlignVCenter);
    termsLine->addWidget(termsText, 1, Qt::AlignVCenter);
    termsMsg = err(QStringLiteral("כדי להמשיך יש לאשר את תנאי השימוש ואת מדיניות הפרטיות"));
    // Created in both layouts, although neither may ever show it, because refresh touches every
    // message without a null check.
    activityMsg = err();
    errorMsg = err();

    if (!inlineLayout) {
        activity = new MField(QStringLiteral("תחום העיסוק (מומלץ)"), QStringLiteral("לדוגמה: עיצוב גרפי, שיפוצים, ייעוץ מס"),
                              this);
        auto *hint = new MText(QStringLiteral("כדאי לפרט: לפי תחום העיסוק נוכל לקצר לך את זמן העבודה על המסמכים"), this);
        hint->setFont(Type::caption);
        hint->setColor(W::c().sub);
        hint->setMaxLines(0);
        stack->addWidget(legal);
        stack->addWidget(entity);
        stack->addWidget(activity);
        stack->addWidget(hint);
        stack->addWidget(activityMsg);
        stack->addWidget(taxGroup);
        stack->addWidget(email);
        stack->addWidget(emailMsg);
        stack->addWidget(termsRow);
        stack->addWidget(termsMsg);
        stack->addWidget(errorMsg);

        auto *buttons = new QVBoxLayout();
        buttons->setSpacing(BUSINESS_FORM.buttonGap);
        buttons->setContentsMargins(0, BUSINESS_FORM.buttonsTop, 0, 0);
        main = new MBtn(QStringLiteral("המשך"), MBtnKind::blue, this);
        main->setWide(true);
        main->setAction([this] { submit(); });
        cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::link, this);
        cancel->setAction([this] {
            if (onCancel)
                onCancel();
        });
        buttons->addWidget(main);
        buttons->addWidget(cancel, 0, Qt::AlignHCenter);
        stack->addLayout(buttons);

        // Text over the limit is cut back at once, for typing and pasting alike. The comparison
        // ends the recursion: the shortened text equals its own cut, so a second signal changes
        // nothing.
        connect(activity, &MField::textChanged, this, [this](const QString &text) {
            const QString kept = firstChars(text, ACTIVITY_MAX);
            if (kept != text)
                activity->setText(kept);
        });
    } else {
        stack->addWidget(legal);
        auto *row = new QHBoxLayout();
        row->setSpacing(BUSINESS_FORM.pairGap);
        row->addWidget(entity, 1, Qt::AlignTop);
        row->addWidget(taxGroup, 1, Qt::AlignTop);
        stack->addLayout(row);
        stack->addWidget(email);
        stack->addWidget(emailMsg);
        stack->addWidget(termsRow);
        stack->addWidget(termsMsg);
        stack->addWidget(activityMsg);
        stack->addWidget(errorMsg);
        auto *buttons = new QHBoxLayout();
        main = new MBtn(QStringLiteral("שמירת פרטי העסק"), MBtnKind::blue, this);
        main->setAction([this] { submit(); });
        buttons->addWidget(main);
        buttons->addStretch(1);
        stack->addLayout(buttons);
    }

    // Only the caption follows the type; a number already typed stays as it is.
    connect(entity, &MSelect::valueChanged, this, [this](const QString &key) {
        if (tax->caption())
            tax->caption()->setText(taxLabel(key));
    });
    connect(tax, &MField::textChanged, this, [this] { refresh(); });
    connect(email, &MField::textChanged, this, [this] { refresh(); });
    // Accepting clears the complaint at once. Switching off again doesn't bring it back until the
    // next submit.
    connect(terms, &MSwitch::onChanged, this, [this](bool on) {
        if (on)
            termsMissing = false;
        refresh();
    });
    updateTermsText();
    // Runs last, since refresh needs all the fields and messages to exist.
    refresh();
}

MBusinessForm::~MBusinessForm() = default;

MText *MBusinessForm::err(const QString &text)
{
    auto *message = Kit::text(text, Type::caption, W::c().danger, {.lines = 0, .parent = this});
    // Messages start hidden, and from then on refresh alone decides whether they show.
    message->hide();
    return message;
}

QUrl MBusinessForm::termsUrl() const
{
    return QUrl(legalUrl(serverUrl ? serverUrl() : QString(), QStringLiteral("terms"), false));
}

QUrl MBusinessForm::privacyUrl() const
{
    return QUrl(legalUrl(serverUrl ? serverUrl() : QString(), QStringLiteral("privacy"), false));
}

void MBusinessForm::updateTermsText()
{
    // The phrases are translated separately and then searched for in the translated sentence, so a
    // translation has to contain them word for word to get its links.
    const QString text = I18n::t(QStringLiteral("קראתי ואני מאשר/ת את תנאי השימוש ואת מדיניות הפרטיות"));
    const QString termsPhrase = I18n::t(QStringLiteral("תנאי השימוש"));
    const QString privacyPhrase = I18n::t(QStringLiteral("מדיניות הפרטיות"));
    const QColor ink = W::c().ink.now();
    const QColor link = W::c().link.now();
    // Each phrase links at its first occurrence; a phrase the text lacks stays plain.
    struct Mark
    {
        qsizetype at;
        qsizetype length;
        QUrl url;
    };
    QList<Mark> marks;
    const qsizetype t = text.indexOf(termsPhrase);
    // Searching for an empty phrase succeeds at 0, which would produce a link without text, hence
    // the second test.
    if (t >= 0 && !termsPhrase.isEmpty())
        marks.append({t, termsPhrase.size(), termsUrl()});
    const qsizetype p = text.indexOf(privacyPhrase);
    if (p >= 0 && !privacyPhrase.isEmpty())
        marks.append({p, privacyPhrase.size(), privacyUrl()});
    // A translation may name the privacy policy first, and the loop below only moves forward
    // through the text.
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) { return a.at < b.at; });
    QString html;
    qsizetype pos = 0;
    for (const Mark &m : std::as_const(marks)) {
        if (m.at < pos)
            continue; // overlapping phrases: the first one wins
        // The label reads rich text, so each piece is escaped as it is added. Escaping the whole
        // sentence beforehand would shift the positions found above.
        html += text.mid(pos, m.at - pos).toHtmlEscaped();
        html += QStringLiteral("<a href=\"") + m.url.toString(QUrl::FullyEncoded).toHtmlEscaped()
                + QStringLiteral("\" style=\"color:") + link.name(QColor::HexRgb)
                + QStringLiteral("; text-decoration: underline;\">") + text.mid(m.at, m.length).toHtmlEscaped()
                + QStringLiteral("</a>");
        pos = m.at + m.length;
    }
    html += text.mid(pos).toHtmlEscaped();
    QPalette pal = termsText->palette();
    pal.setColor(QPalette::WindowText, ink);
    termsText->setPalette(pal);
    termsText->setText(html);
}

void MBusinessForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The link colour is written into the markup and the words are translated there, so neither
    // follows a change until the text is rebuilt. Setting the label's palette sends the event to
    // the label, not to this form, so this doesn't loop.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::LayoutDirectionChange)
        updateTermsText();
}

void MBusinessForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
    updateTermsText();
}

void MBusinessForm::load()
{
    // A form that is hidden and shown again must keep what the user typed, so the stored values
    // are taken once.
    if (loaded)
        return;
    loaded = true;
    const auto &business = BusinessStore::of(app).business();
    if (business) {
        if (!isBlank(business->legalName) && business->legalName != NEW_BUSINESS_NAME)
            legal->setText(business->legalName);
        if (!isBlank(business->taxId))
            tax->setText(business->taxId);
        if (knownEntity(business->entityType))
            entity->setValue(business->entityType);
    }
    // Kept in full because the compact layout has no activity field: submit sends this text back,
    // so a save there doesn't lose it.
    storedActivity = business ? business->activity : QString();
    if (activity)
        activity->setText(firstChars(storedActivity, ACTIVITY_MAX));
    QString mail;
    // The account's address comes before the business's, even when it is empty; the business's
    // serves only while no account is loaded.
    if (app.me())
        mail = app.me()->email;
    else if (business)
        mail = business->email;
    email->setText(mail);
    // Without a loaded account the terms are not asked for.
    askTerms = app.me() && !app.me()->termsAccepted;
    // The compact layout has no e-mail field; an address that fails its check
    // would block every save with nothing to fix, so the field is shown then.
    emailInline = inlineLayout && !looksLikeEmail(mail);
    refresh();
}

bool MBusinessForm::taxMessageShown() const
{
    const QString text = tax->text();
    if (IlId::canon(text))
        return false;
    // More than eight digits that still fail the check are reported while typing. A shorter
    // number, say five digits, may be unfinished, so it waits for taxLeft, which a failed submit
    // sets. An empty field stays silent.
    return asciiDigitsOf(text).size() > 8 || (taxLeft && !isBlank(text));
}

bool MBusinessForm::emailMessageShown() const
{
    const QString text = email->text();
    // The flag keeps a half-typed address from being called wrong before the first attempt to
    // submit.
    return emailFieldShown() && emailLeft && !isBlank(text) && !looksLikeEmail(text);
}

bool MBusinessForm::termsMessageShown() const
{
    return askTerms && termsMissing;
}

bool MBusinessForm::emailFieldShown() const
{
    // emailInline is settled in load and not on each edit, so the field doesn't vanish the moment
    // the typed address becomes valid.
    return !inlineLayout || emailInline;
}

QString MBusinessForm::activityMessage() const
{
    return activityFailure.value_or(QString());
}

// Recomputes everything from the current texts and flags, so it can be called repeatedly and in
// any state. Code that changes a flag has to call it for the change to show.
void MBusinessForm::refresh()
{
    taxMsg->setVisible(taxMessageShown());
    email->setVisible(emailFieldShown());
    emailMsg->setVisible(emailMessageShown());
    termsRow->setVisible(askTerms);
    termsMsg->setVisible(termsMessageShown());
    activityMsg->setText(activityFailure.value_or(QString()));
    activityMsg->setVisible(activityFailure.has_value());
    errorMsg->setText(failure.value_or(QString()));
    errorMsg->setVisible(failure.has_value());
}

void MBusinessForm::setBusy(bool busy)
{
    isBusy = busy;
    main->setBusy(busy);
}

void MBusinessForm::submit()
{
    // The fields submit directly, without passing through the button, so the busy button alone
    // would not stop a second request.
    if (isBusy)
        return;
    const std::optional<QString> taxId = IlId::canon(tax->text());
    const bool mailGood = looksLikeEmail(email->text());
    // Both flags are set before any return, so a single attempt reveals the tax and the e-mail
    // message together.
    if (!taxId)
        taxLeft = true;
    if (!mailGood)
        emailLeft = true;
    const QString rawActivity = activity ? activity->text() : storedActivity;
    const QString work = collapsed(rawActivity);
    // The check sees the text as typed, while the collapsed form is what gets sent.
    activityFailure = activityError(rawActivity);
    if (isBlank(legal->text()) || !taxId || !mailGood || activityFailure) {
        refresh();
        return;
    }
    // Asked only once the fields are in order. Past this point the switch is on whenever the terms
    // are asked for, so true can be sent without reading it again; otherwise no value is sent.
    if (askTerms && !terms->isOn()) {
        termsMissing = true;
        refresh();
        return;
    }
    // Set before the request starts, so that ended has the last word on the busy state even if it
    // were called during the submit.
    setBusy(true);
    // Removes the previous attempt's error while the new one runs.
    failure.reset();
    refresh();
    // The set-up runs on its own: closing the sheet must not cut one the server
    // may already have taken. Only a form that still exists takes the outcome.
    setup->submit({legal->text().trimmed(), entity->value(), *taxId, email->text().trimmed().toLower(), work,
                   askTerms ? std::optional<bool>(true) : std::nullopt});
}

void MBusinessForm::ended(const BusinessSetup::Outcome &outcome)
{
    // Replaces the old value in every case, so an outcome without a failure also clears the
    // message.
    failure = outcome.failure;
    setBusy(false);
    refresh();
    // The callback comes last: no member is touched after it, even if it closes the form.
    if (outcome.kind == BusinessSetup::Outcome::Kind::done && onDone)
        onDone();
}
