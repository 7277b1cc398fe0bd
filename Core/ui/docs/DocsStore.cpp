#include "Core/ui/docs/DocsStore.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocsListActions.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString VOID_DONE = QStringLiteral("הקבלה בוטלה");
const QString VOID_FAILED = QStringLiteral("הביטול נכשל. אפשר לנסות שוב.");
const QString MINUS_REFUSED = QStringLiteral("אי אפשר לבטל את הקבלה הזו");
const QString MINUS_CHECK_FAILED = QStringLiteral("לא ניתן לבדוק את הקבלה. אפשר לנסות שוב.");
const QString MINUS_FAILED = QStringLiteral("הביטול נכשל. אפשר לנסות שוב.");
const QString MINUS_SENT = QStringLiteral("הקבלה במינוס הופקה ונשלחה ללקוח");
const QString MINUS_DONE = QStringLiteral("הקבלה בוטלה בקבלה במינוס");
const QString LINK_LINKED = QStringLiteral("המסמכים קושרו");
const QString UNLINKED = QStringLiteral("הקישור בוטל");
const QString LINK_CHANGED = QStringLiteral("link_changed");

// What a failed cancellation of a receipt tells: the server's words (else
// `fallback`) for a refusal, why for a declined step-up prompt, and nothing for a
// cancellation or a fault without words for the user: the sheet stays as it was.
std::optional<QString> cancelFailure(std::exception_ptr failure, const QString &fallback)
{
    const Failure f = failureOf(failure, fallback, Declined::said);
    if (f.kind == Failure::Kind::api || f.kind == Failure::Kind::declined)
        return f.text;
    return std::nullopt;
}

} // namespace

DocsStore::DocsStore(AppModel &app) : FeatureStore(app) {}

Delivery DocsStore::sentNow(const QString &channel, const QString &recipient, const QString &status)
{
    Delivery d;
    d.channel = channel;
    d.recipient = recipient;
    d.status = status;
    d.at = currentInstant().toString(Qt::ISODate);
    return d;
}

void DocsStore::forget()
{
    // What was started for the business that was open ends here: nothing of it is
    // told in the next one.
    tasks.cancelAll();
}

void DocsStore::toastRefusal(std::exception_ptr failure)
{
    // Only the server's refusal is worth a word here; anything else ends the action quietly.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        // dropped: the action simply does not happen
    }
}

void DocsStore::voidReceipt(QString id, QString reason, bool donation,
                            std::function<void(std::optional<QString>)> voided, std::function<void()> ended)
{
    tasks.start([this, id, reason, donation, voided, ended]() -> Task<void> {
        DocsApi *api = &apiOf<DocsApi>(app);
        std::optional<QString> made;
        try {
            if (donation) {
                auto cancelling = app.grave([api, id, reason] { return api->donationCancel(id, reason); });
                const Doc cancel = co_await std::move(cancelling);
                made = cancel.id;
            } else {
                auto voiding = app.grave([api, id, reason] { return api->voidReceipt(id, reason); });
                co_await std::move(voiding);
            }
        } catch (...) {
            const std::optional<QString> told = cancelFailure(std::current_exception(), VOID_FAILED);
            if (told && !told->isEmpty() && !Async::isCancelled())
                app.toast(*told);
            if (ended)
                ended();
            co_return;
        }
        app.toast(VOID_DONE);
        if (voided)
            voided(made);
        if (ended)
            ended();
    });
}

void DocsStore::minusPreview(QString id, QObject *sheet, std::function<void(std::optional<MinusPreview>)> shown)
{
    readFor<std::optional<MinusPreview>>("minus", sheet, [this, id] { return minusPreview(id); }, std::move(shown));
}

void DocsStore::linkPlan(QStringList ids, QObject *sheet, std::function<void(LinkPlan)> planned)
{
    readFor<std::optional<LinkPlan>>("plan", sheet, [this, ids] { return linkPlan(ids); },
                                     [planned](std::optional<LinkPlan> plan) {
                                         if (plan)
                                             planned(*std::move(plan));
                                     });
}

void DocsStore::shareLink(QString id, QObject *sheet, std::function<void(ShareLink)> made)
{
    readFor<std::optional<ShareLink>>("share", sheet, [this, id] { return shareLink(id); },
                                      [made](std::optional<ShareLink> link) {
                                          if (link)
                                              made(*std::move(link));
                                      });
}

