// The editor's lines: opening, typing with its autosave, committing and removing a
// line, a picked item's price, the estimate marks, and the rent month's line.

#include "Core/ui/editor/EditorModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"

#include <algorithm>
#include <chrono>

using std::chrono::milliseconds;

LineBuf EditorModel::newLine() const
{
    LineBuf buf;
    buf.vat = clientVat_.isEmpty() ? QStringLiteral("standard") : clientVat_;
    const auto &business = BusinessStore::of(app_).business();
    buf.incVat = business && business->pricesIncludeVat && business->entityType != u"osek_patur";
    return buf;
}

void EditorModel::openLine(qint64 index)
{
    if (index == editLine() && editLine() >= 0) {
        if (index >= lines().size() && isBlank(lineBuf().desc) && isBlank(lineBuf().price))
            return;
        settleLineSave();
        linesPart_.setEditLine(-1);
        linesPart_.setLineError(std::nullopt);
        saveScratch(false);
        return;
    }
    if (editLine() >= 0)
        settleLineSave();
    linesPart_.setEditLine(index);
    linesPart_.setLineNew(index >= lines().size());
    linesPart_.setLineBuf(index >= lines().size() ? newLine() : LineBuf::of(lines().at(index)));
    linesPart_.setLineError(std::nullopt);
    saveScratch(false);
}

void EditorModel::settleLineSave()
{
    // Leaving the open line: its typing that still waited for the autosave goes now.
    const bool waiting = lineSaveWaiting_;
    stopLineSave();
    if (waiting && lineFrom(lineBuf(), lang_).line)
        Async::spawn([self = shared_from_this()] { return self->saveLineReporting(); });
}

void EditorModel::editLineDesc(const QString &text)
{
    LineBuf buf = lineBuf();
    buf.desc = text;
    if (items()) {
        if (const auto item = linesPart_.itemNamed(text))
            withItem(buf, *item);
        else
            buf.sku.clear();
    }
    linesPart_.setLineBuf(buf);
    linesPart_.setLineError(std::nullopt);
    saveScratch(false);
    scheduleLineSave();
}

void EditorModel::editLineBuf(LineBuf buf)
{
    linesPart_.setLineBuf(std::move(buf));
    linesPart_.setLineError(std::nullopt);
    saveScratch(false);
    scheduleLineSave();
}

void EditorModel::closeLine()
{
    stopLineSave();
    linesPart_.setEditLine(-1);
    linesPart_.setLineNew(false);
    linesPart_.setLineBuf(LineBuf());
    linesPart_.setLineError(std::nullopt);
    saveScratch(false);
}

void EditorModel::stopLineSave()
{
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_; // a line save still running leaves the pending mark alone
    linesPart_.setLineSavePending(false);
}

void EditorModel::scheduleLineSave()
{
    stopLineSave();
    lineSave_ = Task<void>();
    if (editLine() < 0 || !lineFrom(lineBuf(), lang_).line)
        return;
    lineSaveWaiting_ = true;
    linesPart_.setLineSavePending(true);
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const qint64 gen = lineSaveGen_;
    lineSave_ = Async::startApart([weak, gen]() -> Task<void> {
        auto self = weak.lock(); // a waiting line save holds the model until it has sent
        if (!self)
            co_return;
        auto saving = self->lineSaveAfterWait();
        co_await std::move(saving);
        if (self->lineSaveGen_ == gen) // a newer schedule or a cancel owns the mark now
            self->linesPart_.setLineSavePending(false);
    });
}

Task<void> EditorModel::lineSaveAfterWait()
{
    try {
        auto waiting = Async::sleep(milliseconds(LINE_SAVE_DELAY_MS));
        co_await std::move(waiting);
    } catch (...) {
        co_return;
    }
    lineSaveWaiting_ = false;
    auto saving = saveLineReporting();
    co_await std::move(saving);
}

Task<void> EditorModel::saveLineReporting()
{
    try {
        auto saving = saveLine();
        co_await std::move(saving);
    } catch (const ApiException &e) {
        linesPart_.setLineError(userMessage(e));
    } catch (...) {
        // cancelled: the next change schedules another try
    }
}

Task<void> EditorModel::saveLine()
{
    const qint64 i = editLine();
    const LineRead read = lineFrom(lineBuf(), lang_);
    if (i < 0 || !read.line)
        co_return;
    if (linesPart_.hasLine(i, *read.line))
        co_return;
    auto pushing = push(body(linesPart_.withLine(i, *read.line)));
    co_await std::move(pushing);
    estClear(QStringLiteral("lines"), i);
    saveScratch(false);
}

void EditorModel::commitLine()
{
    stopLineSave();
    if (editLine() < 0)
        return;
    const qint64 i = editLine();
    if (linesPart_.lineEmptyNew()) {
        if (i < lines().size())
            removeOpenLine(i);
        else
            closeLine();
        return;
    }
    const LineRead read = lineFrom(lineBuf(), lang_);
    if (!read.line) {
        linesPart_.setLineError(read.error);
        return;
    }
    if (linesPart_.hasLine(i, *read.line)) {
        estClear(QStringLiteral("lines"), i);
        closeLine();
        return;
    }
    linesPart_.setLines(linesPart_.withLine(i, *read.line));
    scheduleSave(0);
    estClear(QStringLiteral("lines"), i);
    closeLine();
}

