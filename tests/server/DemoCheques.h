#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's cheque pictures, remembered payers and bank backup imports, for the
// first business:
//
//   GET  /api/bank/cheques/<id>/image   a drawn cheque (PNG) for every cheque that
//                                       has a picture (the bank's list says which)
//   PUT  /api/bank/payers               remembers a payer's name for a client; the
//                                       transactions' suggestions then say "remembered"
//   POST /api/bank/import               each archive answered with its counts: new
//                                       transactions and cheques, nothing new for a
//                                       file name sent before, and every third import
//                                       with a problem in its second account
//   GET  /bank-hapoalim.js              the bookmark's export script
class DemoCheques
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    // `payers` is the bank part's map of remembered payer names to client ids.
    void install(TestServer &server, BusinessOf businessOf, QString business, QHash<QString, QString> &payers);

    // A PNG of a cheque, drawn without a GUI library.
    static QByteArray chequePng(const QString &id);

private:
    ScriptedReply image(const RecordedRequest &request) const;
    ScriptedReply remember(const RecordedRequest &request);
    ScriptedReply import(const RecordedRequest &request);

    BusinessOf businessOf;
    QString business;
    QHash<QString, QString> *payers = nullptr;
    QSet<QString> seen;
    int imports = 0;
};
