// The editor's lines: opening, typing with its autosave, committing and removing a
// line, and a picked item's price.

#include "Core/ui/editor/EditorLinesPart.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/SessionWork.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorModel.h"

#include <algorithm>
#include <chrono>

using std::chrono::milliseconds;

namespace {

// A line's autosave waits in its slot of the session's scope: a newer one replaces it.
constexpr std::string_view LINE_SAVE_WAIT = "editor-line-save";

} // namespace

// newLine fills in the VAT kind itself, so only the description and the price tell whether the
// user typed; spaces count as nothing.
bool EditorLinesPart::lineEmptyNew() const
{
    return lineNew_ && isBlank(lineBuf_.desc) && isBlank(lineBuf_.price);
}

// The match is exact, letter case included. Of two items with the same name the first one wins.
std::optional<Item> EditorLinesPart::itemNamed(const QString &typed) const
{
    if (!items_)
        return std::nullopt;
    const QString trimmed = typed.trimmed();
    const auto match = std::find_if(items_->cbegin(), items_->cend(), [&](const Item &i) { return i.name == trimmed; });
    if (match == items_->cend())
        return std::nullopt;
    return *match;
}

// Works on a copy, so saveLine can send the changed list without touching lines_.
QList<Line> EditorLinesPart::withLine(qint64 index, const Line &line) const
{
    QList<Line> copy = lines_;
    if (index >= 0 && index < copy.size())
        copy[index] = line;
    else
        copy.append(line);
    return copy;
}

LineBuf EditorLinesPart::newLine() const
{
    LineBuf buf;
    buf.vat = editor_.clientVat().isEmpty() ? QStringLiteral("standard") : editor_.clientVat();
    const auto &business = BusinessStore::of(editor_.app()).business();
    // An osek_patur business starts its lines with prices before VAT, whatever its
    // pricesIncludeVat says.
    buf.incVat = business && business->pricesIncludeVat && business->entityType != u"osek_patur";
    return buf;
}

void EditorLinesPart::openLine(qint64 index)
{
    if (index == editLine() && editLine() >= 0) {
        // Only a line that is not in the draft yet stays open here; one already in it closes even
        // when emptied.
        if (index >= lines().size() && isBlank(lineBuf().desc) && isBlank(lineBuf().price))
            return;
        settleLineSave();
        setEditLine(-1);
        setLineError(std::nullopt);
        editor_.saveScratch(false);
        return;
    }
    // Settled while the index and the buffer still belong to the line being left, because saveLine
    // reads both from this part.
    if (editLine() >= 0)
        settleLineSave();
    setEditLine(index);
    setLineNew(index >= lines().size());
    setLineBuf(index >= lines().size() ? newLine() : LineBuf::of(lines().at(index)));
    setLineError(std::nullopt);
    editor_.saveScratch(false);
}

void EditorLinesPart::settleLineSave()
{
    // Read before stopLineSave, which clears the flag.
    const bool waiting = lineSaveWaiting_;
    stopLineSave();
    // Typing that does not read as a line is dropped. The shared pointer keeps the model alive
    // while the detached save runs.
    if (waiting && lineFrom(lineBuf(), editor_.lang()).line)
        editor_.app().detached([self = editor_.shared_from_this()] { return self->linesPart().saveLineReporting(); });
}

void EditorLinesPart::editLineDesc(const QString &text)
{
    LineBuf buf = lineBuf();
    buf.desc = text;
    // Without a loaded catalog the key stays as it is. With one, a name no item bears drops the
    // key but leaves the price.
    if (items()) {
        if (const auto item = itemNamed(text))
            withItem(buf, *item);
        else
            buf.sku.clear();
    }
    setLineBuf(buf);
    setLineError(std::nullopt);
    editor_.saveScratch(false);
    scheduleLineSave();
}

void EditorLinesPart::editLineBuf(LineBuf buf)
{
    setLineBuf(std::move(buf));
    setLineError(std::nullopt);
    editor_.saveScratch(false);
    scheduleLineSave();
}

void EditorLinesPart::closeLine()
{
    // Stopped before the buffer is emptied, so that a waiting autosave cannot run on the empty
    // one.
    stopLineSave();
    setEditLine(-1);
    setLineNew(false);
    setLineBuf(LineBuf());
    setLineError(std::nullopt);
    editor_.saveScratch(false);
}

void EditorLinesPart::stopLineSave()
{
    SessionWork::cancel(editor_.app(), LINE_SAVE_WAIT, &editor_);
    lineSaveWaiting_ = false;
    ++lineSaveGen_; // a line save still running leaves the pending mark alone
    setLineSavePending(false);
}

void EditorLinesPart::scheduleLineSave()
{
    // The earlier save is cancelled even when the line no longer reads, so that an outdated
    // version of it is not sent.
    stopLineSave();
    if (editLine() < 0 || !lineFrom(lineBuf(), editor_.lang()).line)
        return;
    lineSaveWaiting_ = true;
    setLineSavePending(true);
    std::weak_ptr<EditorModel> weak = editor_.weak_from_this();
    // Taken after stopLineSave has raised the count: a schedule made at 4 runs as 5, the next one
    // raises it to 6, and the first then leaves the mark alone.
    const qint64 gen = lineSaveGen_;
    SessionWork::start(editor_.app(), LINE_SAVE_WAIT, &editor_, [weak, gen]() -> Task<void> {
        auto self = weak.lock(); // a waiting line save holds the model until it has sent
        if (!self)
            co_return;
        auto saving = self->linesPart().lineSaveAfterWait();
        co_await std::move(saving);
        if (self->linesPart().lineSaveGen_ == gen) // a newer schedule or a cancel owns the mark now
            self->linesPart().setLineSavePending(false);
    });
}

