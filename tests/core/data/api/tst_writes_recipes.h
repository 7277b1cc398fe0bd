/*
 * Binds rows of the table of writes to callables that take an ApiCore and a number, so the walk
 * can make a write, repeat it or make a changed one. The walk helpers deduce the client class from
 * a lambda's first parameter and wrap its task into one common type. The value helpers turn 0 or 1
 * into fixed texts, numbers, bytes, ids and records, so equal numbers give equal requests. The
 * area functions return lists of recipes, which recipes() joins once and hands out by reference.
 * Nothing is sent until a recipe's call runs, and each call may send one write only, because the
 * walk counts them.
 */
#pragma once

// The recipes of the walk over the table of writes (tst_writes.cpp): for every
// row, how its write is made through its area's client, with the first values or
// edited ones. A new row of the table is a new recipe here.

#include "core/data/api/ApiTestSupport.h"

#include "Core/LocalDate.h"
#include "Core/LocalFile.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/ImportApi.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/RentalBuildings.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/api/SupportApi.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/CaseInput.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/Reminders.h"
#include "Core/data/records/Reports.h"
#include "Core/data/records/Suggestions.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Everything here is the walk's own (tst_writes.cpp includes it, alone).
namespace {

// A row's write as the walk makes it: through its area's client, with the first
// values (0) or edited ones (1); what it answers is dropped.
using Maker = std::function<Task<QString>(ApiCore &, int)>;

// Ties a table row to the call that makes its write. The walk runs an editable recipe 16 times (4
// ways of losing the answer, with or without a restart, same or edited values) and one that is not
// editable 8 times.
struct Recipe
{
    // The address of the table's own object, not of a copy: everyRow looks up the pointers of
    // Writes::ALL among these, and a copied row would leave the real one reported as missing.
    const WriteRow *row;
    // Called with 0 for the first press, then with 0 or 1 for the next. Equal numbers must give
    // the same target and body, and 0 and 1 must differ in at least one of them, since the walk
    // compares both.
    Maker call;
    // When set, the test server answers the write with PDF bytes in place of the JSON answer; a
    // GET made along the way still gets {}.
    bool file = false;     // answered by a file
    bool editable = true;  // false: the write has no values of the user's, only the same write again
};

// Finds the client class that a recipe's lambda asks for. The primary template has no body, so a
// callable of another shape fails to compile instead of getting a wrong client.
template<class>
struct WalkArea;
// Matches the call operator of a plain lambda, which is const, and takes A from its first
// parameter: [](DocsApi &a, int v) gives DocsApi. A mutable or generic lambda does not fit.
template<class C, class R, class A>
struct WalkArea<R (C::*)(A &, int) const>
{
    using type = A;
};

// The row is kept by address and must outlive the recipe, so pass a row of Writes and not a
// temporary. Leaving out both flags means a JSON answer and values that can be edited.
template<class F>
Recipe walk(const WriteRow &row, F call, bool file = false, bool editable = true)
{
    using Area = typename WalkArea<decltype(&F::operator())>::type;
    // The client is looked up at each call, because the recipes live through the whole run while
    // every walked row has a Fixture and ApiCore of its own. finishedTask brings the area's own
    // result type to the Task<QString> that Maker needs. The lambda holds a copy of call, as it
    // outlives this function.
    return {&row, [call](ApiCore &api, int v) { return finishedTask(call(api.client<Area>(), v)); }, file, editable};
}

// A write answered by a file still has values to edit, so editable keeps its default and the
// recipe is walked with both the same and the edited values.
template<class F>
Recipe walkFile(const WriteRow &row, F call)
{
    return walk(row, call, true);
}

// A write with no values of the user's (a sign-out, a step of the session): the
// next press can only be the same write again.
template<class F>
Recipe walkAsIs(const WriteRow &row, F call)
{
    // The flags are file, then editable. With the second one false, walkEveryRow_data leaves out
    // the edited rows, so the lambda is never called with 1 and can ignore its number.
    return walk(row, call, false, false);
}

// The values of a write: the first (0) and the edited (1).
QString walkText(int v)
{
    // Both texts are outside ASCII, so a write that carries one also shows that its encoding comes
    // out the same on a repeat.
    return v ? QStringLiteral("ערוך") : QStringLiteral("ראשון");
}
// Callers use it as a number, as text or scaled: times 50 it gives rents of 5000 and 7500.
qint64 walkNumber(int v)
{
    return v ? 150 : 100;
}
// The two contents differ in length as well, 11 bytes against 12.
QByteArray walkBytes(int v)
{
    return v ? QByteArray("edited bytes") : QByteArray("first bytes");
}
// The record a write acts on, for a write whose one value is which record: the
// first (0) or another one (1).
QString walkId(const char *first, int v)
{
    // The edited id is the first with a b added: dev1 becomes dev1b. No such record has to exist,
    // since the walk's server chooses its answer by the method and the recipe's file flag, not by
    // the id.
    return QString::fromLatin1(first) + (v ? QStringLiteral("b") : QString());
}

// A file of the walk on disk, one per values, made once: the same values are the
// same file (its identity is what a key of a file from disk is bound to).
LocalFile::Opened walkFileOnDisk(int v)
{
    // Static, so the folder and its files last from row to row and are removed when the program
    // ends. A folder made per call would give every press a new file, and with it a new identity.
    static QTemporaryDir dir;
    const QString path = dir.filePath(v ? QStringLiteral("edited.zip") : QStringLiteral("first.zip"));
    // Writing again would change the file's modification time, so an existing file is left alone.
    // The writer is local to this block, which closes and flushes it before the file is opened
    // below.
    if (!QFile::exists(path)) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(walkBytes(v));
    }
    // Opened anew on each call, so every press has an Opened of its own to hand over, though the
    // path is the same.
    return LocalFile::open(path, 1 << 20);
}

// Name and price change together, from a price of 100 to one of 150; the other members keep their
// defaults on both presses.
Item walkItem(int v)
{
    Item item;
    item.name = walkText(v);
    item.unitPrice = Decimal(walkNumber(v));
    return item;
}

// The number serves as the phone's text, "100" or "150"; the walk's server does not look at its
// form.
Client walkClient(int v)
{
    Client client;
    client.name = walkText(v);
    client.phone = QString::number(walkNumber(v));
    return client;
}

// The date and supplier are fixed, so the total, "100" or "150", is the one difference between the
// two expenses.
ExpenseInput walkExpense(int v)
{
    ExpenseInput e;
    e.date = QStringLiteral("2026-03-05");
    e.supplierName = QStringLiteral("ספק");
    e.total = QString::number(walkNumber(v));
    return e;
}

// Client, address and start day stay the same, so the edited lease is the same lease at another
// rent.
RentalInput walkLease(int v)
{
    RentalInput r;
    r.clientId = QStringLiteral("c1");
    r.address = QStringLiteral("הרצל 1");
    // 100 times 50 gives "5000" and 150 times 50 gives "7500"; the rentStep recipe uses the same
    // product.
    r.rent = QString::number(walkNumber(v) * 50);
    r.startsOn = QStringLiteral("2026-04-01");
    return r;
}

// The client stays c1 and the name moves, which is enough to make the two bodies differ.
CaseInput walkCase(int v)
{
    CaseInput c;
    c.clientId = QStringLiteral("c1");
    c.name = walkText(v);
    return c;
}

