#pragma once

#include <QString>

class DemoDocs;
class DemoDrafts;
class TestServer;

// What the editor asks of the demo beyond the drafts' own answers: the drafts the
// documents list shows, readable in the editor; drafts of several types with
// Hebrew clients, items and payment methods (a tax invoice, a receipt for an open
// invoice, a credit note, a dollar invoice); and a Hebrew page of its type for the
// preview of a practice document (a draft's preview is DemoDrafts').
class DemoEditor
{
public:
    void install(TestServer &server, DemoDrafts &drafts, const DemoDocs &docs, const QString &business);
};
