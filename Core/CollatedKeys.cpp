#include "Core/CollatedKeys.h"

#include "Core/Spread.h"

#include <QCollator>

namespace {

// Texts below which a part is not worth a collator of its own.
constexpr qsizetype KEYS_PER_PART = 500;

} // namespace

std::vector<QCollatorSortKey> collatedKeys(const QStringList &texts, const QCollator &collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(texts.size()));
    const int parts = Spread::parts(texts.size(), KEYS_PER_PART);
    if (parts <= 1) {
        for (const QString &t : texts)
            keys.push_back(collator.sortKey(t));
        return keys;
    }
    std::vector<std::vector<QCollatorSortKey>> made(static_cast<size_t>(parts));
    Spread::run(parts, [&](int part) {
        QCollator own(collator.locale());
        own.setCaseSensitivity(collator.caseSensitivity());
        own.setNumericMode(collator.numericMode());
        own.setIgnorePunctuation(collator.ignorePunctuation());
        const qsizetype begin = Spread::partBegin(texts.size(), parts, part);
        const qsizetype end = Spread::partBegin(texts.size(), parts, part + 1);
        std::vector<QCollatorSortKey> &out = made[size_t(part)];
        out.reserve(size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i)
            out.push_back(own.sortKey(texts.at(i)));
    });
    for (std::vector<QCollatorSortKey> &part : made) {
        for (QCollatorSortKey &key : part)
            keys.push_back(std::move(key));
    }
    return keys;
}
