// The guide model's steps: the checks of each page, the saves of the client, the
// draft and the business's details, the first number, the issue, the share text
// and the tax-authority connection.

#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/home/GuideModel.h"

#include "Core/Assign.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/ClientRead.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/home/GuideBody.h"

namespace {

// Writes the current day in Israel as year-month-day with zeros filled in, so 7 March 2025 gives
// "2025-03-07". Both body() and the issue request take their date from here. The casts matter
// because asprintf cannot convert its arguments, and %lld expects exactly a long long.
QString todayText()
{
    const LocalDate d = israelToday();
    return QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(d.year()),
                             static_cast<long long>(d.monthValue()), static_cast<long long>(d.dayOfMonth()));
}

// The message next2() shows when the business's number is left blank, named after the kind of
// business chosen. The last line serves the remaining kinds.
QString taxMissing(const QString &ent)
{
    if (ent == u"company")
        return QStringLiteral("צריך את הח.פ. כדי להמשיך.");
    if (ent == u"amuta")
        return QStringLiteral("צריך את מספר העמותה כדי להמשיך.");
    if (ent == u"partnership")
        return QStringLiteral("צריך את מספר השותפות כדי להמשיך.");
    return QStringLiteral("צריך את מספר העוסק כדי להמשיך.");
}

// Whether the user has said if the client already paid. Picking a type by hand answers it too:
// pickType() sets `paid` from the type but leaves `paidAsked` alone, so a non-empty type has to
// count here.
bool paidAnswered(const GuideState &s)
{
    return s.paidAsked || !s.type.isEmpty();
}

} // namespace

void GuideModel::setTaken(bool value) { assignChanged(*this, taken_, value, &GuideModel::takenChanged); }
void GuideModel::setItaWait(bool value) { assignChanged(*this, itaWait_, value, &GuideModel::itaWaitChanged); }
void GuideModel::setNumLater(bool value) { assignChanged(*this, numLater_, value, &GuideModel::numLaterChanged); }
void GuideModel::setFocusTo(std::optional<GuideFocus> value)
{
    assignChanged(*this, focusTo_, value, &GuideModel::focusToChanged);
}

// Loads by the step the guide opens on: page 3 needs the catalog and the next number, page 2 the
// next number alone. Pages 0 and 1 load nothing here.
Task<void> GuideModel::start()
{
    if (step_ == 3) {
        auto preparing = prep3();
        co_await std::move(preparing);
    } else if (step_ == 2) {
        auto loading = loadFirst();
        co_await std::move(loading);
    }
}

void GuideModel::open()
{
    tasks.start("start", [this] { return start(); });
}

// Refuses a step: shows the message, names the field it belongs to and moves the focus there.
// Answers that are picked rather than typed (the kind of business, paid or not) pass no focus,
// which also drops a focus still waiting to be taken.
void GuideModel::bad(const QString &message, const QString &field, std::optional<GuideFocus> focus)
{
    setErr(message);
    setErrFor(field);
    setFocusTo(focus);
}

void GuideModel::clearErr()
{
    setErr(std::nullopt);
    setErrFor(std::nullopt);
}

void GuideModel::typedInto(const QString &key)
{
    // An error that names no field, such as a failed save, equals no key and so stays on screen
    // while the user types. It goes when a later step clears it.
    if (errFor() == key)
        clearErr();
}

// Changes a fresh copy of the answers, not one taken before an await, so whatever the user changed
// while a request was running is kept. Tasks should store what they learn through here rather than
// set() an older copy.
void GuideModel::learn(const std::function<void(GuideState &)> &change)
{
    GuideState now = st();
    change(now);
    set(now);
}

// Builds the draft's content from the answers as they are at the moment of the call. A task that
// calls it after learn() therefore sends what was just learned.
JObj GuideModel::body() const
{
    const GuideState &s = st();
    return guideWebBody(s, type(), vatBiz(), guideAmount(s.amount), net() + vat(), todayText());
}

QString GuideModel::legal() const
{
    // An answer that is present wins even when it is empty, so a user who clears the field sees it
    // empty and not the business's name again.
    if (st().legal)
        return *st().legal;
    if (!BusinessStore::of(app).business())
        return QString();
    const QString name = BusinessStore::of(app).business()->legalName;
    // This stored name counts as no name, so page 2 shows an empty field and next2() insists on a
    // real one.
    return name == u"העסק שלי" ? QString() : name;
}

