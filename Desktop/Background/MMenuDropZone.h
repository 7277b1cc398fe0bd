#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// The tray panel's drop zone for invoice files: 64 points high with the upload
// icon and "גוררים לכאן חשבונית" while idle; 118 points high, blue, with a larger
// white icon and "משחררים כאן להוספת הוצאה" while files are dragged over it. The
// change eases out over 0.12 s. Dropped files (file addresses only) go to onDrop
// together, once per drop.
class MMenuDropZone : public QWidget
{
    Q_OBJECT

public:
    explicit MMenuDropZone(QWidget *parent = nullptr);

    bool dropping() const { return over; }
    void setDropping(bool dropping);
    // The files of a drop: every local file address among the dragged ones.
    static QList<QUrl> filesOf(const QList<QUrl> &urls);

    std::function<void(const QList<QUrl> &files)> onDrop;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool over = false;
    qreal t = 0; // 0 idle … 1 dropping
    QVariantAnimation *ease;
};
