#pragma once

#include "Desktop/App/IncomingLink.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;

// Routes what reaches the program from outside. Every item is read strictly
// (IncomingLink) and then:
//   - a file goes to expense intake, which itself decides whether a user may add it;
//   - a widget link goes to the widget's handler, but while a user works in a
//     business one that names a business goes nowhere unless that business is
//     one of the user's;
//   - a sign-in return first ends the browser session that waits for it, else it
//     goes to the model's sign-in return, which takes only a sign-in started here.
// Anything else is dropped without a word.
class PelvoLinks
{
public:
    enum class Outcome { file, widget, auth, ignored };

    explicit PelvoLinks(AppModel &app);

    Outcome open(const QString &item);
    Outcome open(const IncomingLink &link);

    std::function<void(const QList<QUrl> &files)> dropFiles;
    std::function<void(const QUrl &link)> widget;
    // Gives the link to a waiting browser session; false when none waits.
    std::function<bool(const QUrl &link)> browserReturn;

private:
    bool userBusiness(const QString &id) const;

    AppModel &app;
};
