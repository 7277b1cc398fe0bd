#pragma once

#include <QAccessibleInterface>

// The reader's interface of an item that holds nothing a reader walks into (a
// table's cell, a row of a painted list, a menu item) answers for its children
// here: it has none.
class LeafAccess : public QAccessibleInterface
{
public:
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
};
