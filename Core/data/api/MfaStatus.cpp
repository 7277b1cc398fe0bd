/*
 * Decodes the second-factor status, using a default Decimal when dec() yields no hours.
 */
#include "Core/data/api/MfaStatus.h"

#include "Core/Decimal.h"

MfaStatus MfaStatus::of(const JObj &o)
{
    return {o.boolean("fresh"), o.dec("freshWindowHours").value_or(Decimal()).toLong(), o.boolean("email"),
            SmsStatus::of(o.obj("sms"))};
}
