/*
 * Forgetting goes through both setters, so a page or layer bound to either property hears of the
 * reset.
 */
#include "Core/ui/docs/DeskPeek.h"

#include "Core/Assign.h"

void DeskPeek::forget()
{
    setData(std::nullopt);
    setTitle(QString());
}

void DeskPeek::setData(std::optional<QByteArray> data)
{
    assignChanged(*this, pdf, std::move(data), &DeskPeek::dataChanged);
}

void DeskPeek::setTitle(const QString &title)
{
    assignChanged(*this, caption, title, &DeskPeek::titleChanged);
}