QString GuideModel::ent() const
{
    // The chosen kind wins. The stored business's kind is used only once the server has the
    // business's details; until then the result is empty.
    if (!isBlank(st().ent))
        return st().ent;
    if (!GuideStore::of(app).bizNeeded() && BusinessStore::of(app).business())
        return BusinessStore::of(app).business()->entityType;
    return QString();
}

// Asks for the client's tax number only when the document needs an allocation number, the chosen
// client has no tax number yet, the user did not give the allocation up, and it can be requested
// now or after connecting. With no connection and `alloc` at "later" the answer is false, and the
// document is issued without asking.
bool GuideModel::askTax3() const
{
    if (!needs())
        return false;
    const QString id = st().clientId;
    for (const Client &c : GuideStore::of(app).clients()) {
        if (c.id == id && !isBlank(c.taxId))
            return false;
    }
    if (noAlloc())
        return false;
    return (cat() && cat()->itaConnected) || st().alloc == u"connect";
}

// True only when loadFirst() kept a number and the business's details are neither a step of this
// guide nor still needed. issue() checks the typed number on this condition.
bool GuideModel::prev3() const
{
    return first().has_value() && !st().bizStep && !GuideStore::of(app).bizNeeded();
}

// Records the answer and drops a type picked by hand, because that type carried its own paid
// answer and could now contradict this one.
void GuideModel::pickPaid(bool paid)
{
    typedInto(QStringLiteral("paid"));
    GuideState s = st();
    s.paid = paid;
    s.paidAsked = true;
    s.type.clear();
    set(s);
}

// Drops the picked type as well, since it was chosen under the former kind of business.
void GuideModel::pickEnt(const QString &entity)
{
    typedInto(QStringLiteral("ent"));
    GuideState s = st();
    s.ent = entity;
    s.type.clear();
    set(s);
}

void GuideModel::pickType(const QString &type)
{
    GuideState s = st();
    s.type = type;
    // The type decides the payment: "receipt" and "tax_receipt" mean paid, any other type unpaid,
    // whatever was answered before.
    s.paid = type == u"tax_receipt" || type == u"receipt";
    set(s);
    setTypePick(false);
}

void GuideModel::pickClient(const Client &client)
{
    GuideState s = st();
    s.clientId = client.id;
    s.name = client.name;
    // The client existed before the guide, so save1() may fill in its blank details but must not
    // overwrite the ones it has.
    s.clientMine = false;
    // A contact already typed is kept. Otherwise the client's e-mail is taken, or the phone when
    // there is no e-mail.
    if (isBlank(s.contact))
        s.contact = isBlank(client.email) ? client.phone : client.email;
    set(s);
    if (isBlank(s.desc) && focusTo_ != GuideFocus::desc)
        setFocusTo(GuideFocus::desc);
}

// ---- Step one ----

