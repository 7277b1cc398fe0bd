/*
 * One macro list is expanded twice by the preprocessor: first into a named compile-time constant
 * for each row, then into an array of pointers to those same constants. Callers pass a constant by
 * name and a walk over the table reads the array, so the two cannot drift apart. The caller's
 * choice of row matters because method and path do not identify one: linkPlan and linkDocuments
 * share both, and a PUT to /api/rentals/switch also fits the pattern of updateRental. Inside the
 * list, group headings must be block comments, since a double-slash comment would run on through
 * the backslashes and swallow the rows below.
 */
#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/WriteRow.h"

// The table of the program's writes: every request that changes something on the
// server, one row each (Core/data/WriteRow.h says what the columns mean). The area
// clients name a row with every write (Http::post(Writes::createItem, …)), and the
// transport takes the row: it must match the request's method and path, it keys a
// keyed row's write by its content, and it tells a lost answer as the row says.
// A new endpoint is one row here and one recipe in the walk over the table
// (tests/core/data/api/tst_writes.cpp), which fails for a row without one.
//
//   name      the row's constant, Writes::<name>
//   method    POST, PUT or DELETE
//   path      the path without its query; "*" stands for one segment (an id)
//   retry     keyed: a repeat makes something new (a record, a document, a mail,
//               a file kept, a one-way step the server would refuse again);
//             harmless: a repeat leaves what the first made (a whole state set,
//               a delete, a step that has its way back, a reading, a preview)
//   told      unknown: a lost answer may have changed what a screen shows;
//             failure: nothing it makes lasts where a screen reads (a preview, a
//               file to download, a sign-in whose cookie never came)
//
// One endpoint may have two rows when its uses differ (a dry run and the real
// link; a report downloaded and one mailed); the table test refuses two rows
// alike in every column.
#define WRITE_TABLE(X) \
/*  name                      method  path                                           retry     told */ \
/* The account, its sign-in and its devices */ \
  X(login,                    POST,   "/api/auth/login",                             harmless, failure) \
  X(demoLogin,                POST,   "/api/auth/demo",                              harmless, failure) \
  X(googleExchange,           POST,   "/api/auth/google/exchange",                   harmless, failure) \
  X(appleExchange,            POST,   "/api/auth/apple/exchange",                    harmless, failure) \
  X(codeSend,                 POST,   "/api/auth/code",                              harmless, failure) \
  X(codeVerify,               POST,   "/api/auth/code/verify",                       harmless, failure) \
  X(verifyMfa,                POST,   "/api/auth/mfa",                               harmless, failure) \
  X(sendMfaEmail,             POST,   "/api/auth/mfa/email",                         harmless, failure) \
  X(stepUp,                   POST,   "/api/auth/step-up",                           harmless, failure) \
  X(trustDevice,              POST,   "/api/auth/trust",                             harmless, failure) \
  X(logout,                   POST,   "/api/auth/logout",                            harmless, failure) \
  X(forgetDevice,             POST,   "/api/auth/trusted/*/forget",                  harmless, unknown) \
  X(changeEmail,              POST,   "/api/account/email",                          harmless, unknown) \
  X(confirmEmailChange,       POST,   "/api/account/email/confirm",                  keyed,    unknown) \
  X(googleLinkExchange,       POST,   "/api/account/google/exchange",                keyed,    unknown) \
  X(removeGoogleLink,         POST,   "/api/account/google/remove",                  harmless, unknown) \
  X(smsEnroll,                POST,   "/api/mfa/sms",                                harmless, unknown) \
  X(smsConfirm,               POST,   "/api/mfa/sms/confirm",                        keyed,    unknown) \
  X(removeSmsFactor,          POST,   "/api/mfa/sms/remove",                         harmless, unknown) \
  X(changePassword,           POST,   "/api/auth/password",                          harmless, unknown) \
  X(sendPasswordCode,         POST,   "/api/auth/password/code",                     harmless, unknown) \
  X(checkPasswordCode,        POST,   "/api/auth/password/code/check",               harmless, failure) \
  X(revokeOthers,             POST,   "/api/session/devices/revoke",                 harmless, unknown) \
  X(setTheme,                 PUT,    "/api/me/theme",                               harmless, unknown) \
  X(setLang,                  PUT,    "/api/me/lang",                                harmless, unknown) \
