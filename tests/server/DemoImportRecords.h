#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What one import run finds in the other program's backup and writes into the
// business, made once per run and the same on every start of the demo: the
// source's clients (those the business already has matched, not doubled), its
// tax invoices, receipts and credit notes over the two years that end the day
// before `last`, each numbered in its source's series and marked as imported,
// its expenses, and its catalogue items (an item the business already has by name
// matched, not doubled). What an earlier import of the same source already brought
// (a document of the same source reference, an expense of the same supplier,
// reference and day) is a duplicate and not written again. The review counts these records, the commit writes them and
// the undo takes exactly them out again.
struct DemoImportRecords
{
    // What the business holds when the run reads its backup.
    struct Here
    {
        QString business;
        QString run;    // the run's id: the records' ids carry it
        QString source; // the source key the documents' marks name
        QList<QJsonObject> clients;
        QList<QJsonObject> documents;
        QList<QJsonObject> expenses;
        QList<QJsonObject> items; // the catalogue's
        QDate last; // the day the imported history ends
    };
    static DemoImportRecords read(const Here &here);

    QList<QJsonObject> documents; // those written, newest first
    QList<QJsonObject> clients;   // the new clients, in the source's order
    QList<QJsonObject> expenses;  // oldest first
    int clientsMatched = 0;       // the source's clients the business already has
    int documentsSkipped = 0;     // their number is already taken here by another document
    int documentsDuplicate = 0;   // an earlier import brought them already
    int expensesDuplicate = 0;
    QJsonArray problems;          // the skipped documents
    QList<QJsonObject> items;     // the new catalogue items, in the source's order
    int itemsMatched = 0;         // the source's items the business already has
    int originals = 0;            // documents that come with their original file

    int clientsFound() const { return int(clients.size()) + clientsMatched; }
    int itemsFound() const { return int(items.size()) + itemsMatched; }
    int documentsFound() const { return int(documents.size()) + documentsSkipped + documentsDuplicate; }
    int expensesFound() const { return int(expenses.size()) + expensesDuplicate; }
    // The review's documents by type: how many are written, their first and last
    // dates, lowest and highest numbers and their total; the source's price lists,
    // which bring nothing, as a type with none.
    QJsonArray byType() const;
};
