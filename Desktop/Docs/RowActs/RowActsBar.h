#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The hover action bar's one state for the whole window: after the pointer has
// rested on a taking-part row for 90 ms, round buttons for the row's actions show
// over its trailing end; they take clicks once 120 ms have passed and the pointer
// has moved more than 4 points; leaving the row and the buttons for 140 ms hides
// them. At most one row shows the bar at a time.
//
// Geometry is in the host's coordinates (the "shell" space): the widget the
// layer covers (RowActsLayer), which rows map their frames into. The three waits
// run on Clock::current(), so tests move time themselves. Main thread only.
class RowActsBar : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal SIZE = 38;   // a button's circle
    static constexpr qreal HALF = 19;
    static constexpr qreal PITCH = 44;  // between button centres
    static constexpr qreal ICON = 20;
    static constexpr qreal COVER_MARGIN = 8;
    static constexpr qreal PILL_GAP = 25; // from the buttons' centre line to the pill's top
    static constexpr qreal PILL_HEIGHT = 27;
    static constexpr qreal PILL_INSET = 8;
    static constexpr int SHOW_MS = 90;
    static constexpr int READY_MS = 120;
    static constexpr int HIDE_MS = 140;
    static constexpr qreal STILL = 4;

    static RowActsBar &shared();

    // ---- Observed (changed() on every real change; acts always) ----
    const RowActs &acts() const { return acts_; }
    qreal x() const { return x_; }
    qreal y() const { return y_; }
    qreal dir() const { return dir_; }
    bool open() const { return open_; }
    bool ready() const { return ready_; }
    std::optional<int> current() const { return current_; }
    std::optional<QString> coverRow() const { return coverRow_; }
    QRectF coverRect() const { return coverRect_; }

    // ---- Bookkeeping ----
    std::optional<QString> rowId() const { return rowId_; }
    std::optional<QString> pendingId() const { return pendingId_; }

    // The pointer is at `at` on a row.
    void moved(const QString &row, const QRectF &frame, qreal endPad, QPointF at, std::function<RowActs()> acts);
    // The pointer has left a row.
    void left(const QString &row);
    void show(const QString &id, const QRectF &frame, qreal endPad, QPointF at, RowActs acts);
    void hide();
    void scheduleHide();
    void onBar(int index);
    void closeNamesIfOutside(QPointF p);
    void updateReady();
    qreal labelWidth(int index) const;

    // The centre of button i.
    QPointF centre(int index) const { return QPointF(x_ + dir_ * index * PITCH, y_); }

    void setHost(QWidget *host);
    QWidget *host() const { return host_; }

    // Right to left in Hebrew and Arabic, read at every use.
    static bool rtl();

Q_SIGNALS:
    void changed();
    void coverChanged();

private:
    RowActsBar() = default;
    template<class T>
    void set(T &field, T value, bool cover = false);
    void cancelShow();
    void cancelHide();
    void cancelReady();

    RowActs acts_;
    qreal x_ = 0;
    qreal y_ = 0;
    qreal dir_ = -1;
    bool open_ = false;
    bool ready_ = false;
    std::optional<int> current_;
    std::optional<QString> coverRow_;
    QRectF coverRect_;
    std::optional<QString> rowId_;
    std::optional<QString> pendingId_;
    quint64 showCall = 0;
    quint64 hideCall = 0;
    quint64 readyCall = 0;
    quint64 openCall = 0;
    std::optional<QPointF> still;
    bool landed = false;
    QPointer<QWidget> host_;
};
