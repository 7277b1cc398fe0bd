/*
 * Holds the fixed menu of spreadsheet kinds and finds a label by walking it; the empty key is an
 * entry of its own, so it gives a label and not nullopt.
 */
#include "Core/ui/import/ImportPicks.h"

const QList<std::pair<QString, QString>> &sheetKinds()
{
    static const QList<std::pair<QString, QString>> SHEET_KINDS = {
        {QString(), QStringLiteral("לזהות לבד")},
        {QStringLiteral("clients"), QStringLiteral("לקוחות")},
        {QStringLiteral("items"), QStringLiteral("פריטים")},
        {QStringLiteral("suppliers"), QStringLiteral("ספקים")},
    };
    return SHEET_KINDS;
}

std::optional<QString> sheetKindLabel(const QString &key)
{
    for (const auto &[k, label] : sheetKinds()) {
        if (k == key)
            return label;
    }
    return std::nullopt;
}
