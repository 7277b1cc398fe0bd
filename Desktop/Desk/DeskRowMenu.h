#pragma once

#include <QList>

#include <memory>

QT_BEGIN_NAMESPACE
class QMenu;
class QWidget;
QT_END_NAMESPACE

class DeskSource;

// The row menu of a desk table, for the rows it acts on (source positions): for
// one row, opening it, opening it in a new tab and, where the table previews, the
// preview, then a separator; then the page's actions for the rows, the
// destructive ones last after a separator of their own and marked "destructive".
// The menu is the owner's child and the caller's to show; its items keep the
// source alive and run through it.
namespace DeskRowMenu {

QMenu *make(QWidget *owner, const std::shared_ptr<DeskSource> &src, const QList<int> &rows);

} // namespace DeskRowMenu
