#pragma once

#include "Core/TaskScope.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppModel;
class DesignImage;
class BusinessSettingsModel;
class MBusinessForm;
class MPage;
class MRouter;
class QVBoxLayout;

// The business settings page: the header (logo or letter, names, "add a new
// business"), the details and address boxes (the legal identity read-only, or the
// setup form while it is pending; the licensed-dealer row for an exempt dealer),
// the activity box beside the names and inactive-business card, the data-migration
// card, the save button and the leave button; over it the new business sheet, the
// inactive-business sheet, the leave sheet and the licensed-dealer dialog.
// Without "settings.business" the form takes no input and there is no save.
class MBusinessSettings : public QWidget
{
    Q_OBJECT

public:
    MBusinessSettings(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MBusinessSettings() override;

    BusinessSettingsModel &model() const { return *m; }
    // The layer on top: one of "newBiz", "off", "leave", "lic", or "".
    QString layerShown() const { return shown; }
    QWidget *layerWidget() const { return layer.data(); }
    void openLayer(const QString &which);
    void closeLayer();
    // The owner's deactivation (asks first).
    void deactivateAsked();

    // Whether the header's logo is still being decoded (in the pool).
    bool logoPending() const { return logoPending_; }

    // The type's label of the business-type table in the interface's language; any
    // other code as it is.
    static QString entityLabel(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *header();
    QWidget *detailsBox();
    QWidget *addressBox();
    QWidget *identity();
    QWidget *licensedRow();
    QWidget *activityBox();
    QWidget *namesCard();
    QWidget *migrationCard();
    QWidget *leaveButton();
    QWidget *offSheet();
    QWidget *leaveSheet();
    void syncLayer();
    void decodeLogo();

    AppModel &app;
    MRouter &router;
    ModelPtr<BusinessSettingsModel> m;
    MPage *page;
    QString shown;
    QPointer<QWidget> layer;
    QString lastBusinessId;
    // The logo the header shows, decoded once for the picture it came from.
    std::shared_ptr<const DesignImage> logoFor;
    QImage logoImage;
    bool logoPending_ = false;
    QPointer<QWidget> logoTile;
    // The setup form of a business whose details are pending, and that business.
    QPointer<MBusinessForm> setupForm;
    QString setupFormOf;
};
