#pragma once

#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The desktop widget: a small window that shows what the program last wrote to
// the widget data file ($XDG_DATA_HOME/Pelvo/Widget/widget.json, or
// widget-dev.json with --dev) and follows its replacements. Signed out, it asks
// the user to sign in; signed in, it lists the summary's figures. Its buttons
// open the program through its links (mirul://widget/…). It reaches no server
// and knows nothing else of the program.
class WidgetView : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetView(const QString &file, QWidget *parent = nullptr);

    static QString defaultFile(bool dev);
    // Makes the application's typeface the program's own: Rubik draws Hebrew in
    // every weight, where the system fonts may not.
    static void useTypeface();
    // Reads the file again; a missing or unreadable file shows the empty look.
    void reload();

    bool signedOut() const { return isSignedOut; }
    QJsonObject data() const { return summary; }
    QString lang() const { return language; }

private:
    void rebuild();
    void watch();

    QString path;
    QFileSystemWatcher watcher;
    bool isSignedOut = false;
    bool readable = false;
    QJsonObject summary;
    QString language;
    QVBoxLayout *column;
    QWidget *body = nullptr;
};
