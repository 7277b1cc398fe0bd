/*
 * Carries out the row actions against the server: each call copies what it needs, starts a task,
 * awaits DocsApi and passes the result to the caller's callback. Exceptions end up in failed(),
 * except in lastDoc, which treats them as an empty list. `running` holds a key for each draft
 * being made, and draft() and receiptInvoice() have to release it on every way out, or the row
 * would stay busy. receiptInvoice either hands over to the picker or continues in invoiceReceipt,
 * which is also the step that makes the invoice from chosen payments.
 */
#include "Core/ui/rowacts/RowActsStore.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/rowacts/RowActsLogic.h"

RowActsStore::RowActsStore(AppModel &app) : FeatureStore(app) {}

// Rethrows the stored exception to sort it by type, so the pointer must not be null; the callers
// here pass std::current_exception() from inside a catch block.
void RowActsStore::failed(std::exception_ptr failure)
{
    // Only the server's refusal is worth a word; a cancellation or anything else
    // ends the action quietly.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        // dropped: the action simply does not happen
    }
}

void RowActsStore::forget()
{
    // What was started for the business that was open ends here: no draft of it
    // opens in the next one.
    tasks.cancelAll();
    // A key left behind would make draft() and receiptInvoice() answer false for that row from
    // then on.
    running.clear();
}

bool RowActsStore::drafting(const QString &action, const QString &docId) const
{
    // The key must be built exactly as draft() builds it. receiptInvoice() uses the action name
    // "rcinv", so asking with that name covers it too.
    return running.contains(action + u':' + docId);
}

void RowActsStore::preview(const Doc &doc, std::function<void(QByteArray)> done)
{
    // Copied by value because the caller's document may be gone by the time the task resumes.
    const QString id = doc.id;
    const std::optional<QString> date = doc.issueDate;
    tasks.start([this, id, date, done]() -> Task<void> {
        try {
            auto reading = apiOf<DocsApi>(app).previewPdf(id, date);
            const DocPdf pdf = co_await std::move(reading);
            done(pdf.bytes);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void RowActsStore::fillLink(const QString &docId, std::function<void(QString)> done)
{
    tasks.start([this, docId, done]() -> Task<void> {
        try {
            auto asking = apiOf<DocsApi>(app).draftFillLink(docId);
            const QString text = co_await std::move(asking);
            // An empty answer ends the action with neither a callback nor a toast.
            if (!text.isEmpty())
                done(text);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void RowActsStore::download(const Doc &doc, std::function<void(const DocPdf &)> done)
{
    tasks.start([this, doc, done]() -> Task<void> {
        try {
            auto reading = apiOf<DocsApi>(app).documentPdf(doc, false);
            const DocPdf pdf = co_await std::move(reading);
            done(pdf);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void RowActsStore::removeDraft(const QString &docId)
{
    tasks.start([this, docId]() -> Task<void> {
        try {
            auto deleting = apiOf<DocsApi>(app).deleteDocument(docId);
            co_await std::move(deleting);
        } catch (...) {
            failed(std::current_exception());
            // Leaves here so that a failed deletion does not go on to the success toast.
            co_return;
        }
        app.toast(QStringLiteral("הטיוטה נמחקה"));
    });
}

void RowActsStore::lastDoc(const QString &clientId, std::function<void(QString)> open)
{
    tasks.start([this, clientId, open]() -> Task<void> {
        QList<Doc> docs;
        try {
            auto reading = apiOf<DocsApi>(app).documents(clientId);
            docs = (co_await std::move(reading)).items;
        } catch (...) {
            docs.clear(); // any failure reads as no documents
        }
        const std::optional<QString> last = RowActsLogic::lastDocOf(docs, clientId);
        if (last)
            open(*last);
        else
            app.toast(QStringLiteral("אין עדיין מסמכים ללקוח הזה"));
    });
}

// The key joins action and document: while "copy:d7" runs, a second "copy" on d7 is refused, but
// "credit:d7" or "copy:d8" may start.
bool RowActsStore::draft(const QString &action, const Doc &source, const QString &doneText,
                         std::function<JObj(const DocDetail &)> body, std::function<void(QString)> open)
{
    const QString key = action + u':' + source.id;
    if (running.contains(key))
        return false;
    // Inserted before the task starts, so a second click is refused at once and the task's own
    // removal cannot come before the insertion.
    running.insert(key);
    const QString id = source.id;
    tasks.start([this, key, id, doneText, body, open]() -> Task<void> {
        QString made;
        try {
            auto reading = apiOf<DocsApi>(app).document(id);
            const DocDetail detail = co_await std::move(reading);
            // The body is built from the document just read, not from the row's copy. It is called
            // inside the try, so an exception from it also frees the key.
            auto creating = apiOf<DocsApi>(app).createDocument(body(detail));
            made = co_await std::move(creating);
        } catch (...) {
            running.remove(key);
            failed(std::current_exception());
            co_return;
        }
        // Freed before the callback, so whatever `open` triggers already sees the row as idle.
        running.remove(key);
        open(made);
        app.toast(doneText);
    });
    return true;
}

bool RowActsStore::receiptInvoice(const Doc &receipt, std::function<void(DocDetail)> pick,
                                  std::function<void(QString)> open)
{
    const QString key = QStringLiteral("rcinv:") + receipt.id;
    if (running.contains(key))
        return false;
    running.insert(key);
    const QString id = receipt.id;
    tasks.start([this, key, id, pick, open]() -> Task<void> {
        DocDetail detail;
        try {
            auto reading = apiOf<DocsApi>(app).document(id);
            detail = co_await std::move(reading);
        } catch (...) {
            running.remove(key);
            failed(std::current_exception());
            co_return;
        }
        const QList<Payment> payments = RowActsLogic::openPayments(detail);
        // With no open payment or just one there is nothing to choose, so the invoice is made
        // directly; from two on the user picks. The key is released before `pick`, since the
        // picker may stay up for long.
        if (payments.size() >= 2) {
            running.remove(key);
            pick(detail);
            co_return;
        }
        // The draft is made at once; the row stays busy until it is.
        invoiceReceipt(detail, payments, open, [this, key](bool) { running.remove(key); });
    });
    return true;
}

// Does not touch `running` itself; a caller that needs a busy state follows it through `ended`.
void RowActsStore::invoiceReceipt(const DocDetail &receipt, const QList<Payment> &chosen,
                                  std::function<void(QString)> open, std::function<void(bool)> ended)
{
    tasks.start([this, receipt, chosen, open, ended]() -> Task<void> {
        QString made;
        try {
            auto creating = apiOf<DocsApi>(app).createDocument(receiptInvoiceDraft(receipt, chosen));
            made = co_await std::move(creating);
        } catch (...) {
            failed(std::current_exception());
            // `ended` is empty by default, and calling an empty std::function throws, hence the
            // test before both calls.
            if (ended)
                ended(false);
            co_return;
        }
        open(made);
        app.toast(RowActsLogic::receiptInvoiceText(receipt.doc));
        if (ended)
            ended(true);
    });
}
