#pragma once

#include <QString>

#include <functional>

class AppModel;
class QWidget;

// The business details form inside the prompts' business sheets (full layout,
// not inline). cancel runs when the user gives up from inside the form, done
// after a successful set-up.
namespace MAsksBusiness {
QWidget *form(AppModel &app, const QString &reason, std::function<void()> cancel,
              std::function<void()> done, QWidget *parent);
}
