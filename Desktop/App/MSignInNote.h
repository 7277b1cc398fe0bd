#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class AppModel;
class MBtn;
class MText;

// The screen shown while the account must set or change its password on the web
// before it can be used here: the mark, the note, a button that opens the
// service's site in the browser, and a way to sign out.
class MSignInNote : public QWidget
{
    Q_OBJECT

public:
    // text: the note's Hebrew source text; serverUrl: the site the button opens;
    // openBrowser: how an address reaches the browser.
    MSignInNote(AppModel &app, const QString &text, const QString &serverUrl, bool devMark,
                std::function<void(const QUrl &)> openBrowser, QWidget *parent = nullptr);

    QString text() const { return note; }
    MBtn *browserButton() const { return open; }
    MBtn *logoutButton() const { return out; }

private:
    QString note;
    MBtn *open;
    MBtn *out;
};
