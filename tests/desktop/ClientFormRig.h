#pragma once

// The client card's form with the page's side of it: the edits and what was saved.
// The form sits in a window of its own as the page holds it: the window goes (and
// takes the focus away) while the form is still whole.

#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Clients/MClientForm.h"

#include <QList>
#include <QWidget>

#include <optional>

struct ClientFormRig
{
    std::optional<ClientFormValues> edits;
    QList<Client> saved;
    QWidget window;
    MClientForm &form;

    ClientFormRig(AppModel &app, const Client &client)
        : form(*new MClientForm(app, client, [this] { return edits; },
                                [this](std::optional<ClientFormValues> v) { edits = v; },
                                [this](const Client &c) { saved.append(c); }, {}, &window))
    {
        window.resize(760, 900);
        form.resize(760, 900);
        window.show();
    }
};