// Serves the calls that take a ready JSON object. The amount goes as text, not as a JSON number.
// Unrelated rows can share this body because the walk's server does not read its members.
JObj walkBody(int v)
{
    return obj({{"amount", QString::number(walkNumber(v))}, {"note", walkText(v)}});
}

// One debit line with no credit against it is enough here, as the server's answer does not depend
// on the content sent.
QList<BooksApi::OpeningLine> walkLines(int v)
{
    // The outer braces are the list, the next ones its single line, and the inner pairs that
    // line's members: accountId "1100" and debit "100" or "150".
    return {{{QStringLiteral("accountId"), QStringLiteral("1100")},
             {QStringLiteral("debit"), QString::number(walkNumber(v))}}};
}

// Takes no number: the documentPdf recipe tells its two presses apart by the flag passed beside
// the document.
Doc walkDoc()
{
    Doc doc;
    doc.id = QStringLiteral("d1");
    doc.typeName = QStringLiteral("חשבונית");
    return doc;
}

// The account, its sign-in and its devices.
QList<Recipe> accountRecipes()
{
    // Where a call takes several values, one moves and the rest stay: login keeps the address and
    // changes the password. demoLogin passes no text at first and gains one when edited, so an
    // absent value is walked too. Steps that take nothing from the user, such as logout and
    // trustDevice, go through walkAsIs.
    return {
        walk(Writes::login, [](AccountApi &a, int v) { return a.login(QStringLiteral("a@b.c"), walkText(v), false); }),
        walk(Writes::demoLogin,
             [](AccountApi &a, int v) { return a.demoLogin(v ? std::optional<QString>(walkText(v)) : std::nullopt); }),
        walk(Writes::googleExchange,
             [](AccountApi &a, int v) { return a.googleExchange(walkText(v), QStringLiteral("ver")); }),
        walk(Writes::appleExchange,
             [](AccountApi &a, int v) { return a.appleExchange(walkText(v), QStringLiteral("ver")); }),
        walk(Writes::codeSend, [](AccountApi &a, int v) { return a.codeSend(walkText(v) + u"@b.c"); }),
        walk(
            Writes::codeVerify,
            [](AccountApi &a, int v) { return a.codeVerify(QStringLiteral("a@b.c"), QString::number(walkNumber(v))); }),
        walk(Writes::verifyMfa,
             [](AccountApi &a, int v) { return a.verifyMfa(QString::number(walkNumber(v)), QStringLiteral("email")); }),
        walkAsIs(Writes::sendMfaEmail, [](AccountApi &a, int) { return a.sendMfaEmail(); }),
        walk(Writes::stepUp, [](AccountApi &a, int v) { return a.stepUp(walkText(v)); }),
        walkAsIs(Writes::trustDevice, [](AccountApi &a, int) { return a.trustDevice(); }),
        walkAsIs(Writes::logout, [](AccountApi &a, int) { return a.logout(); }),
        walk(Writes::forgetDevice, [](AccountApi &a, int v) { return a.forgetDevice(walkId("dev1", v)); }),
        walk(Writes::changeEmail, [](AccountApi &a, int v) { return a.changeEmail(walkText(v) + u"@b.c"); }),
        walk(Writes::confirmEmailChange,
             [](AccountApi &a, int v) { return a.confirmEmailChange(QString::number(walkNumber(v))); }),
        walk(Writes::googleLinkExchange,
             [](AccountApi &a, int v) { return a.googleLinkExchange(walkText(v), QStringLiteral("ver")); }),
        walkAsIs(Writes::removeGoogleLink, [](AccountApi &a, int) { return a.removeGoogleLink(); }),
        walk(Writes::smsEnroll,
             [](AccountApi &a, int v) {
                 // Builds "050100" and "050150" as text, which keeps the leading zero that a
                 // number would lose.
                 return a.smsEnroll(u"050" + QString::number(walkNumber(v)), QStringLiteral("sms"));
             }),
        walk(Writes::smsConfirm, [](AccountApi &a, int v) { return a.smsConfirm(QString::number(walkNumber(v))); }),
        walkAsIs(Writes::removeSmsFactor, [](AccountApi &a, int) { return a.removeSmsFactor(); }),
        walk(Writes::changePassword,
             [](AccountApi &a, int v) { return a.changePassword(QStringLiteral("old"), walkText(v)); }),
        walkAsIs(Writes::sendPasswordCode, [](AccountApi &a, int) { return a.sendPasswordCode(); }),
        walk(Writes::checkPasswordCode,
             [](AccountApi &a, int v) { return a.checkPasswordCode(QString::number(walkNumber(v))); }),
        walkAsIs(Writes::revokeOthers, [](AccountApi &a, int) { return a.revokeOthers(); }),
        walk(Writes::setTheme,
             [](AccountApi &a, int v) { return a.setTheme(v ? QStringLiteral("dark") : QStringLiteral("light")); }),
        walk(Writes::setLang,
             [](AccountApi &a, int v) { return a.setLang(v ? QStringLiteral("en") : QStringLiteral("he")); }),
    };
}

// Businesses, their names, their members.
QList<Recipe> businessRecipes()
{
    // The lambda's first parameter decides the client, and it need not follow the subject:
    // resendInvitation is made through AccountantApi and leaveBusiness through SettingsApi, next
    // to the MembersApi rows.
    return {
        walk(Writes::selectBusiness,
             [](SettingsApi &a, int v) { return a.selectBusiness(v ? QStringLiteral("b2") : QStringLiteral("b1")); }),
        walk(Writes::activateBusiness, [](SettingsApi &a, int v) { return a.activateBusiness(walkId("b1", v)); }),
        walkAsIs(Writes::starterBusiness, [](SettingsApi &a, int) { return a.starterBusiness(); }),
        walk(Writes::createBusiness,
             [](SettingsApi &a, int v) {
                 // Only the name moves; the empty second text and the two values after it are the
                 // same on both presses.
                 return a.createBusiness(walkText(v), QString(), QStringLiteral("123456782"),
                                         QStringLiteral("osek_patur"));
             }),
        walk(Writes::updateBusiness,
             [](SettingsApi &a, int v) {
                 // The object holds just the member that moves, so the edited body differs in
                 // tradeName and nothing else.
                 return a.updateBusiness(obj({{"tradeName", walkText(v)}}));
             }),
        walk(Writes::setupBusiness,
             [](SettingsApi &a, int v) {
                 // The same shape as updateBusiness with legalName in place of tradeName; the walk
                 // checks the method and target sent against the row named here.
                 return a.setupBusiness(obj({{"legalName", walkText(v)}}));
             }),
        walk(Writes::setLicensedFrom,
             [](SettingsApi &a, int v) {
                 // The dates are written out rather than counted from today, so a repeat made
                 // after midnight is still the same write.
                 return a.setLicensedFrom(v ? QStringLiteral("2026-02-01") : QStringLiteral("2026-01-01"));
             }),
        walk(Writes::setSampleOff, [](SettingsApi &a, int v) { return a.setSampleOff(v != 0); }),
        walkAsIs(Writes::deactivateBusiness, [](SettingsApi &a, int) { return a.deactivateBusiness(); }),
        walk(Writes::createBrand,
             [](NamesApi &a, int v) {
                 // A new brand has no id to change, so the name has to make the difference.
                 return a.createBrand(obj({{"name", walkText(v)}}));
             }),
        walk(Writes::updateBrand,
             [](NamesApi &a, int v) {
                 // The id stays n1 and the name moves, an edit of the same record. deleteBrand
                 // after it changes its flag instead, and restoreBrand, which takes only an id,
                 // names another brand.
                 return a.updateBrand(QStringLiteral("n1"), obj({{"name", walkText(v)}}));
             }),
        walk(Writes::deleteBrand, [](NamesApi &a, int v) { return a.deleteBrand(QStringLiteral("n1"), v != 0); }),
        walk(Writes::restoreBrand, [](NamesApi &a, int v) { return a.restoreBrand(walkId("n1", v)); }),
        walk(Writes::putBrandLogo,
             [](NamesApi &a, int v) { return a.putBrandLogo(QStringLiteral("n1"), walkBytes(v)); }),
        walk(Writes::inviteMember,
             [](MembersApi &a, int v) { return a.invite(walkText(v) + u"@b.c", QStringLiteral("viewer"), false); }),
        walk(Writes::removeMember, [](MembersApi &a, int v) { return a.removeMember(walkId("u2", v)); }),
        walkAsIs(Writes::leaveBusiness, [](SettingsApi &a, int) { return a.leaveBusiness(); }),
        walk(Writes::cancelInvitation, [](MembersApi &a, int v) { return a.cancelInvitation(walkId("inv1", v)); }),
        walk(Writes::resendInvitation,
             [](AccountantApi &a, int v) { return a.resendInvitation(walkId("inv1", v)); }),
        walk(Writes::acceptInvitation, [](MembersApi &a, int v) { return a.acceptInvitation(walkText(v)); }),
    };
}

