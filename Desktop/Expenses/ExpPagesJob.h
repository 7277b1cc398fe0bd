#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/expenses/ExpPagesModel.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class AppModel;

// The pages sheet's side of the photos of one receipt: the reading and joining are
// its model's (model(): the pages, their state and the commands), the job adds each
// page's thumbnail, made from the photo in the thread pool.
//
//   auto *job = new ExpPagesJob(app, this);
//   job->onReady = [this](std::optional<ReceiptFile> file, ReceiptSrc src, QString) { … };
//   job->add({{bytes, name}, …});
//   job->model().finish();
//   …                           // the pages sheet draws the model and the thumbnails,
//                               // and calls the model's retry/without
//   job->model().stop();        // the sheet closed: no new work starts
//
// Lifetime: the model goes with the job (its reads and join cancelled); a thumbnail
// still being made finds the job gone and is dropped.
class ExpPagesJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_PAGES = ExpPagesModel::MAX_PAGES;

    explicit ExpPagesJob(AppModel &app, QObject *parent = nullptr);
    ~ExpPagesJob() override;

    using Page = ExpPagesModel::Page;
    ExpPagesModel &model() const { return *model_; }
    // 140 px at most on its longer side; null while it is made (in the thread
    // pool, after the page is added) and when the bytes are no image.
    QImage thumb(const Page &page) const { return thumbs_.value(page->id); }

    std::function<void(std::optional<ReceiptFile>, ReceiptSrc, QString)> onReady;
    // What makes a page's thumbnail, in the thread pool (so safe on any thread):
    // expThumb at 140 px; a test may hold one photo back.
    std::function<QImage(const QByteArray &)> makeThumb;

    // Takes photos (bytes, file name) while fewer than 30 pages are held, then starts
    // reads; each photo's thumbnail is made in the thread pool on its own and
    // shows on its page as soon as it is made, whatever the others take.
    void add(const QList<std::pair<QByteArray, QString>> &photos);

Q_SIGNALS:
    void pagesChanged();
    void stateChanged(); // busy, failed or joinErr
    void thumbMade(const QUuid &page);

private:
    ModelPtr<ExpPagesModel> model_;
    QHash<QUuid, QImage> thumbs_;
    TaskScope tasks; // the thumbnails'; released when the job goes
};
