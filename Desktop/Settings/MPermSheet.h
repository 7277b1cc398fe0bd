#pragma once

#include "Core/ui/settings/MembersLogic.h"
#include "Desktop/Components/MSheet.h"

class MRedBtn;
class UsersModel;

// The permission sheet of one row of the users page: the person (avatar, name
// or address, the address under a name), the role, the status (a chip for
// pending, expired and suspended), the date of joining or of the invitation's
// sending, what the role includes and excludes, and, when the row may be
// removed, the red button (cancel the invitation, delete the permission) with the
// failure's words under the content.
class MPermSheet : public MSheet
{
    Q_OBJECT

public:
    MPermSheet(UsersModel &model, const MembersLogic::PermRow &row, QWidget *layer);

    MRedBtn *deleteButton() const { return red; }
    // The role's text as shown: "בעלים", the role's title or the server's name.
    static QString roleText(const MembersLogic::PermRow &row);

private:
    MRedBtn *red = nullptr;
};