/* Businesses, their names, their members */ \
  X(selectBusiness,           POST,   "/api/session/business",                       harmless, unknown) \
  X(activateBusiness,         POST,   "/api/businesses/*/activate",                  harmless, unknown) \
  X(starterBusiness,          POST,   "/api/businesses/starter",                     keyed,    unknown) \
  X(createBusiness,           POST,   "/api/businesses",                             keyed,    unknown) \
  X(updateBusiness,           PUT,    "/api/business",                               harmless, unknown) \
  X(setupBusiness,            PUT,    "/api/business/setup",                         harmless, unknown) \
  X(setLicensedFrom,          PUT,    "/api/business/licensed",                      harmless, unknown) \
  X(setSampleOff,             PUT,    "/api/business/sample",                        harmless, unknown) \
  X(deactivateBusiness,       POST,   "/api/business/deactivate",                    harmless, unknown) \
  X(createBrand,              POST,   "/api/business/names",                         keyed,    unknown) \
  X(updateBrand,              PUT,    "/api/business/names/*",                       harmless, unknown) \
  X(deleteBrand,              DELETE, "/api/business/names/*",                       harmless, unknown) \
  X(restoreBrand,             POST,   "/api/business/names/*/restore",               harmless, unknown) \
  X(putBrandLogo,             PUT,    "/api/business/names/*/logo",                  harmless, unknown) \
  X(inviteMember,             POST,   "/api/members/invite",                         keyed,    unknown) \
  X(removeMember,             DELETE, "/api/members/*",                              harmless, unknown) \
  X(leaveBusiness,            POST,   "/api/members/leave",                          harmless, unknown) \
  X(cancelInvitation,         DELETE, "/api/invitations/*",                          harmless, unknown) \
  X(resendInvitation,         POST,   "/api/invitations/*/resend",                   keyed,    unknown) \
  X(acceptInvitation,         POST,   "/api/invitations/accept",                     keyed,    unknown) \
/* The program's own notices and the support view */ \
  X(supportViewAnswer,        POST,   "/api/support-view/*/answer",                  harmless, unknown) \
  X(supportViewStop,          POST,   "/api/support-view/*/stop",                    harmless, unknown) \
  X(pelvoNoticeClose,         POST,   "/api/pelvo-notices/*/close",                  harmless, unknown) \
  X(alertsSeen,               POST,   "/api/alerts/seen",                            harmless, unknown) \
  X(alertsOpened,             POST,   "/api/alerts/opened",                          harmless, unknown) \
/* Clients */ \
  X(createClient,             POST,   "/api/clients",                                keyed,    unknown) \
  X(updateClient,             PUT,    "/api/clients/*",                              harmless, unknown) \
  X(saveClientNotes,          PUT,    "/api/clients/*/notes",                        harmless, unknown) \
  X(saveClientBank,           PUT,    "/api/clients/*/bank",                         harmless, unknown) \
  X(archiveClient,            POST,   "/api/clients/*/archive",                      harmless, unknown) \
  X(activateClient,           POST,   "/api/clients/*/activate",                     harmless, unknown) \
  X(putClientLogo,            PUT,    "/api/clients/*/logo",                         harmless, unknown) \
  X(deleteClientLogo,         DELETE, "/api/clients/*/logo",                         harmless, unknown) \
  X(useClient,                POST,   "/api/clients/*/recent",                       harmless, unknown) \
  X(sendStatement,            POST,   "/api/clients/*/statement",                    keyed,    unknown) \
