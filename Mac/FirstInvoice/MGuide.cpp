/*
 * Takes the user from a few typed answers to an issued document. Step 1 saves the client and the
 * draft, step 2 the business details, step 3 issues, and step 0 is for connecting to the tax
 * authority. The answers live in the model's GuideState, which is read, changed as a copy and set
 * back. A button's method checks the input, raises the busy flag and starts a coroutine in tasks;
 * the coroutine lowers the flag when it ends, except on cancellation, which is passed on. Leaving
 * the guide closes the model first and then tells the owner through onClose which screen comes
 * next.
 */
#include "Mac/FirstInvoice/MGuide.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ClientRead.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/models/Client.h"
#include "Core/data/models/DocDetail.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/data/api/DocRecords.h"
#include "Mac/FirstInvoice/GuideBody.h"
#include "Mac/Support/WebOpen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#ifndef PELVO_WHATSAPP_CHAT
// A default only: a build that defines the macro itself puts another address in its place.
#define PELVO_WHATSAPP_CHAT "https://wa.me"
#endif

namespace {

// The day is taken in Israel's time, not the computer's, and padded with zeros, so month 3 is
// written 03. The draft's body and the issue request both use it.
QString todayText()
{
    const LocalDate d = israelToday();
    return QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(d.year()),
                             static_cast<long long>(d.monthValue()), static_cast<long long>(d.dayOfMonth()));
}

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

// A picked type counts as an answer too, because pickType sets paid from the type without touching
// paidAsked.
bool paidAnswered(const GuideState &s)
{
    return s.paidAsked || !s.type.isEmpty();
}

} // namespace

MGuide::MGuide(AppModel &app, qint64 step, OnClose onClose, QObject *parent)
    : QObject(parent), app(app), onClose(std::move(onClose)), m(new GuideModel(app, step, this))
{
}

// The started coroutines hold this, so they are closed and joined here, while the members they use
// still exist.
MGuide::~MGuide()
{
    tasks.close();
    tasks.join();
}

bool MGuide::running() const
{
    return m->busy();
}

// Like the two setters that follow, it signals only on a real change, so a listener that writes
// the same value back does not start a loop.
void MGuide::setTaken(bool value)
{
    if (taken_ == value)
        return;
    taken_ = value;
    Q_EMIT takenChanged();
}

void MGuide::setFocusTo(std::optional<GdFocus> value)
{
    if (focusTo_ == value)
        return;
    focusTo_ = value;
    Q_EMIT focusToChanged();
}

void MGuide::setNumLater(bool value)
{
    if (numLater_ == value)
        return;
    numLater_ = value;
    Q_EMIT numLaterChanged();
}

// Sets the message, the field it belongs to and the focus together. The field key must be the one
// that the field's typing handler gives to typedInto, or typing will not clear the message.
// Passing no focus drops an earlier focus request.
void MGuide::bad(const QString &message, const QString &field, std::optional<GdFocus> focus)
{
    m->setErr(message);
    m->setErrFor(field);
    setFocusTo(focus);
}

void MGuide::clearErr()
{
    m->setErr(std::nullopt);
    m->setErrFor(std::nullopt);
}

// Clears the message only when it belongs to this field. A failed save leaves errFor empty, so its
// message survives typing and goes with the next clearErr.
void MGuide::typedInto(const QString &key)
{
    if (m->errFor() == key)
        clearErr();
}

// Reads the state at the moment of the change. A coroutine that wrote back a copy taken before a
// co_await would undo whatever was typed while it waited.
void MGuide::learn(const std::function<void(GuideState &)> &change)
{
    GuideState now = m->st();
    change(now);
    m->set(now);
}

Task<void> MGuide::start()
{
    if (m->step() == 3) {
        auto preparing = prep3();
        co_await std::move(preparing);
    } else if (m->step() == 2) {
        auto loading = m->loadFirst();
        co_await std::move(loading);
    }
}

Task<void> MGuide::prep3()
{
    auto preparing = m->prep3();
    co_await std::move(preparing);
}

