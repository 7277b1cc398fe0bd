#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct CaseConflict;
struct CaseFile;
struct CaseInput;
struct CaseLink;
struct CaseReply;
struct CaseSuggest;
struct CaseSwitch;
struct CaseTimer;
struct CasesPage;
struct Lawyer;
struct TrustAccount;
struct TrustBook;

// The lawyers' area: cases, their time, costs and bills, the client money held in
// trust. Writes under "/api/cases" forget the answers under "/api/cases" and
// "/api/documents"; those under "/api/case-files" only their own.
class CasesApi : public ApiArea, public ApiPeeks<CasesApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Legal cases (Core/data/api/ApiCases.cpp) ----

    Task<CasesPage> cases(); // (Core/data/api/ApiFeatureStates.cpp)
    Task<QList<CaseSuggest>> caseSuggest();
    // One case with the running timer; fails with 404 for a case the server does not know.
    Task<CaseReply> legalCase(QString id);
    Task<CaseReply> createCase(CaseInput form);
    Task<CaseReply> updateCase(QString id, CaseInput form);
    Task<CaseReply> closeCase(QString id, bool undo);
    Task<CaseSwitch> caseSwitchOffer();
    Task<void> closeCaseOffer();
    Task<bool> setCaseSwitch(bool on);
    // lcase: the case being edited, "" for a new one.
    Task<QList<CaseConflict>> caseConflicts(QString client, QString opposing, QString opposingId,
                                            QString lcase);
    Task<QList<Lawyer>> caseLawyers();
    Task<std::optional<QByteArray>> caseFile(QString id);
    Task<void> caseFileDelete(QString id);
    Task<CaseLink> caseLinkUntil(QString id);
    Task<CaseReply> caseLinksOff(QString id);

    // ---- Case time, costs and bills (Core/data/api/ApiCaseWork.cpp) ----

    Task<CaseReply> caseTimerStart(QString caseId);
    Task<CaseReply> caseTimerStop();
    Task<CaseReply> caseTimerStopAt(QString stoppedAt); // a time of day as typed: "10:30"
    Task<std::optional<CaseTimer>> caseTimerKeep();
    Task<CaseReply> caseTimeDelete(QString id);
    Task<CaseReply> caseCost(QString caseId, JObj body);
    Task<CaseReply> caseCostDelete(QString id);
    Task<CaseReply> caseReach(QString milestoneId);
    Task<CaseReply> caseBill(QString caseId, JObj body);
    // Hours recorded by hand on a case.
    Task<CaseReply> caseTime(QString caseId, JObj body);
    // A file sent as it is (raw body) to a case, under a cost when expenseId is
    // given, under a role when one is given ("agreement": the signed fee
    // agreement); answers the stored file.
    Task<CaseFile> caseFileUpload(QString caseId, QString name, QString expenseId, QString contentType,
                                  QByteArray bytes, QString role = QString());

    // ---- Client money held in trust (Core/data/api/ApiTrust.cpp) ----

    Task<CaseReply> caseTrust(QString caseId, JObj body);
    Task<CaseReply> caseTrustDelete(QString id);
    Task<CaseReply> caseTrustReverse(QString id, QString reason);
    Task<std::optional<QByteArray>> caseTrustAck(QString id);
    Task<std::optional<QByteArray>> caseTrustStatement(QString caseId);
    Task<std::optional<TrustAccount>> caseTrustAccount(QString bank, QString branch, QString account);
    Task<TrustBook> caseTrustCheck(QString month, QString bankBalance);
    // The compensation settlement of the case on its signed agreement (the
    // agreement file's id): the server settles from its own figures, and the body
    // names what they stand on, so that a settlement on another agreement is
    // another write, never a repeat of the first.
    Task<CaseReply> caseSettle(QString caseId, QString agreementId);
};
