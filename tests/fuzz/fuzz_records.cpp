// Every record decoder over parsed trees: each one reads the root object (and
// each object of a root array) of any JSON the parser takes, as it would read a
// server's answer it did not expect.

#include "Core/data/DeviceTrust.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountRecords.h"
#include "Core/data/api/Attention.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/data/api/SupportWa.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/api/UserRecords.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/AlertsOpened.h"
#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/ImportRecords.h"
#include "Core/data/records/ImportReview.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/Line.h"
#include "Core/data/records/LinkPlan.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/data/records/Reminders.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalCheck.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalMonth.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/data/records/Reports.h"
#include "Core/data/records/Suggestions.h"
#include "Core/data/records/TrustBook.h"
#include "Core/Json.h"
#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A decoder may refuse an answer that lacks what it needs, as documented.
template<class T>
void decode(const JObj &o)
{
    // The try wraps a single decoder, so a refusal ends that one alone and decodeAll goes on to
    // the next type. The record itself is thrown away: what is tested is that reading finishes or
    // refuses in one of the two ways caught below. An exception of another type passes up through
    // decodeAll and LLVMFuzzerTestOneInput uncaught, which ends the process and so shows as a
    // finding. Catching more broadly here would hide such faults.
    try {
        (void)T::of(o);
    } catch (const ApiException &) {
    } catch (const ApiCore::MissingInResponse &) {
    }
}

// Hands one object to each listed type in turn, whatever the object was meant to be, so a decoder
// also meets members that share a name with its own but hold another kind of value. No result
// passes from one line to the next, so their order carries no meaning. The list is kept by hand: a
// record type left out still compiles and simply goes unfuzzed. A new one needs its header above,
// a line here, and a static of() that takes a JObj.
void decodeAll(const JObj &o)
{
    decode<TrustedDevice>(o);
    decode<YearEndData>(o);
    decode<GoogleUnlinked>(o);
    decode<EmailChanged>(o);
    decode<PhoneSent>(o);
    decode<Attention>(o);
    decode<EmailResult>(o);
    decode<BaseCancel>(o);
    decode<DocsApi::Issued>(o);
    decode<DocShare>(o);
    decode<MemberList>(o);
    decode<MyInvitation>(o);
    decode<MfaStatus>(o);
    decode<PayrollFile>(o);
    decode<PayrollMonth>(o);
    decode<RegistryHit>(o);
    decode<SupportWa>(o);
    decode<TaxSection>(o);
    decode<SupportView>(o);
    decode<SupportViews>(o);
    decode<PelvoNotice>(o);
    decode<Consent>(o);
    decode<Accountant>(o);
    decode<AccountantMine>(o);
    decode<AccountantFile>(o);
    decode<ApiKey>(o);
    decode<AlertsOpened>(o);
    decode<AutoPlan>(o);
    decode<CashAccount>(o);
    decode<BankTx>(o);
    decode<BankSuggest>(o);
    decode<BrandName>(o);
    decode<Business>(o);
    decode<BrandView>(o);
    decode<CaseOffer>(o);
    decode<CaseSwitch>(o);
    decode<CaseSuggest>(o);
    decode<CaseAlert>(o);
    decode<CaseTimer>(o);
    decode<CasesPage>(o);
    decode<CaseReply>(o);
    decode<DocType>(o);
    decode<PayMethod>(o);
    decode<Catalog>(o);
    decode<Client>(o);
    decode<DocText>(o);
    decode<Design>(o);
    decode<DocLink>(o);
    decode<CreditOf>(o);
    decode<CreditRef>(o);
    decode<PaidTwice>(o);
    decode<MinusRef>(o);
    decode<DeliveryState>(o);
    decode<DonationReport>(o);
    decode<Doc>(o);
    decode<Delivery>(o);
    decode<RelDoc>(o);
    decode<OpenNote>(o);
    decode<DocDetail>(o);
    decode<ExpenseOriginal>(o);
    decode<Expense>(o);
    decode<ImportField>(o);
    decode<ImportSource>(o);
    decode<KindOutcome>(o);
    decode<ImportResult>(o);
    decode<ImportBatch>(o);
    decode<ImportState>(o);
    decode<KeptBackup>(o);
    decode<UploadResume>(o);
    decode<ImportUploadOut>(o);
    decode<ClientsFileReview>(o);
    decode<ReviewDocs>(o);
    decode<ReviewNumbering>(o);
    decode<ImportNote>(o);
    decode<ImportProblem>(o);
    decode<Mailbox>(o);
    decode<MailItem>(o);
    decode<MailGroup>(o);
    decode<WaBox>(o);
    decode<GrowState>(o);
    decode<ShopifyOrder>(o);
    decode<ShopifyShop>(o);
    decode<WixSite>(o);
    decode<WooStore>(o);
    decode<ShopifyState>(o);
    decode<WixState>(o);
    decode<WooState>(o);
    decode<DriveStatus>(o);
    decode<CaseTime>(o);
    decode<CaseCost>(o);
    decode<CaseStep>(o);
    decode<CaseMove>(o);
    decode<CaseDoc>(o);
    decode<CaseFile>(o);
    decode<CaseConflict>(o);
    decode<CaseRate>(o);
    decode<CaseSettled>(o);
    decode<CaseSettle>(o);
    decode<Lawyer>(o);
    decode<LegalCase>(o);
    decode<DocRef>(o);
    decode<Line>(o);
    decode<Payment>(o);
    decode<PaymentRow>(o);
    decode<ItemCost>(o);
    decode<LinkPlanDoc>(o);
    decode<LinkPlanGroup>(o);
    decode<LinkPlan>(o);
    decode<Me>(o);
    decode<Member>(o);
    decode<Invitation>(o);
    decode<Series>(o);
    decode<NextNumber>(o);
    decode<MinVersion>(o);
    decode<MinusPreview>(o);
    decode<OpenFormatExport>(o);
    decode<ReceiptRead>(o);
    decode<ReceiptDoc>(o);
    decode<Reminders>(o);
    decode<ItaVerify>(o);
    decode<ClientStatement>(o);
    decode<RentStep>(o);
    decode<RentalFile>(o);
    decode<Rental>(o);
    decode<RentalCheck>(o);
    decode<RentalCharge>(o);
    decode<RentalDraft>(o);
    decode<RentalOffer>(o);
    decode<RentalSwitch>(o);
    decode<RentalSaved>(o);
    decode<RentalDocCard>(o);
    decode<RentalDoc>(o);
    decode<RentalCheckRef>(o);
    decode<RentalChargeMonth>(o);
    decode<RentalMonth>(o);
    decode<RentalAlert>(o);
    decode<RentalUnit>(o);
    decode<RentalBuilding>(o);
    decode<RentalsPage>(o);
    decode<VatReport>(o);
    decode<AdvanceReport>(o);
    decode<ExpenseReport>(o);
    decode<PnlLine>(o);
    decode<PnlReport>(o);
    decode<Suggestions>(o);
    decode<RegisterRow>(o);
    decode<TrustAccount>(o);
    decode<TrustMark>(o);
    decode<TrustCheck>(o);
    decode<TrustByCase>(o);
    decode<TrustBook>(o);
}

} // namespace