// The program's own notices and the support view.
QList<Recipe> noticeRecipes()
{
    // Presses differ in three ways here: supportViewAnswer says no at first and yes when edited,
    // the stop and close rows name another record, and the alert rows list another text.
    return {
        walk(Writes::supportViewAnswer,
             [](SupportApi &a, int v) { return a.supportViewAnswer(QStringLiteral("s1"), v != 0); }),
        walk(Writes::supportViewStop, [](SupportApi &a, int v) { return a.supportViewStop(walkId("s1", v)); }),
        walk(Writes::pelvoNoticeClose, [](NoticesApi &a, int v) { return a.pelvoNoticeClose(walkId("n1", v)); }),
        walk(Writes::alertsSeen, [](AlertsApi &a, int v) { return a.alertsSeen({walkText(v)}, {}); }),
        walk(Writes::alertsOpened,
             [](AlertsApi &a, int v) {
                 // A list of one opened alert: its text moves, while its second value stays absent
                 // and the flag stays false on both presses.
                 return a.openAlerts({OpenedAlert{walkText(v), std::nullopt}}, false);
             }),
    };
}

// Clients.
QList<Recipe> clientRecipes()
{
    // updateClient and saveClientNotes keep c1 and change the content. archiveClient and
    // activateClient take an id and nothing more, so their edited press has to name another
    // client, c1b, to be a different write.
    return {
        walk(Writes::createClient, [](ClientsApi &a, int v) { return a.createClient(walkClient(v)); }),
        walk(Writes::updateClient,
             [](ClientsApi &a, int v) { return a.updateClient(QStringLiteral("c1"), walkClient(v)); }),
        walk(Writes::saveClientNotes,
             [](ClientsApi &a, int v) { return a.saveClientNotes(QStringLiteral("c1"), walkText(v)); }),
        walk(Writes::saveClientBank,
             [](ClientsApi &a, int v) {
                 // The first two values stay "12" and "800" and the third goes from "100" to
                 // "150": another account for the same client.
                 return a.saveClientBank(QStringLiteral("c1"), BankAccount{QStringLiteral("12"), QStringLiteral("800"),
                                                                           QString::number(walkNumber(v))});
             }),
        walk(Writes::archiveClient, [](ClientsApi &a, int v) { return a.archiveClient(walkId("c1", v)); }),
        walk(Writes::activateClient, [](ClientsApi &a, int v) { return a.activateClient(walkId("c1", v)); }),
        walk(Writes::putClientLogo,
             [](ClientsApi &a, int v) { return a.putClientLogo(QStringLiteral("c1"), walkBytes(v)); }),
        walk(Writes::deleteClientLogo, [](ClientsApi &a, int v) { return a.deleteClientLogo(walkId("c1", v)); }),
        walk(Writes::useClient, [](DocsApi &a, int v) { return a.useClient(walkId("c1", v)); }),
        walk(Writes::sendStatement,
             [](ClientsApi &a, int v) {
                 // Client, channel and address stay, so the last text alone tells the two presses
                 // apart.
                 return a.sendStatement(QStringLiteral("c1"), QStringLiteral("email"), QStringLiteral("a@b.c"),
                                        walkText(v));
             }),
    };
}

// Items.
QList<Recipe> itemRecipes()
{
    // addItems takes a list and gets one text. itemsFromInvoice is a call of ExpensesApi although
    // its row stands with the items, so its lambda names that client.
    return {
        walk(Writes::createItem, [](ItemsApi &a, int v) { return a.createItem(walkItem(v)); }),
        walk(Writes::updateItem, [](ItemsApi &a, int v) { return a.updateItem(QStringLiteral("i1"), walkItem(v)); }),
        walk(Writes::deleteItem, [](ItemsApi &a, int v) { return a.deleteItem(walkId("i1", v)); }),
        walk(Writes::addItems, [](ItemsApi &a, int v) { return a.addItems({walkText(v)}); }),
        walkAsIs(Writes::suggestItems, [](ItemsApi &a, int) { return a.suggestItems(); }),
        walk(Writes::itemsFromInvoice, [](ExpensesApi &a, int v) { return a.itemsFromInvoice(walkBody(v)); }),
    };
}

