/*
 * Reads the server's findings about an import source into records and derives display texts from
 * them. ImportReview::of is the outer step: it fills the counts and has each list built row by row
 * through the row type's own of(). typeName and ReviewDocs::numbers then work on those rows alone.
 * importedFileName stands apart and takes its parts as arguments.
 */
#include "Core/data/records/ImportReview.h"

#include "Core/Text.h"
#include "Core/data/records/RecordSupport.h"

ImportBusiness ImportBusiness::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    return {o->text("legalName"), o->text("taxId"), o->text("entityType"), o->boolean("pending")};
}

size_t qHash(const ImportBusiness &b, size_t seed) noexcept
{
    return qHashMulti(seed, b.legalName, b.taxId, b.entityType, b.pending);
}

ReviewDocs ReviewDocs::of(const JObj &o)
{
    return {o.text("type"),
            o.str("name"),
            Records::integer(o, "n"),
            o.str("from"),
            o.str("to"),
            o.dec("total"),
            Records::optInteger(o, "minNumber"),
            Records::optInteger(o, "maxNumber")};
}

QString ReviewDocs::numbers() const
{
    // The second half is added when it differs from the first: 1001 and 1250 give both numbers,
    // 1001 twice gives just one. Testing !minNumber before the comparison keeps an empty optional
    // from being dereferenced.
    QString text = minNumber ? QString::number(*minNumber) : QString();
    if (maxNumber && (!minNumber || *minNumber != *maxNumber))
        text += u'\u2013' + QString::number(*maxNumber);
    return text;
}

size_t qHash(const ReviewDocs &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.type, d.name, d.n, d.from, d.to, d.total, qHash(d.minNumber), qHash(d.maxNumber));
}

ReviewNumbering ReviewNumbering::of(const JObj &o)
{
    return {o.text("type"), o.text("name"), Records::optInteger(o, "importedMax"), Records::optInteger(o, "current")};
}

size_t qHash(const ReviewNumbering &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.type, n.name, qHash(n.importedMax), qHash(n.current));
}

ImportNote ImportNote::of(const JObj &o)
{
    return {o.text("kind"), o.text("ref"), o.text("message")};
}

size_t qHash(const ImportNote &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.kind, n.ref, n.message);
}

ImportProblem ImportProblem::of(const JObj &o)
{
    return {o.text("kind"), o.text("ref"), o.text("outcome"), o.text("error")};
}

size_t qHash(const ImportProblem &p, size_t seed) noexcept
{
    return qHashMulti(seed, p.kind, p.ref, p.outcome, p.error);
}

ImportReview ImportReview::of(const std::optional<JObj> &o)
{
    ImportReview r;
    if (!o)
        return r;
    r.counts = countsOf(o->obj("counts"));
    r.documents = Records::listOf<ReviewDocs>(*o, "documents");
    r.numberConflicts = Records::integer(*o, "numberConflicts");
    r.clientsExisting = Records::integer(*o, "clientsExisting");
    r.numbering = Records::listOf<ReviewNumbering>(*o, "numbering");
    if (const auto business = o->obj("business")) {
        // ImportBusiness::of turns a missing object into an empty record. That suits current,
        // which is a plain member, but imported is assigned only when its object exists, so that
        // absence stays visible.
        r.current = ImportBusiness::of(business->obj("current"));
        if (const auto imported = business->obj("imported"))
            r.imported = ImportBusiness::of(imported);
    }
    r.originals = Records::integer(*o, "originals");
    r.warnings = Records::listOf<ImportNote>(*o, "warnings");
    r.problems = Records::listOf<ImportProblem>(*o, "problems");
    return r;
}

QString ImportReview::typeName(const QString &type) const
{
    for (const auto &d : documents) {
        if (d.type != type)
            continue;
        // The first row of the type decides. If its name is missing or blank the key is returned
        // at once, without looking at later rows of the same type.
        return d.name && !isBlank(*d.name) ? *d.name : type;
    }
    return type;
}

size_t qHash(const ImportReview &r, size_t seed) noexcept
{
    return qHashMulti(seed, qHashCounts(r.counts), r.documents, r.numberConflicts, r.clientsExisting, r.numbering,
                      r.current, r.imported, r.originals, r.warnings, r.problems);
}

QString importedFileName(const std::optional<QString> &name, const QString &typeName, const QString &number)
{
    // The comparison with the generic name is exact, so "Document.pdf" counts as a real name and
    // is kept.
    QString file = name && !isBlank(*name) && *name != u"document.pdf" ? *name
                                                                        : typeName + u' ' + number + u".pdf";
    // The replacement comes after the choice, so it covers the server's name as well as a built
    // one: type name Invoice and number 2024/15 give "Invoice 2024-15.pdf".
    file.replace(u'/', u'-');
    file.replace(u'\\', u'-');
    return file;
}
