/*
 * Tests each text twice, as written and translated, until one form of the query is found. The
 * texts lose their quote marks through searchBare, because the forms from searchQs have already
 * lost theirs.
 */
#include "Core/ui/search/SearchHit.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"

bool searchHit(const QString &query, const QStringList &texts)
{
    const QStringList forms = searchQs(query);
    if (forms.isEmpty())
        return false;
    for (const QString &text : texts) {
        const QString bare = searchBare(text);
        const QString translated = searchBare(I18n::t(text));
        for (const QString &form : forms) {
            if (searchContains(bare, form, Qt::CaseInsensitive) || searchContains(translated, form, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
