/*
 * Runs the guide that leads a business to its first document. The answers live in st_; set()
 * changes and stores them, while the derived values are worked out from st_, the catalog and the
 * stores at each call, so they cannot go stale. prep3() reads the catalog and then the first
 * number, which decides whether prevOk() has a question to ask. verify() sends the e-mailed code
 * only once detailsOk() passes; otherwise the code is held until termsChanged() tries again.
 */
#include "Core/ui/home/GuideModel.h"

#include "Core/Assign.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/Measure.h"
#include "Core/data/Money.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"

namespace {

Decimal cents(const Decimal &d)
{
    return d.rounded(2); // halves away from zero
}

// Only these two types are measured against the threshold in needs() and needsTax1().
bool taxDocType(const QString &type)
{
    return type == u"tax_invoice" || type == u"tax_receipt";
}

} // namespace

void GuideModel::keep(AppModel &app, const GuideState &state)
{
    sessionOf(app).prefs().setText(QStringLiteral("guide:") + GuideStore::of(app).key(), state.toJson());
}

GuideModel::GuideModel(AppModel &app, qint64 step, QObject *parent) : QObject(parent), app(app)
{
    // Set before everything below, which depends on it.
    anon_ = app.phase() == Phase::signedOut && app.anonWanted();
    st_ = GuideStore::of(app).load();
    // Remembered in the state so that back() and shownStep() still count the business step after
    // bizNeeded() has turned false.
    if (anon_ || GuideStore::of(app).bizNeeded())
        st_.bizStep = true; // stored with the next save
    // A signed-out user resumes at step 1 or 2 only: a saved step 3 reopens at 2, a saved 0 at 1.
    if (anon_)
        step_ = st_.step >= 2 ? 2 : 1;
    else
        step_ = step == 2 && !GuideStore::of(app).bizNeeded() ? 3 : step;
    const auto &me = app.me();
    // Terms are asked of a signed-in user who has not accepted them, and of a signed-out one.
    askTerms_ = me && !me->termsAccepted ? true : anon_;
}

GuideModel::~GuideModel() = default;

template<class T>
void GuideModel::assign(T &field, T value, void (GuideModel::*changed)())
{
    assignChanged(*this, field, std::move(value), changed);
}

void GuideModel::setStep(qint64 value) { assign(step_, value, &GuideModel::stepChanged); }
void GuideModel::setBusy(bool value) { assign(busy_, value, &GuideModel::busyChanged); }
void GuideModel::setErr(std::optional<QString> value) { assign(err_, std::move(value), &GuideModel::errChanged); }
void GuideModel::setCat(std::optional<Catalog> value) { assign(cat_, std::move(value), &GuideModel::catChanged); }
void GuideModel::setFirst(std::optional<NextNumber> value)
{
    assign(first_, std::move(value), &GuideModel::firstChanged);
}
void GuideModel::setTypePick(bool value) { assign(typePick_, value, &GuideModel::typePickChanged); }
void GuideModel::setNumEdit(bool value) { assign(numEdit_, value, &GuideModel::numEditChanged); }
void GuideModel::setTaxWhy(bool value) { assign(taxWhy_, value, &GuideModel::taxWhyChanged); }
void GuideModel::setEntMore(bool value) { assign(entMore_, value, &GuideModel::entMoreChanged); }
void GuideModel::setTaxLeft(bool value) { assign(taxLeft_, value, &GuideModel::taxLeftChanged); }
void GuideModel::setCtaxLeft(bool value) { assign(ctaxLeft_, value, &GuideModel::ctaxLeftChanged); }
void GuideModel::setTerms(bool value) { assign(terms_, value, &GuideModel::termsSwitchChanged); }
void GuideModel::setTermsMissing(bool value) { assign(termsMissing_, value, &GuideModel::termsMissingChanged); }
void GuideModel::setItaUrl(std::optional<QString> value)
{
    assign(itaUrl_, std::move(value), &GuideModel::itaUrlChanged);
}
void GuideModel::setDone(std::optional<GuideDone> value)
{
    assign(done_, std::move(value), &GuideModel::doneChanged);
}
void GuideModel::setCodeTo(std::optional<QString> value)
{
    assign(codeTo_, std::move(value), &GuideModel::codeToChanged);
}
void GuideModel::setCode(QString value) { assign(code_, std::move(value), &GuideModel::codeChanged); }
void GuideModel::setCodeState(GuideCodeState value) { assign(codeState_, value, &GuideModel::codeStateChanged); }
void GuideModel::setCodeNote(std::optional<QString> value)
{
    assign(codeNote_, std::move(value), &GuideModel::codeNoteChanged);
}
void GuideModel::setHeld(bool value) { assign(held_, value, &GuideModel::heldChanged); }
void GuideModel::setErrFor(std::optional<QString> value)
{
    assign(errFor_, std::move(value), &GuideModel::errForChanged);
}
// Changes the state in memory only; set() also stores it.
void GuideModel::setSt(GuideState value) { assign(st_, std::move(value), &GuideModel::stChanged); }