Task<void> EditorLinesPart::sendWaitingLine()
{
    if (!lineSaveWaiting_)
        co_return;
    // The delayed save is cancelled first, or the same line could go out twice. Errors other than
    // ApiException pass on to the caller here, unlike in saveLineReporting.
    stopLineSave();
    try {
        auto saving = saveLine();
        co_await std::move(saving);
    } catch (const ApiException &e) {
        setLineError(userMessage(e));
    }
}

Task<void> EditorLinesPart::lineSaveAfterWait()
{
    try {
        auto waiting = Async::sleep(milliseconds(EditorModel::LINE_SAVE_DELAY_MS));
        co_await std::move(waiting);
    } catch (...) {
        // A cancelled wait ends here without saving.
        co_return;
    }
    // Lowered before sending, so that settleLineSave and sendWaitingLine do not send the same
    // typing again.
    lineSaveWaiting_ = false;
    auto saving = saveLineReporting();
    co_await std::move(saving);
}

Task<void> EditorLinesPart::saveLineReporting()
{
    try {
        auto saving = saveLine();
        co_await std::move(saving);
    } catch (const ApiException &e) {
        setLineError(userMessage(e));
    } catch (...) {
        // cancelled: the next change schedules another try
    }
}

Task<void> EditorLinesPart::saveLine()
{
    // The index and the line are taken before the wait, since another line may be open by the time
    // the push returns; the marks cleared below are those of this index.
    const qint64 i = editLine();
    const LineRead read = lineFrom(lineBuf(), editor_.lang());
    if (i < 0 || !read.line)
        co_return;
    if (hasLine(i, *read.line))
        co_return;
    auto pushing = editor_.push(editor_.body(withLine(i, *read.line)));
    co_await std::move(pushing);
    editor_.estClear(QStringLiteral("lines"), i);
    editor_.saveScratch(false);
}

void EditorLinesPart::commitLine()
{
    stopLineSave();
    if (editLine() < 0)
        return;
    const qint64 i = editLine();
    if (lineEmptyNew()) {
        // A new line may have reached the draft through its autosave before it was emptied, so it
        // is removed there instead of only being closed.
        if (i < lines().size())
            removeOpenLine(i);
        else
            closeLine();
        return;
    }
    const LineRead read = lineFrom(lineBuf(), editor_.lang());
    if (!read.line) {
        setLineError(read.error);
        return;
    }
    // Nothing needs saving, but the user has confirmed the line, so its estimate marks go all the
    // same.
    if (hasLine(i, *read.line)) {
        editor_.estClear(QStringLiteral("lines"), i);
        closeLine();
        return;
    }
    setLines(withLine(i, *read.line));
    editor_.scheduleSave(0);
    editor_.estClear(QStringLiteral("lines"), i);
    closeLine();
}

// The index must be within lines(), which both callers check. The estimate marks are keyed by
// index and have to move along with the list.
void EditorLinesPart::removeOpenLine(qint64 index)
{
    QList<Line> copy = lines();
    copy.removeAt(index);
    setLines(copy);
    editor_.estShift(QStringLiteral("lines"), index);
    closeLine();
    editor_.scheduleSave(0);
}

void EditorLinesPart::cancelLine()
{
    stopLineSave();
    if (editLine() >= 0 && editLine() < lines().size())
        removeOpenLine(editLine());
    else
        closeLine();
}

void EditorLinesPart::deleteLine()
{
    cancelLine();
}

void EditorLinesPart::removeLine(qint64 index)
{
    // Refused while a line is open: taking out an earlier one would leave editLine_ pointing at
    // the wrong line.
    if (index < 0 || index >= lines().size() || editLine() >= 0)
        return;
    QList<Line> copy = lines();
    copy.removeAt(index);
    auto self = editor_.shared_from_this();
    editor_.app().detached([self, index, copy] { return self->linesPart().removeLineTask(index, copy); });
}

Task<void> EditorLinesPart::removeLineTask(qint64 index, QList<Line> copy)
{
    auto pushing = editor_.pushOrToast(editor_.body(copy));
    const bool saved = co_await std::move(pushing);
    if (!saved)
        co_return;
    // The marks move only once the save is accepted, so a refusal leaves them matching the lines.
    editor_.estShift(QStringLiteral("lines"), index);
    editor_.saveScratch(false);
}

Decimal EditorLinesPart::lineRate(const LineBuf &buf) const
{
    if (buf.vat != u"standard")
        return Decimal();
    // The loaded document's own rate comes before the business's current one.
    if (editor_.detail())
        return editor_.detail()->doc.vatRate;
    if (BusinessStore::of(editor_.app()).business())
        return BusinessStore::of(editor_.app()).business()->vatRate;
    return Decimal();
}

Decimal EditorLinesPart::lineNet() const
{
    return lineBufNet(lineBuf(), lineRate(lineBuf()));
}

void EditorLinesPart::withItem(LineBuf &buf, const Item &item) const
{
    buf.sku = item.sku;
    // The rate and the VAT switch are read from the buffer before the switch is overwritten below;
    // an item with a VAT-inclusive price can turn it on.
    const CatalogPrice price = catalogPrice(item, lineRate(buf), buf.incVat);
    buf.price = price.price;
    buf.exact = price.exact;
    buf.incVat = price.incVat;
}
