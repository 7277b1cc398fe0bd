#include "Core/ui/accountant/CpaFiles.h"

#include "Core/ui/AppModel.h"

CpaFiles &CpaFiles::shared()
{
    static CpaFiles files;
    return files;
}

QString CpaFiles::ownerOf(const AppModel &app)
{
    const QString user = app.me() ? app.me()->userId : QString();
    const QString business = app.business() ? app.business()->id : QString();
    return user + u'|' + business;
}
