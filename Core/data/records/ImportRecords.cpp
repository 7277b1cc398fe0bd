/*
 * Turns the server's JSON answers about imports into value records, and derives from them the
 * summary texts and the undo decision for a run. The of() functions read one object by key and
 * pass nested objects on, so an ImportState builds its batch, which builds its result, which
 * builds the outcomes by kind. The list() functions read an array under a fixed key through the
 * same of(). The qHash overloads cover the fields that the defaulted equality compares, so a field
 * added to a record belongs in its of() and its qHash too.
 */
#include "Core/data/records/ImportRecords.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RecordSupport.h"

// ---- ImportField, ImportSource ----

ImportField ImportField::of(const JObj &o)
{
    // The values fill the struct by position, so their order must follow the member declarations.
    // Several members are QStrings, and swapping two of them would still compile.
    return {o.text("key"), o.text("label"), o.boolean("secret"), o.text("hint")};
}

size_t qHash(const ImportField &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.key, f.label, f.secret, f.hint);
}

ImportSource ImportSource::of(const JObj &o)
{
    return {o.text("source"), o.text("name"),   o.text("kind"), Records::listOf<ImportField>(o, "fields"),
            o.text("upload"), o.text("hint")};
}

QList<ImportSource> ImportSource::list(const JObj &answer)
{
    return Records::listOf<ImportSource>(answer, "sources");
}

size_t qHash(const ImportSource &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.source, s.name, s.kind, s.fields, s.upload, s.hint);
}

// ---- KindOutcome, ImportResult ----

KindOutcome KindOutcome::of(const JObj &o)
{
    using Records::integer;
    return {integer(o, "created"), integer(o, "matched"), integer(o, "duplicate"),
            integer(o, "skipped"), integer(o, "failed"),  integer(o, "noted")};
}

QString KindOutcome::line() const
{
    // The order here is the order of the pieces on screen. Each text is a template whose {0} takes
    // the grouped count. With created 3 and duplicate 2 the line has two pieces, and with no count
    // of 1 or more it is empty.
    const std::pair<qint64, QString> parts[] = {
        {created, QStringLiteral("{0} נוספו")}, {matched, QStringLiteral("{0} כבר היו")},
        {duplicate, QStringLiteral("{0} כבר יובאו קודם")}, {skipped, QStringLiteral("{0} דולגו")},
        {failed, QStringLiteral("{0} נכשלו")},
    };
    QStringList pieces;
    for (const auto &[count, text] : parts)
        if (count >= 1)
            pieces.append(I18n::t(text, {importCount(count)}));
    return pieces.join(u" \u00B7 ");
}

size_t qHash(const KindOutcome &k, size_t seed) noexcept
{
    return qHashMulti(seed, k.created, k.matched, k.duplicate, k.skipped, k.failed, k.noted);
}

ImportResult ImportResult::of(const JObj &o)
{
    ImportResult r;
    if (const auto byKind = o.obj("byKind")) {
        // An entry whose value is not an object is passed over, so the map holds just the kinds
        // that could be read. Without "byKind" it stays empty.
        for (const auto &[kind, value] : byKind->entries())
            if (const auto outcome = value.asObj())
                r.byKind.insert(kind, KindOutcome::of(*outcome));
    }
    for (const auto &n : o.objs("numbering"))
        r.numbering.append({n.text("type"), Records::integer(n, "next")});
    return r;
}

QString ImportResult::made() const
{
    QStringList pieces;
    // Walking the table instead of the map gives the display order, since a QMap would yield its
    // keys sorted. A kind that the table lacks is left out even when its count is positive.
    for (const auto &[kind, label] : IMPORT_KINDS()) {
        const auto it = byKind.constFind(kind);
        if (it != byKind.cend() && it->created > 0)
            pieces.append(QString::number(it->created) + u' ' + label);
    }
    return pieces.join(u" \u00B7 ");
}

