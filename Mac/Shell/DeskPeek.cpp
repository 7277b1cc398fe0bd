/*
 * Both setters give assignChanged the field, the new value and the signal that belongs to it; the
 * shared instance is created on first use.
 */
#include "Mac/Shell/DeskPeek.h"

#include "Core/Assign.h"

DeskPeek &DeskPeek::shared()
{
    static DeskPeek *peek = new DeskPeek; // lives for the process
    return *peek;
}

void DeskPeek::setData(std::optional<QByteArray> data)
{
    assignChanged(*this, pdf, std::move(data), &DeskPeek::dataChanged);
}

void DeskPeek::setTitle(const QString &title)
{
    assignChanged(*this, caption, title, &DeskPeek::titleChanged);
}