void GuideModel::next1(bool full)
{
    if (busy())
        return;
    GuideState s = st();
    s.full = full;
    const QString kind = type();
    // A paid document settled by cheque is finished in the full editor, so it is treated as if the
    // user had asked for it. paidAnswered() comes first because type() gives a kind even before
    // the question is answered.
    if (paidAnswered(s) && (kind == u"tax_receipt" || kind == u"receipt") && s.pay == u"cheque")
        s.full = true;
    set(s);
    const QString name = s.name.trimmed();
    const QString contact = s.contact.trimmed();
    if ((anon() || GuideStore::of(app).bizNeeded()) && isBlank(s.ent))
        return bad(QStringLiteral("יש לבחור את סוג העסק"), QStringLiteral("ent"), std::nullopt);
    if (!paidAnswered(s))
        return bad(QStringLiteral("בחרו אם הלקוח כבר שילם."), QStringLiteral("paid"), std::nullopt);
    if (name.isEmpty())
        return bad(QStringLiteral("למי החשבונית? יש להזין את שם הלקוח"), QStringLiteral("name"), GuideFocus::name);
    // The contact may stay empty; only text that is neither an e-mail nor a phone number is
    // refused.
    if (!contact.isEmpty() && !guideLooksEmail(contact) && !guideLooksPhone(contact))
        return bad(QStringLiteral("זו לא כתובת דוא״ל או מספר נייד. אפשר גם להשאיר ריק"), QStringLiteral("contact"),
                   GuideFocus::contact);
    // On the way to the full editor the subject may stay blank, as it can be filled in there. The
    // amount below gets the same leniency.
    if (isBlank(s.desc) && !s.full)
        return bad(QStringLiteral("על מה החשבונית? כמה מילים מספיקות"), QStringLiteral("desc"), GuideFocus::desc);
    const Decimal amount = guideAmount(s.amount);
    if (s.full && isBlank(s.amount)) {
        s.amount.clear();
    } else {
        // An amount must be above zero and at most 99,999,999: that figure itself passes, 0 and
        // 100,000,000 are refused. A wrong amount is refused on the way to the full editor too;
        // only a blank one passes there.
        if (!(amount.signum() > 0) || Decimal(99999999) < amount)
            return bad(QStringLiteral("יש להזין סכום"), QStringLiteral("amount"), GuideFocus::amount);
        s.amount = guidePlain(amount);
    }
    // A blank client number passes. One that is filled in but not valid is marked through
    // `ctaxLeft` at its own field, so the general error is cleared and not set.
    if (needsTax1() && !isBlank(s.clientTax) && !IlId::canon(s.clientTax)) {
        setCtaxLeft(true);
        clearErr();
        setFocusTo(GuideFocus::ctax);
        return;
    }
    clearErr();
    set(s);
    // A number that is not valid, but was not needed above, becomes empty here, and save1() then
    // saves no tax number.
    const QString ctax = IlId::canon(s.clientTax).value_or(QString());
    setBusy(true);
    // The values are read now, so the task saves the contact as it was sent even if the answers
    // change meanwhile. save1() takes them by value, which keeps them in the coroutine across its
    // awaits.
    tasks.start([this, ctax, name, email = email(), phone = phone()]() {
        return save1(ctax, name, email, phone);
    });
}

// Creates the draft and stores its id in the answers. Called by save1() when there is no draft
// yet, or when the stored one is gone or no longer a draft.
Task<QString> GuideModel::newDraft()
{
    DocsApi &api = apiOf<DocsApi>(app);
    const JObj now = body();
    // After a lost answer the create goes again as it was sent (its key has the
    // server answer with the draft it made), and the answers now are put onto it:
    // the client's details on it may have changed since, even when its body did not.
    const bool again = draftLost.owing();
    // If a create for 100 lost its answer and the amount was then corrected to 150, the body with
    // 100 is sent again, and the 150 is put onto the draft it returns. With nothing owed, the
    // present body is sent and no second request follows.
    const JObj sent = draftLost.owedBefore(now).value_or(now);
    QString id;
    try {
        auto creating = api.createDocument(sent);
        id = co_await std::move(creating);
    } catch (const ApiException &e) {
        // Records the body that was actually sent, not the present answers, because the repeat has
        // to match it.
        draftLost.failed(sent, e.unanswered());
        throw;
    }
    draftLost = LostCreate<JObj>();
    // The id is stored before the replace below. If that fails, the next send finds the draft and
    // writes the answers onto it instead of creating another.
    learn([&](GuideState &s) { s.draftId = id; });
    if (again) {
        auto replacing = api.replaceDocument(id, now);
        co_await std::move(replacing);
    }
    co_return id;
}