// Documents: drafts, issue, links, sending, receipts, numbering.
QList<Recipe> documentRecipes()
{
    // The PDF rows belong here because they are POST, PUT or DELETE requests, the methods everyRow
    // accepts. They need walkFile, or the server would answer them with JSON in place of file
    // bytes. issueDocument is a free function that takes the client; it too must send exactly one
    // write, though a GET of its own would not be counted.
    return {
        walk(Writes::createDocument,
             [](DocsApi &a, int v) {
                 // The type is a receipt on both presses and the note moves, so the edit is a
                 // changed draft of the same kind.
                 return a.createDocument(obj({{"type", QStringLiteral("receipt")}, {"note", walkText(v)}}));
             }),
        walk(Writes::creditDraft,
             [](DocsApi &a, int v) { return a.creditDraft({v ? QStringLiteral("d2") : QStringLiteral("d1")}); }),
        walk(Writes::replaceDocument,
             [](DocsApi &a, int v) { return a.replaceDocument(QStringLiteral("d1"), walkBody(v)); }),
        walk(Writes::deleteDocument, [](DocsApi &a, int v) { return a.deleteDocument(walkId("d1", v)); }),
        walk(Writes::saveDraftState,
             [](DocsApi &a, int v) { return a.saveDraftState(QStringLiteral("d1"), walkBody(v)); }),
        walk(Writes::issueDocument,
             [](DocsApi &a, int v) { return issueDocument(a, QStringLiteral("d1"), walkBody(v)); }),
        walk(Writes::allocate, [](DocsApi &a, int v) { return a.allocate(walkId("d1", v)); }),
        walk(Writes::cancelDocument,
             [](DocsApi &a, int v) {
                 // The document acted on stays d1; the second id goes from d2 to d3.
                 return a.cancel(QStringLiteral("d1"), v ? QStringLiteral("d3") : QStringLiteral("d2"));
             }),
        walk(Writes::linkPlan,
             [](DocsApi &a, int v) {
                 // The list is {d1, d2} and then {d1, d3}: one changed element is enough to make
                 // another body.
                 return a.linkPlan({QStringLiteral("d1"), v ? QStringLiteral("d3") : QStringLiteral("d2")});
             }),
        walk(Writes::linkDocuments,
             [](DocsApi &a, int v) {
                 // The other way round from linkPlan: the pair of ids is fixed and the text beside
                 // it moves.
                 return a.linkDocuments({QStringLiteral("d1"), QStringLiteral("d2")}, walkText(v));
             }),
        walk(Writes::unlinkDocuments,
             [](DocsApi &a, int v) { return a.unlinkDocuments(walkId("d1", v), QStringLiteral("d2")); }),
        walk(Writes::shareLink, [](DocsApi &a, int v) { return a.shareLink(walkId("d1", v)); }),
        walk(Writes::shared,
             [](DocsApi &a, int v) {
                 // The link is only a value to pass along and stays the same; the text before it
                 // is what moves.
                 return a.shared(QStringLiteral("d1"), walkText(v), QStringLiteral("https://x.example/d"));
             }),
        walk(Writes::sendDocument,
             [](DocsApi &a, int v) {
                 // The recipient moves, as the text put before "@b.c"; the flag and the absent
                 // last value stay as they are.
                 return a.sendDocument(QStringLiteral("d1"), walkText(v) + u"@b.c", false, std::nullopt);
             }),
        walk(Writes::quoteDecision,
             [](DocsApi &a, int v) {
                 // "yes" first and "no" when edited: a user who changes the decision after a lost
                 // answer must have the new one saved, not be answered with what the first press
                 // made.
                 return a.quoteDecision(QStringLiteral("d1"), v ? QStringLiteral("no") : QStringLiteral("yes"));
             }),
        walk(Writes::draftFillLink, [](DocsApi &a, int v) { return a.draftFillLink(walkId("d1", v)); }),
        walk(Writes::donationReport, [](DocsApi &a, int v) { return a.donationReport(QStringLiteral("d1"), v != 0); }),
        walk(Writes::donationCancel,
             [](DocsApi &a, int v) { return a.donationCancel(QStringLiteral("d1"), walkText(v)); }),
        walk(Writes::voidReceipt, [](DocsApi &a, int v) { return a.voidReceipt(QStringLiteral("d1"), walkText(v)); }),
        walk(Writes::minusReceipt,
             [](DocsApi &a, int v) { return a.minusReceipt(QStringLiteral("d1"), walkText(v), false); }),
        walkFile(Writes::previewPdf,
                 [](DocsApi &a, int v) {
                     // No date at first, a date when edited. The optional type is spelled out
                     // because a plain QString and std::nullopt have no common type, and the
                     // conditional would not compile.
                     return a.previewPdf(QStringLiteral("d1"),
                                         v ? std::optional<QString>(QStringLiteral("2026-03-01")) : std::nullopt);
                 }),
        walkFile(Writes::practicePdf, [](DocsApi &a, int v) { return a.practicePdf(walkBody(v), std::nullopt); }),
        walkFile(Writes::documentPdf, [](DocsApi &a, int v) { return a.documentPdf(walkDoc(), v != 0); }),
        walkFile(Writes::viewPdf, [](DocsApi &a, int v) { return a.viewPdf(walkId("d1", v)); }),
        walk(Writes::setNumbering,
             [](DocSettingsApi &a, int v) {
                 // The type, the empty text and the 4 stay; the last number goes from 100 to 150.
                 return a.setNumbering(QStringLiteral("receipt"), QString(), 4, walkNumber(v));
             }),
    };
}

// The documents' design.
QList<Recipe> designRecipes()
{
    // suggestSlogans is a call of ItemsApi and takes no value. deleteDesignImage takes only the
    // image's name, so its edited press names another one, logob after logo.
    return {
        walk(Writes::updateDesign,
             [](DocSettingsApi &a, int v) {
                 // A default Design with the slogan set, so everything else in the body is the
                 // same on both presses.
                 Design d;
                 d.slogan = walkText(v);
                 return a.updateDesign(d);
             }),
        walkFile(Writes::designSample,
                 [](DocSettingsApi &a, int v) {
                     // The same design as for updateDesign, but this call is answered by a file,
                     // so the recipe goes through walkFile.
                     Design d;
                     d.slogan = walkText(v);
                     return a.designSample(d);
                 }),
        walkAsIs(Writes::suggestSlogans, [](ItemsApi &a, int) { return a.suggestSlogans(); }),
        walk(Writes::putDesignImage,
             [](DocSettingsApi &a, int v) { return a.putDesignImage(QStringLiteral("logo"), walkBytes(v)); }),
        walk(Writes::deleteDesignImage,
             [](DocSettingsApi &a, int v) { return a.deleteDesignImage(walkId("logo", v)); }),
        walk(Writes::putDocText,
             [](DocSettingsApi &a, int v) {
                 // The type appears both as the argument and as the record's first value. The
                 // second value moves, and the empty braces leave the other three at their
                 // defaults.
                 return a.putDocText(QStringLiteral("receipt"),
                                     DocText{QStringLiteral("receipt"), walkText(v), {}, {}, {}});
             }),
    };
}

// Expenses, their categories and their intake.
QList<Recipe> expenseRecipes()
{
    // File content goes in two forms: as base64 text in the page calls and as raw bytes in
    // shareFile. Calls that take only an id, such as deleteExpense and readMore, are edited by
    // naming another record.
    return {
        walk(Writes::createExpense, [](ExpensesApi &a, int v) { return a.createExpense(walkExpense(v)); }),
        walk(Writes::updateExpense,
             [](ExpensesApi &a, int v) { return a.updateExpense(QStringLiteral("e1"), walkExpense(v)); }),
        walk(Writes::deleteExpense, [](ExpensesApi &a, int v) { return a.deleteExpense(walkId("e1", v)); }),
        walk(Writes::createExpenseCategory,
             [](ExpensesApi &a, int v) {
                 // saveExpenseCategory serves this row and the next. No id makes it a new
                 // category, and so the write of createExpenseCategory.
                 return a.saveExpenseCategory(std::nullopt, obj({{"name", walkText(v)}}));
             }),
        walk(Writes::updateExpenseCategory,
             [](ExpensesApi &a, int v) {
                 // With an id the same method makes the write of updateExpenseCategory. The id is
                 // k1 on both presses, so the edit reaches the same category under another name.
                 return a.saveExpenseCategory(QStringLiteral("k1"), obj({{"name", walkText(v)}}));
             }),
        walk(Writes::deleteExpenseCategory,
             [](ExpensesApi &a, int v) { return a.deleteExpenseCategory(walkId("k1", v)); }),
        walk(Writes::readExpense,
             [](ExpensesApi &a, int v) {
                 // Base64 holds ASCII characters only, so fromLatin1 loses nothing. The two
                 // contents give different texts while the file name stays the same.
                 return a.readReceiptPage(QString::fromLatin1(walkBytes(v).toBase64()), QStringLiteral("a.jpg"));
             }),
        walk(Writes::readMore, [](ExpensesApi &a, int v) { return a.readMore(walkId("u1", v)); }),
        walk(Writes::addExpensePage,
             [](ExpensesApi &a, int v) {
                 // The upload, the file name and "end" are fixed, so the page's content is the one
                 // difference.
                 return a.addExpensePage(QStringLiteral("u1"), QString::fromLatin1(walkBytes(v).toBase64()),
                                         QStringLiteral("p.jpg"), QStringLiteral("end"));
             }),
        walk(Writes::joinUploads,
             [](ExpensesApi &a, int v) {
                 // u1 is joined with u2 at first and with u3 when edited; both lists have two ids,
                 // as a join needs more than one.
                 return a.joinUploads({QStringLiteral("u1"), v ? QStringLiteral("u3") : QStringLiteral("u2")});
             }),
        walk(Writes::joinMailItems,
             [](ExpensesApi &a, int v) {
                 // The same pattern as joinUploads, with mail items: m1 with m2, then m1 with m3.
                 return a.joinMailItems({QStringLiteral("m1"), v ? QStringLiteral("m3") : QStringLiteral("m2")});
             }),
        walk(Writes::deleteMailItem, [](ExpensesApi &a, int v) { return a.deleteMailItem(walkId("m1", v)); }),
        walk(Writes::shareFile,
             [](ExpensesApi &a, int v) {
                 // The bytes go in as they are. Whatever the client puts around them has to come
                 // out the same on a repeat, because the walk compares whole bodies.
                 return a.shareFile(QStringLiteral("s1"), QStringLiteral("a.pdf"), walkBytes(v));
             }),
        walk(Writes::unlinkWa, [](ExpensesApi &a, int v) { return a.unlinkWa(walkId("w1", v)); }),
        walkAsIs(Writes::replaceMailbox, [](ExpensesApi &a, int) { return a.replaceMailbox(); }),
        walkAsIs(Writes::replaceWa, [](ExpensesApi &a, int) { return a.replaceWa(); }),
    };
}