void DocsStore::shared(QString id, QString how, QString url, std::function<void()> done)
{
    tasks.start([this, id, how, url, done]() -> Task<void> {
        try {
            auto sending = apiOf<DocsApi>(app).shared(id, how, url);
            co_await std::move(sending);
        } catch (...) {
            co_return;
        }
        if (done)
            done();
    });
}

void DocsStore::openNotes(QString clientId, QString fallback, QObject *sheet, std::function<void(Notes)> read)
{
    readFor<Notes>("notes", sheet, [this, clientId, fallback] { return openNotes(clientId, fallback); },
                   std::move(read));
}

Task<std::optional<MinusPreview>> DocsStore::minusPreview(QString id)
{
    std::optional<QString> failure;
    try {
        auto asking = apiOf<DocsApi>(app).minusReceiptPreview(id);
        const MinusPreview got = co_await std::move(asking);
        if (!got.refused)
            co_return got;
        if (!Async::isCancelled())
            app.toast(got.refused->trimmed().isEmpty() ? MINUS_REFUSED : *got.refused);
        co_return std::nullopt;
    } catch (const ApiException &e) {
        failure = userMessage(e, MINUS_CHECK_FAILED);
    } catch (...) {
        failure = MINUS_CHECK_FAILED;
    }
    if (!Async::isCancelled())
        app.toast(*failure);
    co_return std::nullopt;
}

void DocsStore::minusReceipt(QString id, QString reason, bool send, std::function<void(Doc)> issued,
                             std::function<void()> ended)
{
    tasks.start([this, id, reason, send, issued, ended]() -> Task<void> {
        DocsApi *api = &apiOf<DocsApi>(app);
        std::optional<std::pair<Doc, std::optional<JObj>>> answer;
        try {
            auto issuing = app.grave([api, id, reason, send] { return api->minusReceipt(id, reason, send); });
            answer = co_await std::move(issuing);
        } catch (...) {
            const std::optional<QString> told = cancelFailure(std::current_exception(), MINUS_FAILED);
            if (told && !told->isEmpty() && !Async::isCancelled())
                app.toast(*told);
            if (ended)
                ended();
            co_return;
        }
        QString told = MINUS_DONE;
        if (send && answer->second) {
            const JObj &email = *answer->second;
            const std::optional<QString> message = email.str("message");
            if (email.str("status") == QStringLiteral("sent"))
                told = MINUS_SENT;
            else if (message && !message->trimmed().isEmpty())
                told = *message;
        }
        app.toast(told);
        if (issued)
            issued(answer->first);
        if (ended)
            ended();
    });
}

