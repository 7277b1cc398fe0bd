#pragma once

#include "Core/Json.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

struct DocPdf;

// The server work of the document and client row actions, which outlives the list
// that started it: previews, fill-in links, downloads, deleting a draft, a client's
// last document, and the drafts made from a row (follow-up, copy, credit, tax
// invoice from a receipt). Each call starts a task; what the caller gets back comes
// through its callback, on the main thread, only on success. A server refusal is
// shown as a toast in the user's words; other failures end the action silently.
// The writes announce the documents they changed themselves (AppChanges::changed).
//
// One draft per click: while an action that makes a draft runs for a row, the same
// action on that row does nothing (draft() and receiptInvoice() answer false).
class RowActsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit RowActsStore(AppModel &app);

    // A change of business or a sign-out ends the actions started before it.
    void forget() override;

    void preview(const Doc &doc, std::function<void(QByteArray pdf)> done);
    void fillLink(const QString &docId, std::function<void(QString text)> done);
    void download(const Doc &doc, std::function<void(const DocPdf &pdf)> done);
    // Deletes the draft; on success shows "הטיוטה נמחקה".
    void removeDraft(const QString &docId);
    // The client's latest issued document; none found (or the read failed) shows
    // "אין עדיין מסמכים ללקוח הזה" and calls nothing.
    void lastDoc(const QString &clientId, std::function<void(QString docId)> open);

    // Reads the row's document, builds the new draft's body from it, creates it,
    // calls `open` with its id and shows `doneText`. `action` names
    // the action for the one-draft-per-click rule.
    bool draft(const QString &action, const Doc &source, const QString &doneText,
               std::function<JObj(const DocDetail &)> body, std::function<void(QString newId)> open);
    // Reads the receipt: with fewer than two open payments makes the tax invoice at
    // once, else hands the receipt to `pick` (the payments picker).
    bool receiptInvoice(const Doc &receipt, std::function<void(DocDetail)> pick,
                        std::function<void(QString newId)> open);
    // Makes the tax invoice for the chosen payments; `ended` says whether it was made.
    void invoiceReceipt(const DocDetail &receipt, const QList<Payment> &chosen,
                        std::function<void(QString newId)> open, std::function<void(bool made)> ended = {});

    // An action that makes a draft is running for the row.
    bool drafting(const QString &action, const QString &docId) const;

private:
    void failed(std::exception_ptr failure);

    QSet<QString> running; // "<action>:<document id>"
};