// Page 1's work in order: the client, the draft, then the next page. The client goes first so that
// its id is in the answers when body() builds the draft. A failure stops there with busy cleared,
// but ids learned so far stay stored, so sending again goes on from them.
Task<void> GuideModel::save1(QString ctax, QString name, QString email, QString phone)
{
    const GuideState s = st();
    try {
        // A. The client.
        std::optional<Client> found;
        if (!isBlank(s.clientId)) {
            auto reading = clientOrGone(apiOf<ClientsApi>(app), s.clientId);
            found = co_await std::move(reading);
        }
        // Reached without a stored client id, and also when the id no longer leads to a client;
        // either way a new client is made.
        if (!found) {
            Client c;
            c.name = name;
            c.kind = QStringLiteral("company");
            c.taxId = ctax;
            c.email = email;
            c.phone = phone;
            c.currency = QStringLiteral("ILS");
            c.status = QStringLiteral("active");
            // A lost create corrected since goes again as it was sent, then the
            // details now are saved onto the client it made.
            const std::optional<Client> owed = clientLost.owedBefore(c);
            const Client sent = owed.value_or(c);
            QString id;
            try {
                auto creating = saver.create(app, sent, false, std::nullopt);
                const ClientSaveOnce::Result made = co_await std::move(creating);
                id = made.id;
            } catch (const ApiException &e) {
                clientLost.failed(sent, e.unanswered());
                throw;
            }
            clientLost = LostCreate<Client>();
            // Stored before the update below, so a failure there leaves the id known. `clientMine`
            // marks the client as the guide's own, which lets later corrections of page 1
            // overwrite its details.
            learn([&](GuideState &now) {
                now.clientId = id;
                now.clientMine = true;
            });
            if (owed) {
                auto updating = apiOf<ClientsApi>(app).updateClient(id, c);
                co_await std::move(updating);
            }
        } else {
            Client c = *found;
            // A tax number is only ever added to an existing client, never changed, even on a
            // client the guide made.
            const bool taxWanted = !ctax.isEmpty() && isBlank(c.taxId);
            bool update = false;
            if (s.clientMine) {
                // Must be worked out before the assignments below, since it compares the typed
                // details with the stored ones. An empty e-mail or phone counts as no change and
                // never erases what the client has.
                update = !(c.name == name && (email.isEmpty() || email == c.email)
                           && (phone.isEmpty() || phone == c.phone) && !taxWanted);
                c.name = name;
                if (!email.isEmpty())
                    c.email = email;
                if (!phone.isEmpty())
                    c.phone = phone;
            } else {
                // For a picked client only blanks are filled. If it has an e-mail and another was
                // typed, the stored one stays, and that alone sends no update.
                update = (!email.isEmpty() && isBlank(c.email)) || (!phone.isEmpty() && isBlank(c.phone)) || taxWanted;
                if (isBlank(c.email))
                    c.email = email;
                if (isBlank(c.phone))
                    c.phone = phone;
            }
            if (taxWanted)
                c.taxId = ctax;
            if (update) {
                auto updating = apiOf<ClientsApi>(app).updateClient(c.id, c);
                co_await std::move(updating);
            }
        }
        // B. The draft.
        const QString d = st().draftId;
        if (isBlank(d)) {
            auto making = newDraft();
            co_await std::move(making);
        } else {
            std::optional<DocDetail> detail;
            try {
                auto reading = apiOf<DocsApi>(app).document(d);
                detail = co_await std::move(reading);
            } catch (const ApiException &e) {
                // A draft that is not found leaves `detail` empty and a new one is made below. Any
                // other failure goes to the handlers at the end, so an unreachable server does not
                // lead to a second draft.
                if (e.status != 404)
                    throw;
            }
            // Only a document that is still a draft is overwritten. If it has been issued since,
            // the answers go into a new draft, whose id replaces the old one.
            if (detail && detail->doc.status == u"draft") {
                auto replacing = apiOf<DocsApi>(app).replaceDocument(d, body());
                co_await std::move(replacing);
            } else {
                auto making = newDraft();
                co_await std::move(making);
            }
        }
    } catch (const CancelledError &) {
        // Cancellation must pass through untouched; without this handler the last one would show
        // it as a failed save.
        throw;
    } catch (const ApiException &e) {
        setErr(userMessage(e, QStringLiteral("לא נשמר. נסו שוב")));
        setErrFor(std::nullopt);
        setBusy(false);
        co_return;
    } catch (...) {
        setErr(QStringLiteral("לא נשמר. נסו שוב"));
        setErrFor(std::nullopt);
        setBusy(false);
        co_return;
    }
    // C. The next step.
    const bool needed = GuideStore::of(app).bizNeeded();
    // Missing business details come before the full editor: page 2 is shown even when `full` is
    // set, and save2() then goes on to the editor.
    if (!st().full || needed) {
        // The step is stored before anything is loaded, so a guide closed during the load resumes
        // on the new page.
        learn([&](GuideState &now) { now.step = needed ? 2 : 3; });
        if (needed) {
            // Page 2 is shown only after the number is known, so it opens with its number question
            // settled. Page 3 below is shown at once and fills in while it loads.
            auto loading = loadFirst();
            co_await std::move(loading);
            setStep(2);
        } else {
            setStep(3);
            auto preparing = prep3();
            co_await std::move(preparing);
        }
        setBusy(false);
        co_return;
    }
    setBusy(false);
    toEditor();
}

void GuideModel::toEditor()
{
    GuideState s = st();
    // Cleared so that a guide resumed later does not head for the editor again. Without a draft
    // there is nothing to edit, and the user lands on the documents list.
    s.full = false;
    s.later = true;
    set(s);
    closeTo(isBlank(s.draftId) ? GuideExit{GuideExit::To::docs, QString()} : GuideExit{GuideExit::To::editor, s.draftId});
}