Task<std::optional<LinkPlan>> DocsStore::linkPlan(QStringList ids)
{
    std::optional<QString> failure;
    try {
        auto planning = apiOf<DocsApi>(app).linkPlan(ids);
        const LinkPlan got = co_await std::move(planning);
        co_return got;
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    // A first plan that fails leaves the sheet waiting; the user can only close it.
    if (failure && !Async::isCancelled())
        app.toast(*failure);
    co_return std::nullopt;
}

Task<std::optional<LinkPlan>> DocsStore::replan(QStringList ids)
{
    try {
        auto planning = apiOf<DocsApi>(app).linkPlan(ids);
        const LinkPlan fresh = co_await std::move(planning);
        co_return fresh;
    } catch (...) {
        // Whatever failed here, the refusal's words are what the user needs.
    }
    co_return std::nullopt;
}

void DocsStore::link(QStringList ids, QString token, std::function<void()> linked,
                     std::function<void(LinkPlan, QString)> replanned, std::function<void()> ended)
{
    tasks.start([this, ids, token, linked, replanned, ended]() -> Task<void> {
        std::optional<ApiException> refusal;
        std::optional<QString> failure;
        try {
            auto linking = apiOf<DocsApi>(app).linkDocuments(ids, token);
            const QString told = co_await std::move(linking);
            app.toast(told.isEmpty() ? LINK_LINKED : told);
            if (linked)
                linked();
            if (ended)
                ended();
            co_return;
        } catch (const ApiException &e) {
            refusal = e;
        } catch (...) {
            failure = userMessage(std::current_exception());
        }
        if (refusal && refusal->code == LINK_CHANGED) {
            // The plan no longer holds: the server's fresh one, with its words under it.
            auto planning = replan(ids);
            const std::optional<LinkPlan> fresh = co_await std::move(planning);
            if (fresh && replanned)
                replanned(*fresh, refusal->message);
            else if (!fresh)
                app.toast(userMessage(*refusal));
        } else if (refusal) {
            app.toast(userMessage(*refusal));
        } else if (failure) {
            app.toast(*failure);
        }
        if (ended)
            ended();
    });
}

void DocsStore::unlink(QString id, QString other, std::function<void()> ended)
{
    tasks.start([this, id, other, ended]() -> Task<void> {
        QString text;
        try {
            auto calling = apiOf<DocsApi>(app).unlinkDocuments(id, other);
            text = co_await std::move(calling);
        } catch (...) {
            if (const auto message = userMessage(std::current_exception()))
                app.toast(*message);
            if (ended)
                ended();
            co_return;
        }
        app.toast(text.isEmpty() ? UNLINKED : text);
        if (ended)
            ended();
    });
}

namespace {

bool mailTo(const Delivery &d, const QString &address)
{
    return d.channel == u"email" && d.recipient.compare(address, Qt::CaseInsensitive) == 0;
}

qsizetype mailsTo(const QList<Delivery> &deliveries, const QString &address)
{
    return std::count_if(deliveries.cbegin(), deliveries.cend(), [&](const Delivery &d) { return mailTo(d, address); });
}

} // namespace

Task<std::optional<Delivery>> DocsStore::mailedMeanwhile(QString id, std::shared_ptr<SendOpening> opening)
{
    auto reading = apiOf<DocsApi>(app).document(id);
    const DocDetail now = co_await std::move(reading);
    const QString to = opening->lostTo.value_or(QString());
    const qsizetype before = mailsTo(opening->known, to);
    opening->known = now.deliveries;
    opening->owing = false;
    opening->lostTo.reset();
    if (mailsTo(now.deliveries, to) <= before)
        co_return std::nullopt;
    // The newest e-mail to the address is the one the lost send made.
    for (auto d = now.deliveries.crbegin(); d != now.deliveries.crend(); ++d)
        if (mailTo(*d, to))
            co_return *d;
    co_return std::nullopt;
}

void DocsStore::sendEmail(QString id, QString address, bool remind, std::optional<QString> note,
                          std::function<void(const Delivery &)> sent, std::function<void(bool)> ended,
                          std::shared_ptr<SendOpening> opening)
{
    if (!opening)
        opening = std::make_shared<SendOpening>();
    tasks.start([this, id, address, remind, note, sent, ended, opening]() -> Task<void> {
        DocsApi *api = &apiOf<DocsApi>(app);
        const auto wentAs = [this, sent, ended](const Delivery &d) {
            app.toast(QStringLiteral("המסמך נשלח"));
            if (sent)
                sent(d);
            if (ended)
                ended(true);
        };
        bool lost = false;
        try {
            if (opening->owing) {
                // The last send's answer was lost and no read has told since.
                auto reading = mailedMeanwhile(id, opening);
                if (const std::optional<Delivery> went = co_await std::move(reading)) {
                    wentAs(*went);
                    co_return;
                }
            }
            auto sending = app.grave([api, id, address, remind, note] {
                return api->sendDocument(id, address, remind, note);
            });
            const std::optional<EmailResult> result = co_await std::move(sending);
            // An e-mail the server failed or skipped was not sent: say why and stay.
            if (result && (result->status == u"failed" || result->status == u"skipped")) {
                app.toast(result->message.trimmed().isEmpty() ? GENERIC_FAILURE : result->message);
                if (ended)
                    ended(false);
                co_return;
            }
            wentAs(sentNow(QStringLiteral("email"), address, QStringLiteral("sent")));
            co_return;
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
            lost = outcomeUnknown(std::current_exception());
        } catch (...) {
            // A cancelled send, or a declined step-up prompt, shows nothing.
        }
        if (lost) {
            // It may have gone: the document says whether it did.
            opening->owing = true;
            opening->lostTo = address;
            std::optional<Delivery> went;
            try {
                auto reading = mailedMeanwhile(id, opening);
                went = co_await std::move(reading);
            } catch (...) {
                // Still unknown: the next press reads first.
            }
            if (went) {
                wentAs(*went);
                co_return;
            }
        }
        if (ended)
            ended(false);
    });
}

Task<std::optional<DocsStore::ShareLink>> DocsStore::shareLink(QString id)
{
    try {
        auto asking = apiOf<DocsApi>(app).shareLink(id);
        const DocShare share = co_await std::move(asking);
        co_return ShareLink{share.text, share.url};
    } catch (const ApiException &e) {
        if (!Async::isCancelled())
            app.toast(userMessage(e));
    } catch (...) {
        // nothing to say: the link simply is not made
    }
    co_return std::nullopt;
}

Task<DocsStore::Notes> DocsStore::openNotes(QString clientId, QString fallback)
{
    Notes out;
    try {
        auto reading = apiOf<DocsApi>(app).uninvoiced(clientId);
        out.notes = co_await std::move(reading);
        co_return out;
    } catch (const ApiException &e) {
        out.failure = userMessage(e, fallback);
    } catch (...) {
        out.failure = fallback;
    }
    if (Async::isCancelled())
        out.failure.reset();
    co_return out;
}

void DocsStore::decide(QString id, QString decision, std::function<void()> ended)
{
    tasks.start([this, id, decision, ended]() -> Task<void> {
        try {
            auto sending = apiOf<DocsApi>(app).quoteDecision(id, decision);
            co_await std::move(sending);
            app.toast(decision == u"approved" ? QStringLiteral("נרשם שההצעה אושרה")
                                              : QStringLiteral("נרשם שההצעה נדחתה"));
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
        } catch (const CancelledError &) {
            // the business it was made in has gone: nothing to tell
        } catch (...) {
            app.toast(GENERIC_FAILURE);
        }
        if (ended)
            ended();
    });
}

void DocsStore::receipt(QList<Doc> ordered, std::function<void(std::optional<QString>)> ended)
{
    if (ordered.isEmpty()) {
        if (ended)
            ended(std::nullopt);
        return;
    }
    tasks.start([this, ordered, ended]() -> Task<void> {
        std::optional<QString> last;
        try {
            auto reading = apiOf<DocsApi>(app).clientLastPayment(ordered.constFirst().clientId.value_or(QString()));
            last = co_await std::move(reading);
        } catch (const CancelledError &) {
            if (ended)
                ended(std::nullopt);
            throw;
        } catch (...) {
            // Without the client's last method the receipt is paid by transfer.
        }
        const JObj body = DocsListActions::receiptBody(ordered, DocsListActions::receiptMethod(last, BusinessStore::of(app).catalog()),
                                                       israelToday());
        QString id;
        try {
            auto creating = apiOf<DocsApi>(app).createDocument(body);
            id = co_await std::move(creating);
        } catch (...) {
            if (ended)
                ended(std::nullopt);
            toastRefusal(std::current_exception());
            co_return;
        }
        if (ended)
            ended(id);
    });
}

void DocsStore::saveAll(QList<Doc> docs, std::function<bool(const QByteArray &, const QString &)> write,
                        std::function<void()> ended)
{
    tasks.start([this, docs, write, ended]() -> Task<void> {
        int saved = 0;
        QSet<QString> used;
        for (const Doc &doc : docs) {
            DocPdf pdf;
            try {
                auto fetching = apiOf<DocsApi>(app).documentPdf(doc, false);
                pdf = co_await std::move(fetching);
            } catch (const CancelledError &) {
                if (ended)
                    ended();
                throw;
            } catch (...) {
                continue; // counted as not saved in the closing toast
            }
            // Two documents of one name in a run get two files: "name (2).pdf".
            const QString name = DocsListActions::uniqueName(pdf.name, used);
            if (write && write(pdf.bytes, name))
                ++saved;
        }
        app.toast(DocsListActions::savedToast(saved, int(docs.size())));
        if (ended)
            ended();
    });
}

void DocsStore::peek(Doc doc, std::function<void(QByteArray)> shown)
{
    tasks.start([this, doc, shown]() -> Task<void> {
        QByteArray bytes;
        try {
            if (doc.status == u"draft") {
                auto fetching = apiOf<DocsApi>(app).previewPdf(doc.id, doc.issueDate);
                const DocPdf pdf = co_await std::move(fetching);
                bytes = pdf.bytes;
            } else {
                auto fetching = apiOf<DocsApi>(app).viewPdf(doc.id);
                bytes = co_await std::move(fetching);
            }
        } catch (...) {
            toastRefusal(std::current_exception());
            co_return;
        }
        if (shown)
            shown(bytes);
    });
}