/* Items */ \
  X(createItem,               POST,   "/api/items",                                  keyed,    unknown) \
  X(updateItem,               PUT,    "/api/items/*",                                harmless, unknown) \
  X(deleteItem,               DELETE, "/api/items/*",                                harmless, unknown) \
  X(addItems,                 POST,   "/api/items/bulk",                             keyed,    unknown) \
  X(suggestItems,             POST,   "/api/items/suggest",                          harmless, failure) \
  X(itemsFromInvoice,         POST,   "/api/items/from-invoice",                     keyed,    unknown) \
/* Documents: drafts, issue, links, sending, receipts, numbering */ \
  X(createDocument,           POST,   "/api/documents",                              keyed,    unknown) \
  X(creditDraft,              POST,   "/api/documents/credit",                       keyed,    unknown) \
  X(replaceDocument,          PUT,    "/api/documents/*",                            harmless, unknown) \
  X(deleteDocument,           DELETE, "/api/documents/*",                            harmless, unknown) \
  X(saveDraftState,           PUT,    "/api/documents/*/draft-state",                harmless, unknown) \
  X(issueDocument,            POST,   "/api/documents/*/issue",                      keyed,    unknown) \
  X(allocate,                 POST,   "/api/documents/*/allocate",                   keyed,    unknown) \
  X(cancelDocument,           POST,   "/api/documents/*/cancel",                     keyed,    unknown) \
  X(linkPlan,                 POST,   "/api/documents/link",                         harmless, failure) \
  X(linkDocuments,            POST,   "/api/documents/link",                         harmless, unknown) \
  X(unlinkDocuments,          DELETE, "/api/documents/*/links/*",                    harmless, unknown) \
  X(shareLink,                POST,   "/api/documents/*/share",                      harmless, unknown) \
  X(shared,                   POST,   "/api/documents/*/shared",                     harmless, unknown) \
  X(sendDocument,             POST,   "/api/documents/*/send",                       keyed,    unknown) \
  X(quoteDecision,            POST,   "/api/documents/*/quote-decision",             harmless, unknown) \
  X(draftFillLink,            POST,   "/api/documents/*/fill-link",                  harmless, unknown) \
  X(donationReport,           POST,   "/api/documents/*/donation-report",            keyed,    unknown) \
  X(donationCancel,           POST,   "/api/documents/*/donation-cancel",            keyed,    unknown) \
  X(voidReceipt,              POST,   "/api/documents/*/void-receipt",               keyed,    unknown) \
  X(minusReceipt,             POST,   "/api/documents/*/minus-receipt",              keyed,    unknown) \
  X(previewPdf,               POST,   "/api/documents/*/preview-pdf",                harmless, failure) \
  X(practicePdf,              POST,   "/api/documents/practice/pdf",                 harmless, failure) \
  X(documentPdf,              POST,   "/api/documents/*/pdf",                        harmless, failure) \
  X(viewPdf,                  POST,   "/api/documents/*/view-pdf",                   harmless, failure) \
  X(setNumbering,             PUT,    "/api/numbering/*",                            harmless, unknown) \
/* The documents' design */ \
  X(updateDesign,             PUT,    "/api/design",                                 harmless, unknown) \
  X(designSample,             POST,   "/api/design/sample",                          harmless, failure) \
  X(suggestSlogans,           POST,   "/api/design/slogans",                         harmless, failure) \
  X(putDesignImage,           PUT,    "/api/design/*",                               harmless, unknown) \
  X(deleteDesignImage,        DELETE, "/api/design/*",                               harmless, unknown) \
  X(putDocText,               PUT,    "/api/design/texts/*",                         harmless, unknown) \