// Built from the state as it is at the call, so any change meant for the draft has to be set in
// the model before this is asked for.
JObj MGuide::body() const
{
    const GuideState &s = m->st();
    return guideWebBody(s, m->type(), m->vatBiz(), guideAmount(s.amount), m->net() + m->vat(), todayText());
}

// What was typed wins, even when it is empty. The business's stored name is used only until then,
// and the stock name compared here counts as no name, so next2 asks for a real one.
QString MGuide::legal() const
{
    if (m->st().legal)
        return *m->st().legal;
    if (!app.business())
        return QString();
    const QString name = app.business()->legalName;
    return name == u"העסק שלי" ? QString() : name;
}

// The stored entity type is used only when the business needs no more details; until then, nothing
// picked means an empty answer.
QString MGuide::ent() const
{
    if (!isBlank(m->st().ent))
        return m->st().ent;
    if (!app.guideBizNeeded() && app.business())
        return app.business()->entityType;
    return QString();
}

bool MGuide::askTax3() const
{
    if (!m->needs())
        return false;
    const QString id = m->st().clientId;
    // A client that already has a tax number ends the question. One that is not in this list is
    // treated like one without a number.
    for (const Client &c : app.guideClients()) {
        if (c.id == id && !isBlank(c.taxId))
            return false;
    }
    if (m->noAlloc())
        return false;
    return (m->cat() && m->cat()->itaConnected) || m->st().alloc == u"connect";
}

bool MGuide::prev3() const
{
    return m->first().has_value() && !m->st().bizStep && !app.guideBizNeeded();
}

// paidAsked tells "not paid" from "not answered yet", as paid is false in both. The picked type is
// dropped because it carries its own paid value and could contradict the new answer.
void MGuide::pickPaid(bool paid)
{
    typedInto(QStringLiteral("paid"));
    GuideState s = m->st();
    s.paid = paid;
    s.paidAsked = true;
    s.type.clear();
    m->set(s);
}

void MGuide::pickEnt(const QString &entity)
{
    typedInto(QStringLiteral("ent"));
    GuideState s = m->st();
    s.ent = entity;
    s.type.clear();
    m->set(s);
}

// The type decides paid: a "receipt" or "tax_receipt" sets it to true, any other type to false.
void MGuide::pickType(const QString &type)
{
    GuideState s = m->st();
    s.type = type;
    s.paid = type == u"tax_receipt" || type == u"receipt";
    m->set(s);
    m->setTypePick(false);
}

// With clientMine off, save1 only fills gaps in this client's record and does not overwrite it. A
// contact already typed is kept; otherwise the email is taken, or the phone when there is no
// email.
void MGuide::pickClient(const Client &client)
{
    GuideState s = m->st();
    s.clientId = client.id;
    s.name = client.name;
    s.clientMine = false;
    if (isBlank(s.contact))
        s.contact = isBlank(client.email) ? client.phone : client.email;
    m->set(s);
    if (isBlank(s.desc) && focusTo_ != GdFocus::desc)
        setFocusTo(GdFocus::desc);
}

// ---- Step one ----

