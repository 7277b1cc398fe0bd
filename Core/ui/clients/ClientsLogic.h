#pragma once

#include <QString>

struct Client;

// The sentence that tells where a client's logo came from (shown by the client
// card), by its logo state and source.
QString logoNote(const Client &client);