/* Expenses, their categories and their intake */ \
  X(createExpense,            POST,   "/api/expenses",                               keyed,    unknown) \
  X(updateExpense,            PUT,    "/api/expenses/*",                             harmless, unknown) \
  X(deleteExpense,            DELETE, "/api/expenses/*",                             harmless, unknown) \
  X(createExpenseCategory,    POST,   "/api/expense-categories",                     keyed,    unknown) \
  X(updateExpenseCategory,    PUT,    "/api/expense-categories/*",                   harmless, unknown) \
  X(deleteExpenseCategory,    DELETE, "/api/expense-categories/*",                   harmless, unknown) \
  X(readExpense,              POST,   "/api/expenses/read",                          harmless, failure) \
  X(readMore,                 POST,   "/api/expense-uploads/*/read",                 harmless, failure) \
  X(addExpensePage,           POST,   "/api/expense-uploads/*/add-page",             keyed,    unknown) \
  X(joinUploads,              POST,   "/api/expense-uploads/join",                   keyed,    unknown) \
  X(joinMailItems,            POST,   "/api/expenses/mail/join",                     keyed,    unknown) \
  X(deleteMailItem,           DELETE, "/api/expenses/mail/*",                        harmless, unknown) \
  X(shareFile,                POST,   "/api/expenses/share",                         keyed,    unknown) \
  X(unlinkWa,                 DELETE, "/api/expenses/whatsapp/links/*",              harmless, unknown) \
  X(replaceMailbox,           POST,   "/api/expenses/mailbox/replace",               harmless, unknown) \
  X(replaceWa,                POST,   "/api/expenses/whatsapp/replace",              harmless, unknown) \
/* Payroll */ \
  X(payrollCheck,             POST,   "/api/payroll/check",                          harmless, failure) \
  X(payrollUpload,            POST,   "/api/payroll/uploads",                        keyed,    unknown) \
  X(payrollAddFiles,          POST,   "/api/payroll/*/files",                        keyed,    unknown) \
  X(payrollPaid,              PUT,    "/api/payroll/*/102",                          harmless, unknown) \
  X(payrollSave,              PUT,    "/api/payroll/*",                              harmless, unknown) \
  X(payrollDelete,            DELETE, "/api/payroll/*",                              harmless, unknown) \
  X(payrollFileDelete,        DELETE, "/api/payroll/files/*",                        harmless, unknown) \
/* Reports, exports and the year's end */ \
  X(reportFile,               POST,   "/api/reports/file/*",                         harmless, failure) \
  X(mailReport,               POST,   "/api/reports/file/*",                         keyed,    unknown) \
  X(updateReportSettings,     PUT,    "/api/report-settings",                        harmless, unknown) \
  X(lockVatPeriod,            POST,   "/api/reports/vat/lock",                       harmless, unknown) \
  X(unlockVatPeriod,          DELETE, "/api/reports/vat/lock",                       harmless, unknown) \
  X(exportOpenFormat,         POST,   "/api/export/openformat",                      harmless, failure) \
  X(sendOpenFormat,           POST,   "/api/export/openformat/send",                 keyed,    unknown) \
  X(yearEndSettings,          PUT,    "/api/year-end/settings",                      harmless, unknown) \
  X(yearEnd6111,              POST,   "/api/year-end/6111",                          harmless, failure) \
  X(yearEndPackage,           POST,   "/api/year-end/package",                       harmless, failure) \
/* The accountant's files */ \
  X(accountantSettings,       PUT,    "/api/accountant/mine/*",                      harmless, unknown) \
  X(accountantDownload,              POST,   "/api/accountant/files/*/file/*",              harmless, failure) \
  X(accountantZip,                   POST,   "/api/accountant/zip",                         harmless, failure) \
  X(accountantRemind,                POST,   "/api/accountant/files/*/remind",              keyed,    unknown) \
  X(accountantInviteClient,          POST,   "/api/accountant/clients/invite",              keyed,    unknown) \
