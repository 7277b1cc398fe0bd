#pragma once

#include "Core/ui/editor/EditorModel.h"

#include <utility>

// The tests' way to the editor model's private setters and those of its parts: a
// test puts the model or a part alone in the state it starts from (an offer on
// show, a buffer typed, a draft no longer a draft) without the flow that gets
// there, as the model's own files do.
//
//   EditorModelTest::setBankOffer(*m, offer);
//   EditorModelTest::setLines(part, {line});
//
// Tests of what the page does call the model's commands and the parts' own setters.
struct EditorModelTest
{
    static void setNotDraft(EditorModel &m, bool v) { m.setNotDraft(v); }
    static void setRentGeneral(EditorModel &m, bool v) { m.setRentGeneral(v); }
    static void setRentWhat(EditorModel &m, QString v) { m.setRentWhat(std::move(v)); }

    static void setLines(EditorLinesPart &p, QList<Line> v) { p.setLines(std::move(v)); }
    static void setItems(EditorLinesPart &p, std::optional<QList<Item>> v) { p.setItems(std::move(v)); }
    static void setLineNew(EditorLinesPart &p, bool v) { p.setLineNew(v); }
    static void setEditLine(EditorModel &m, qint64 v) { m.linesPart().setEditLine(v); }
    static void setLineBuf(EditorLinesPart &p, LineBuf v) { p.setLineBuf(std::move(v)); }
    static void setLineBuf(EditorModel &m, LineBuf v) { setLineBuf(m.linesPart(), std::move(v)); }
    static void setPayBuf(EditorModel &m, PayBuf v) { m.paymentsPart().setPayBuf(std::move(v)); }
    static void setBankOffer(EditorModel &m, std::optional<EditorModel::BankOffer> v)
    {
        m.paymentsPart().setBankOffer(std::move(v));
    }
    static void setCurrency(EditorTotalsPart &p, QString v) { p.setCurrency(std::move(v)); }
    static void setEmailTo(EditorModel &m, QString v) { m.mailPart().setEmailTo(std::move(v)); }
};
