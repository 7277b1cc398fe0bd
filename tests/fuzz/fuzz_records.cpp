// Every record decoder over parsed trees: each one reads the root object (and
// each object of a root array) of any JSON the parser takes, as it would read a
// server's answer it did not expect.

#include "Core/data/DeviceTrust.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountRecords.h"
#include "Core/data/api/Attention.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/data/api/SupportWa.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/api/UserRecords.h"
#include "Core/data/models/Accountant.h"
#include "Core/data/models/AlertsOpened.h"
#include "Core/data/models/AutoPlan.h"
#include "Core/data/models/Bank.h"
#include "Core/data/models/BankSuggest.h"
#include "Core/data/models/Business.h"
#include "Core/data/models/CaseOffer.h"
#include "Core/data/models/CasesPage.h"
#include "Core/data/models/Catalog.h"
#include "Core/data/models/Client.h"
#include "Core/data/models/Design.h"
#include "Core/data/models/Doc.h"
#include "Core/data/models/DocDetail.h"
#include "Core/data/models/Expense.h"
#include "Core/data/models/ImportRecords.h"
#include "Core/data/models/ImportReview.h"
#include "Core/data/models/Intake.h"
#include "Core/data/models/Integrations.h"
#include "Core/data/models/LegalCase.h"
#include "Core/data/models/Line.h"
#include "Core/data/models/LinkPlan.h"
#include "Core/data/models/Me.h"
#include "Core/data/models/Members.h"
#include "Core/data/models/MinusPreview.h"
#include "Core/data/models/OpenFormatExport.h"
#include "Core/data/models/ReceiptRead.h"
#include "Core/data/models/Reminders.h"
#include "Core/data/models/Rental.h"
#include "Core/data/models/RentalCheck.h"
#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalMonth.h"
#include "Core/data/models/RentalsPage.h"
#include "Core/data/models/Reports.h"
#include "Core/data/models/Suggestions.h"
#include "Core/data/models/TrustBook.h"
#include "Core/Json.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void decodeAll(const JObj &o)
{
    (void)TrustedDevice::of(o);
    (void)YearEndData::of(o);
    (void)GoogleUnlinked::of(o);
    (void)EmailChanged::of(o);
    (void)PhoneSent::of(o);
    (void)Attention::of(o);
    (void)EmailResult::of(o);
    (void)BaseCancel::of(o);
    (void)Issued::of(o);
    (void)DocShare::of(o);
    (void)Members::of(o);
    (void)MyInvitation::of(o);
    (void)MfaStatus::of(o);
    (void)PayrollFile::of(o);
    (void)PayrollMonth::of(o);
    (void)RegistryHit::of(o);
    (void)SupportWa::of(o);
    (void)TaxSection::of(o);
    (void)SupportView::of(o);
    (void)SupportViews::of(o);
    (void)PelvoNotice::of(o);
    (void)Consent::of(o);
    (void)Accountant::of(o);
    (void)AccountantMine::of(o);
    (void)CpaFile::of(o);
    (void)ApiKey::of(o);
    (void)AlertsOpened::of(o);
    (void)AutoPlan::of(o);
    (void)CashAccount::of(o);
    (void)BankTx::of(o);
    (void)BankSuggest::of(o);
    (void)BrandName::of(o);
    (void)Business::of(o);
    (void)BrandView::of(o);
    (void)CaseOffer::of(o);
    (void)CaseSwitch::of(o);
    (void)CaseSuggest::of(o);
    (void)CaseAlert::of(o);
    (void)CaseTimer::of(o);
    (void)CasesPage::of(o);
    (void)CaseReply::of(o);
    (void)DocType::of(o);
    (void)PayMethod::of(o);
    (void)Catalog::of(o);
    (void)Client::of(o);
    (void)DocText::of(o);
    (void)Design::of(o);
    (void)DocLink::of(o);
    (void)CreditOf::of(o);
    (void)CreditRef::of(o);
    (void)PaidTwice::of(o);
    (void)MinusRef::of(o);
    (void)DeliveryState::of(o);
    (void)DonationReport::of(o);
    (void)Doc::of(o);
    (void)Delivery::of(o);
    (void)RelDoc::of(o);
    (void)OpenNote::of(o);
    (void)DocDetail::of(o);
    (void)ExpenseOriginal::of(o);
    (void)Expense::of(o);
    (void)ImportField::of(o);
    (void)ImportSource::of(o);
    (void)KindOutcome::of(o);
    (void)ImportResult::of(o);
    (void)ImportBatch::of(o);
    (void)ImportState::of(o);
    (void)KeptBackup::of(o);
    (void)UploadResume::of(o);
    (void)ImportUploadOut::of(o);
    (void)ClientsFileReview::of(o);
    (void)ReviewDocs::of(o);
    (void)ReviewNumbering::of(o);
    (void)ImportNote::of(o);
    (void)ImportProblem::of(o);
    (void)Mailbox::of(o);
    (void)MailItem::of(o);
    (void)MailGroup::of(o);
    (void)WaBox::of(o);
    (void)GrowState::of(o);
    (void)ShopifyOrder::of(o);
    (void)ShopifyShop::of(o);
    (void)WixSite::of(o);
    (void)WooStore::of(o);
    (void)ShopifyState::of(o);
    (void)WixState::of(o);
    (void)WooState::of(o);
    (void)DriveStatus::of(o);
    (void)CaseTime::of(o);
    (void)CaseCost::of(o);
    (void)CaseStep::of(o);
    (void)CaseMove::of(o);
    (void)CaseDoc::of(o);
    (void)CaseFile::of(o);
    (void)CaseConflict::of(o);
    (void)CaseRate::of(o);
    (void)CaseSettled::of(o);
    (void)CaseSettle::of(o);
    (void)Lawyer::of(o);
    (void)LegalCase::of(o);
    (void)DocRef::of(o);
    (void)Line::of(o);
    (void)Payment::of(o);
    (void)PaymentRow::of(o);
    (void)ItemCost::of(o);
    (void)LinkPlanDoc::of(o);
    (void)LinkPlanGroup::of(o);
    (void)LinkPlan::of(o);
    (void)Me::of(o);
    (void)Member::of(o);
    (void)Invitation::of(o);
    (void)Series::of(o);
    (void)NextNumber::of(o);
    (void)MinVersion::of(o);
    (void)MinusPreview::of(o);
    (void)OpenFormatExport::of(o);
    (void)ReceiptRead::of(o);
    (void)ReceiptDoc::of(o);
    (void)Reminders::of(o);
    (void)ItaVerify::of(o);
    (void)ClientStatement::of(o);
    (void)RentStep::of(o);
    (void)RentalFile::of(o);
    (void)Rental::of(o);
    (void)RentalCheck::of(o);
    (void)RentalCharge::of(o);
    (void)RentalDraft::of(o);
    (void)RentalOffer::of(o);
    (void)RentalSwitch::of(o);
    (void)RentalSaved::of(o);
    (void)RentalDocCard::of(o);
    (void)RentalDoc::of(o);
    (void)RentalCheckRef::of(o);
    (void)RentalChargeMonth::of(o);
    (void)RentalMonth::of(o);
    (void)RentalAlert::of(o);
    (void)RentalUnit::of(o);
    (void)RentalBuilding::of(o);
    (void)RentalsPage::of(o);
    (void)VatReport::of(o);
    (void)AdvanceReport::of(o);
    (void)ExpenseReport::of(o);
    (void)PnlLine::of(o);
    (void)PnlReport::of(o);
    (void)Suggestions::of(o);
    (void)RegisterRow::of(o);
    (void)TrustAccount::of(o);
    (void)TrustMark::of(o);
    (void)TrustCheck::of(o);
    (void)TrustByCase::of(o);
    (void)TrustBook::of(o);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Json tree;
    try {
        tree = JsonParser::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const JsonParseException &) {
        return 0;
    }
    if (const auto object = tree.asObj())
        decodeAll(*object);
    if (const auto array = tree.asArr()) {
        for (const Json &element : array->list()) {
            if (const auto object = element.asObj())
                decodeAll(*object);
        }
    }
    return 0;
}
