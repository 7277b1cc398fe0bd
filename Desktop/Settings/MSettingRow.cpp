/*
 * Stacks a title and a sub text in a column that takes the spare width, with an optional control
 * after it, centred on the height.
 */
#include "Desktop/Settings/MSettingRow.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct SettingRowStyle
{
    int gap = 12;
    int lines = 2;
    int pad = 11;
    Type::Face title = Type::body;
    Type::Face sub = Type::caption;
};
const SettingRowStyle SETTING;

} // namespace

MSettingRow::MSettingRow(const QString &title, const QString &sub, QWidget *control, QWidget *parent)
    : QWidget(parent), head(Kit::text(title, SETTING.title, W::c().ink, {.lines = 0})),
      under(Kit::text(sub, SETTING.sub, W::c().muted, {.lines = 0})), trailing(control)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, SETTING.pad, 0, SETTING.pad);
    row->setSpacing(SETTING.gap);
    auto *col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(SETTING.lines);
    col->addWidget(head);
    col->addWidget(under);
    // Adding the column to the row's layout is what makes this widget the parent of the two texts.
    row->addLayout(col, 1);
    // Without a control the texts fill the row and control() returns null.
    if (control)
        row->addWidget(control, 0, Qt::AlignVCenter);
}