// Payroll.
QList<Recipe> payrollRecipes()
{
    // The month stays 2026-03 in the check, files, paid and save rows, so the change comes from
    // the value beside it. The payrollPaid row is made by the method payroll102. payrollDelete
    // takes only the month, so that is what its edited press changes.
    return {
        walk(Writes::payrollCheck,
             [](PayrollApi &a, int v) {
                 // The inner braces hold a single pair, "gross" with "100" or "150"; the month and
                 // the empty last text stay.
                 return a.payrollCheck(QStringLiteral("2026-03"),
                                       {{QStringLiteral("gross"), QString::number(walkNumber(v))}}, QString());
             }),
        walk(Writes::payrollUpload,
             [](PayrollApi &a, int v) { return a.payrollUpload(walkBytes(v), QStringLiteral("a.pdf"), true); }),
        walk(
            Writes::payrollAddFiles,
            [](PayrollApi &a, int v) {
                // One file, whose first value goes from f1 to f2; "payslips" stays, and the last
                // two members keep their defaults.
                return a.payrollAddFiles(
                    QStringLiteral("2026-03"),
                    {PayrollFile{v ? QStringLiteral("f2") : QStringLiteral("f1"), QStringLiteral("payslips"), {}, {}}});
            }),
        walk(Writes::payrollPaid,
             [](PayrollApi &a, int v) { return a.payroll102(QStringLiteral("2026-03"), v != 0, std::nullopt); }),
        walk(Writes::payrollSave,
             [](PayrollApi &a, int v) { return a.payrollSave(QStringLiteral("2026-03"), walkBody(v)); }),
        walk(Writes::payrollDelete, [](PayrollApi &a, int v) { return a.payrollDelete(walkId("2026-03", v)); }),
        walk(Writes::payrollFileDelete, [](PayrollApi &a, int v) { return a.payrollFileDelete(walkId("f1", v)); }),
    };
}

// Reports, exports and the year's end.
QList<Recipe> reportRecipes()
{
    // Periods and years are written out, so what is sent does not depend on the day the test runs.
    // unlockVatPeriod takes no value and can only be repeated.
    return {
        walkFile(Writes::reportFile,
                 [](ReportsApi &a, int v) {
                     // reportFile makes the writes of two rows. Without emails among its options
                     // it is this one, and the edit moves from to the next month.
                     return a.reportFile(QStringLiteral("vat"),
                                         obj({{"from", v ? QStringLiteral("2026-02") : QStringLiteral("2026-01")}}));
                 }),
        walkFile(Writes::mailReport,
                 [](ReportsApi &a, int v) {
                     // The same method with an emails list makes the write of mailReport. The list
                     // has to be there on both presses, as it is what sets this write apart from
                     // the reportFile row; the address in it moves.
                     return a.reportFile(QStringLiteral("vat"), obj({{"from", QStringLiteral("2026-01")},
                                                                     {"emails", QStringList{walkText(v) + u"@b.c"}}}));
                 }),
        walk(Writes::updateReportSettings,
             [](ReportsApi &a, int v) {
                 // Default settings with one address set, so the body's other members do not
                 // change between the presses.
                 ReportSettings s;
                 s.accountantEmail = walkText(v) + u"@b.c";
                 return a.updateReportSettings(s);
             }),
        walk(Writes::lockVatPeriod,
             [](ReportsApi &a, int v) { return a.lockVatPeriod(QStringLiteral("2026-01"), v ? 2 : 1); }),
        walkAsIs(Writes::unlockVatPeriod, [](ReportsApi &a, int) { return a.unlockVatPeriod(); }),
        walk(Writes::exportOpenFormat,
             [](ReportsApi &a, int v) {
                 // The start is fixed and the end moves by a month, from the last day of January
                 // to the last day of February 2026.
                 return a.exportOpenFormat(QStringLiteral("2026-01-01"),
                                           v ? QStringLiteral("2026-02-28") : QStringLiteral("2026-01-31"));
             }),
        walk(Writes::sendOpenFormat,
             [](ReportsApi &a, int v) {
                 // The same two ranges as for exportOpenFormat, passed to the sending method: each
                 // row needs a recipe of its own even where the values are alike.
                 return a.sendOpenFormat(QStringLiteral("2026-01-01"),
                                         v ? QStringLiteral("2026-02-28") : QStringLiteral("2026-01-31"));
             }),
        walk(Writes::yearEndSettings, [](AccountantApi &a, int v) { return a.yearEndSettings(walkText(v), 1); }),
        walkFile(Writes::yearEnd6111, [](AccountantApi &a, int v) { return a.yearEnd6111(v ? 2025 : 2024); }),
        walkFile(Writes::yearEndPackage,
                 [](AccountantApi &a, int v) { return a.yearEndPackage(2025, v ? 2 : 1, QString()); }),
    };
}

// The accountant's files.
QList<Recipe> accountantRecipes()
{
    // accountantDownload keeps the client and month and changes the kind, while accountantRemind
    // keeps the client and changes the month. Both file rows go through walkFile; the others get
    // the JSON answer.
    return {
        walk(Writes::accountantSettings,
             [](AccountantApi &a, int v) { return a.accountantSettings(QStringLiteral("c1"), v != 0, std::nullopt); }),
        walkFile(Writes::accountantDownload,
                 [](AccountantApi &a, int v) {
                     // Vat first and Pnl when edited, both for client c1 and January 2026.
                     return a.accountantDownload(QStringLiteral("c1"),
                                          v ? AccountantApi::AccountantKind::Pnl : AccountantApi::AccountantKind::Vat,
                                          YearMonth(2026, 1));
                 }),
        walkFile(Writes::accountantZip, [](AccountantApi &a, int v) { return a.accountantZip(YearMonth(2026, 1), v ? 2 : 1); }),
        walk(Writes::accountantRemind,
             [](AccountantApi &a, int v) { return a.accountantRemind(QStringLiteral("c1"), YearMonth(2026, v ? 2 : 1)); }),
        walk(Writes::accountantInviteClient,
             [](AccountantApi &a, int v) { return a.accountantInviteClient(walkText(v), QStringLiteral("a@b.c")); }),
    };
}

