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

// The pages sheet's side of the photos of one receipt: the reading and joining
// (ExpPagesModel, which it holds) and each page's thumbnail, made from the photo in
// the thread pool.
//
//   auto *job = new ExpPagesJob(app, this);
//   job->onReady = [this](std::optional<ReceiptFile> file, ReceiptSrc src, QString) { … };
//   job->add({{bytes, name}, …});
//   job->finish();
//   …                           // the pages sheet draws the job and calls retry/without
//   job->stop();                // the sheet closed: no new work starts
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
    const QList<Page> &pages() const { return model_->pages(); }
    bool busy() const { return model_->busy(); }
    bool failed() const { return model_->failed(); }
    const QString &joinErr() const { return model_->joinErr(); }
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
    void finish() { model_->finish(); }
    void retry() { model_->retry(); }
    bool without() { return model_->without(); }
    QList<Page> bad() const { return model_->bad(); }
    void stop() { model_->stop(); }
    bool stopped() const { return model_->stopped(); }

Q_SIGNALS:
    void pagesChanged();
    void stateChanged(); // busy, failed or joinErr
    void thumbMade(const QUuid &page);

private:
    ModelPtr<ExpPagesModel> model_;
    QHash<QUuid, QImage> thumbs_;
    TaskScope tasks; // the thumbnails'; released when the job goes
};
