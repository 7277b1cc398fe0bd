#pragma once

#include "Core/data/records/DocDetail.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>
#include <memory>

class AppModel;
class MBtn;
class MField;
class MSwitch;

// The sheet that sends one document to its client: by e-mail (as a payment
// reminder with an optional note when the document is overdue), by a WhatsApp
// message carrying its public link, or by copying that link. The address starts
// as the client's e-mail on the document. One e-mail goes at a time; a refused
// address, a failure or an e-mail the server did not send keeps the sheet open
// with what was typed; a send whose answer was lost ends the sheet as sent when
// the document read again holds its e-mail, and is never mailed a second time
// with a corrected address (DocsStore::SendOpening). The sharing buttons each ask
// for the link and run apart from the e-mail.
class MSendSheet : public MSheet
{
    Q_OBJECT

public:
    MSendSheet(AppModel &app, const DocDetail &detail, std::function<void()> onClose, QWidget *layer);
    ~MSendSheet() override;

    void email();
    void link(bool whatsapp);
    // Told of every sending the server took (the document page shows it at once),
    // even after the sheet has gone.
    void setOnSent(std::function<void(const Delivery &)> handler) { onSent = std::move(handler); }
    // The document is open, payable and past its due (else issue) date.
    bool late() const;

    // For tests.
    MField *toField() const { return to; }
    MSwitch *reminderSwitch() const { return reminder; } // null unless late
    MField *messageField() const { return message; }     // null unless late
    MBtn *emailButton() const { return mailBtn; }
    MBtn *whatsappButton() const { return waBtn; }
    MBtn *copyButton() const { return copyBtn; }
    bool busy() const { return sending; }

private:
    void shared(const QString &id, bool whatsapp, const QString &phone, const DocsStore::ShareLink &share);
    void setBusy(bool busy);

    AppModel &app;
    const DocDetail detail;
    std::function<void()> closeSheet;
    std::function<void(const Delivery &)> onSent;
    // This opening's sends, kept between its presses (after a lost answer).
    std::shared_ptr<DocsStore::SendOpening> opening;
    bool sending = false;
    MField *to = nullptr;
    MSwitch *reminder = nullptr;
    MField *message = nullptr;
    QWidget *messageRow = nullptr;
    MBtn *mailBtn = nullptr;
    MBtn *waBtn = nullptr;
    MBtn *copyBtn = nullptr;
};