// ---- Step two and numbering ----

void GuideModel::next2()
{
    if (busy())
        return;
    GuideState s = st();
    const QString legalName = legal().trimmed();
    if (legalName.isEmpty())
        return bad(QStringLiteral("יש להזין את שם העסק הרשמי"), QStringLiteral("legal"), GuideFocus::legal);
    if (isBlank(s.ent))
        return bad(QStringLiteral("יש לבחור את סוג העסק"), QStringLiteral("ent"), std::nullopt);
    if (isBlank(s.tax))
        return bad(taxMissing(s.ent), QStringLiteral("tax"), GuideFocus::tax);
    const auto tax = IlId::canon(s.tax);
    // As with the client's number on page 1, a number that is not valid is marked at its field
    // through `taxLeft`, with no general error.
    if (!tax) {
        setTaxLeft(true);
        clearErr();
        setFocusTo(GuideFocus::tax);
        return;
    }
    if (!numOk())
        return;
    if (askTerms() && !terms()) {
        setTermsMissing(true);
        // The count goes up on each refusal. `termsMissing` is already true the second time and
        // signals nothing, so the switch would otherwise pulse once only.
        ++termsPing_;
        Q_EMIT termsPingChanged();
        return;
    }
    clearErr();
    const bool needed = GuideStore::of(app).bizNeeded();
    // Tells whether the details differ from the stored business's. They are saved in either case;
    // the result only decides whether the draft is rewritten. A business the server still lacks
    // always counts as changed.
    const bool same = !needed && BusinessStore::of(app).business() && BusinessStore::of(app).business()->legalName == legalName
                      && BusinessStore::of(app).business()->entityType == s.ent && BusinessStore::of(app).business()->taxId == *tax;
    setBusy(true);
    // Takes the answers again rather than `s` from the top, because numOk() may have rewritten the
    // number in between.
    tasks.start([this, needed, changes = !same, legalName, s = st(), t = *tax]() {
        return save2(needed, changes, legalName, s, t);
    });
}

Task<void> GuideModel::save2(bool needed, bool changes, QString legalName, GuideState s, QString tax)
{
    try {
        if (needed) {
            // The first save carries the consent when it was asked for; next2() lets no one past
            // without it, so `true` holds here.
            auto saving = GuideStore::of(app).saveBusiness(legalName, s.ent, tax, askTerms() ? std::optional<bool>(true) : std::nullopt);
            co_await std::move(saving);
        } else {
            auto saving = app.grave([this, legalName, ent = s.ent, tax] {
                return GuideStore::of(app).saveBusiness(legalName, ent, tax, std::nullopt);
            });
            co_await std::move(saving);
        }
        // The type and the VAT may depend on what was just saved, so the picked type is dropped
        // and the draft rewritten, in that order, because body() reads the type. This has to
        // follow the save of the business.
        if (changes) {
            learn([](GuideState &now) { now.type.clear(); });
            auto replacing = apiOf<DocsApi>(app).replaceDocument(st().draftId, body());
            co_await std::move(replacing);
        }
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        // A number that belongs to another business has its own state on the page and sets no
        // error text. A declined prompt ends quietly with the page as it was.
        if (e.code == u"taxid_taken")
            setTaken(true);
        else if (e.code != u"cancelled") {
            setErr(userMessage(e, QStringLiteral("הפרטים לא נשמרו")));
            setErrFor(std::nullopt);
        }
        setBusy(false);
        co_return;
    } catch (...) {
        setErr(QStringLiteral("הפרטים לא נשמרו"));
        setErrFor(std::nullopt);
        setBusy(false);
        co_return;
    }
    // Set when the user asked for the full editor on page 1 or put the first number off. The
    // details are saved by now, so the editor can open.
    if (st().full) {
        setBusy(false);
        toEditor();
        co_return;
    }
    learn([](GuideState &now) { now.step = 3; });
    setStep(3);
    auto preparing = prep3();
    co_await std::move(preparing);
    setBusy(false);
}

