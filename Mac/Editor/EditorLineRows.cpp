/*
 * Keeps a column of text rows in step with a list of lines: setLines trims the surplus from the
 * end, corrects the rows that differ and appends what is missing.
 */
#include "Mac/Editor/EditorLineRows.h"

#include "Core/data/models/Line.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MText.h"
#include "Mac/Editor/EditorPageStyle.h"
#include "Mac/Palette.h"

#include <QVBoxLayout>

EditorLineRows::EditorLineRows(QWidget *parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(EDITOR_PAGE.rowGap);
}

// Two units at 50 with a net of 100 end in "2 × 50  =  100"; without a net the text stops after
// the price.
QString EditorLineRows::rowText(const Line &line)
{
    return line.description + QStringLiteral("  ·  ") + line.quantity.toString() + QStringLiteral(" × ")
           + line.unitPrice.toString() + (line.net ? QStringLiteral("  =  ") + line.net->toString() : QString());
}

void EditorLineRows::setLines(const QList<Line> &lines)
{
    // Dropping from the end keeps row i matched to line i for the loop below.
    while (rows.size() > lines.size()) {
        MText *gone = rows.takeLast();
        box->removeWidget(gone);
        Kit::dispose(gone);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = rowText(lines[i]);
        if (i < rows.size()) {
            if (rows[i]->text() != text)
                rows[i]->setText(text);
            continue;
        }
        auto *row = new MText(text, this);
        row->setVerbatim(true);
        row->setFont(EDITOR_PAGE.row);
        row->setColor(W::c().ink);
        box->addWidget(row);
        rows.append(row);
    }
}