// libFuzzer calls this once, before the first input, so the setup is not paid for again on each
// run. The arguments stay unnamed because nothing here reads them.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

// There is no expected value to compare with here, unlike the fuzzers that abort on a difference:
// a run fails only by a crash, an escaped exception, or a limit or sanitizer stopping it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Declared outside the try so that the block covers the parse alone. With the decoding inside
    // it too, a JsonParseException thrown by a decoder would pass for unreadable input.
    Json tree;
    try {
        // The view borrows the fuzzer's buffer, which has no closing null, so the length must come
        // from size. The buffer lasts for this call, and the tree, being local, does not outlive
        // it.
        tree = JsonParser::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const JsonParseException &) {
        // Text the parser refuses is an ordinary outcome. Returning 0 still lets libFuzzer keep
        // the input for its corpus if it reached new code, where -1 would bar it.
        return 0;
    }
    // A root that is neither object nor array, such as 7 or "x", passes both this test and the
    // next, and nothing is decoded.
    if (const auto object = tree.asObj())
        decodeAll(*object);
    if (const auto array = tree.asArr()) {
        for (const Json &element : array->list()) {
            // Elements that are not objects are skipped: [{"id":1},5,{"id":2}] runs the whole list
            // of decoders twice, and [] or [[{}]] not at all, since only one level is opened. The
            // work grows with the number of objects in the array.
            if (const auto object = element.asObj())
                decodeAll(*object);
        }
    }
    return 0;
}
