#pragma once

#include "Core/TaskLocal.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

// What a change on the server touched, by resource: the roots of the paths under
// "/api/" whose answers it may have made stale ("/api/clients/7" → "clients",
// which covers "/api/clients?status=all" and "/api/clients/8/docs" alike).
//
// The transport works one out for every write (ApiChange::of): it drops the
// cached answers the change covers, success or not, and announces the change of
// a write that succeeded (Http::setOnChange; AppChanges::changed passes it on to
// the screens). Writes that only make previews change nothing; writes to who is
// signed in or which business is open change everything; other writes change
// their own root, plus the roots they change as a side effect (documents change
// clients' balances; drafting writers and the VAT lock change documents; the
// expense categories change the names the expenses carry). A draft's scratch
// state ("/draft-state") changes what the cache holds of the documents, but
// nothing a list shows: such a change is quiet, dropped from the cache and
// announced to nobody.
//
//   ApiChange::of(u"/api/documents/9/send")    documents, clients
//   ApiChange::of(u"/api/auth/logout")         everything
//   ApiChange::of(u"/api/documents/practice")  nothing
//   ApiChange::on({ApiRoot::EXPENSES})         what a model says of a change no
//                                              write of its own made
//
// A model that applies the answer of its own write in place, instead of reading
// its list again, makes the write as its own: the announcement then names it as
// the writer, and the model's own listeners (AppChanges::onChange with the model
// as context) let that change pass; everybody else's read as usual.
//
//   auto writing = ApiChange::writtenBy(this, [api, id, body] { return api->updateBankTx(id, body); });
//   const BankTx changed = co_await std::move(writing);
//
// A value type; any thread.
class ApiChange
{
public:
    // Nothing changed.
    ApiChange() = default;

    // What a write to the path (with its query) changes.
    static ApiChange of(QStringView writePath);
    // Every resource: another business or user, or a change seen on the server
    // that does not say what it touched.
    static ApiChange everything();
    // The resources under these roots.
    static ApiChange on(std::initializer_list<QStringView> roots);

    bool isEverything() const { return all; }
    bool isNothing() const { return !all && changed.isEmpty(); }
    // Nothing any screen shows changed (see above): not announced.
    bool isQuiet() const { return quiet; }
    // The roots named, sorted; empty for everything and for nothing.
    const QStringList &roots() const { return changed; }

    // Whether the change touches the resource under the root, or any of the roots.
    bool touches(QStringView root) const;
    bool touchesAny(const QStringList &roots) const;
    // Whether a cached answer of the path (with its query) may no longer be right.
    bool covers(QStringView path) const;

    // The object whose write made the change and applied it in place; null when
    // nobody did (or when several changes were made one).
    const void *writer() const { return by; }
    ApiChange writtenBy(const void *writer) const;

    // Runs body() (which makes a Task) with its writes made as the writer's.
    template<class F>
    static auto writtenBy(const void *writer, F body) -> std::invoke_result_t<F &>
    {
        return currentWriter.withValue(writer, std::move(body));
    }
    // The writer bound in the current task (writtenBy), else null.
    static const void *writerNow() { return currentWriter.get(); }

    // Both changes at once.
    ApiChange &operator|=(const ApiChange &other);
    friend bool operator==(const ApiChange &, const ApiChange &) = default;

private:
    void add(QStringView root);

    bool all = false;
    bool quiet = false;
    QStringList changed; // sorted, each root once
    const void *by = nullptr;

    static inline TaskLocal<const void *> currentWriter{nullptr};
};

// The roots the screens listen to, spelt once. A screen listens to the roots of
// the paths it reads (AppChanges::onChange).
namespace ApiRoot {
inline constexpr QStringView ALLOCATIONS = u"allocation-only";
inline constexpr QStringView BANK = u"bank";
inline constexpr QStringView CLIENTS = u"clients";
inline constexpr QStringView DOCUMENTS = u"documents";
inline constexpr QStringView EXPENSES = u"expenses";
inline constexpr QStringView REPORTS = u"reports";
inline constexpr QStringView RENTALS = u"rentals";
} // namespace ApiRoot

// Whether a cached answer for the path `cached` may no longer be right after a
// write to the path `write` (both with their queries): ApiChange::of(write)
// covers it.
bool staleAfter(QStringView write, QStringView cached);