void GuideModel::set(GuideState value)
{
    setSt(std::move(value));
    // Reads st_ because value has already been moved from.
    sessionOf(app).setText(QStringLiteral("guide:") + GuideStore::of(app).key(), st_.toJson());
}

// ---- Derived values ----

Decimal GuideModel::gross() const
{
    // No VAT is added here, even when the typed amount excludes it. Anything unreadable or not
    // above zero gives 0, as in guideAmount(), so net() and vat() need no check of their own.
    QString typed = st_.amount;
    typed.remove(u'₪');
    const std::optional<Decimal> read = Decimal::strict(amountText(typed));
    return read && *read > Decimal(0) ? *read : Decimal(0);
}

std::optional<Client> GuideModel::guideClient() const
{
    // Nothing when the chosen id is not in the store's list; needsTax1() and noAlloc() treat that
    // like a client without a tax id.
    for (const Client &c : GuideStore::of(app).clients()) {
        if (c.id == st_.clientId)
            return c;
    }
    return std::nullopt;
}

bool GuideModel::vatBiz() const
{
    QString entity = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->entityType : QString();
    // While the business is still being described, the type picked in the guide wins over the
    // stored one. An unknown or blank type counts as a business that charges VAT.
    if ((anon_ || GuideStore::of(app).bizNeeded()) && !isBlank(st_.ent))
        entity = st_.ent;
    return entity != u"osek_patur" && entity != u"amuta";
}

QString GuideModel::type() const
{
    const bool vat = vatBiz();
    const QStringList allowed = vat ? QStringList{QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
                                                  QStringLiteral("proforma")}
                                    : QStringList{QStringLiteral("proforma"), QStringLiteral("receipt")};
    // A picked type survives only while the business may issue it. If tax_invoice was picked and
    // the business then becomes osek_patur, the result is receipt when paid and proforma when not.
    if (allowed.contains(st_.type))
        return st_.type;
    if (vat)
        return st_.paid ? QStringLiteral("tax_receipt") : QStringLiteral("tax_invoice");
    return st_.paid ? QStringLiteral("receipt") : QStringLiteral("proforma");
}

Decimal GuideModel::rate() const
{
    if (!vatBiz())
        return 0;
    if (!cat_)
        return *Decimal::strict(u"0.18");
    // Catalogs give the rate as a fraction (0.18) or in percent (18): a rate above
    // one is read as percent, so that 18 never charges 1800 %.
    return Decimal(1) < cat_->vatRate ? cat_->vatRate / Decimal(100) : cat_->vatRate;
}

Decimal GuideModel::net() const
{
    // With VAT included, 118 at 18% gives 118 / 1.18 = 100. A receipt keeps the whole amount.
    if (vatBiz() && st_.incVat && type() != u"receipt")
        return cents(gross() / (Decimal(1) + rate()));
    return cents(gross());
}

Decimal GuideModel::vat() const
{
    if (!vatBiz() || type() == u"receipt")
        return 0;
    // Subtracting keeps net and VAT adding up to the typed amount. For 100 at 18%, net is 84.75
    // and VAT 15.25; multiplying 84.75 by 0.18 would round to 15.26 and miss the total by 0.01.
    return st_.incVat ? cents(gross()) - net() : cents(net() * rate());
}

bool GuideModel::needs() const
{
    // A net sum equal to the threshold does not need it yet; without a catalog or a threshold the
    // answer is no.
    return cat_ && cat_->threshold && taxDocType(type()) && net() > *cat_->threshold;
}

std::optional<Decimal> GuideModel::threshold1() const
{
    // A catalog that was read has the last word, even when it has no threshold. The built-in 5000
    // serves only while neither this model nor the business store has a catalog.
    if (cat_)
        return cat_->threshold;
    if (BusinessStore::of(app).catalog())
        return BusinessStore::of(app).catalog()->threshold;
    return Decimal(5000);
}