void MGuide::next1(bool full)
{
    if (m->busy())
        return;
    GuideState s = m->st();
    s.full = full;
    const QString type = m->type();
    // The guide does not issue a receipt paid by cheque; the full editor does. issue() makes the
    // same turn for a cheque chosen later.
    if (paidAnswered(s) && (type == u"tax_receipt" || type == u"receipt") && s.pay == u"cheque")
        s.full = true;
    // Stored before the checks, so the choice of the full editor holds even when one of them
    // fails. The tidied amount is stored only after they all pass.
    m->set(s);
    const QString name = s.name.trimmed();
    const QString contact = s.contact.trimmed();
    // The checks run one at a time and the first failure ends the call, so one message shows at a
    // time. Going on to the full editor lifts the need for a description and allows an empty
    // amount.
    if ((m->anon() || app.guideBizNeeded()) && isBlank(s.ent))
        return bad(QStringLiteral("יש לבחור את סוג העסק"), QStringLiteral("ent"), std::nullopt);
    if (!paidAnswered(s))
        return bad(QStringLiteral("בחרו אם הלקוח כבר שילם."), QStringLiteral("paid"), std::nullopt);
    if (name.isEmpty())
        return bad(QStringLiteral("למי החשבונית? יש להזין את שם הלקוח"), QStringLiteral("name"), GdFocus::name);
    // The contact may be left empty, but anything typed has to look like an email address or a
    // phone number.
    if (!contact.isEmpty() && !guideLooksEmail(contact) && !guideLooksPhone(contact))
        return bad(QStringLiteral("זו לא כתובת דוא״ל או מספר נייד. אפשר גם להשאיר ריק"), QStringLiteral("contact"),
                   GdFocus::contact);
    if (isBlank(s.desc) && !s.full)
        return bad(QStringLiteral("על מה החשבונית? כמה מילים מספיקות"), QStringLiteral("desc"), GdFocus::desc);
    const Decimal amount = guideAmount(s.amount);
    if (s.full && isBlank(s.amount)) {
        s.amount.clear();
    } else {
        // Accepts amounts above 0 up to and including 99,999,999; 0 and 100,000,000 are both
        // turned down. The full editor skips this only for an amount left blank.
        if (!(amount.signum() > 0) || Decimal(99999999) < amount)
            return bad(QStringLiteral("יש להזין סכום"), QStringLiteral("amount"), GdFocus::amount);
        s.amount = guidePlain(amount);
    }
    // The client's tax number is optional here: blank passes, and only one that is typed and not
    // valid stops the step. It is marked by its own flag, not by an error message.
    if (m->needsTax1() && !isBlank(s.clientTax) && !IlId::canon(s.clientTax)) {
        m->setCtaxLeft(true);
        clearErr();
        setFocusTo(GdFocus::ctax);
        return;
    }
    clearErr();
    m->set(s);
    // A number that is not valid can still get this far when needsTax1() is false. It becomes
    // empty, and save1 then leaves an existing client's tax number as it is.
    const QString ctax = IlId::canon(s.clientTax).value_or(QString());
    // Raised before the task starts, so a second press is turned away by the check at the top. The
    // client's details are copied into the task and do not follow later typing.
    m->setBusy(true);
    tasks.start([this, ctax, name, email = m->email(), phone = m->phone()]() {
        return save1(ctax, name, email, phone);
    });
}

// The new id goes into the state as soon as it is known, so a second try after a later failure
// replaces this draft instead of making another.
Task<QString> MGuide::newDraft()
{
    auto creating = app.apiClient().createDocument(body());
    const QString id = co_await std::move(creating);
    learn([&](GuideState &s) { s.draftId = id; });
    co_return id;
}

