#pragma once

#include "Mac/Shell/RowAct.h"

#include <QString>

#include <optional>

class AppModel;
class MRouter;
struct Client;

// The actions of a client row (the clients list's row menu, its side panel and
// the tab's action list), in this order: a new document for the client; editing
// its details (only with "clients.edit"; opens the client page on its contact
// tab); viewing its last document (the document page when the client has one,
// else the client page).
namespace RowActions {

RowActs client(const Client &client, MRouter &router, const AppModel &app, const std::optional<QString> &lastDocId);

} // namespace RowActions