bool GuideModel::needsTax1() const
{
    const std::optional<Decimal> threshold = threshold1();
    // With a threshold of 5000, a net of exactly 5000 passes and 5000.01 asks for the client's tax
    // id.
    if (!threshold || !taxDocType(type()) || net() <= *threshold)
        return false;
    const std::optional<Client> client = guideClient();
    return !client || isBlank(client->taxId);
}

bool GuideModel::noAlloc() const
{
    // True only when "none" was chosen for a document above the threshold and the client has no
    // tax id.
    if (!needs() || st_.alloc != u"none")
        return false;
    const std::optional<Client> client = guideClient();
    return !(client && !isBlank(client->taxId));
}

QString GuideModel::email() const
{
    return guideLooksEmail(st_.contact) ? st_.contact.trimmed().toLower() : QString();
}

QString GuideModel::phone() const
{
    // One contact field serves both: an e-mail address wins, so email() and phone() are never both
    // filled.
    return isBlank(email()) && guideLooksPhone(st_.contact) ? guidePhoneDigits(st_.contact) : QString();
}

bool GuideModel::prevAsk() const
{
    // A signed-in user is asked only after loadFirst() found a number that may still be set.
    return anon_ || first_.has_value();
}

qint64 GuideModel::shownStep() const
{
    // Without a business step, step 3 is the second page the user sees, so it is shown as 2.
    return step_ == 3 && !st_.bizStep && !GuideStore::of(app).bizNeeded() ? 2 : step_;
}

QString GuideModel::typeName(const QString &key) const
{
    // The catalog's name comes first; the built-in names cover the time before it is read, and an
    // unknown key gives an empty text.
    if (cat_) {
        if (const std::optional<DocType> t = cat_->type(key))
            return t->name;
    }
    if (key == u"tax_invoice")
        return QStringLiteral("חשבונית מס");
    if (key == u"tax_receipt")
        return QStringLiteral("חשבונית מס קבלה");
    if (key == u"proforma")
        return QStringLiteral("חשבון עסקה");
    if (key == u"receipt")
        return QStringLiteral("קבלה");
    return QString();
}

// ---- Actions ----

Task<void> GuideModel::prep3()
{
    try {
        auto reading = apiOf<SettingsApi>(app).catalog();
        Catalog read = co_await std::move(reading);
        setCat(std::move(read));
    } catch (const CancelledError &) {
        // Cancellation must pass through: swallowed by the catch below, it would let the task go
        // on to loadFirst().
        throw;
    } catch (...) {
        // The guide goes on with the catalog it has; nothing to show.
    }
    auto loading = loadFirst();
    co_await std::move(loading);
}

Task<void> GuideModel::loadFirst()
{
    std::optional<NextNumber> next;
    try {
        auto reading = apiOf<DocsApi>(app).nextNumber(type(), std::nullopt);
        NextNumber read = co_await std::move(reading);
        // A number that can no longer be set is dropped, which also keeps prevAsk() from asking
        // about earlier documents.
        if (read.canSet)
            next = std::move(read);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // No proposal for the first number: the question is simply not asked.
    }
    // Also runs with nothing, so a proposal from an earlier read does not linger.
    setFirst(next);
    // Only an untouched numbering gets the suggested start; a number the user typed is kept.
    if (first_ && first_->number == 1 && isBlank(st_.num)) {
        GuideState changed = st_;
        changed.num = QStringLiteral("100001");
        set(std::move(changed));
    }
}

