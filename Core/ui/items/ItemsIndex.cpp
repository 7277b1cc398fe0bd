/*
 * Answers catalog searches and column sorts from values worked out once per list. Each cache is
 * filled on first use from const methods, and an empty vector means "not made yet", which is why
 * an empty list is tested for separately. prepare() fills all the caches ahead of time on one
 * index, and adopt() moves them into another that shares the same list storage.
 */
#include "Core/ui/items/ItemsIndex.h"

#include "Core/CollatedKeys.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// The rank of each position in the order `before` gives (ties share one).
template<class Before>
std::vector<int> ranksBy(qsizetype count, Before before)
{
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<int> rank(order.size());
    int at = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        // Since the order is sorted, "not before" means equal to the neighbour, and the rank
        // stays. Prices 30, 10, 30 sort as positions 1, 0, 2 and give the ranks 1, 0, 1.
        if (k > 0 && before(order[k - 1], order[k]))
            ++at;
        rank[size_t(order[k])] = at;
    }
    return rank;
}

} // namespace

Decimal itemShownPrice(const Item &item)
{
    return item.grossUnitPrice.value_or(item.unitPrice);
}

ItemsIndex::ItemsIndex(QList<Item> items) : list(std::move(items)) {}

void ItemsIndex::makeTexts() const
{
    // An empty list would leave texts empty, so it is tested too rather than looking unmade each
    // time.
    if (!texts.empty() || list.isEmpty())
        return;
    texts.reserve(size_t(list.size()));
    for (const Item &item : list) {
        // The code is only lower-cased, not put in the compared form, because it is matched by its
        // beginning and not through SearchForm.
        texts.push_back(Texts{SearchForm::compared(searchBare(item.name), Qt::CaseInsensitive),
                              SearchForm::compared(searchBare(item.description), Qt::CaseInsensitive),
                              searchBare(item.sku).toLower()});
    }
}

QList<qsizetype> ItemsIndex::matching(const QString &query) const
{
    QList<qsizetype> kept;
    const QStringList forms = searchQs(query);
    // A query without any form keeps every position and does not need the texts made.
    if (forms.isEmpty()) {
        kept.resize(list.size());
        std::iota(kept.begin(), kept.end(), qsizetype(0));
        return kept;
    }
    makeTexts();
    std::vector<std::pair<SearchForm, QString>> looked;
    for (const QString &form : forms)
        looked.emplace_back(SearchForm(form, Qt::CaseInsensitive), form.toLower());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Texts &t = texts[size_t(i)];
        // One matching form is enough. The break keeps an item that matches several from being
        // added twice.
        for (const auto &[form, lower] : looked) {
            if (form.inCompared(t.name) || form.inCompared(t.description) || t.sku.startsWith(lower)) {
                kept.append(i);
                break;
            }
        }
    }
    return kept;
}

void ItemsIndex::rankNames(const QString &lang) const
{
    QStringList all;
    all.reserve(list.size());
    for (const Item &item : list)
        all.append(item.name);
    names = collatedRanks(all, QCollator(QLocale(lang)));
    namesLang = lang;
}

const std::vector<int> &ItemsIndex::ranked(std::vector<int> &ranks, Column column) const
{
    if (!ranks.empty() || list.isEmpty())
        return ranks;
    const Item *at = list.constData();
    switch (column) {
    case Column::name:
        // This fills the member names, not the ranks parameter. It works because nameRank() passes
        // names itself, so this column must not be asked for with another vector.
        rankNames(I18n::lang());
        break;
    case Column::sku:
        ranks = ranksBy(list.size(), [at](int a, int b) { return at[a].sku < at[b].sku; });
        break;
    case Column::price: {
        // The shown prices are worked out once, not at each comparison; the lambda's reference to
        // them is used only while ranksBy() runs.
        std::vector<Decimal> shown;
        shown.reserve(size_t(list.size()));
        for (const Item &item : list)
            shown.push_back(itemShownPrice(item));
        ranks = ranksBy(list.size(), [&shown](int a, int b) { return shown[size_t(a)] < shown[size_t(b)]; });
        break;
    }
    }
    return ranks;
}

void ItemsIndex::languageMoved()
{
    // Only the name ranks depend on the language; the texts and the other ranks stay valid.
    names.clear();
    namesLang.clear();
}

void ItemsIndex::prepare(const QString &lang)
{
    makeTexts();
    if (!list.isEmpty()) {
        // Called directly because ranked() would take the interface's current language instead of
        // the one given.
        rankNames(lang);
        ranked(skus, Column::sku);
        ranked(prices, Column::price);
    }
}

bool ItemsIndex::adopt(ItemsIndex &&made)
{
    // Copies of a QList share storage until one is modified, so the same address and size mean the
    // same items. Both indexes hold their list here, so the address cannot have been reused.
    if (made.list.constData() != list.constData() || made.list.size() != list.size())
        return false;
    if (texts.empty())
        texts = std::move(made.texts);
    // The language may have changed since the ranks were made. Ranks for the earlier one are left
    // behind, and the next sort by name makes new ones.
    if (names.empty() && !made.names.empty() && made.namesLang == I18n::lang()) {
        names = std::move(made.names);
        namesLang = std::move(made.namesLang);
    }
    if (skus.empty())
        skus = std::move(made.skus);
    if (prices.empty())
        prices = std::move(made.prices);
    return true;
}