void EditorModel::removeOpenLine(qint64 index)
{
    QList<Line> copy = lines();
    copy.removeAt(index);
    linesPart_.setLines(copy);
    estShift(QStringLiteral("lines"), index);
    closeLine();
    scheduleSave(0);
}

void EditorModel::cancelLine()
{
    stopLineSave();
    if (editLine() >= 0 && editLine() < lines().size())
        removeOpenLine(editLine());
    else
        closeLine();
}

void EditorModel::deleteLine()
{
    cancelLine();
}

void EditorModel::removeLine(qint64 index)
{
    if (index < 0 || index >= lines().size() || editLine() >= 0)
        return;
    QList<Line> copy = lines();
    copy.removeAt(index);
    auto self = shared_from_this();
    Async::spawn([self, index, copy] { return self->removeLineTask(index, copy); });
}

Task<void> EditorModel::removeLineTask(qint64 index, QList<Line> copy)
{
    auto pushing = pushOrToast(body(copy));
    const bool saved = co_await std::move(pushing);
    if (!saved)
        co_return;
    estShift(QStringLiteral("lines"), index);
    saveScratch(false);
}

Decimal EditorModel::lineRate(const LineBuf &buf) const
{
    if (buf.vat != u"standard")
        return Decimal();
    if (detail_)
        return detail_->doc.vatRate;
    if (BusinessStore::of(app_).business())
        return BusinessStore::of(app_).business()->vatRate;
    return Decimal();
}

Decimal EditorModel::lineNet() const
{
    return lineBufNet(lineBuf(), lineRate(lineBuf()));
}

void EditorModel::withItem(LineBuf &buf, const Item &item) const
{
    buf.sku = item.sku;
    const CatalogPrice price = catalogPrice(item, lineRate(buf), buf.incVat);
    buf.price = price.price;
    buf.exact = price.exact;
    buf.incVat = price.incVat;
}

// ---- Estimates and rent months ----

void EditorModel::estClear(const QString &kind, qint64 index)
{
    const QSet<QString> kept = estCleared(estimates_, kind, index);
    if (kept.size() != estimates_.size())
        setEstimates(kept);
}

void EditorModel::estShift(const QString &kind, qint64 index)
{
    setEstimates(estShifted(estimates_, kind, index));
}

void EditorModel::setRentMonth(const QString &title, const Decimal &rent, bool inclVat, bool pick, qint64 months,
                               const QList<Decimal> &autoAmounts)
{
    static const QString RENT = QStringLiteral("שכר דירה");
    if (editLine() >= 0 || notDraft_)
        return;
    const auto isRent = [](const Line &l) { return l.description.startsWith(RENT); };
    const auto isEmpty = [](const Line &l) { return l.description.isEmpty() && l.unitPrice.isZero(); };
    if (!pick) {
        QString t = title_;
        while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
            t.remove(0, 1);
        while (!t.isEmpty() && (t.back() == u' ' || t.back() == u'\t'))
            t.chop(1);
        const bool rentTitle = t.isEmpty() || t.startsWith(RENT);
        const bool rentLines = std::any_of(lines().cbegin(), lines().cend(), isRent)
                               || std::all_of(lines().cbegin(), lines().cend(), isEmpty);
        if (!rentTitle || !rentLines)
            return;
    }
    qint64 index = -1;
    for (qint64 i = 0; i < lines().size() && index < 0; ++i) {
        if (isRent(lines().at(i)))
            index = i;
    }
    for (qint64 i = 0; i < lines().size() && index < 0; ++i) {
        if (isEmpty(lines().at(i)))
            index = i;
    }
    Line target;
    if (index >= 0) {
        target = lines().at(index);
    } else {
        target.description.clear();
        target.quantity = 1;
        target.vatKind = clientVat_.isEmpty() ? QStringLiteral("standard") : clientVat_;
    }
    bool match = false;
    if (pick) {
        for (const Decimal &a : autoAmounts) {
            if (target.unitPrice == a || (target.grossUnitPrice && *target.grossUnitPrice == a))
                match = true;
        }
    }
    if (title_ == title && target.description == RENT && !target.unitPrice.isZero() && !match)
        return;
    setTitle(title);
    if (rent > Decimal(0) && (match || (target.unitPrice.isZero() && !target.grossUnitPrice))) {
        target.unitPrice = rent;
        target.grossUnitPrice = inclVat ? std::optional<Decimal>(rent) : std::nullopt;
        if (months >= 2 || match)
            target.quantity = months;
    }
    target.description = RENT;
    QList<Line> copy = lines();
    if (index >= 0)
        copy[index] = target;
    else
        copy.append(target);
    auto self = shared_from_this();
    Async::spawn([self, copy] { return self->rentSaveTask(copy); });
}

Task<void> EditorModel::rentSaveTask(QList<Line> copy)
{
    auto pushing = pushOrToast(body(copy));
    const bool saved = co_await std::move(pushing);
    if (!saved)
        co_return;
    saveScratch(false);
}

// ---- Credit notes ----
