#pragma once

#include "Core/Assign.h"
#include "Core/Decimal.h"
#include "Core/Task.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/Line.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class EditorModel;

// The editor's lines: the draft's lines as the server last gave them, the catalog's
// items they are picked from, and the one line open for editing with its buffer,
// its message and whether its autosave is still to go.
//
//   connect(&m->linesPart(), &EditorLinesPart::lineBufChanged, view, [view] { … });
//   m->linesPart().openLine(m->linesPart().lines().size()); // a new line
//   m->linesPart().editLineBuf(buf);                        // typed: autosaved 700 ms later
//   m->linesPart().commitLine();
//
// The editor's model owns it; the part's commands keep the open line, its buffer,
// its message and its autosave in step and save the draft through the model, so a
// screen edits the lines through them alone. A field changes through a setter that
// signals only a real change. Main thread only.
class EditorLinesPart : public QObject
{
    Q_OBJECT

public:
    explicit EditorLinesPart(EditorModel &editor) : editor_(editor) {}

    const QList<Line> &lines() const { return lines_; }
    const std::optional<QList<Item>> &items() const { return items_; }
    // The open line's index, lines().size() for a new one, -1 for none.
    qint64 editLine() const { return editLine_; }
    const LineBuf &lineBuf() const { return lineBuf_; }
    const std::optional<QString> &lineError() const { return lineError_; }
    bool lineNew() const { return lineNew_; }
    // A line save is scheduled or on its way.
    bool lineSavePending() const { return lineSavePending_; }

    // The open line is a new one on which nothing is typed yet.
    bool lineEmptyNew() const;
    // The line at this index is this one already.
    bool hasLine(qint64 index, const Line &line) const
    {
        return index >= 0 && index < lines_.size() && lines_.at(index) == line;
    }
    // The lines with this one at the index: in place of the one there, or after the last.
    QList<Line> withLine(qint64 index, const Line &line) const;
    // The catalog's item whose name is the typed text, trimmed; none without one.
    std::optional<Item> itemNamed(const QString &typed) const;

    // ---- Editing ----
    // Opens the line at this index (lines().size() for a new one); the open line
    // again closes it, unless it is a new one with nothing typed.
    void openLine(qint64 index);
    // The open line's description as typed: an item of that name brings its price.
    void editLineDesc(const QString &text);
    // A change the screen made to the open line's buffer (quantity, price, discount,
    // the VAT switch, a picked item): stored, the message cleared, the scratch copy
    // written and the line autosave scheduled.
    void editLineBuf(LineBuf buf);
    // Puts the open line into the draft and saves it; a line that does not read
    // stays open with its message.
    void commitLine();
    // Closes the open line; one already in the draft is taken out of it.
    void cancelLine();
    void deleteLine();
    // Takes a saved line out of the draft; a refusal is a toast.
    void removeLine(qint64 index);
    // Fills the buffer's catalog key and price from the item.
    void withItem(LineBuf &buf, const Item &item) const;
    // The VAT rate a line of this VAT kind is taxed at here (0 for an exempt one).
    Decimal lineRate(const LineBuf &buf) const;
    // The open line's live total before VAT (lineBufNet), as its saved row will show it.
    Decimal lineNet() const;

Q_SIGNALS:
    void linesChanged();
    void itemsChanged();
    void editLineChanged();
    void lineBufChanged();
    void lineErrorChanged();
    void lineNewChanged();
    void lineSavePendingChanged();

private:
    // Written by the commands above and by the editor's model as it loads the draft;
    // tests through EditorModelTest.
    friend class EditorModel;
    friend struct EditorModelTest;
    void setLines(QList<Line> value) { assignChanged(*this, lines_, std::move(value), &EditorLinesPart::linesChanged); }
    void setItems(std::optional<QList<Item>> value)
    {
        assignChanged(*this, items_, std::move(value), &EditorLinesPart::itemsChanged);
    }
    void setEditLine(qint64 value) { assignChanged(*this, editLine_, value, &EditorLinesPart::editLineChanged); }
    void setLineBuf(LineBuf value)
    {
        assignChanged(*this, lineBuf_, std::move(value), &EditorLinesPart::lineBufChanged);
    }
    void setLineError(std::optional<QString> value)
    {
        assignChanged(*this, lineError_, std::move(value), &EditorLinesPart::lineErrorChanged);
    }
    void setLineNew(bool value) { assignChanged(*this, lineNew_, value, &EditorLinesPart::lineNewChanged); }
    void setLineSavePending(bool value)
    {
        assignChanged(*this, lineSavePending_, value, &EditorLinesPart::lineSavePendingChanged);
    }

    LineBuf newLine() const;
    void closeLine();
    void removeOpenLine(qint64 index);
    // Leaving the open line: its typing that still waited for the autosave goes now.
    void settleLineSave();
    // Cancels the line autosave waiting or on its way and clears its pending mark.
    void stopLineSave();
    void scheduleLineSave();
    // The typing that still waits for the autosave, saved now (before the business
    // is left); a refusal is the line's message.
    Task<void> sendWaitingLine();
    Task<void> lineSaveAfterWait();
    Task<void> saveLine();
    Task<void> saveLineReporting();
    Task<void> removeLineTask(qint64 index, QList<Line> copy);

    EditorModel &editor_;
    bool lineSaveWaiting_ = false; // lineSave_ still waits out its delay
    qint64 lineSaveGen_ = 0;       // which scheduled line save may clear the pending mark
    QList<Line> lines_;
    std::optional<QList<Item>> items_;
    qint64 editLine_ = -1;
    LineBuf lineBuf_;
    std::optional<QString> lineError_;
    bool lineNew_ = false;
    bool lineSavePending_ = false;
};
