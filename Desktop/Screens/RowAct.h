#pragma once

#include "Shared/IconDef.h"

#include <QList>
#include <QString>

#include <functional>

// One action offered for a list row or published by a screen for its tab. Told
// apart from the others of its list by id; it carries code, so it is never
// compared as a whole.
struct RowAct
{
    QString id;    // unique within one list of actions
    QString label; // Hebrew source text, translated when drawn
    IconDef icon;
    bool danger = false; // destructive: drawn in the danger colour
    std::function<void()> run;
    // What it acts on, as a reader hears it beside its words where they are shown
    // away from the row (a picked row's actions in the top bar): the row's own
    // words, already in the interface's language. Empty where the row is beside it.
    QString about = {};
};

using RowActs = QList<RowAct>;