/* The books */ \
  X(bookStart,                POST,   "/api/books/start",                            keyed,    unknown) \
  X(bookOpening,              POST,   "/api/books/opening",                          harmless, unknown) \
  X(bookAddAccount,           POST,   "/api/books/accounts",                         keyed,    unknown) \
  X(bookPost,                 POST,   "/api/books/entries",                          keyed,    unknown) \
  X(bookReverse,              POST,   "/api/books/entries/*/reverse",                keyed,    unknown) \
  X(bookBankBook,             POST,   "/api/books/bank/*",                           harmless, unknown) \
  X(bookUnbank,               DELETE, "/api/books/bank/*",                           harmless, unknown) \
  X(bookClose,                POST,   "/api/books/close",                            harmless, unknown) \
/* The bank */ \
  X(bankImport,               POST,   "/api/bank/import",                            keyed,    unknown) \
  X(removeBankDevice,         DELETE, "/api/bank/devices/*",                         harmless, unknown) \
  X(updateBankTx,             POST,   "/api/bank/transactions/*",                    harmless, unknown) \
  X(rememberPayer,            PUT,    "/api/bank/payers",                            harmless, unknown) \
/* Imports from other systems */ \
  X(importUpload,             POST,   "/api/import/upload",                          keyed,    unknown) \
  X(importUploadStart,        POST,   "/api/import/upload/start",                    keyed,    unknown) \
  X(importUploadResume,       POST,   "/api/import/*/upload/resume",                 harmless, unknown) \
  X(importUploadDone,         POST,   "/api/import/*/upload/done",                   harmless, unknown) \
  X(importConnect,            POST,   "/api/import/connect",                         keyed,    unknown) \
  X(importStep,               POST,   "/api/import/*/step",                          harmless, unknown) \
  X(importCancel,             POST,   "/api/import/*/cancel",                        harmless, unknown) \
  X(importCommit,             POST,   "/api/import/*/commit",                        harmless, unknown) \
  X(importCommitStep,         POST,   "/api/import/*/commit/step",                   harmless, unknown) \
  X(importUndo,               POST,   "/api/import/*/undo",                          harmless, unknown) \
  X(importSetReports,         POST,   "/api/import/*/reports",                       harmless, unknown) \
  X(importAuto,               POST,   "/api/import/auto",                            harmless, unknown) \
  X(importBackupAgain,        POST,   "/api/import/backups/*/import",                keyed,    unknown) \
  X(deleteImportBackup,       DELETE, "/api/import/backups/*",                       harmless, unknown) \
/* Outside connections: Drive, the tax authority, stores, keys */ \
  X(driveConnect,             POST,   "/api/drive/connect",                          harmless, unknown) \
  X(driveDisconnect,          POST,   "/api/drive/disconnect",                       harmless, unknown) \
  X(drivePickStart,           POST,   "/api/drive/pick/start",                       harmless, unknown) \
  X(driveFolderReset,         DELETE, "/api/drive/folder",                           harmless, unknown) \
  X(driveSync,                POST,   "/api/drive/sync",                             harmless, unknown) \
  X(driveReport,              POST,   "/api/drive/reports",                          keyed,    unknown) \
  X(itaConnect,               POST,   "/api/ita/connect",                            harmless, unknown) \
  X(itaDisconnect,            POST,   "/api/ita/disconnect",                         harmless, unknown) \
  X(itaCheck,                 POST,   "/api/ita/check",                              harmless, failure) \
  X(itaVerify,                POST,   "/api/ita/verify",                             harmless, unknown) \
  X(shopifyUnlink,            DELETE, "/api/shopify/shops/*",                        harmless, unknown) \
  X(shopifyOptions,           PUT,    "/api/shopify/shops/*",                        harmless, unknown) \
  X(shopifyRetry,             POST,   "/api/shopify/orders/*/retry",                 keyed,    unknown) \
  X(wixUnlink,                DELETE, "/api/wix/sites/*",                            harmless, unknown) \
  X(wixOptions,               PUT,    "/api/wix/sites/*",                            harmless, unknown) \
  X(wixRetry,                 POST,   "/api/wix/orders/*/retry",                     keyed,    unknown) \
  X(wooConnect,               POST,   "/api/woo/connect",                            harmless, unknown) \
  X(wooUnlink,                DELETE, "/api/woo/stores/*",                           harmless, unknown) \
  X(wooOptions,               PUT,    "/api/woo/stores/*",                           harmless, unknown) \
  X(wooRetry,                 POST,   "/api/woo/orders/*/retry",                     keyed,    unknown) \
  X(createApiKey,             POST,   "/api/api-keys",                               keyed,    unknown) \
  X(revokeApiKey,             DELETE, "/api/api-keys/*",                             harmless, unknown) \
  X(aiSetIssue,               PUT,    "/api/ai/connections/*",                       harmless, unknown) \
  X(aiDisconnect,             DELETE, "/api/ai/connections/*",                       harmless, unknown) \
