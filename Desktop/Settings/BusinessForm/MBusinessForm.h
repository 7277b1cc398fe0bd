#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QBoxLayout;
class QLabel;
QT_END_NAMESPACE

class AppModel;
class BusinessFormModel;
class MBtn;
class MField;
class MSelect;
class MSwitch;
class MText;
namespace BusinessSetup {
struct Outcome;
}

// The business types, key and Hebrew name, in the server's order.
struct EntityType
{
    QString key;
    QString name;
};
extern const QList<EntityType> ENTITY_TYPES;

// The form in which the user completes the legal details of the open business:
// official name, type, tax number, the business's e-mail, line of activity and,
// when not yet accepted, the terms of use and the privacy policy. The server
// issues no documents until these are complete.
//
// The full layout sits in the prompt's sheet with the server's reason on top;
// the compact one (inlineLayout) sits in the business settings page. Entries are
// checked here first (nothing invalid is sent), then sent with
// AppModel::setupBusiness; success runs onDone, a refusal leaves its message on
// the form ("taxid_taken" instead raises the model's flag).
class MBusinessForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ACTIVITY_MAX = 200;

    MBusinessForm(AppModel &app, const QString &reason, bool inlineLayout, QWidget *parent = nullptr);
    ~MBusinessForm() override;

    std::function<void()> onDone;
    std::function<void()> onCancel;
    // The server address the legal pages are built from (default: the session
    // store's), and how a link is opened (default: the browser, https only).
    std::function<QString()> serverUrl;
    std::function<void(const QUrl &)> openLink;

    // The type list as offered: "osek_patur" first, then the others in order.
    static QList<QPair<QString, QString>> types();
    // The label of the tax-number field for a business type.
    static QString taxLabel(const QString &entity);

    // Takes the starting values from the model, once (also done when first shown).
    void load();
    // The main button and Return in the tax and e-mail fields.
    void submit();

    // State, for tests and the owner.
    bool busy() const { return isBusy; }
    std::optional<QString> error() const { return failure; }
    bool taxMessageShown() const;
    bool emailMessageShown() const;
    bool termsMessageShown() const;
    bool termsShown() const { return askTerms; }
    bool emailFieldShown() const;
    QString activityMessage() const;
    // The two legal-page addresses of the terms line.
    QUrl termsUrl() const;
    QUrl privacyUrl() const;

    MField *legalField() const { return legal; }
    MSelect *entitySelect() const { return entity; }
    MField *activityField() const { return activity; }
    MField *taxField() const { return tax; }
    MField *emailField() const { return email; }
    MSwitch *termsSwitch() const { return terms; }
    QLabel *termsLabel() const { return termsText; }
    MBtn *mainButton() const { return main; }
    MBtn *cancelButton() const { return cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MText *err(const QString &text = QString());
    void refresh();
    void setBusy(bool busy);
    void updateTermsText();
    void ended(const BusinessSetup::Outcome &outcome);

    AppModel &app;
    std::shared_ptr<BusinessFormModel> setup;
    QString reason;
    bool inlineLayout;

    MField *legal = nullptr;
    MSelect *entity = nullptr;
    MField *activity = nullptr;
    MField *tax = nullptr;
    MField *email = nullptr;
    MSwitch *terms = nullptr;
    QLabel *termsText = nullptr;
    QWidget *termsRow = nullptr;
    MText *taxMsg = nullptr;
    MText *emailMsg = nullptr;
    MText *termsMsg = nullptr;
    MText *activityMsg = nullptr;
    MText *errorMsg = nullptr;
    MBtn *main = nullptr;
    MBtn *cancel = nullptr;

    bool askTerms = false;
    bool taxLeft = false;
    bool emailLeft = false;
    bool termsMissing = false;
    bool isBusy = false;
    bool loaded = false;
    bool emailInline = false; // the compact layout shows the e-mail: the stored one fails its check
    std::optional<QString> failure;
    QString storedActivity; // the business's activity (the compact form has no field)
    std::optional<QString> activityFailure;
};
