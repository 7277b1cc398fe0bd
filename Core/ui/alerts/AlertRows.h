#pragma once

#include "Core/data/api/DocRecords.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;
struct Doc;

// One row of the alerts panel, worked out from the application model's state and
// the business's documents: what it shows (translated texts, the icon and tone by
// name), whether it reads as unopened, the key it is recorded under when opened
// and where a click leads. The view maps icon and tone to drawing and `go` to a
// screen; it decides nothing else.
struct AlertRow
{
    enum class Source : quint8 { notice, ita, vat, mail, storeOrder, ship, lawCase, rentCheck, rentOther, suggested };
    enum class Icon : quint8 { bell, lock, share, opened, quoteNo, quoteYes, mailBack, clock, suggestDoc };
    enum class Tone : quint8 { accent, positive, warning, danger };
    // Where a click leads. rental opens the lease on the client page at `section`;
    // vat the VAT report; addon the add-on page named by `id`.
    enum class Go : quint8 { none, settings, received, doc, editor, cases, lawCase, rental, vat, addon };
    // The renewal button of a lease-end row.
    enum class Renew : quint8 { none, blue, grey };

    Source source = Source::notice;
    Icon icon = Icon::bell;
    Tone tone = Tone::accent;
    QString title; // translated and filled
    QString sub;   // shown as given; empty: no sub-line
    bool unread = false;
    // The item recorded as opened by a click (notices, sent-document events and
    // suggestions); none for the others.
    std::optional<OpenedAlert> opens;
    Go go = Go::none;
    QString id;      // of the document, case or rental; the add-on's kind
    QString section; // rental: "checks", "contract" or "" (the rent tab)
    Renew renew = Renew::none;

    // Notices only: the id, the button's label and link.
    QString noticeId;
    QString button;
    QString buttonUrl;

    friend bool operator==(const AlertRow &, const AlertRow &) = default;
};

namespace AlertRows {

// A part of an alert key: ASCII letters, digits, "-", "." and "_" stay, every
// other character (each UTF-16 code unit outside ASCII too) becomes "_"; cut to 80
// characters; "_" for an empty text.
QString keySafe(const QString &text);

// Every row of the panel, section by section (notices, the tax authority's
// connection, the VAT reminder, received invoices, store orders that got no
// document, sent-document events, case alerts, rental cheques, other rental
// alerts, suggested documents), for the documents given and `now` in milliseconds
// since 1970. Whatever the side bar's unseen count counts has its row here.
QList<AlertRow> rows(const AppModel &app, const QList<Doc> &docs, qint64 now);

// The opening items of the rows that read as unopened, in order.
QList<OpenedAlert> unread(const QList<AlertRow> &rows);

} // namespace AlertRows