/* Rentals: leases, buildings, cheques and charges */ \
  X(createRental,             POST,   "/api/rentals",                                keyed,    unknown) \
  X(updateRental,             PUT,    "/api/rentals/*",                              harmless, unknown) \
  X(setRentalSwitch,          PUT,    "/api/rentals/switch",                         harmless, unknown) \
  X(closeRentalOffer,         POST,   "/api/rentals/offer/close",                    harmless, unknown) \
  X(deleteRentalDraft,        DELETE, "/api/rentals/drafts/*",                       harmless, unknown) \
  X(rentStep,                 POST,   "/api/rentals/*/rent",                         harmless, unknown) \
  X(markRentalMonth,          PUT,    "/api/rentals/*/months/*/mark",                harmless, unknown) \
  X(endRental,                POST,   "/api/rentals/*/end",                          harmless, unknown) \
  X(renewRental,              POST,   "/api/rentals/*/renew",                        keyed,    unknown) \
  X(setRentalDocMonth,        PUT,    "/api/rentals/doc/*/month",                    harmless, unknown) \
  X(addRentalFile,            POST,   "/api/rentals/*/files",                        keyed,    unknown) \
  X(rentalFileDelete,         DELETE, "/api/rentals/files/*",                        harmless, unknown) \
  X(newRentalBuilding,        POST,   "/api/rentals/buildings",                      keyed,    unknown) \
  X(makeBuilding,             POST,   "/api/rentals/*/building",                     keyed,    unknown) \
  X(addUnit,                  POST,   "/api/rentals/buildings/*/units",              keyed,    unknown) \
  X(updateUnit,               PUT,    "/api/rentals/units/*",                        harmless, unknown) \
  X(deleteRentalUnit,         DELETE, "/api/rentals/units/*",                        harmless, unknown) \
  X(readChecks,               POST,   "/api/rentals/checks/read",                    harmless, failure) \
  X(addChecks,                POST,   "/api/rentals/*/checks",                       keyed,    unknown) \
  X(editCheck,                PUT,    "/api/rentals/checks/*",                       harmless, unknown) \
  X(deleteCheck,              DELETE, "/api/rentals/checks/*",                       harmless, unknown) \
  X(createChecksReceipt,      POST,   "/api/rentals/*/checks/receipt",               keyed,    unknown) \
  X(depositCheck,             POST,   "/api/rentals/checks/*/deposit",               harmless, unknown) \
  X(returnCheck,              POST,   "/api/rentals/checks/*/return",                harmless, unknown) \
  X(undoCheck,                POST,   "/api/rentals/checks/*/undo",                  harmless, unknown) \
  X(minusCheck,               POST,   "/api/rentals/checks/*/minus-receipt",         keyed,    unknown) \
  X(readBill,                 POST,   "/api/rentals/charges/read",                   harmless, failure) \
  X(addCharge,                POST,   "/api/rentals/*/charges",                      keyed,    unknown) \
  X(stopCharge,               POST,   "/api/rentals/charges/*/stop",                 harmless, unknown) \
  X(deleteCharge,             DELETE, "/api/rentals/charges/*",                      harmless, unknown) \
