#pragma once

#include "Core/Task.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LinkPlan.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The server work of the document sheets and of the documents list.
//
// Writes that outlive the sheet or the list that started them: a receipt
// cancelled (a donation receipt's cancellation document, a plain receipt voided,
// a minus receipt), documents linked or unlinked, a document e-mailed, a quote's
// decision recorded, one receipt over several invoices, PDFs saved into a folder,
// the quick look. Each runs to its end in the store's scope, shows its toast
// (a refusal in the server's words, through userMessage()), and tells its caller
// through callbacks on the main thread; a caller that may go first guards its own
// life inside them. `ended` is called once on every path (a cancellation too), so
// a busy button always comes back. A write announces what it changed itself
// (AppChanges::onChange).
//
//   store.voidReceipt(id, why, true, [host](std::optional<QString> made) { ... },
//                     [self] { if (self) self->setBusy(false); });
//
// Reads that belong to a sheet (the link plan, the minus receipt preview, the
// client's open delivery notes, the share link) are tasks the sheet awaits in its
// own scope, so that closing it cancels them: they never throw but for the
// cancellation, tell a failure themselves when they have words for it (not after
// a cancellation), and give nothing instead.
//
// A change of business or a sign-out cancels what is under way. Main thread only.
class DocsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit DocsStore(AppModel &app);

    void forget() override;

    // ---- Cancelling an issued receipt ----
    // A donation receipt by its cancellation document (`voided` gets its id), or a
    // plain receipt voided (`voided` gets nothing), through the step-up prompts;
    // toast "הקבלה בוטלה". A failure is told and leaves the receipt as it was.
    void voidReceipt(QString id, QString reason, bool donation, std::function<void(std::optional<QString> made)> voided,
                     std::function<void()> ended);
    // What a minus receipt would do: nothing (with a toast) when the server refuses
    // it or the check fails.
    Task<std::optional<MinusPreview>> minusPreview(QString id);
    // The same for the sheet that shows it (FeatureStore::readFor): `shown` gets the
    // preview, or nothing once the refusal was told.
    void minusPreview(QString id, QObject *sheet, std::function<void(std::optional<MinusPreview> preview)> shown);
    // Issues the minus receipt (and sends it when `send`) through the step-up
    // prompts; the toast says whether it was sent, then `issued` gets it.
    void minusReceipt(QString id, QString reason, bool send, std::function<void(Doc minus)> issued,
                      std::function<void()> ended);

    // ---- Linking ----
    // The plan of linking the documents; a failure is told.
    Task<std::optional<LinkPlan>> linkPlan(QStringList ids);
    // The same for the sheet that shows it: `planned` only gets a plan (a failure is told).
    void linkPlan(QStringList ids, QObject *sheet, std::function<void(LinkPlan plan)> planned);
    // Carries out the plan by its token: the server's toast, then `linked`. When the
    // plan no longer holds the server's fresh plan goes to `replanned` with the
    // server's words; when that read fails too, the words are a toast.
    void link(QStringList ids, QString token, std::function<void()> linked,
              std::function<void(LinkPlan fresh, QString remark)> replanned, std::function<void()> ended);
    // Undoes the manual link between two documents; the server's toast or "הקישור בוטל".
    void unlink(QString id, QString other, std::function<void()> ended);

    // ---- Sending ----
    // E-mails the document through the step-up prompts (as a payment reminder, with
    // the note, when `remind`). An e-mail the server failed or skipped is told and
    // counts as not sent; else "המסמך נשלח" and `sent` gets the delivery made now.
    // `ended` says whether it went.
    //
    // A send whose answer was lost may have mailed the client all the same. The
    // document is then read again at once: an e-mail among its deliveries beyond
    // those known before the send is the one that went, and ends the send as sent
    // (a corrected address or note is never mailed as a second e-mail); none keeps
    // the sheet for another press. When that read gets no answer either, the next
    // press reads first, before it sends anything.
    struct SendOpening
    {
        QList<Delivery> known;          // the document's deliveries as last read
        std::optional<QString> lostTo;  // the address of a send whose answer was lost
        bool owing = false;             // and no read has told of it since
    };
    void sendEmail(QString id, QString address, bool remind, std::optional<QString> note,
                   std::function<void(const Delivery &delivery)> sent, std::function<void(bool went)> ended,
                   std::shared_ptr<SendOpening> opening = {});
    // The document's public link and the message that goes with it.
    struct ShareLink
    {
        QString text;
        QString url;
    };
    // A refusal is told; any other failure gives nothing silently.
    Task<std::optional<ShareLink>> shareLink(QString id);
    // The same for the sheet that hands it on: `made` only gets a link.
    void shareLink(QString id, QObject *sheet, std::function<void(ShareLink link)> made);
    // Records that the document's link was handed on (`how`: "share", "copy");
    // `done` once the server has it. A failure is not the user's to hear of.
    void shared(QString id, QString how, QString url, std::function<void()> done = {});
    // A sending made now, as the document page shows it before the server's read.
    // Reads the document: the e-mail to the opening's lost address beyond those it
    // knew, when the lost send made one.
    Task<std::optional<Delivery>> mailedMeanwhile(QString id, std::shared_ptr<SendOpening> opening);
    static Delivery sentNow(const QString &channel, const QString &recipient, const QString &status);
    // The client's open delivery notes; a failure gives the server's words, else
    // `fallback` (nothing after a cancellation).
    struct Notes
    {
        std::optional<QList<OpenNote>> notes;
        std::optional<QString> failure; // when there are no notes
    };
    Task<Notes> openNotes(QString clientId, QString fallback);
    // The same for the sheet that shows them.
    void openNotes(QString clientId, QString fallback, QObject *sheet, std::function<void(Notes notes)> read);

    // ---- The document page ----
    // Records the client's answer to a quote ("approved" or "declined").
    void decide(QString id, QString decision, std::function<void()> ended);

    // ---- The documents list ----
    // One receipt draft paying the invoices (ordered as the list's rule gives
    // them), by the client's last payment method when the catalog knows it;
    // `ended` gets the new draft's id, or nothing when it was not made (a refusal
    // is told, anything else is not).
    void receipt(QList<Doc> ordered, std::function<void(std::optional<QString> made)> ended);
    // Reads each document's PDF and hands it to `write` under a name not yet used
    // in the run (true when it was written); the toast counts what was saved.
    void saveAll(QList<Doc> docs, std::function<bool(const QByteArray &bytes, const QString &name)> write,
                 std::function<void()> ended);
    // The quick look's PDF: a draft's preview, else the issued document; a refusal
    // is told, anything else is not.
    void peek(Doc doc, std::function<void(QByteArray pdf)> shown);

private:
    void toastRefusal(std::exception_ptr failure);
    Task<std::optional<LinkPlan>> replan(QStringList ids);
};
