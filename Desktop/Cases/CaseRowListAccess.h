#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class MCaseRowList;

// What assistive technology sees of a painted list of the lawyers' rows (an
// MCaseRowList): a list whose children are its rows in order, each a list item named
// by the row's texts in reading order (title, second line, amount, note), lying
// where the row is drawn. The keyboard's highlight is the focused and selected
// item while the list has the focus; a row of a list with an action is pressed
// through the item's press action, as a click runs it. Items hold only their index
// and read the list when asked, so nothing is made per row until assistive
// technology asks for it, and a list that shrank makes the items past its end
// invalid.
//
// The list installs the factory itself when it is made (install()), and announces
// a moved highlight (announceFocus) and new rows (announceRows).
class CaseRowListAccess : public QAccessibleWidget
{
public:
    explicit CaseRowListAccess(MCaseRowList *list);
    ~CaseRowListAccess() override;

    // Installs the interface factory, once per process.
    static void install();
    // The interface factory for QAccessible::installFactory: an MCaseRowList of that
    // very class.
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    // What a list announces: the highlight moved to a row while the list has the
    // focus, or its rows were replaced.
    static void announceFocus(MCaseRowList *list, qsizetype index);
    static void announceRows(MCaseRowList *list);

    // QAccessibleInterface
    QAccessible::Role role() const override { return QAccessible::List; }
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    MCaseRowList *list() const;
    void dropItems();

    mutable QHash<int, QAccessible::Id> items; // row → registered item
};
