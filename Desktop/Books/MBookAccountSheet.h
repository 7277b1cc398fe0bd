#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AppModel;
class MBtn;
class MField;
class MSelect;
class MSheet;
class QWidget;

// The sheet that adds one account to the chart: number, name, type and form-6111
// section. A save posts them, shows "הכרטיס נוסף" and hands the new account's id
// to onSaved; a refusal shows the server's words and keeps the form. The sheet
// never closes itself: the opener removes it from either callback.
class MBookAccountSheet : public QObject
{
    Q_OBJECT

public:
    MBookAccountSheet(AppModel &app, std::function<void()> onClose, std::function<void(QString)> onSaved,
                      QWidget *layer);
    ~MBookAccountSheet() override;

    void save();

    MSheet *sheet() const;
    MField *codeField() const { return code; }
    MField *nameField() const { return name; }
    MSelect *kindSelect() const { return kind; }
    MField *sectionField() const { return section; }
    MBtn *saveButton() const { return saveBtn; }
    bool busy() const { return isBusy; }

private:
    void setBusy(bool on);

    AppModel &app;
    std::function<void()> onClose;
    std::function<void(QString)> onSaved;
    QPointer<MSheet> frame;
    MField *code;
    MField *name;
    MSelect *kind;
    MField *section;
    MBtn *saveBtn;
    bool isBusy = false;
};