// Saves the client first, because the draft refers to it, then the draft, then moves on. The
// strings come by value: the coroutine keeps its own copies across each wait, after the caller's
// are gone.
Task<void> MGuide::save1(QString ctax, QString name, QString email, QString phone)
{
    const GuideState s = m->st();
    try {
        // A. The client.
        std::optional<Client> found;
        // A client chosen or saved earlier is read again first. If nothing comes back, a new one
        // is created in its place.
        if (!isBlank(s.clientId)) {
            auto reading = clientOrGone(app.apiClient(), s.clientId);
            found = co_await std::move(reading);
        }
        if (!found) {
            Client c;
            c.name = name;
            c.kind = QStringLiteral("company");
            c.taxId = ctax;
            c.email = email;
            c.phone = phone;
            c.currency = QStringLiteral("ILS");
            c.status = QStringLiteral("active");
            auto creating = saver.create(app, c, false, std::nullopt);
            const ClientSaveOnce::Result made = co_await std::move(creating);
            // Noted before the draft is touched. If the draft then fails, the next try finds this
            // id and updates the client instead of creating a second one.
            learn([&](GuideState &now) {
                now.clientId = made.id;
                now.clientMine = true;
            });
        } else {
            Client c = *found;
            // A tax number is only ever added; one already on the client's record is not replaced.
            const bool taxWanted = !ctax.isEmpty() && isBlank(c.taxId);
            bool update = false;
            // A client created by this guide takes the newly typed name, email and phone. One
            // picked from the list only has its gaps filled: if it has an email but no phone, a
            // typed phone is added and a typed email is ignored. When nothing would change, no
            // request is sent.
            if (s.clientMine) {
                update = !(c.name == name && (email.isEmpty() || email == c.email)
                           && (phone.isEmpty() || phone == c.phone) && !taxWanted);
                c.name = name;
                if (!email.isEmpty())
                    c.email = email;
                if (!phone.isEmpty())
                    c.phone = phone;
            } else {
                update = (!email.isEmpty() && isBlank(c.email)) || (!phone.isEmpty() && isBlank(c.phone)) || taxWanted;
                if (isBlank(c.email))
                    c.email = email;
                if (isBlank(c.phone))
                    c.phone = phone;
            }
            if (taxWanted)
                c.taxId = ctax;
            if (update) {
                auto updating = app.apiClient().updateClient(c.id, c);
                co_await std::move(updating);
            }
        }
        // B. The draft.
        const QString d = m->st().draftId;
        // The remembered draft may have been deleted or issued in the meantime, so it is read
        // before being replaced. Anything other than an existing document in "draft" status leads
        // to a new draft.
        if (isBlank(d)) {
            auto making = newDraft();
            co_await std::move(making);
        } else {
            std::optional<DocDetail> detail;
            try {
                auto reading = app.apiClient().document(d);
                detail = co_await std::move(reading);
            } catch (const ApiException &e) {
                // Not found leaves detail empty and falls through to a new draft; any other
                // failure ends the save.
                if (e.status != 404)
                    throw;
            }
            if (detail && detail->doc.status == u"draft") {
                auto replacing = app.apiClient().replaceDocument(d, body());
                co_await std::move(replacing);
            } else {
                auto making = newDraft();
                co_await std::move(making);
            }
        }
    } catch (const CancelledError &) {
        // Has to stand before the catch-all below, which would otherwise report a cancelled task
        // as a failed save.
        throw;
    } catch (const ApiException &e) {
        m->setErr(isBlank(e.message) ? QStringLiteral("לא נשמר. נסו שוב") : e.message);
        m->setErrFor(std::nullopt);
        m->setBusy(false);
        co_return;
    } catch (...) {
        m->setErr(QStringLiteral("לא נשמר. נסו שוב"));
        m->setErrFor(std::nullopt);
        m->setBusy(false);
        co_return;
    }
    // C. The next step.
    const bool needed = app.guideBizNeeded();
    // Missing business details come before everything, even the full editor: full stays set, and
    // save2 goes to the editor once they are saved. Step 2 is shown after its data has loaded,
    // while step 3 is shown first and prepared afterwards.
    if (!m->st().full || needed) {
        learn([&](GuideState &now) { now.step = needed ? 2 : 3; });
        if (needed) {
            auto loading = m->loadFirst();
            co_await std::move(loading);
            m->setStep(2);
        } else {
            m->setStep(3);
            auto preparing = prep3();
            co_await std::move(preparing);
        }
        m->setBusy(false);
        co_return;
    }
    m->setBusy(false);
    toEditor();
}

void MGuide::toEditor()
{
    // full is reset so that the guide, if resumed, does not jump straight to the editor again.
    // Without a draft there is nothing to edit, and the document list opens instead.
    GuideState s = m->st();
    s.full = false;
    s.later = true;
    m->set(s);
    const std::optional<MScreen> next = isBlank(s.draftId) ? MScreen(MScreen::Kind::docs) : MScreen::editor(s.draftId);
    m->close();
    if (onClose)
        onClose(next);
}

// ---- Step two and numbering ----

