#pragma once

#include <functional>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

class MPage;
class MRouter;
class MSheet;

// What the integrations' pages share: the page frame that fills the screen and
// the one wide "ניתוק" of a connection's details sheet.
namespace IntegrationsKit {

// Fills `screen` with a page frame of this title (its new-document button shown,
// no back) and returns it.
MPage *framePage(QWidget *screen, MRouter &router, const QString &title);
// Sets the sheet's actions to one wide danger button, "ניתוק" (named
// "disconnect"), busy while `busy`.
void setDisconnect(MSheet *sheet, bool busy, std::function<void()> disconnect);

} // namespace IntegrationsKit
