#pragma once

#include "Core/Json.h"
#include "Core/data/records/Doc.h"

#include <QString>

#include <optional>

// The small records of the document operations: alert marks going up, and the
// answers of issuing and sharing a document.

// One page of a document list: its documents, whether older ones follow, and the
// cursor that asks for them (olderDocuments). The list that shows the page keeps
// the cursor, so two lists never page each other.
struct DocPage
{
    QList<Doc> items;
    bool more = false;
    QString next;

    friend bool operator==(const DocPage &, const DocPage &) = default;
};

// A shipping alert the user has seen: the document it is about, its kind and time.
struct ShipMark
{
    QString id;
    QString kind;
    QString at;

    friend bool operator==(const ShipMark &, const ShipMark &) = default;
};

// An alert list the user opened: its key, and when (when the alert centre knows).
struct OpenedAlert
{
    QString key;
    std::optional<QString> at;

    friend bool operator==(const OpenedAlert &, const OpenedAlert &) = default;
};

// How sending a document by e-mail went.
struct EmailResult
{
    QString status;
    QString message;
    std::optional<QString> link; // only when the server sent a string

    static EmailResult of(const JObj &o);

    friend bool operator==(const EmailResult &, const EmailResult &) = default;
};

// How cancelling the document that a credit note replaces went.
struct BaseCancel
{
    bool cancelled = false;
    QString message;

    static BaseCancel of(const JObj &o);

    friend bool operator==(const BaseCancel &, const BaseCancel &) = default;
};

// The texts and links for passing a document on.
struct DocShare
{
    QString text;    // the message to send with the document's link
    QString url;     // the document's link
    QString payUrl;  // the link for paying online
    QString payText; // the message to send with the payment link

    static DocShare of(const JObj &o);

    friend bool operator==(const DocShare &, const DocShare &) = default;
};