void MGuide::next2()
{
    if (m->busy())
        return;
    GuideState s = m->st();
    const QString legalName = legal().trimmed();
    if (legalName.isEmpty())
        return bad(QStringLiteral("יש להזין את שם העסק הרשמי"), QStringLiteral("legal"), GdFocus::legal);
    if (isBlank(s.ent))
        return bad(QStringLiteral("יש לבחור את סוג העסק"), QStringLiteral("ent"), std::nullopt);
    if (isBlank(s.tax))
        return bad(taxMissing(s.ent), QStringLiteral("tax"), GdFocus::tax);
    // A blank number gets a message above; one that is typed but not valid only raises the flag
    // and takes the focus.
    const auto tax = IlId::canon(s.tax);
    if (!tax) {
        m->setTaxLeft(true);
        clearErr();
        setFocusTo(GdFocus::tax);
        return;
    }
    if (!prevOk())
        return;
    // The ping is counted up on every press, so the signal goes out again even when the missing
    // mark is already showing.
    if (m->askTerms() && !m->terms()) {
        m->setTermsMissing(true);
        ++termsPing_;
        Q_EMIT termsPingChanged();
        return;
    }
    clearErr();
    const bool needed = app.guideBizNeeded();
    // True only when the name, entity type and tax number all match what is stored. It decides
    // whether the draft is written again, not whether the business is saved.
    const bool same = !needed && app.business() && app.business()->legalName == legalName
                      && app.business()->entityType == s.ent && app.business()->taxId == *tax;
    m->setBusy(true);
    // The state is read again here because prevOk may have stored a tidied number after s was
    // copied.
    tasks.start([this, needed, changes = !same, legalName, s = m->st(), t = *tax]() {
        return save2(needed, changes, legalName, s, t);
    });
}

Task<void> MGuide::save2(bool needed, bool changes, QString legalName, GuideState s, QString tax)
{
    try {
        if (needed) {
            auto saving = app.guideBusiness(legalName, s.ent, tax, m->askTerms() ? std::optional<bool>(true) : std::nullopt);
            co_await std::move(saving);
        } else {
            // Changing a business that is already set up goes through grave(), while the first
            // filling-in above does not. The terms are passed only in that first case.
            auto saving = app.grave([this, legalName, ent = s.ent, tax] {
                return app.guideBusiness(legalName, ent, tax, std::nullopt);
            });
            co_await std::move(saving);
        }
        if (changes) {
            // The type was picked for the earlier details, so it is cleared, and before body() is
            // built, so that the draft is written without it.
            learn([](GuideState &now) { now.type.clear(); });
            auto replacing = app.apiClient().replaceDocument(m->st().draftId, body());
            co_await std::move(replacing);
        }
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        // A tax number already in use has its own state instead of a message, and "cancelled"
        // shows nothing; both leave the user on this step.
        if (e.code == u"taxid_taken")
            setTaken(true);
        else if (e.code != u"cancelled") {
            m->setErr(isBlank(e.message) ? QStringLiteral("הפרטים לא נשמרו") : e.message);
            m->setErrFor(std::nullopt);
        }
        m->setBusy(false);
        co_return;
    } catch (...) {
        m->setErr(QStringLiteral("הפרטים לא נשמרו"));
        m->setErrFor(std::nullopt);
        m->setBusy(false);
        co_return;
    }
    if (m->st().full) {
        m->setBusy(false);
        toEditor();
        co_return;
    }
    learn([](GuideState &now) { now.step = 3; });
    m->setStep(3);
    auto preparing = prep3();
    co_await std::move(preparing);
    m->setBusy(false);
}

// Passes at once when no number is asked for or it was put off. Otherwise a number that fails the
// check is reported, and one that passes is stored in plain form, so 0041 would become 41.
bool MGuide::prevOk()
{
    if (!m->prevAsk() || numLater_)
        return true;
    if (const auto message = guideNumCheck(m->st().num, m->type())) {
        bad(*message, QStringLiteral("lastNo"), GdFocus::lastNo);
        return false;
    }
    GuideState s = m->st();
    s.num = QString::number(s.num.trimmed().toLongLong());
    m->set(s);
    return true;
}