// The books.
QList<Recipe> bookRecipes()
{
    // bookStart and bookOpening share walkLines, with the year 2026 fixed beside it in the first.
    // bookClose takes only a year, 2024 and then 2025, and bookReverse and bookUnbank only an id.
    return {
        walk(Writes::bookStart, [](BooksApi &a, int v) { return a.bookStart(2026, walkLines(v)); }),
        walk(Writes::bookOpening, [](BooksApi &a, int v) { return a.bookOpening(walkLines(v)); }),
        walk(Writes::bookAddAccount,
             [](BooksApi &a, int v) {
                 // The name is the object's one member, so the edited press asks for another
                 // account rather than changing the first.
                 return a.bookAddAccount(obj({{"name", walkText(v)}}));
             }),
        walk(Writes::bookPost, [](BooksApi &a, int v) { return a.bookPost(walkBody(v)); }),
        walk(Writes::bookReverse, [](BooksApi &a, int v) { return a.bookReverse(walkId("j1", v)); }),
        walk(Writes::bookBankBook,
             [](BooksApi &a, int v) {
                 // t1 and the empty text stay, and the account goes from 1100 to 1200.
                 return a.bookBankBook(QStringLiteral("t1"), v ? QStringLiteral("1200") : QStringLiteral("1100"),
                                       QString());
             }),
        walk(Writes::bookUnbank, [](BooksApi &a, int v) { return a.bookUnbank(walkId("t1", v)); }),
        walk(Writes::bookClose, [](BooksApi &a, int v) { return a.bookClose(v ? 2025 : 2024); }),
    };
}

// The bank.
QList<Recipe> bankRecipes()
{
    // bankImport gives the same file name on both presses, so the difference comes from the file
    // that walkFileOnDisk opens. rememberPayer keeps the client c1 and changes the payer's text.
    return {
        walk(Writes::bankImport,
             [](BankApi &a, int v) { return a.bankImportZip(QStringLiteral("גיבוי.zip"), walkFileOnDisk(v)); }),
        walk(Writes::removeBankDevice, [](BankApi &a, int v) { return a.removeBankDevice(walkId("dev1", v)); }),
        walk(Writes::updateBankTx, [](BankApi &a, int v) { return a.updateBankTx(QStringLiteral("t1"), walkBody(v)); }),
        walk(Writes::rememberPayer,
             [](BankApi &a, int v) { return a.rememberPayer(walkText(v), QStringLiteral("c1")); }),
    };
}

// Imports from other systems.
QList<Recipe> importRecipes()
{
    // Steps that take only an import's id, such as importStep and importUndo, are edited by going
    // from im1 to im1b. importCommit and importSetReports keep im1 and turn a flag on instead.
    return {
        walk(Writes::importUpload,
             [](ImportApi &a, int v) {
                 // Filled with emplace_back because a braced list would copy its elements, while
                 // this moves the opened file into the vector.
                 std::vector<std::pair<QString, LocalFile::Opened>> files;
                 files.emplace_back(QStringLiteral("a.zip"), walkFileOnDisk(v));
                 // The vector is local to the call and given away here; the next press builds a
                 // new one and opens the file again.
                 return a.importUploadFrom(QStringLiteral("other"), QString(), std::move(files), QString());
             }),
        walk(Writes::importUploadStart,
             [](ImportApi &a, int v) { return a.importUploadStart(QStringLiteral("a.zip"), walkNumber(v)); }),
        walk(Writes::importUploadResume, [](ImportApi &a, int v) { return a.importUploadResume(walkId("im1", v)); }),
        walk(Writes::importUploadDone, [](ImportApi &a, int v) { return a.importUploadDone(walkId("im1", v)); }),
        walk(Writes::importConnect,
             [](ImportApi &a, int v) {
                 // One pair, "user" with the moving text; the system's name stays "other".
                 return a.importConnect(QStringLiteral("other"), {{QStringLiteral("user"), walkText(v)}});
             }),
        walk(Writes::importStep, [](ImportApi &a, int v) { return a.importStep(walkId("im1", v)); }),
        walk(Writes::importCancel, [](ImportApi &a, int v) { return a.importCancel(walkId("im1", v)); }),
        walk(Writes::importCommit,
             [](ImportApi &a, int v) { return a.importCommit(QStringLiteral("im1"), v != 0, false); }),
        walk(Writes::importCommitStep, [](ImportApi &a, int v) { return a.importCommitStep(walkId("im1", v)); }),
        walk(Writes::importUndo, [](ImportApi &a, int v) { return a.importUndo(walkId("im1", v)); }),
        walk(Writes::importSetReports,
             [](ImportApi &a, int v) { return a.importSetReports(QStringLiteral("im1"), v != 0, std::nullopt); }),
        walk(Writes::importAuto,
             [](ImportApi &a, int v) {
                 // A plan with a single item, built inside the call so that no state passes from
                 // one press to the next.
                 AutoPlan plan;
                 AutoItem item;
                 // The business goes from b1 to b1b while the import stays im1: the same import
                 // planned for another business.
                 item.business = walkId("b1", v);
                 item.import = QStringLiteral("im1");
                 plan.items.append(item);
                 return a.importAuto(plan, false, std::nullopt);
             }),
        walk(Writes::importBackupAgain, [](ImportApi &a, int v) { return a.importBackupAgain(walkId("bk1", v)); }),
        walk(Writes::deleteImportBackup, [](ImportApi &a, int v) { return a.deleteImportBackup(walkId("bk1", v)); }),
    };
}

