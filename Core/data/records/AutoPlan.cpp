/*
 * Holds the locally kept plan of a multi-business import and moves it between three shapes: stored
 * JSON, memory and the next server answer. A plan starts in of(), is advanced by with(), which
 * returns a merged copy, and goes back to storage through toJson(); live() tells whether some run
 * still needs following. Items are matched to answers by position alone, so their order must
 * survive every step.
 */
#include "Core/data/records/AutoPlan.h"

#include "Core/Text.h"

JObj AutoItem::toJson() const
{
    // These keys are the ones AutoPlan::of() reads back, so a key renamed here must be renamed
    // there too. As held is not stored, a held run with an open status counts as live() after a
    // reload until with() sets it again.
    return obj({{"business", business},
                {"name", name},
                {"taxId", taxId},
                {"created", created},
                {"import", import},
                {"status", status},
                {"inReports", inReports}});
}

size_t qHash(const AutoItem &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.business, i.name, i.taxId, i.created, i.import, i.status, qHashCounts(i.counts),
                      i.error, i.held, i.note, i.inReports);
}

AutoPlan AutoPlan::of(const JObj &o)
{
    AutoPlan plan;
    for (const auto &x : o.objs("items")) {
        AutoItem item;
        item.business = x.text("business");
        item.name = x.text("name");
        item.taxId = x.text("taxId");
        item.created = x.boolean("created");
        item.import = x.text("import");
        item.status = x.str("status").value_or(QStringLiteral("reading"));
        item.inReports = x.boolean("inReports");
        plan.items.append(item);
    }
    plan.notes = o.strings("notes");
    plan.finished = o.boolean("finished");
    plan.source = o.text("source");
    return plan;
}

JObj AutoPlan::toJson() const
{
    QList<Json> stored;
    stored.reserve(items.size());
    for (const auto &item : items)
        stored.append(item.toJson());
    return obj({{"items", JArr(stored)}, {"notes", notes}, {"finished", finished}, {"source", source}});
}

AutoPlan AutoPlan::with(const JObj &answer) const
{
    const QList<JObj> answers = answer.objs("items");
    AutoPlan next = *this;
    // Stops at the shorter list: with three items and two answers, the third item keeps its old
    // state.
    for (qsizetype i = 0; i < next.items.size() && i < answers.size(); ++i) {
        AutoItem &item = next.items[i];
        const JObj &x = answers[i];
        // Needs a real JSON true. The run is then marked cancelled and the rest of the item, such
        // as its counts and last error, stays as it was.
        if (const auto missing = x.member("missing"); missing && missing->isBool() && missing->boolValue()) {
            item.status = QStringLiteral("cancelled");
            continue;
        }
        const auto state = x.obj("state");
        const auto upload = x.obj("upload");
        // Without a state the status and counts carry over from the previous plan, while error,
        // held and note below are set afresh from each answer.
        if (state) {
            if (const auto status = state->str("status"))
                item.status = *status;
            if (const auto counts = state->obj("counts"))
                item.counts = countsOf(counts);
        }
        const auto uploadError = upload ? upload->str("error") : std::nullopt;
        // An upload error outranks the run's own error; with neither, an error from an earlier
        // answer is cleared.
        if (uploadError && !isBlank(*uploadError))
            item.error = *uploadError;
        else
            item.error = state ? state->text("error") : QString();
        item.held = upload && upload->boolean("held");
        item.note = x.text("note");
        if (state) {
            if (const auto options = state->obj("options"))
                item.inReports = options->boolean("inReports");
        }
    }
    return next;
}

bool AutoPlan::live() const
{
    for (const auto &item : items)
        if (!item.held && IMPORT_OPEN().contains(item.status))
            return true;
    return false;
}

size_t qHash(const AutoPlan &p, size_t seed) noexcept
{
    return qHashMulti(seed, p.items, p.notes, p.finished, p.source);
}
