#pragma once

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
class QMimeData;
QT_END_NAMESPACE

// The view behind a screen's camera button that opens its small import menu and
// receives imported pictures. It draws nothing, covers the button it is placed
// behind and lets the button's clicks through.
//
// The menu has one item here, "בחירת קובץ…", which runs pickFile; the import from
// a nearby phone of the desktop this design comes from has no counterpart on this
// platform. A picture can still arrive as data: pasted while the view has the
// focus (the menu gives it the focus), it is read by readSelection().
class PhotoAnchorView : public QWidget
{
    Q_OBJECT

public:
    explicit PhotoAnchorView(QWidget *parent = nullptr);

    std::function<void()> pickFile;
    std::function<void(const QByteArray &)> picked;

    // The data types accepted, in order of preference: PDF, JPEG, PNG, TIFF.
    static const QStringList &types();

    // Builds and pops up the menu just under the view; returns it (it deletes
    // itself when closed). Takes the focus first when the view is in a window.
    QMenu *showMenu();
    // The file item's action.
    void chooseFile();
    // Hands the first accepted type's bytes to picked; false when none is there.
    bool readSelection(const QMimeData *data);

    // The file chooser behind the default file action: the platform's open
    // dialog for PDFs and pictures. Tests install their own; an empty function
    // puts the dialog back. It returns the chosen path, or "" when cancelled.
    using Chooser = std::function<QString(QWidget *parent)>;
    static void setChooser(Chooser chooser);
    // The default file action: asks the chooser for a file and hands its bytes
    // to `picked`. Nothing happens when the choice is cancelled or unreadable.
    void pickWithChooser();

private:
    void readPicked(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