// Passes at once when no number is asked or the user put it off. Otherwise it checks the number
// and stores it in plain form, so "007" becomes "7". The check must come first, as toLongLong()
// gives 0 for text that is not a number.
bool GuideModel::numOk()
{
    if (!prevAsk() || numLater_)
        return true;
    if (const auto message = guideNumCheck(st().num, type())) {
        bad(*message, QStringLiteral("lastNo"), GuideFocus::lastNo);
        return false;
    }
    GuideState s = st();
    s.num = QString::number(s.num.trimmed().toLongLong());
    set(s);
    return true;
}

void GuideModel::numTyped(const QString &text)
{
    typedInto(QStringLiteral("lastNo"));
    GuideState s = st();
    // Nine characters at most, so a number reaches 999,999,999 and fits a qint64 with ease.
    s.num = text.trimmed().left(9);
    // Typing a number takes back the choice to give it later, along with the `full` that
    // numLaterChosen() set for it.
    if (numLater_) {
        setNumLater(false);
        s.full = false;
    }
    set(s);
}

// Puts the number off and finishes in the full editor. On page 2 the business's details must still
// be saved, so it goes through next2(), and save2() opens the editor because `full` is set.
// `numLater_` has to be set before that call, or numOk() would refuse the empty number.
void GuideModel::numLaterChosen()
{
    setNumLater(true);
    GuideState s = st();
    s.num.clear();
    s.full = true;
    set(s);
    typedInto(QStringLiteral("lastNo"));
    if (step() == 2)
        next2();
    else
        toEditor();
}

void GuideModel::importInstead()
{
    if (busy())
        return;
    setBusy(true);
    tasks.start([this, draft = st().draftId]() { return importTask(draft); });
}

Task<void> GuideModel::importTask(QString draftId)
{
    if (!isBlank(draftId)) {
        try {
            auto replacing = apiOf<DocsApi>(app).replaceDocument(draftId, body());
            // The save is an extra here, so a failure is passed over, while a cancellation is
            // passed on so that the guide is not closed by a task that was stopped.
            co_await std::move(replacing);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The import screen opens all the same.
        }
    }
    setBusy(false);
    closeTo(GuideExit{GuideExit::To::importer, QString()});
}

// Checks the client's number on page 3, where it is required once asked: unlike on page 1, a blank
// one is refused too.
bool GuideModel::taxOk()
{
    if (!askTax3())
        return true;
    if (!isBlank(st().clientTax) && IlId::canon(st().clientTax))
        return true;
    setCtaxLeft(true);
    bad(QStringLiteral("יש להזין מספר עוסק או ת״ז תקינים של הלקוח"), QStringLiteral("ctax"), GuideFocus::ctax);
    return false;
}

void GuideModel::go()
{
    // Issues at once unless an allocation number is needed, the business is not connected and the
    // user chose to connect. A catalog not yet read counts as not connected. With `alloc` at
    // "later", for example, page 0 is skipped.
    if (!needs() || (cat() && cat()->itaConnected) || st().alloc != u"connect") {
        issue();
        return;
    }
    // The client's number is asked for before the connection page opens, so the user does not come
    // back from it to a missing field.
    if (taxOk()) {
        clearErr();
        if (step() != 0)
            setStep(0);
    }
}

// ---- Issuing and sharing ----

