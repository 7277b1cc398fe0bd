#pragma once

#include <QCollatorSortKey>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QCollator;
QT_END_NAMESPACE

// Each text's sort key for a collator like `collator` (its locale and options),
// in the texts' order: a list of thousands sorts by comparing keys, each text
// collated once, instead of collating two texts at each comparison.
//
//   const std::vector<QCollatorSortKey> keys = collatedKeys(names, collator);
//   ... keys[a].compare(keys[b]) ...
//
// Collating is most of such a sort's work: in a pool job that may spread its
// work (Core/Spread.h) a long list's keys are made in parts on the pool's
// threads, each part with a collator of its own, as one collator is not to be
// used by two threads at once. Any thread.
std::vector<QCollatorSortKey> collatedKeys(const QStringList &texts, const QCollator &collator);

// The texts' positions in the collator's order; texts that compare equal keep
// their order. The same as sorting by collatedKeys(), but where the work may be
// spread each part of the list is also put in order on its own thread, with the
// keys it made, and the ordered parts are merged: the sort is not left to one
// thread after the keys. Any thread.
//
//   for (const qsizetype i : collatedOrder(names, collator))
//       sorted.append(std::move(rows[i]));
//
// The keys are not needed once the order is made. Freeing thousands of them
// takes a pool thread for a while: with `spent` given they are put there, for
// the caller to free once its own work on the pool's threads is done (a decode
// that follows the ordering has both threads then); otherwise they are freed in
// the pool at once.
std::vector<qsizetype> collatedOrder(const QStringList &texts, const QCollator &collator,
                                     std::vector<std::shared_ptr<const void>> *spent = nullptr);

// The order collatedOrder() gives, made without a sort key per text: where the
// collator is Hebrew's or English's, with its default options or with case not
// counted and numbers by value (and punctuation not ignored), and every text
// holds only characters the collator weighs as one element each (the Hebrew
// letters, geresh, gershayim, maqaf and printable ASCII), each text's key is its
// characters' ranks at each level, looked up in a table that language's collator
// with those options gave once per process; where numbers weigh by value, a run
// of digits is one unit, ordered by its number (leading zeros not counted).
// Nothing where a collator or a text is other (a number of more than 19 digits
// among them): collatedOrder() then makes the keys, for the whole list.
// collatedOrder() tries this first. Any thread.
std::optional<std::vector<qsizetype>> plainCollatedOrder(const QStringList &texts, const QCollator &collator);

// The ranks collatedRanks() gives, made in the same way as plainCollatedOrder()
// and where it is made: nothing elsewhere. collatedRanks() tries this first.
// Any thread.
std::optional<std::vector<int>> plainCollatedRanks(const QStringList &texts, const QCollator &collator);

// The place of each text in the collator's order: a smaller rank sorts first,
// and texts the collator holds equal share a rank; an empty text comes before
// every other (even one the collator holds equal to nothing: only ignorable
// marks). Each distinct text is collated once, so sorting a long list compares
// small numbers instead of texts. Any thread.
std::vector<int> collatedRanks(const QStringList &texts, const QCollator &collator);