size_t qHash(const ImportResult &r, size_t seed) noexcept
{
    // The size goes in first to mark where the map's entries end and the numbering pairs begin.
    // QMap iterates in key order, so equal maps feed the seed in the same sequence.
    seed = qHash(r.byKind.size(), seed);
    for (auto it = r.byKind.cbegin(); it != r.byKind.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    for (const auto &[type, next] : r.numbering)
        seed = qHashMulti(seed, type, next);
    return seed;
}

// ---- ImportBatch, ImportState ----

ImportBatch ImportBatch::of(const JObj &o)
{
    ImportBatch b;
    b.id = o.text("id");
    b.source = o.text("source");
    b.status = o.text("status");
    b.counts = countsOf(o.obj("counts"));
    if (const auto result = o.obj("result"))
        b.result = ImportResult::of(*result);
    b.error = o.text("error");
    b.createdAt = o.text("createdAt");
    // Both times stay optional, so a missing one remains distinct from an empty text. canUndo
    // depends on this for committedAt.
    b.committedAt = o.str("committedAt");
    b.undoneAt = o.str("undoneAt");
    const auto options = o.obj("options");
    // Without an "options" object the flag is false.
    b.inReports = options && options->boolean("inReports");
    return b;
}

QList<ImportBatch> ImportBatch::list(const JObj &answer)
{
    return Records::listOf<ImportBatch>(answer, "imports");
}

bool ImportBatch::canUndo(const QDateTime &now) const
{
    // The status is tested as well as the time, because a run that was undone later can still
    // carry its commit time.
    if (status != u"done" || !committedAt)
        return false;
    const auto committed = importInstant(*committedAt);
    if (!committed)
        return false;
    // The LL suffix makes the whole product 64-bit: 2,592,000,000 milliseconds would overflow a
    // 32-bit int. The comparison is strict, so a run committed exactly 30 days ago can no longer
    // be undone.
    constexpr qint64 thirtyDays = 30LL * 24 * 3600 * 1000;
    return now.toMSecsSinceEpoch() - committed->toMSecsSinceEpoch() < thirtyDays;
}

size_t qHash(const ImportBatch &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.id, b.source, b.status, qHashCounts(b.counts), b.result, b.error, b.createdAt,
                      b.committedAt, b.undoneAt, b.inReports);
}

ImportState ImportState::of(const JObj &o)
{
    // A missing "import" is read as an empty object, so the batch is always present and its fields
    // take what the readers give for absent keys.
    return {ImportBatch::of(o.obj("import").value_or(JObj())), ImportReview::of(o.obj("review")),
            o.text("sourceName"), o.boolean("background")};
}

size_t qHash(const ImportState &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.batch, s.review, s.sourceName, s.background);
}

// ---- KeptBackup, UploadResume ----

KeptBackup KeptBackup::of(const JObj &o)
{
    return {o.text("id"),        o.text("name"),      Records::integer(o, "size"), o.strings("businesses"),
            o.text("createdAt"), o.text("expiresAt"), o.text("source")};
}

QList<KeptBackup> KeptBackup::list(const JObj &answer)
{
    return Records::listOf<KeptBackup>(answer, "backups");
}

size_t qHash(const KeptBackup &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.id, b.name, b.size, b.businesses, b.createdAt, b.expiresAt, b.source);
}

UploadResume UploadResume::of(const JObj &o)
{
    return {o.text("uploadUrl"), Records::integer(o, "have"), Records::integer(o, "size"), o.boolean("complete")};
}

size_t qHash(const UploadResume &u, size_t seed) noexcept
{
    return qHashMulti(seed, u.uploadUrl, u.have, u.size, u.complete);
}

// ---- upload answers ----

ImportUploadOut ImportUploadOut::of(const JObj &answer)
{
    // "auto" has to be tested first, because ImportState::of accepts an answer without "import"
    // and would turn a plan into an empty run. Exactly one of the two members is set.
    if (const auto plan = answer.obj("auto"))
        return {std::nullopt, AutoPlan::of(*plan)};
    return {ImportState::of(answer), std::nullopt};
}

size_t qHash(const ImportUploadOut &u, size_t seed) noexcept
{
    return qHashMulti(seed, u.state, u.autoPlan);
}

SheetInfo SheetInfo::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    return {o->strings("columns"), o->strings("ignored"), Records::integer(*o, "noName")};
}

size_t qHash(const SheetInfo &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.columns, s.ignored, s.noName);
}

ClientsFileReview ClientsFileReview::of(const JObj &answer)
{
    // The run's state is read from the top level of the answer, with "sheet" as a further key
    // beside it. A missing "sheet" gives empty column lists and a noName of 0.
    return {ImportState::of(answer), SheetInfo::of(answer.obj("sheet"))};
}

size_t qHash(const ClientsFileReview &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.state, r.sheet);
}
