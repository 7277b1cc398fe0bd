#pragma once

#include <QObject>
#include <QPointer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QVBoxLayout;
QT_END_NAMESPACE

class ExpPagesJob;
class QUrl;
class MSheet;
class MText;

// The sheet over a page-reading job: a numbered tile per page with its state (a
// spinner while it reads, "!" when it failed), what the first page was read as,
// the failure note, and the buttons: try again / continue without the failed
// pages, or "that's all" / photograph another page. It keeps nothing of its own:
// every change of the job or of a page redraws it.
//
//   auto *sheet = new ExpPagesSheet(job, [this] { addPhotos(); }, [this] { closePages(); }, layer);
class ExpPagesSheet : public QObject
{
    Q_OBJECT

public:
    ExpPagesSheet(ExpPagesJob *job, std::function<void()> onMore, std::function<void()> onClose, QWidget *layer);
    ~ExpPagesSheet() override;

    // What the sheet shows now (for tests).
    QString title() const;
    std::optional<QString> sub() const;
    QString note() const;
    QStringList buttons() const; // the action row's titles, in order
    MSheet *sheet() const { return frame; }

    void redraw();

private:
    void later();

    QPointer<ExpPagesJob> job;
    std::function<void()> onMore;
    std::function<void()> onClose;
    MSheet *frame;
    QVBoxLayout *body;
    bool pending = false;
};

// Gathers the files of a drop and hands them to the caller once, in the order of
// the dropped items, on the main thread, and later than the drop itself: local
// files only, through the tray's one filter. No file at all gives an empty list.
namespace ExpDropBox {
void urls(const QList<QUrl> &dropped, std::function<void(QList<QUrl>)> then, QObject *context);
}

// The question when several photos come in at once: different receipts, or one
// receipt in several pages. Thumbnails of the first photos (three, or four when
// there are fewer than five), at most 200 px, the rest counted on a tile.
class ExpManyPhotosSheet : public QObject
{
    Q_OBJECT

public:
    ExpManyPhotosSheet(QList<QByteArray> photos, std::function<void()> onApart, std::function<void()> onOne,
                       std::function<void()> onClose, QWidget *layer);
    ~ExpManyPhotosSheet() override;

    MSheet *sheet() const { return frame; }
    int tiles() const { return tileCount; }     // photo tiles shown
    QString countTile() const { return more; } // "+N", or empty

private:
    MSheet *frame;
    int tileCount = 0;
    QString more;
    QList<QPointer<QWidget>> photoTiles; // filled in as their thumbnails come
};
