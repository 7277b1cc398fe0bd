#pragma once

#include "Core/TaskScope.h"

#include <QList>
#include <QWidget>

#include <functional>

class AlertsModel;
class AppModel;
class MRouter;
class QScrollArea;
class QVBoxLayout;
struct AlertRow;

// The alerts centre over the main column: a dimming backdrop and, at its leading
// edge, the card with "התראות", "סימון הכול כנקרא", the close mark and the list of
// everything that asks for attention (notices, the tax authority's connection,
// received invoices, sent-document events, case and rental alerts, suggested
// documents). It keeps no state of its own: its model reads the stores and each
// opening reloads them. A row click records it opened where it has a key, goes where
// the matter is handled and closes the panel; the backdrop, the close mark and
// Escape close it too.
class MAlerts : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CARD_WIDTH = 420;

    MAlerts(AppModel &app, MRouter &router, std::function<void()> onClose, QWidget *parent = nullptr);
    ~MAlerts() override;

    AlertsModel &model() const { return *m; }
    // The rows as shown (MAlertRow, MNoticeRow, or a row with its renewal button).
    QList<QWidget *> rowWidgets() const { return rows; }
    QWidget *card() const { return cardBox; }
    QWidget *markAll() const { return markAllBtn; }
    QWidget *closeButton() const { return closeBtn; }
    bool emptyShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *rowWidget(const AlertRow &row);
    void act(const AlertRow &row, bool renew = false);
    void place();

    AppModel &app;
    MRouter &router;
    std::function<void()> onClose;
    ModelPtr<AlertsModel> m;
    QWidget *cardBox = nullptr;
    QWidget *markAllBtn = nullptr;
    QWidget *closeBtn = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *list = nullptr;
    QWidget *empty = nullptr;
    QList<QWidget *> rows;
    bool rebuildQueued = false;
};
