#pragma once

#include "Core/Assign.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/Line.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The editor's lines: the draft's lines as the server last gave them, the catalog's
// items they are picked from, and the one line open for editing with its buffer,
// its message and whether its autosave is still to go.
//
//   connect(&m->linesPart(), &EditorLinesPart::lineBufChanged, view, [view] { … });
//   m->linesPart().lineEmptyNew();
//
// The editor's model owns it and runs the flows that change it (openLine,
// editLineBuf, commitLine and the rest), so a screen reads the lines here and edits
// them through the model; a setter stores a value and signals only a real change.
// Main thread only.
class EditorLinesPart : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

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

Q_SIGNALS:
    void linesChanged();
    void itemsChanged();
    void editLineChanged();
    void lineBufChanged();
    void lineErrorChanged();
    void lineNewChanged();
    void lineSavePendingChanged();

private:
    // Written by the editor's model, whose line flows (open, type, commit, save)
    // keep these fields in step with each other and with the draft; tests through
    // EditorModelTest.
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

    QList<Line> lines_;
    std::optional<QList<Item>> items_;
    qint64 editLine_ = -1;
    LineBuf lineBuf_;
    std::optional<QString> lineError_;
    bool lineNew_ = false;
    bool lineSavePending_ = false;
};
