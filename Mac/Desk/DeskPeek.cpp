/*
 * Keeps one set of bytes and a title for the whole process, and signals only when a new value
 * differs.
 */
#include "Mac/Desk/DeskPeek.h"

DeskPeek &DeskPeek::shared()
{
    static DeskPeek *peek = new DeskPeek; // lives for the process
    return *peek;
}

void DeskPeek::setData(std::optional<QByteArray> data)
{
    if (data == pdf)
        return;
    pdf = std::move(data);
    Q_EMIT dataChanged();
}

void DeskPeek::setTitle(const QString &title)
{
    if (title == caption)
        return;
    caption = title;
    Q_EMIT titleChanged();
}