void MGuide::numTyped(const QString &text)
{
    typedInto(QStringLiteral("lastNo"));
    GuideState s = m->st();
    // Nine characters at most, which keeps the number well inside a 64-bit integer when it is
    // parsed: 1234567890 is cut to 123456789.
    s.num = text.trimmed().left(9);
    // Typing a number takes back the choice to leave it for later, along with the move to the full
    // editor that came with it.
    if (numLater_) {
        setNumLater(false);
        s.full = false;
    }
    m->set(s);
}

void MGuide::numLaterChosen()
{
    // Must be set before next2 runs, because prevOk lets an empty number through only with this
    // flag. full then makes save2 end in the editor.
    setNumLater(true);
    GuideState s = m->st();
    s.num.clear();
    s.full = true;
    m->set(s);
    typedInto(QStringLiteral("lastNo"));
    if (m->step() == 2)
        next2();
    else
        toEditor();
}

void MGuide::importInstead()
{
    if (m->busy())
        return;
    m->setBusy(true);
    tasks.start([this, draft = m->st().draftId]() { return importTask(draft); });
}

// Writes the current answers to the draft first, so they are kept if the user returns to it, but a
// failure there does not hold up the import.
Task<void> MGuide::importTask(QString draftId)
{
    if (!isBlank(draftId)) {
        try {
            auto replacing = app.apiClient().replaceDocument(draftId, body());
            co_await std::move(replacing);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The import screen opens all the same.
        }
    }
    m->setBusy(false);
    m->close();
    if (onClose)
        onClose(MScreen(MScreen::Kind::importer));
}

// Passes when no number is asked for or when the typed one is valid. It is called again from
// issue(), so a way there that skips go() is checked as well.
bool MGuide::taxOk()
{
    if (!askTax3())
        return true;
    if (!isBlank(m->st().clientTax) && IlId::canon(m->st().clientTax))
        return true;
    m->setCtaxLeft(true);
    bad(QStringLiteral("יש להזין מספר עוסק או ת״ז תקינים של הלקוח"), QStringLiteral("ctax"), GdFocus::ctax);
    return false;
}

void MGuide::go()
{
    // Issues straight away unless the document needs an allocation number, the business is not
    // connected and the user chose "connect". Only then does the connection step open, and only
    // once the client's tax number is in order.
    if (!m->needs() || (m->cat() && m->cat()->itaConnected) || m->st().alloc != u"connect") {
        issue();
        return;
    }
    if (taxOk()) {
        clearErr();
        if (m->step() != 0)
            m->setStep(0);
    }
}

// ---- Issuing and sharing ----