void GuideModel::issue()
{
    if (busy())
        return;
    // Only page 1 creates a draft, so without one the user is sent back there instead of issuing.
    if (isBlank(st().draftId)) {
        if (step() != 1)
            setStep(1);
        return;
    }
    if (!taxOk())
        return;
    const QString kind = type();
    // The payment can still change after page 1, so the rule that cheques belong in the full
    // editor is applied again here.
    if ((kind == u"tax_receipt" || kind == u"receipt") && st().pay == u"cheque") {
        toEditor();
        return;
    }
    if (prev3() && !numOk())
        return;
    // A number edited by hand may be left blank, which keeps the proposed one; only text that
    // fails the check is refused.
    if (numEdit() && !isBlank(st().num) && guideNumCheck(st().num, kind)) {
        bad(QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה"), QStringLiteral("num"), GuideFocus::num);
        return;
    }
    clearErr();
    setBusy(true);
    const bool none = noAlloc();
    // The allocation number is requested after issuing when one is needed, was not given up, and
    // there is no connection. Needed, not given up and not connected gives true; once connected it
    // is false.
    const bool later = needs() && !none && !(cat() && cat()->itaConnected);
    tasks.start([this, none, later, email = email(), phone = phone(), kind, askTax = askTax3(),
                 draft = st().draftId]() { return issueTask(none, later, email, phone, kind, askTax, draft); });
}

// Everything the document depends on is saved before it is issued: the client's tax number, the
// draft, then the first number. An exception at one of these goes to the handlers and nothing is
// issued. The values read when the button was pressed come in by value, while body() and the
// number are taken from the answers as they stand.
Task<void> GuideModel::issueTask(bool noAlloc, bool later, QString email, QString phone, QString type, bool askTax,
                                 QString draftId)
{
    try {
        if (askTax) {
            if (const auto canon = IlId::canon(st().clientTax)) {
                // The client is read afresh and only its tax number changed, so the update sends
                // back its current details. A client that is not found is skipped.
                auto reading = apiOf<ClientsApi>(app).clientOrNull(st().clientId);
                const std::optional<Client> c = co_await std::move(reading);
                if (c) {
                    Client changed = *c;
                    changed.taxId = *canon;
                    auto updating = apiOf<ClientsApi>(app).updateClient(changed.id, changed);
                    co_await std::move(updating);
                }
            }
        }
        auto replacing = apiOf<DocsApi>(app).replaceDocument(draftId, body());
        co_await std::move(replacing);
        if (const auto &proposed = first_) {
            bool ok = false;
            const qint64 next = st().num.trimmed().toLongLong(&ok);
            // The numbering is set only when the typed number differs from the proposed one: with
            // 1 proposed, typing 1 sends nothing and typing 250 sets 250. A blank answer fails the
            // conversion and keeps the proposal.
            if (ok && next != proposed->number) {
                auto setting = app.grave([this, type, next] { return apiOf<DocsApi>(app).setFirstNumber(type, next); });
                co_await std::move(setting);
            }
        }
        auto issuing = app.grave([this, draftId, later, email, noAlloc]() -> Task<DocsApi::Issued> {
            if (app.devEmpty()) {
                // Thrown as a server refusal would be, so the handler below shows its text as the
                // guide's error and the issue call is never made.
                throw ApiException(409, QStringLiteral("dev_empty"),
                                   QStringLiteral("מצב בדיקה ״משתמש בלי לקוחות״: כאן לא מפיקים מסמך אמיתי. כדי "
                                                  "להפיק, מכבים את המצב בהגדרות."));
            }
            JObj request = obj({
                {"issueDate", todayText()},
                {"allocateLater", later},
                {"sendEmail", !isBlank(email)},
                {"emailTo", email.trimmed()},
                {"attachPdf", true},
                {"cancelOriginal", false},
                {"earlierDate", false},
                {"noAllocation", noAlloc ? std::optional<bool>(true) : std::nullopt},
            });
            return issueDocument(apiOf<DocsApi>(app), draftId, std::move(request));
        });
        const DocsApi::Issued issued = co_await std::move(issuing);
        if (app.hasPermission(QStringLiteral("documents.send"))) {
            // Runs outside the model's scope and holds the API and the id instead of `this`, so
            // the guide may close before it finishes.
            app.detached([api = &apiOf<DocsApi>(app), draftId] { return api->warmIssuedPdf(draftId); });
        }
        auto refreshing = BusinessStore::of(app).refreshCatalog();
        co_await std::move(refreshing);
        // The answers are dropped once the document exists; left in place, the next guide would
        // resume on a draft that has already been issued.
        sessionOf(app).prefs().remove(QStringLiteral("guide:") + GuideStore::of(app).key());
        // Keeps the e-mail and phone the document was issued with, which share() uses later
        // whatever the answers say by then.
        setDone(GuideDone{issued.doc, issued.email, email, later, phone});
        setBusy(false);
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        if (e.code == u"cancelled") {
            setBusy(false);
        } else if (e.code.startsWith(u"allocation_")) {
            // Issued all the same, its allocation number still open.
            AppChanges::of(app).announce(ApiChange::on({ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}));
            sessionOf(app).prefs().remove(QStringLiteral("guide:") + GuideStore::of(app).key());
            // Closes through the store and not closeTo(), because leave() would save the answers
            // that were just removed.
            GuideStore::of(app).close();
            setBusy(false);
            Q_EMIT closed(GuideExit{GuideExit::To::doc, draftId});
            app.toast(userMessage(e));
        } else {
            setErr(userMessage(e, QStringLiteral("ההפקה נכשלה")));
            setErrFor(std::nullopt);
            setBusy(false);
        }
    } catch (...) {
        setErr(QStringLiteral("ההפקה נכשלה"));
        setErrFor(std::nullopt);
        setBusy(false);
    }
}

// ---- Tax-authority connection ----

void GuideModel::itaOpen()
{
    if (busy())
        return;
    setBusy(true);
    tasks.start([this]() { return itaOpenTask(); });
}

Task<void> GuideModel::itaOpenTask()
{
    try {
        auto asking = app.grave([this] { return apiOf<ItaApi>(app).itaConnect(); });
        const QString url = co_await std::move(asking);
        // Cleared before the address is set, so whoever reacts to itaUrlChanged() finds the model
        // idle. A blank address opens nothing.
        setBusy(false);
        if (!isBlank(url))
            setItaUrl(url);
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        setBusy(false);
        if (e.code != u"cancelled")
            app.toast(userMessage(e));
    } catch (...) {
        setBusy(false);
        if (const auto text = userMessage(std::current_exception()))
            app.toast(*text);
    }
}

GuideModel::ItaWebAccess GuideModel::itaWebAccess() const
{
    SessionStore &store = sessionOf(app);
    return ItaWebAccess{store.serverUrl(), store.cookie()};
}

QString GuideModel::serverPage(const QString &key) const
{
    return sessionOf(app).serverUrl() + u'/' + key;
}

bool GuideModel::itaCallbackPage(const QString &address) const
{
    // Compares only the beginning, so the callback page still matches when the address goes on
    // with parameters.
    return address.startsWith(BrowserAddress::itaCallback(sessionOf(app).serverUrl()));
}

void GuideModel::itaLater()
{
    GuideState s = st();
    // With this answer go() no longer leads to the connection page: it issues, and issue() leaves
    // the allocation number for later.
    s.alloc = QStringLiteral("later");
    set(s);
    setItaWait(false);
    setItaUrl(std::nullopt);
    setStep(3);
}

void GuideModel::itaDone()
{
    // Cleared first, so an itaBack() still waiting for its catalog finds the wait over and does
    // not announce the connection a second time.
    setItaWait(false);
    itaConnected();
    tasks.start([this]() -> Task<void> {
        try {
            auto refreshing = BusinessStore::of(app).refreshCatalog();
            co_await std::move(refreshing);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The guide read its own catalog; the application's follows later.
        }
        // The tax authority's warning, if any, follows the new connection.
        AppStores::of(app).alerts().loadItaAlert();
    });
}

// Finds out whether the consent was given when the web window did not report it. Does nothing
// unless an answer is awaited and no document has been issued, so it can be called freely, as on
// each return to the program.
Task<void> GuideModel::itaBack()
{
    if (!itaWait_ || done())
        co_return;
    std::optional<Catalog> cat;
    try {
        auto reading = apiOf<SettingsApi>(app).catalog();
        cat = co_await std::move(reading);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return; // the waiting state stays; the page may be opened again
    }
    // The wait and the issue are checked again because itaDone(), itaLater() or an issue may have
    // come in while the catalog was being read.
    if (!cat || !cat->itaConnected || !itaWait_ || done())
        co_return;
    // The catalog is set before the step, so page 3 already shows the business as connected. The
    // step moves only from page 0; a user who has gone elsewhere stays there.
    setCat(cat);
    setItaWait(false);
    if (step() == 0)
        setStep(3);
    app.toast(QStringLiteral("העסק מחובר לרשות המיסים"));
}

void GuideModel::checkIta()
{
    tasks.start("itaBack", [this] { return itaBack(); });
}

void GuideModel::share()
{
    if (!done_)
        return;
    // The task gets its own copy of the result, so a later change of `done_` does not affect the
    // text being fetched.
    tasks.start([this, issued = *done_]() { return shareTask(issued); });
}

Task<void> GuideModel::shareTask(GuideDone issued)
{
    DocShare link;
    try {
        auto asking = apiOf<DocsApi>(app).shareLink(issued.doc.id);
        link = co_await std::move(asking);
    } catch (...) {
        if (const auto text = userMessage(std::current_exception()))
            app.toast(*text);
        co_return;
    }
    if (!isBlank(link.text))
        Q_EMIT shareReady(link.text, guideChatPhone(issued.phone));
}

void GuideModel::close()
{
    closeTo(GuideExit());
}

void GuideModel::closeTo(GuideExit next)
{
    // The answers are saved before the signal, since its receiver takes the window away and may
    // open a screen that works on the same draft.
    leave();
    Q_EMIT closed(next);
}
