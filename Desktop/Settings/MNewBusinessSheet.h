#pragma once

#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;
class MBtn;
class MField;
class MSelect;

// The new business sheet: the type, the official name, an optional trade name and
// the number; "פתיחת העסק" hands them to the application model (busy while a
// business is being opened or switched, disabled without a name or a number).
// The model's failure words show under the fields, a taken number the taken box
// (with the WhatsApp support button where the account has it).
class MNewBusinessSheet : public MSheet
{
    Q_OBJECT

public:
    MNewBusinessSheet(AppModel &app, std::function<void()> onClose, QWidget *layer);
    ~MNewBusinessSheet() override;

    MField *legalField() const { return legal; }
    MField *tradeField() const { return trade; }
    MField *taxField() const { return tax; }
    MSelect *typeSelect() const { return type; }
    MBtn *openButton() const { return open; }
    QWidget *takenBox() const { return taken; }
    void submit();

private:
    void sync();

    AppModel &app;
    MSelect *type;
    MField *legal;
    MField *trade;
    MField *tax;
    MBtn *open;
    QWidget *errorLine = nullptr;
    QWidget *taken = nullptr;
    QWidget *extra;
};