bool GuideModel::prevOk()
{
    if (!prevAsk())
        return true;
    // Each refusal sets both the message and the name of the field it belongs to.
    if (st_.prev != u"yes" && st_.prev != u"no") {
        setErr(QStringLiteral("בחרו אם כבר הוצאתם מסמכים לעסק הזה."));
        setErrFor(QStringLiteral("prev"));
        return false;
    }
    // The last number matters only to someone who has issued documents and will not import them.
    if (st_.prev == u"no" || st_.thenImport)
        return true;
    if (guideLastNext(st_.last))
        return true;
    setErr(QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה"));
    setErrFor(QStringLiteral("last"));
    return false;
}

bool GuideModel::detailsOk()
{
    // The checks run in this order and stop at the first that fails, so the user sees one problem
    // at a time.
    if (isBlank(st_.legal.value_or(QString()).trimmed())) {
        setErr(QStringLiteral("יש להזין את שם העסק הרשמי"));
        setErrFor(QStringLiteral("legal"));
        return false;
    }
    if (isBlank(st_.ent)) {
        setErr(QStringLiteral("יש לבחור את סוג העסק"));
        setErrFor(QStringLiteral("ent"));
        return false;
    }
    if (isBlank(st_.tax)) {
        setErrFor(QStringLiteral("tax"));
        if (st_.ent == u"company")
            setErr(QStringLiteral("צריך את הח.פ. כדי להמשיך."));
        else if (st_.ent == u"amuta")
            setErr(QStringLiteral("צריך את מספר העמותה כדי להמשיך."));
        else if (st_.ent == u"partnership")
            setErr(QStringLiteral("צריך את מספר השותפות כדי להמשיך."));
        else
            setErr(QStringLiteral("צריך את מספר העוסק כדי להמשיך."));
        return false;
    }
    // A number that is filled in but not valid is flagged through taxLeft instead of a message, so
    // an older error is cleared.
    if (!IlId::canon(st_.tax)) {
        setTaxLeft(true);
        setErr(std::nullopt);
        setErrFor(std::nullopt);
        return false;
    }
    if (!prevOk())
        return false;
    if (!askTerms_ || terms_)
        return true;
    // Checked last, so that accepting the terms can be the only thing still holding back a code.
    setTermsMissing(true);
    return false;
}

void GuideModel::back()
{
    setErr(std::nullopt);
    setErrFor(std::nullopt);
    // Step 0 returns to 3, and 3 to the business step if there was one, else to 1; any other step
    // goes to 1.
    if (step_ == 0)
        setStep(3);
    else if (step_ == 3)
        setStep(st_.bizStep || GuideStore::of(app).bizNeeded() ? 2 : 1);
    else
        setStep(1);
}

void GuideModel::leave()
{
    // An unfinished guide is stored so that it can be resumed.
    if (!done_) {
        sessionOf(app).setText(QStringLiteral("guide:") + GuideStore::of(app).key(), st_.toJson());
        app.usage().event(QStringLiteral("guide_close"));
    }
    if (anon_)
        AppModelWrites(app).setAnonWanted(false);
    else
        GuideStore::of(app).close();
}

void GuideModel::verify(const QString &typed)
{
    if (!codeTo_)
        return;
    // The code is not sent while details are missing. held_ records that, and termsChanged() picks
    // it up.
    if (!detailsOk()) {
        setCodeState(GuideCodeState::idle);
        setHeld(true);
        return;
    }
    setHeld(false);
    setCodeState(GuideCodeState::checking);
    // A copy, so trimming the legal name changes what is sent and not what is in the field.
    GuideState carried = st_;
    if (carried.legal)
        carried.legal = carried.legal->trimmed();
    const QString email = *codeTo_;
    const QString carry = carried.toJson();
    // Captured by value because these locals are gone once verify() returns.
    tasks.start([this, email, typed, carry]() { return verifyTask(email, typed, carry); });
}

// The texts are taken by value so that they live in the coroutine across the await.
Task<void> GuideModel::verifyTask(QString email, QString sent, QString carry)
{
    try {
        auto verifying = app.codeVerify(email, sent, carry);
        co_await std::move(verifying);
    } catch (const ApiException &e) {
        // A refusal of a code the user has since changed is ignored, so it cannot mark the new one
        // as wrong.
        if (code_ == sent) {
            setCodeState(GuideCodeState::bad);
            setCodeNote(userMessage(e, QStringLiteral("הקוד אינו נכון")));
        }
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        setCodeState(GuideCodeState::bad); // the note stays: no words of the server to show
    }
}

void GuideModel::termsChanged(bool on)
{
    setTerms(on);
    if (!on)
        return;
    setTermsMissing(false);
    // Retries only a code that verify() held and that is still six characters long; verify()
    // checks the details afresh.
    if (held_ && code_.size() == 6)
        verify(code_);
}

void GuideModel::itaConnected()
{
    setItaUrl(std::nullopt);
    app.toast(QStringLiteral("העסק מחובר לרשות המיסים"));
    // The step changes only after prep3() ends, so step 3 opens with the catalog and first number
    // already read, or their reads already failed.
    tasks.start([this]() -> Task<void> {
        auto preparing = prep3();
        co_await std::move(preparing);
        setStep(3);
    });
}
