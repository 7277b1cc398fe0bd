/*
 * Turns JSON answers into records by position, so each list must keep its struct's member order.
 */
#include "Core/data/api/DocRecords.h"

EmailResult EmailResult::of(const JObj &o)
{
    return {o.text("status"), o.text("message"), o.str("link")};
}

BaseCancel BaseCancel::of(const JObj &o)
{
    return {o.boolean("cancelled"), o.text("message")};
}

DocShare DocShare::of(const JObj &o)
{
    return {o.text("text"), o.text("url"), o.text("payUrl"), o.text("payText")};
}
