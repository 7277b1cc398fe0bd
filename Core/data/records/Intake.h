#pragma once

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/ReceiptRead.h"

#include <QList>
#include <QString>

#include <optional>

// Expenses that arrive by e-mail (each business has an intake address) and by
// WhatsApp (phones linked to the service number): the state of the mailbox and
// of the WhatsApp box, and the received messages with their documents. Read
// only; nothing here is sent back.

// A pending Gmail forwarding confirmation.
struct MailboxGmail
{
    QString code; // the code Gmail sent to the intake address
    QString from; // the Gmail account that asked to forward

    friend bool operator==(const MailboxGmail &, const MailboxGmail &) = default;
};
size_t qHash(const MailboxGmail &g, size_t seed = 0) noexcept;

// The business's expense mailbox.
struct Mailbox
{
    bool available = false;
    QString address;
    std::optional<MailboxGmail> gmail; // only with a non-empty code
    qint64 overCap = 0;                // messages today beyond the daily limit, left unread
    qint64 dailyMax = 200;
    qint64 toCheck = 0; // saved as expenses, to be reviewed
    qint64 waiting = 0; // waiting to be completed
    bool whatsapp = false;
    QString waitingAt;   // time stamp of the latest waiting document
    QString waitingSeen; // time stamp up to which the user has seen them

    static Mailbox of(const JObj &o);

    // Documents are waiting that arrived after the user last looked.
    bool waitingUnseen() const;

    friend bool operator==(const Mailbox &, const Mailbox &) = default;
};
size_t qHash(const Mailbox &m, size_t seed = 0) noexcept;

// The file a received document came in.
struct MailFile
{
    QString name;
    QString type; // media type
    qint64 size = 0;
    qint64 pages = 1;

    friend bool operator==(const MailFile &, const MailFile &) = default;
};
size_t qHash(const MailFile &f, size_t seed = 0) noexcept;

// One received document: pages pageFrom..pageTo of its file. Identified by id.
struct MailItem
{
    QString id;
    QString state; // "saved" once saved as an expense
    std::optional<Expense> expense;
    std::optional<ReceiptDoc> doc;
    QString upload;
    qint64 pageFrom = 0;
    qint64 pageTo = 0;
    std::optional<MailFile> file;

    static MailItem of(const JObj &o);

    // The source file for the expense editor, cut to the item's pages when they
    // are a proper part of the file; none without a file or an upload.
    std::optional<ReceiptSrc> src() const;

    friend bool operator==(const MailItem &, const MailItem &) = default;
};
size_t qHash(const MailItem &i, size_t seed = 0) noexcept;

// One received message with its documents. Identified by id.
struct MailGroup
{
    QString id;
    QString subject;
    QString from;
    QString receivedAt;
    QList<MailItem> items;
    QString channel = QStringLiteral("mail"); // "mail", "whatsapp" or "share"

    static MailGroup of(const JObj &o);

    friend bool operator==(const MailGroup &, const MailGroup &) = default;
};
size_t qHash(const MailGroup &g, size_t seed = 0) noexcept;

// A phone linked to the WhatsApp box. Identified by phone.
struct WaLink
{
    QString phone;
    QString shown;
    QString name;
    QString at;
    bool mine = false;

    friend bool operator==(const WaLink &, const WaLink &) = default;
};
size_t qHash(const WaLink &l, size_t seed = 0) noexcept;

// The WhatsApp intake box.
struct WaBox
{
    bool available = false;
    QString number;
    QString numberShown;
    QString code; // the business's connection code
    QString text; // the ready-made message that links a phone
    QString link;
    QList<WaLink> links;
    bool mine = false; // the signed-in user's phone is linked

    static WaBox of(const JObj &o);

    friend bool operator==(const WaBox &, const WaBox &) = default;
};
size_t qHash(const WaBox &b, size_t seed = 0) noexcept;

// "חשבונית אחת שהתקבלה" for one document, else the count and
// " חשבוניות שהתקבלו"; untranslated.
QString mailTitle(qint64 saved, qint64 waiting);

// What was saved and what waits, each piece translated, joined by " · ".
QString mailSummary(qint64 saved, qint64 waiting);

// When a message arrived, seen in Israel: "היום 00:30", "אתמול 23:10", else
// the short date; "" for a stamp that does not read.
QString mailWhen(const QString &stamp, const LocalDate &now);
