#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class DocSettingsModel;
class MBankFields;
class MPage;
class MRouter;
class MSeriesSheet;
class MTextArea;
class QStackedLayout;
class QUrl;
class QVBoxLayout;

// The document settings: how the business's documents look and read. Six tabs
// under one strip: the design (logo, description line with slogan ideas, accent
// colour, and the sample the server renders), the content (texts per document
// type, copies, bank details), the numbering series, and three parts still only
// on the web, each a card that opens the web settings. The state lives in a
// DocSettingsModel made for the screen; every change shows at once and is sent
// by the model after a quiet 0.6 s.
class MDocSettings : public QWidget
{
    Q_OBJECT

public:
    struct TabDef
    {
        const char *id;
        const char16_t *title;
    };
    static const TabDef TABS[6];

    MDocSettings(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MDocSettings() override;

    DocSettingsModel &model() const { return *m; }
    QString tab() const { return current; }
    void setTab(const QString &id);
    QWidget *tabContent() const { return shownTab; }

    // Opens the series sheet for a row (as a click on an editable row does).
    void editSeries(int row);
    MSeriesSheet *seriesSheet() const;
    QWidget *logoSheet() const { return logoAsk; }
    void askRemoveLogo();
    void pickLogo();
    void logoPicked(const QList<QUrl> &picked);
    // The web address of the settings this screen does not offer.
    QString webAddress() const;

private:
    QWidget *designTab();
    QWidget *contentTab();
    QWidget *numberingTab();
    QWidget *placeholderTab();
    QWidget *preview(bool withNote);
    void showTab();
    void closeSheet();

    AppModel &app;
    MRouter &router;
    DocSettingsModel *m;
    MPage *page;
    QWidget *strip;
    QVBoxLayout *holder;
    QPointer<QWidget> shownTab;
    QString current = QStringLiteral("design");
    QPointer<MSeriesSheet> sheet;
    QPointer<QWidget> logoAsk;
};