/* Cases: the case, its files, time, costs, bills and client money */ \
  X(createCase,               POST,   "/api/cases",                                  keyed,    unknown) \
  X(updateCase,               PUT,    "/api/cases/*",                                harmless, unknown) \
  X(closeCase,                POST,   "/api/cases/*/close",                          harmless, unknown) \
  X(closeCaseOffer,           POST,   "/api/cases/offer/close",                      harmless, unknown) \
  X(setCaseSwitch,            PUT,    "/api/cases/switch",                           harmless, unknown) \
  X(caseLinkUntil,            POST,   "/api/cases/*/link",                           harmless, unknown) \
  X(caseLinksOff,             DELETE, "/api/cases/*/link",                           harmless, unknown) \
  X(caseFileUpload,           POST,   "/api/cases/*/files",                          keyed,    unknown) \
  X(caseFileDelete,           DELETE, "/api/case-files/*",                           harmless, unknown) \
  X(caseTimerStart,           POST,   "/api/cases/*/timer",                          harmless, unknown) \
  X(caseTimerStop,            POST,   "/api/case-timer/stop",                        harmless, unknown) \
  X(caseTimerKeep,            POST,   "/api/case-timer/keep",                        harmless, unknown) \
  X(caseTime,                 POST,   "/api/cases/*/time",                           keyed,    unknown) \
  X(caseTimeDelete,           DELETE, "/api/case-time/*",                            harmless, unknown) \
  X(caseCost,                 POST,   "/api/cases/*/expenses",                       keyed,    unknown) \
  X(caseCostDelete,           DELETE, "/api/case-expenses/*",                        harmless, unknown) \
  X(caseReach,                POST,   "/api/case-milestones/*/reach",                keyed,    unknown) \
  X(caseBill,                 POST,   "/api/cases/*/bill",                           keyed,    unknown) \
  X(caseTrust,                POST,   "/api/cases/*/trust",                          keyed,    unknown) \
  X(caseTrustDelete,          DELETE, "/api/case-trust/*",                           harmless, unknown) \
  X(caseTrustReverse,         POST,   "/api/case-trust/*/reverse",                   keyed,    unknown) \
  X(caseTrustAccount,         PUT,    "/api/cases/trust-account",                    harmless, unknown) \
  X(caseTrustCheck,           POST,   "/api/cases/trust-check",                      harmless, unknown) \
  X(caseSettle,               POST,   "/api/cases/*/settle",                         keyed,    unknown)

namespace Writes {

// Turns a row into a constant: X(createItem, POST, "/api/items", keyed, unknown) becomes WriteRow
// createItem{"createItem", "POST", u"/api/items", WriteRow::Retry::keyed,
// WriteRow::Told::unknown}. The values are positional, so their order must follow the members of
// WriteRow. The empty u"" joins the plain path literal and makes the whole of it UTF-16, which
// lets the table hold ordinary strings. Stringizing takes the method as it is written, so DELETE
// stays that word even where a platform header defines a macro of the same name. Being inline, a
// constant is one object with one address in every source file that includes this header.
#define WRITE_ROW(name, method, path, retry, told) \
    inline constexpr WriteRow name{#name, #method, u"" path, WriteRow::Retry::retry, WriteRow::Told::told};
// This expansion has to come before ALL, which takes the addresses of the constants declared here.
// The compiler checks part of the table on the way: two rows with one name are a redefinition, and
// a retry or told word that is no enumerator of WriteRow does not build. A wrong path or a wrong
// choice between valid words does compile. The row macro ends in a semicolon because the list puts
// nothing between rows; the second one ends in a comma for the same reason, and the array accepts
// the trailing comma. The #undef between them is needed, as the same macro name gets a different
// body.
WRITE_TABLE(WRITE_ROW)
#undef WRITE_ROW

// Every row, in the table's order.
#define WRITE_ROW(name, method, path, retry, told) &name,
inline constexpr const WriteRow *ALL[] = {WRITE_TABLE(WRITE_ROW)};
#undef WRITE_ROW

} // namespace Writes
