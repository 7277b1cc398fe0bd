#include "Core/ui/editor/EditorLinesPart.h"

#include "Core/Text.h"

#include <algorithm>

bool EditorLinesPart::lineEmptyNew() const
{
    return lineNew_ && isBlank(lineBuf_.desc) && isBlank(lineBuf_.price);
}

std::optional<Item> EditorLinesPart::itemNamed(const QString &typed) const
{
    if (!items_)
        return std::nullopt;
    const QString trimmed = typed.trimmed();
    const auto match = std::find_if(items_->cbegin(), items_->cend(), [&](const Item &i) { return i.name == trimmed; });
    if (match == items_->cend())
        return std::nullopt;
    return *match;
}

QList<Line> EditorLinesPart::withLine(qint64 index, const Line &line) const
{
    QList<Line> copy = lines_;
    if (index >= 0 && index < copy.size())
        copy[index] = line;
    else
        copy.append(line);
    return copy;
}
