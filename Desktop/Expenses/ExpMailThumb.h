#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Intake.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;

// The small pictures of received papers. ExpThumbs is the process-wide memory
// cache (a QCache with a cost limit, by path; failures are not kept, so a later
// showing asks the server again); the downloads are the expenses store's, at most
// three at a time (ExpensesStore::mailThumb). Main thread only.
namespace ExpThumbs {
inline constexpr int DECODE_SIDE = 160;      // pixels of the longer side kept
inline constexpr int COST_LIMIT_KB = 24 * 1024;

// The picture kept for the path, if any.
std::optional<QImage> cached(const QString &path);
void keep(const QString &path, const QImage &image);
// Downloads running now; callers waiting for a turn.
int busy();
int waiting();
// Forgets every picture (tests).
void clear();
} // namespace ExpThumbs

// One received paper's thumbnail, 30 × 38, with two sheets behind it when the
// paper has several pages; a placeholder (with "PDF" for PDF files) until the
// picture is there or when there is none.
struct ExpMailThumbStyle
{
    int width = 30;
    int height = 38;
    qreal radius = 5;
    int stackShift = 4;  // the front's offset when sheets are behind it
    int stackTop = 2;    // extra space above a stack
    QSize backSheet{26, 34};
    QSize midSheet{28, 36};
    int midShift = 2;
    int inset = 2;
    qreal pdfPx = 9.5;
};
const ExpMailThumbStyle &EXP_MAIL_THUMB();

class ExpMailThumb : public QWidget
{
    Q_OBJECT

public:
    ExpMailThumb(AppModel &app, const MailItem &item, QWidget *parent = nullptr);
    ~ExpMailThumb() override;

    void setItem(const MailItem &item);
    bool isPdf() const;
    qint64 pages() const;
    const QImage &image() const { return img; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void fetched(const QString &path, const std::optional<QByteArray> &bytes);

    AppModel &app;
    MailItem item;
    QString key; // the path now loaded ("" without one)
    QImage img;
    bool fetching = false; // the store downloads the picture at `key`
    TaskScope tasks;       // the decoding
};
