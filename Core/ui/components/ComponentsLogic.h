#pragma once

#include "Core/ui/components/Tone.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// One pickable text of a suggestions menu: an optional short heading and the text
// that picking it inserts. A missing heading and an empty one differ.
struct Suggestion
{
    std::optional<QString> title;
    QString text;

    friend bool operator==(const Suggestion &, const Suggestion &) = default;
};

// A named section of suggestions, with a hint shown beside it (empty for none).
struct SuggestionGroup
{
    QString name;
    QString note;
    QList<Suggestion> items;

    friend bool operator==(const SuggestionGroup &, const SuggestionGroup &) = default;
};

inline size_t qHash(const Suggestion &s, size_t seed = 0) noexcept
{
    return qHashMulti(seed, s.title.has_value(), s.title.value_or(QString()), s.text);
}

inline size_t qHash(const SuggestionGroup &g, size_t seed = 0) noexcept
{
    return qHashMulti(seed, g.name, g.note, qHashRange(g.items.cbegin(), g.items.cend()));
}
