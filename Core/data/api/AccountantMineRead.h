#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"
#include "Core/data/records/Accountant.h"

class AccountantApi;

// The business's own accountants and the accountant invitations still open, read
// through the API client's transport (a read: joined with one in flight and
// remembered, like the clients' own reads).
Task<AccountantMine> accountantMine(AccountantApi &api);
