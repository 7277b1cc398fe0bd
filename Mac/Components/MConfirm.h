#pragma once

#include <QString>

#include <functional>

class QWidget;

// The two-button confirmation of the settings pages: the translated message (and
// the informative text, when given) with "אישור" first and "ביטול" second; true
// only for the first. Tests replace hook() to answer without a window.
//
//     if (!MConfirm::ask(this, QStringLiteral("לפתוח את הנעילה? …")))
//         return;
namespace MConfirm {

using Hook = std::function<bool(QWidget *parent, const QString &message, const QString &info)>;
Hook &hook();
bool ask(QWidget *parent, const QString &message, const QString &info = QString());

} // namespace MConfirm
