#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/Suggestions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModel;

// The one text save not sent yet: the business and scope it was typed for, and
// the trimmed texts. Shared by the screen and its save-before-leaving entry.
struct DocTextSaver
{
    struct Record
    {
        QString biz;
        QString scope;
        DocText text;
    };
    std::optional<Record> pending;
};

// The state of the document settings screen: its own copy of the business's
// design (sent whole 0.6 s after the last change, while the business it was made
// for is still open), the sample PDF the server renders of it, the texts of the
// chosen document type (sent 0.6 s after the last keystroke, at once when the
// scope, the tab or the screen changes, and by AppModel::saveUnsaved), the logo,
// the slogan ideas and the numbering series.
//
// A delayed save is not the screen's: it runs on when the screen goes, and it is
// superseded only by a newer edit. Everything runs on the main thread; the waits
// go through Async::sleep, so tests drive them with a FakeClock.
class DocSettingsModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int SAVE_DELAY_MS = 600;
    enum class Field { Body, Footer, BodyEn, FooterEn };

    explicit DocSettingsModel(AppModel &app, QObject *parent = nullptr);
    ~DocSettingsModel() override;

    // The screen is shown: loads the design, the sample and the series, asks for
    // the suggestions and registers the save-before-leaving entry. detach() (the
    // screen goes) sends pending texts and takes the entry back.
    void attach();
    void detach();

    const std::optional<Design> &design() const { return d; }
    const std::optional<QByteArray> &sample() const { return sampleBytes; }
    const std::optional<QList<Series>> &series() const { return seriesList; }
    bool canEdit() const;
    bool canNumber() const;

    // ---- design ----
    void change(const std::function<void(Design &)> &edit);
    Task<void> refreshSample();
    // The texts the server answered to a text save; the rest of the copy stays.
    void takeTexts(QList<DocText> texts);

    // ---- logo ----
    bool busyLogo() const { return logoBusy; }
    void uploadLogo(QByteArray png);
    void removeLogo();

    // ---- slogan ideas ----
    QList<SloganIdea> ideas() const;
    bool activityBlank() const;
    bool ideasBusy() const; // the spinner instead of the link
    bool sloganBusy() const { return slogansRunning; }
    int sloganChosen() const { return chosen; }
    const std::optional<QString> &sloganErr() const { return sloganError; }
    void chooseSlogan(int index);
    void moreSlogans();

    // ---- texts ----
    const QString &scope() const { return tScope; }
    QString text(Field field) const;
    bool english() const { return tEn; }
    void setEnglish(bool on);
    void setScope(const QString &scope);
    // Sets a field from the user's edit, cut to the limit; answers the kept text.
    QString setText(Field field, const QString &value);
    void pickPreset(const QString &text);
    void clearScope();
    void flushTexts();
    Task<void> sendPending();
    DocText savedText(const QString &scope) const;
    const std::shared_ptr<DocTextSaver> &saver() const { return textSaver; }

    // ---- numbering ----
    Task<void> loadSeries();
    // Validates and sends one series; true when it was saved (the list then reloads).
    Task<bool> saveSeries(Series s, QString prefix, QString digits, QString next);
    // The series sheet's save: saveSeries() run to its end on its own (the sheet
    // and the page may go meanwhile), its outcome told through seriesSaveEnded
    // (with the series' type) while the model is there.
    void runSaveSeries(Series s, QString prefix, QString digits, QString next);

Q_SIGNALS:
    void seriesSaveEnded(const QString &type, bool saved);
    void designChanged();
    void sampleChanged();
    void seriesChanged();
    void textsChanged();
    void logoChanged();
    void slogansChanged();

private:
    Task<void> loadTask();
    Task<void> rereadDesign();
    Task<void> afterImage();
    void textsFill();
    void textChanged();
    void setSample(std::optional<QByteArray> bytes);
    void setSeries(std::optional<QList<Series>> list);

    AppModel &app;
    std::optional<Design> d;
    std::optional<QByteArray> sampleBytes;
    std::optional<QList<Series>> seriesList;
    bool logoBusy = false;
    bool slogansRunning = false;
    int chosen = -1;
    std::optional<QString> sloganError;
    QString tScope = QStringLiteral("all");
    QString tBody, tFooter, tBodyEn, tFooterEn;
    bool tEn = false;
    std::shared_ptr<DocTextSaver> textSaver = std::make_shared<DocTextSaver>();
    // A newer edit moves these on; a delayed save that finds them moved sends nothing.
    std::shared_ptr<quint64> designGen = std::make_shared<quint64>(0);
    std::shared_ptr<quint64> textGen = std::make_shared<quint64>(0);
    bool attached = false;
    TaskScope tasks;
};
