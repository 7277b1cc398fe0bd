#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/payroll/PayrollStore.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MFloatField;
class MPage;
class MRouter;
class MScreen;
class MText;

// The sheet of one payroll month, in the mode the payroll store decides: a saved
// month (its totals and the server's remarks, its files, form 102 and its
// reminder, editing and deleting), or the month being entered (the month field
// while it is new, the amounts in four groups with their totals and remarks, the
// uploads, the reminder, saving). Typing asks the server to check the amounts
// after a pause; the fields take no input while a save runs. The form is built
// again only when what it shows changes, not for the text typed into a field.
class MPayrollMonth : public QWidget
{
    Q_OBJECT

public:
    MPayrollMonth(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MPayrollMonth() override;

    const QString &monthKey() const { return key; }
    const QString &typedMonth() const { return typed; }
    MFloatField *field(const QString &key) const; // an amount's field, or "month"
    MPage *framePage() const { return page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void later();
    void redraw();
    QString shape() const;
    void build();
    QWidget *content(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month);
    QWidget *summaryCard(const std::optional<PayrollEdit> &edit, const QList<PayrollFile> &files);
    QWidget *readCard(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month);
    void addAmount(QLayout *into, const PayrollEdit &edit, const QString &k);
    QWidget *statusCard(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month,
                        const QList<PayrollFile> &files);
    QWidget *bottom(const std::optional<PayrollEdit> &edit, const std::optional<PayrollMonth> &month);
    QWidget *fileRow(const PayrollFile &file, bool isNew);
    void checksOf(QLayout *into, const QString &field, const QList<PayrollCheck> &checks);
    void updateTotals();

    void monthTyped(const QString &text);
    void picked(const QString &kind);
    void saveAsked(bool replace, bool otherBusiness);
    void refused(const PayrollStore::Refused &r);
    void deleteAsked(const PayrollMonth &m);
    void removeAsked(const PayrollFile &file, bool isNew);
    void download(const PayrollFile &file);
    bool mayEdit() const;

    AppModel &app;
    MRouter &router;
    PayrollStore &store;
    QString key;
    MPage *page;
    std::optional<QString> error;
    QString typed;
    QString editKey; // the edit the month field was last set from
    QString shown;   // the shape last built
    bool pending = false;
    bool toAmounts = false; // the amounts were asked to be edited: the keyboard goes to the first
    QList<std::pair<QPointer<MText>, int>> totals; // group totals shown while editing
    TaskScope tasks;
};
