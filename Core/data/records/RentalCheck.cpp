/*
 * Decodes a cheque and an extra charge from their JSON objects, one member per key of the same
 * name. Amounts go through the shared decimal reader, and each linked document through
 * RentalDoc::optionalOf(), so that a document can be absent.
 */
#include "Core/data/records/RentalCheck.h"

#include "Core/data/records/RecordSupport.h"

using Records::decimal;

RentalCheck RentalCheck::of(const JObj &o)
{
    RentalCheck c;
    c.id = o.text("id");
    c.bank = o.text("bank");
    c.branch = o.text("branch");
    c.account = o.text("account");
    c.number = o.text("number");
    c.date = o.text("date");
    c.amount = decimal(o, "amount");
    c.period = o.text("period");
    c.status = o.text("status");
    c.statusOn = o.text("statusOn");
    c.doc = RentalDoc::optionalOf(o, "doc");
    c.receiptDoc = RentalDoc::optionalOf(o, "receiptDoc");
    c.minusDoc = RentalDoc::optionalOf(o, "minusDoc");
    return c;
}

RentalCharge RentalCharge::of(const JObj &o)
{
    RentalCharge c;
    c.id = o.text("id");
    c.kind = o.text("kind");
    c.name = o.text("name");
    c.amount = decimal(o, "amount");
    c.share = decimal(o, "share");
    // Read as sent, not worked out here from amount and share, so the rounding stays whatever the
    // sender chose.
    c.due = decimal(o, "due");
    c.periodText = o.text("periodText");
    c.how = o.text("how");
    c.monthly = o.boolean("monthly");
    c.month = o.text("month");
    c.stoppedOn = o.text("stoppedOn");
    c.fileName = o.text("fileName");
    c.fileType = o.text("fileType");
    c.doc = RentalDoc::optionalOf(o, "doc");
    return c;
}