// Outside connections: Drive, the tax authority, stores, keys.
QList<Recipe> connectionRecipes()
{
    // Connect, disconnect and sync take no value, so those rows are walkAsIs and are only
    // repeated. Rows about a store, an order or a key that take just an id are edited by naming
    // another one.
    return {
        walkAsIs(Writes::driveConnect, [](IntegrationsApi &a, int) { return a.driveConnect(); }),
        walkAsIs(Writes::driveDisconnect, [](IntegrationsApi &a, int) { return a.driveDisconnect(); }),
        walkAsIs(Writes::drivePickStart, [](IntegrationsApi &a, int) { return a.drivePickStart(); }),
        walkAsIs(Writes::driveFolderReset, [](IntegrationsApi &a, int) { return a.driveFolderReset(); }),
        walkAsIs(Writes::driveSync, [](IntegrationsApi &a, int) { return a.driveSync(); }),
        walk(Writes::driveReport,
             [](IntegrationsApi &a, int v) {
                 // The month goes from January to February 2026; the report's name and the last
                 // number stay.
                 return a.driveReport(QStringLiteral("vat"), YearMonth(2026, v ? 2 : 1), 1);
             }),
        walkAsIs(Writes::itaConnect, [](ItaApi &a, int) { return a.itaConnect(); }),
        walkAsIs(Writes::itaDisconnect, [](ItaApi &a, int) { return a.itaDisconnect(); }),
        walkAsIs(Writes::itaCheck, [](ItaApi &a, int) { return a.itaCheck(); }),
        walk(Writes::itaVerify,
             [](ItaApi &a, int v) { return a.itaVerify(QStringLiteral("514000111"), QString::number(walkNumber(v))); }),
        walk(Writes::shopifyUnlink, [](IntegrationsApi &a, int v) { return a.shopifyUnlink(walkId("s1", v)); }),
        walk(Writes::shopifyOptions,
             [](IntegrationsApi &a, int v) {
                 // storeOptions makes the writes of three rows, told apart by its first argument.
                 // The flag goes from false to true, and the two absent values stay absent.
                 return a.storeOptions(QStringLiteral("shopify"), QStringLiteral("s1"), v != 0, std::nullopt,
                                       std::nullopt);
             }),
        walk(Writes::shopifyRetry, [](IntegrationsApi &a, int v) { return a.shopifyRetry(walkId("o1", v)); }),
        walk(Writes::wixUnlink, [](IntegrationsApi &a, int v) { return a.wixUnlink(walkId("s1", v)); }),
        walk(Writes::wixOptions,
             [](IntegrationsApi &a, int v) {
                 // The name passed here must agree with the row: the walk checks the method and
                 // target of the sent write against wixOptions.
                 return a.storeOptions(QStringLiteral("wix"), QStringLiteral("s1"), v != 0, std::nullopt, std::nullopt);
             }),
        walk(Writes::wixRetry, [](IntegrationsApi &a, int v) { return a.wixRetry(walkId("o1", v)); }),
        walk(Writes::wooConnect,
             [](IntegrationsApi &a, int v) { return a.wooConnect(u"https://" + walkText(v) + u".example"); }),
        walk(Writes::wooUnlink, [](IntegrationsApi &a, int v) { return a.wooUnlink(walkId("s1", v)); }),
        walk(Writes::wooOptions,
             [](IntegrationsApi &a, int v) {
                 // A third recipe for one method, because everyRow counts the table's rows and not
                 // the client's methods.
                 return a.storeOptions(QStringLiteral("woo"), QStringLiteral("s1"), v != 0, std::nullopt, std::nullopt);
             }),
        walk(Writes::wooRetry, [](IntegrationsApi &a, int v) { return a.wooRetry(walkId("o1", v)); }),
        walk(Writes::createApiKey,
             [](IntegrationsApi &a, int v) {
                 // The key's name moves; its list of one right and the 365 stay the same.
                 return a.createApiKey(walkText(v), {QStringLiteral("documents.view")}, 365);
             }),
        walk(Writes::revokeApiKey, [](IntegrationsApi &a, int v) { return a.revokeApiKey(walkId("k1", v)); }),
        walk(Writes::aiSetIssue, [](IntegrationsApi &a, int v) { return a.aiSetIssue(QStringLiteral("ai1"), v != 0); }),
        walk(Writes::aiDisconnect, [](IntegrationsApi &a, int v) { return a.aiDisconnect(walkId("ai1", v)); }),
    };
}

// Rentals: leases, buildings, cheques and charges.
QList<Recipe> rentalRecipes()
{
    // makeBuilding, addUnit and updateUnit go through the functions of RentalBuildings, which get
    // the client as an argument. Their lambdas still take RentalsApi first, since that is where
    // walk finds the class. The rule of one write per call holds for those functions too.
    return {
        walk(Writes::createRental, [](RentalsApi &a, int v) { return a.createRental(walkLease(v)); }),
        walk(Writes::updateRental,
             [](RentalsApi &a, int v) { return a.updateRental(QStringLiteral("r1"), walkLease(v)); }),
        walk(Writes::setRentalSwitch, [](RentalsApi &a, int v) { return a.setRentalSwitch(v != 0); }),
        walkAsIs(Writes::closeRentalOffer, [](RentalsApi &a, int) { return a.closeRentalOffer(); }),
        walk(Writes::deleteRentalDraft, [](RentalsApi &a, int v) { return a.deleteRentalDraft(walkId("rd1", v)); }),
        walk(Writes::rentStep,
             [](RentalsApi &a, int v) {
                 // From "5000" to "7500", with the lease and the day it starts from unchanged.
                 return a.rentStep(QStringLiteral("r1"), QString::number(walkNumber(v) * 50),
                                   QStringLiteral("2026-05-01"));
             }),
        walk(Writes::markRentalMonth,
             [](RentalsApi &a, int v) {
                 // "paid" first and "open" when edited, so the second press takes back the first.
                 // The walk then checks that the content last made at that target is the second
                 // one.
                 return a.markRentalMonth(QStringLiteral("r1"), QStringLiteral("2026-03"),
                                          v ? QStringLiteral("open") : QStringLiteral("paid"));
             }),
        walk(Writes::endRental, [](RentalsApi &a, int v) { return a.endRental(QStringLiteral("r1"), v != 0); }),
        walk(Writes::renewRental,
             [](RentalsApi &a, int v) { return a.renewRental(QStringLiteral("r1"), walkBody(v)); }),
        walk(Writes::setRentalDocMonth,
             [](RentalsApi &a, int v) {
                 // The text comes from YearMonth itself, so this recipe follows the class if its
                 // written form changes.
                 return a.setRentalDocMonth(QStringLiteral("d1"), YearMonth(2026, v ? 2 : 1).toString());
             }),
        walk(Writes::addRentalFile,
             [](RentalsApi &a, int v) {
                 // The name, which has letters outside ASCII, and the type are fixed; the content
                 // is what moves.
                 return a.addRentalFile(QStringLiteral("r1"), QStringLiteral("חוזה.pdf"),
                                        QStringLiteral("application/pdf"), walkBytes(v));
             }),
        walk(Writes::rentalFileDelete, [](RentalsApi &a, int v) { return a.rentalFileDelete(walkId("rf1", v)); }),
        walk(Writes::newRentalBuilding,
             [](RentalsApi &a, int v) {
                 // The building's name moves; its address and its single unit are the same on both
                 // presses, with the unit's last member left at its default.
                 return a.newRentalBuilding(walkText(v), QStringLiteral("הרצל 1"),
                                            {NewUnit{QStringLiteral("1"), QStringLiteral("flat"), {}}});
             }),
        walk(Writes::makeBuilding,
             [](RentalsApi &a, int v) {
                 // r1, the 4 and the "1" stay, so the two presses differ by the building's name
                 // alone.
                 return RentalBuildings::make(a, QStringLiteral("r1"), walkText(v), 4, QStringLiteral("1"));
             }),
        walk(Writes::addUnit,
             [](RentalsApi &a, int v) {
                 // The building is fixed as bl1 and the unit's text moves; the two empty values at
                 // the end are passed on both presses.
                 return RentalBuildings::addUnit(a, QStringLiteral("bl1"), walkText(v), QStringLiteral("flat"),
                                                 QString(), QString());
             }),
        walk(Writes::updateUnit,
             [](RentalsApi &a, int v) {
                 // The same values as for addUnit, except that the id is now the unit's own, un1,
                 // and not the building's.
                 return RentalBuildings::updateUnit(a, QStringLiteral("un1"), walkText(v), QStringLiteral("flat"),
                                                    QString(), QString());
             }),
        walk(Writes::deleteRentalUnit, [](RentalsApi &a, int v) { return a.deleteRentalUnit(walkId("un1", v)); }),
        walk(Writes::readChecks, [](RentalsApi &a, int v) { return a.readChecks(walkBody(v)); }),
        walk(Writes::addChecks, [](RentalsApi &a, int v) { return a.addChecks(QStringLiteral("r1"), walkBody(v)); }),
        walk(Writes::editCheck, [](RentalsApi &a, int v) { return a.editCheck(QStringLiteral("ch1"), walkBody(v)); }),
        walk(Writes::deleteCheck, [](RentalsApi &a, int v) { return a.deleteCheck(walkId("ch1", v)); }),
        walk(Writes::createChecksReceipt,
             [](RentalsApi &a, int v) { return a.createChecksReceipt(walkId("r1", v)); }),
        walk(Writes::depositCheck, [](RentalsApi &a, int v) { return a.depositCheck(walkId("ch1", v)); }),
        walk(Writes::returnCheck, [](RentalsApi &a, int v) { return a.returnCheck(walkId("ch1", v)); }),
        walk(Writes::undoCheck, [](RentalsApi &a, int v) { return a.undoCheck(walkId("ch1", v)); }),
        walk(Writes::minusCheck,
             [](RentalsApi &a, int v) { return a.minusCheck(QStringLiteral("ch1"), walkText(v), false); }),
        walk(Writes::readBill, [](RentalsApi &a, int v) { return a.readBill(walkBody(v)); }),
        walk(Writes::addCharge, [](RentalsApi &a, int v) { return a.addCharge(QStringLiteral("r1"), walkBody(v)); }),
        walk(Writes::stopCharge, [](RentalsApi &a, int v) { return a.stopCharge(walkId("cg1", v)); }),
        walk(Writes::deleteCharge, [](RentalsApi &a, int v) { return a.deleteCharge(walkId("cg1", v)); }),
    };
}

