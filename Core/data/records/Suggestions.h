#pragma once

#include "Core/Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The titles and notes suggested for one document type.
struct SuggestGroup
{
    QStringList titles;
    QStringList notes;

    friend bool operator==(const SuggestGroup &, const SuggestGroup &) = default;
};
size_t qHash(const SuggestGroup &g, size_t seed = 0) noexcept;

// One slogan idea for the document design: Hebrew and its English form.
struct SloganIdea
{
    QString he;
    QString en;

    friend bool operator==(const SloganIdea &, const SloganIdea &) = default;
};
size_t qHash(const SloganIdea &s, size_t seed = 0) noexcept;

// The ready-made texts the server prepares for a business from its field of
// activity (GET /api/business/suggestions). Every text list keeps only entries
// with something besides white space, untrimmed.
struct Suggestions
{
    QString activity;
    QStringList titles;
    QStringList notes;
    QStringList items;
    bool pending = false; // still being prepared: ask again a little later
    QMap<QString, SuggestGroup> byType; // by document type key; key order plays no part
    QList<SloganIdea> slogans;          // ideas with a blank Hebrew text are dropped
    QStringList catalog;

    static Suggestions of(const JObj &o);

    friend bool operator==(const Suggestions &, const Suggestions &) = default;
};
size_t qHash(const Suggestions &s, size_t seed = 0) noexcept;
