#pragma once

// What the books' clients account closes at on the year of the demo's day, as the
// books' trial balance page shows it; none when the page never showed its list.

#include "Core/ui/books/BooksModel.h"
#include "core/ui/AppModelTestSupport.h"

#include <optional>

namespace ModelTest {

inline std::optional<Decimal> booksClientsClosing(AppModel &app)
{
    ModelPtr<BooksModel> trial(new BooksModel(app, QStringLiteral("trial")));
    trial->load();
    if (!until([&] { return trial->data().list.has_value() && trial->data().year.has_value(); }))
        return std::nullopt;
    for (const BookTrialRow &row : trial->data().list->trial) {
        if (row.id == u"a-clients")
            return row.closing;
    }
    return Decimal();
}

} // namespace ModelTest
