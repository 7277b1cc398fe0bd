#include "Core/ui/books/BooksStore.h"

BooksStore::BooksStore(AppModel &app) : FeatureStore(app) {}

void BooksStore::setYear(qint64 year)
{
    if (year == chosen)
        return;
    chosen = year;
    Q_EMIT yearChanged(year);
}

void BooksStore::forget()
{
    setYear(0);
}