void MGuide::issue()
{
    if (m->busy())
        return;
    // Without a draft there is nothing to issue, so the user goes back to step 1, which makes one.
    if (isBlank(m->st().draftId)) {
        if (m->step() != 1)
            m->setStep(1);
        return;
    }
    if (!taxOk())
        return;
    const QString type = m->type();
    if ((type == u"tax_receipt" || type == u"receipt") && m->st().pay == u"cheque") {
        toEditor();
        return;
    }
    if (prev3() && !prevOk())
        return;
    // A blank number is allowed and leaves the numbering as it is; only one that was typed is
    // checked.
    if (m->numEdit() && !isBlank(m->st().num) && guideNumCheck(m->st().num, type)) {
        bad(QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה"), QStringLiteral("num"), GdFocus::num);
        return;
    }
    clearErr();
    m->setBusy(true);
    const bool noAlloc = m->noAlloc();
    // True when an allocation number is needed, was not waived and cannot be had now because the
    // business is not connected. It goes out with the request as allocateLater.
    const bool later = m->needs() && !noAlloc && !(m->cat() && m->cat()->itaConnected);
    tasks.start([this, noAlloc, later, email = m->email(), phone = m->phone(), type, askTax = askTax3(),
                 draft = m->st().draftId]() { return issueTask(noAlloc, later, email, phone, type, askTax, draft); });
}

Task<void> MGuide::issueTask(bool noAlloc, bool later, QString email, QString phone, QString type, bool askTax,
                             QString draftId)
{
    try {
        // The record is read again and only its tax number changed, so the client's other details
        // are sent back as they stand. This comes before issuing, so that the number is on the
        // client by then.
        if (askTax) {
            if (const auto canon = IlId::canon(m->st().clientTax)) {
                auto reading = app.apiClient().clientOrNull(m->st().clientId);
                const std::optional<Client> c = co_await std::move(reading);
                if (c) {
                    Client changed = *c;
                    changed.taxId = *canon;
                    auto updating = app.apiClient().updateClient(changed.id, changed);
                    co_await std::move(updating);
                }
            }
        }
        // Written once more just before issuing, so that the document carries what was typed since
        // the draft was last saved.
        auto replacing = app.apiClient().replaceDocument(draftId, body());
        co_await std::move(replacing);
        if (const auto &first = m->first()) {
            bool ok = false;
            const qint64 next = m->st().num.trimmed().toLongLong(&ok);
            // A blank number does not parse and one equal to first->number changes nothing, so
            // neither sends a request. With first->number at 1, a typed 501 sets the first number
            // to 501.
            if (ok && next != first->number) {
                auto setting = app.grave([this, type, next] { return app.apiClient().setFirstNumber(type, next); });
                co_await std::move(setting);
            }
        }
        auto issuing = app.grave([this, draftId, later, email, noAlloc]() -> Task<BixolApi::Issued> {
            // Checked after the client and the draft have been saved, so in this mode those are
            // still written and only the issuing is stopped.
            if (app.devEmpty()) {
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
            return issueDocument(app.apiClient(), draftId, std::move(request));
        });
        const BixolApi::Issued issued = co_await std::move(issuing);
        if (app.hasPermission(QStringLiteral("documents.send"))) {
            // Captures the client and the id but not this, so the work does not depend on the
            // guide still being open.
            app.detached([api = &app.apiClient(), draftId] { return api->warmIssuedPdf(draftId); });
        }
        auto refreshing = app.refreshCatalog();
        co_await std::move(refreshing);
        // Done once the document is issued. The allocation branch below removes the same entry, as
        // the document exists there too.
        app.sessionStore().prefs().remove(QStringLiteral("guide:") + app.guideKey());
        m->setDone(GuideDone{issued.doc, issued.email, email, later, phone});
        m->setBusy(false);
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        // Backing out is not an error: only the busy flag is lowered, and the answers stay as they
        // were for another try.
        if (e.code == u"cancelled") {
            m->setBusy(false);
        } else if (e.code.startsWith(u"allocation_")) {
            // Issued all the same, its allocation number still open.
            app.announce(ApiChange::on({ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}));
            app.sessionStore().prefs().remove(QStringLiteral("guide:") + app.guideKey());
            app.closeGuide();
            m->setBusy(false);
            if (onClose)
                onClose(MScreen::doc(draftId));
            app.toast(e.message);
        } else {
            m->setErr(isBlank(e.message) ? QStringLiteral("ההפקה נכשלה") : e.message);
            m->setErrFor(std::nullopt);
            m->setBusy(false);
        }
    } catch (...) {
        m->setErr(QStringLiteral("ההפקה נכשלה"));
        m->setErrFor(std::nullopt);
        m->setBusy(false);
    }
}

// ---- Tax-authority connection ----

void MGuide::setItaWait(bool value)
{
    if (itaWait_ == value)
        return;
    itaWait_ = value;
    Q_EMIT itaWaitChanged();
}

void MGuide::itaOpen()
{
    if (m->busy())
        return;
    m->setBusy(true);
    tasks.start([this]() { return itaOpenTask(); });
}

Task<void> MGuide::itaOpenTask()
{
    try {
        auto asking = app.grave([this] { return app.apiClient().itaConnect(); });
        const QString url = co_await std::move(asking);
        // Lowered before the address is handed on, so the guide can be used while the page is
        // open. A blank address opens nothing.
        m->setBusy(false);
        if (!isBlank(url))
            m->setItaUrl(url);
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        m->setBusy(false);
        if (e.code != u"cancelled")
            app.toast(userMessage(e));
    } catch (...) {
        m->setBusy(false);
        if (const auto text = userMessage(std::current_exception()))
            app.toast(*text);
    }
}

void MGuide::itaLater()
{
    GuideState s = m->st();
    // With "later" chosen, go() no longer turns to the connection step but issues, and issue()
    // then asks for the allocation number to follow.
    s.alloc = QStringLiteral("later");
    m->set(s);
    setItaWait(false);
    m->setItaUrl(std::nullopt);
    m->setStep(3);
}

void MGuide::itaDone()
{
    setItaWait(false);
    m->itaConnected();
    tasks.start([this]() -> Task<void> {
        try {
            auto refreshing = app.refreshCatalog();
            co_await std::move(refreshing);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The guide read its own catalog; the application's follows later.
        }
        // The tax authority's warning, if any, follows the new connection.
        app.alerts().loadItaAlert();
    });
}

// Asks whether the connection went through while the user was away. Does nothing unless the guide
// is waiting for it and the document is not issued yet.
Task<void> MGuide::itaBack()
{
    if (!itaWait_ || m->done())
        co_return;
    std::optional<Catalog> cat;
    try {
        auto reading = app.apiClient().catalog();
        cat = co_await std::move(reading);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return; // the waiting state stays; the page may be opened again
    }
    // The waiting and done states are looked at again because the user may have chosen to connect
    // later, or finished issuing, while the catalog was being read.
    if (!cat || !cat->itaConnected || !itaWait_ || m->done())
        co_return;
    m->setCat(cat);
    setItaWait(false);
    if (m->step() == 0)
        m->setStep(3);
    app.toast(QStringLiteral("העסק מחובר לרשות המיסים"));
}

void MGuide::whatsApp()
{
    if (!m->done())
        return;
    tasks.start([this, done = *m->done()]() { return shareTask(done); });
}

Task<void> MGuide::shareTask(GuideDone done)
{
    DocShare share;
    try {
        auto asking = app.apiClient().shareLink(done.doc.id);
        share = co_await std::move(asking);
    } catch (const CancelledError &) {
        throw;
    } catch (const ApiException &e) {
        app.toast(e.message);
        co_return;
    } catch (...) {
        co_return;
    }
    if (isBlank(share.text))
        co_return;
    const QString phone = guideChatPhone(done.phone);
    // Encodes the characters that have a meaning in a query, so the message stays one parameter:
    // a&b becomes a%26b.
    const QByteArray message = QUrl::toPercentEncoding(share.text, QByteArray(), "&+=?");
    if (!isBlank(phone)) {
        const QUrl chat(QStringLiteral(PELVO_WHATSAPP_CHAT) + u'/' + phone + QStringLiteral("?text=")
                            + QString::fromLatin1(message),
                        QUrl::StrictMode);
        // Ends here only if the chat was opened. With no usable phone, an address that is not
        // valid or a failed opening, the text goes to the clipboard below.
        if (chat.isValid() && WebOpen::https(chat.toString(QUrl::FullyEncoded)))
            co_return;
    }
    // No share picker on this desktop: the text goes to the clipboard.
    if (QClipboard *clip = QGuiApplication::clipboard()) {
        clip->clear();
        clip->setText(share.text);
    }
    app.toast(QStringLiteral("ההודעה עם הקישור הועתקה"));
}

void MGuide::back()
{
    m->back();
}

void MGuide::close()
{
    closeTo(std::nullopt);
}

// The model is closed before the owner hears of it. close() passes no screen, which leaves the
// choice of what to show to the owner.
void MGuide::closeTo(std::optional<MScreen> next)
{
    m->close();
    if (onClose)
        onClose(next);
}
