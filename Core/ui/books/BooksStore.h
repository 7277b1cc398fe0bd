#pragma once

#include "Core/ui/FeatureStore.h"

#include <QtGlobal>

// What the books pages share: the chosen books year, read by the home page, the
// lists and the ledger (never stored). 0: none chosen, the server answers for its
// default year. Main thread only.
//
//   BooksStore &books = app.feature<BooksStore>();
//   connect(&books, &BooksStore::yearChanged, this, [this] { load(); });
class BooksStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit BooksStore(AppModel &app);

    qint64 year() const { return chosen; }
    // Stores the year when it differs, telling the pages.
    void setYear(qint64 year);

    // Forgets the year chosen: another business's books begin at its own default.
    void forget() override;

Q_SIGNALS:
    void yearChanged(qint64 year);

private:
    qint64 chosen = 0;
};