// Cases: the case, its files, time, costs, bills and client money.
QList<Recipe> caseRecipes()
{
    // The caseTimerStop row is made by two methods: caseTimerStop() at first and
    // caseTimerStopAt("10:30") when edited. Both must return the same task type for the
    // conditional to compile, and both writes must match the one row. The id k1 also serves rows
    // of other areas; nothing clashes, as every walked row starts a Fixture of its own.
    return {
        walk(Writes::createCase, [](CasesApi &a, int v) { return a.createCase(walkCase(v)); }),
        walk(Writes::updateCase, [](CasesApi &a, int v) { return a.updateCase(QStringLiteral("k1"), walkCase(v)); }),
        walk(Writes::closeCase, [](CasesApi &a, int v) { return a.closeCase(QStringLiteral("k1"), v != 0); }),
        walkAsIs(Writes::closeCaseOffer, [](CasesApi &a, int) { return a.closeCaseOffer(); }),
        walk(Writes::setCaseSwitch, [](CasesApi &a, int v) { return a.setCaseSwitch(v != 0); }),
        walk(Writes::caseLinkUntil, [](CasesApi &a, int v) { return a.caseLinkUntil(walkId("k1", v)); }),
        walk(Writes::caseLinksOff, [](CasesApi &a, int v) { return a.caseLinksOff(walkId("k1", v)); }),
        walk(Writes::caseFileUpload,
             [](CasesApi &a, int v) {
                 // The name, "x1" and the type stay, so the two uploads differ by their bytes
                 // alone.
                 return a.caseFileUpload(QStringLiteral("k1"), QStringLiteral("שובר.pdf"), QStringLiteral("x1"),
                                         QStringLiteral("application/pdf"), walkBytes(v));
             }),
        walk(Writes::caseFileDelete, [](CasesApi &a, int v) { return a.caseFileDelete(walkId("cf1", v)); }),
        walk(Writes::caseTimerStart, [](CasesApi &a, int v) { return a.caseTimerStart(walkId("k1", v)); }),
        walk(Writes::caseTimerStop,
             [](CasesApi &a, int v) { return v ? a.caseTimerStopAt(QStringLiteral("10:30")) : a.caseTimerStop(); }),
        walkAsIs(Writes::caseTimerKeep, [](CasesApi &a, int) { return a.caseTimerKeep(); }),
        walk(Writes::caseTime,
             [](CasesApi &a, int v) {
                 // The hours go as text, "2" and then "3", in an object with no other member.
                 return a.caseTime(QStringLiteral("k1"),
                                   obj({{"hours", v ? QStringLiteral("3") : QStringLiteral("2")}}));
             }),
        walk(Writes::caseTimeDelete, [](CasesApi &a, int v) { return a.caseTimeDelete(walkId("t1", v)); }),
        walk(Writes::caseCost, [](CasesApi &a, int v) { return a.caseCost(QStringLiteral("k1"), walkBody(v)); }),
        walk(Writes::caseCostDelete, [](CasesApi &a, int v) { return a.caseCostDelete(walkId("x1", v)); }),
        walk(Writes::caseReach, [](CasesApi &a, int v) { return a.caseReach(walkId("s1", v)); }),
        walk(Writes::caseBill, [](CasesApi &a, int v) { return a.caseBill(QStringLiteral("k1"), walkBody(v)); }),
        walk(Writes::caseTrust, [](CasesApi &a, int v) { return a.caseTrust(QStringLiteral("k1"), walkBody(v)); }),
        walk(Writes::caseTrustDelete, [](CasesApi &a, int v) { return a.caseTrustDelete(walkId("m1", v)); }),
        walk(Writes::caseTrustReverse,
             [](CasesApi &a, int v) { return a.caseTrustReverse(QStringLiteral("m1"), walkText(v)); }),
        walk(Writes::caseTrustAccount,
             [](CasesApi &a, int v) {
                 // The same three values as in saveClientBank, passed one by one: only the last
                 // goes from "100" to "150".
                 return a.caseTrustAccount(QStringLiteral("12"), QStringLiteral("800"), QString::number(walkNumber(v)));
             }),
        walk(Writes::caseTrustCheck,
             [](CasesApi &a, int v) {
                 // The month is fixed and the amount moves, as text.
                 return a.caseTrustCheck(QStringLiteral("2026-03"), QString::number(walkNumber(v)));
             }),
        walk(Writes::caseSettle,
             [](CasesApi &a, int v) {
                 // The case stays k1 and the second id goes from f1 to f2.
                 return a.caseSettle(QStringLiteral("k1"), v ? QStringLiteral("f2") : QStringLiteral("f1"));
             }),
    };
}

// Every row of the table, each with its recipe, in the table's order of areas.
const QList<Recipe> &recipes()
{
    // Built on the first call and kept for the whole run, so an index set by walkEveryRow_data
    // finds the same recipe in walkEveryRow. Building it sends nothing.
    static const QList<Recipe> rows = [] {
        QList<Recipe> all;
        // Pointers to the area functions, called in this order. A function left out of the list
        // loses all its rows, which everyRow then names as rows without a recipe; a row given by
        // two areas fails there as well.
        for (QList<Recipe> (*area)() :
             {&accountRecipes, &businessRecipes, &noticeRecipes, &clientRecipes, &itemRecipes, &documentRecipes,
              &designRecipes, &expenseRecipes, &payrollRecipes, &reportRecipes, &accountantRecipes, &bookRecipes,
              &bankRecipes, &importRecipes, &connectionRecipes, &rentalRecipes, &caseRecipes})
            all.append(area());
        return all;
    }();
    // Handed out by reference: walkEveryRow holds on to one recipe of the list while it runs,
    // which works because the list is const and lasts as long as the program.
    return rows;
}

} // namespace
