#pragma once

#include "Core/data/DataLayer.h"

#include <QString>
#include <QStringView>

// Every id or other value the program puts into a request path goes through enc(),
// so that it stays one path segment whatever it holds: an id from the server or a
// user's text cannot add segments ("/", a lone "." or ".."), start a query ("?")
// or fragment ("#"), or smuggle an escape ("%").
//
// The unreserved characters of URIs (ASCII letters and digits, "-", ".", "_", "~")
// stay as they are, so plain ids come out unchanged; every other character is
// written as its UTF-8 bytes in "%XX" form (upper-case hexadecimal). A value that
// is only dots has its dots escaped too, so it cannot be read as "this" or the
// parent segment. The result is also safe as the value of a query parameter.
//
//   "/api/clients/" + enc(id)
QString enc(QStringView value);
