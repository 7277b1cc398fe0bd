#pragma once

// What the tray tests start from: the tray agent over a store settled signed out,
// with the tray switch on (the user's choice; unset again when the fixture goes)
// and the program in the background. The test starts the agent itself.

#include "desktop/DesktopTest.h"
#include "Core/UserDefaults.h"
#include "Desktop/Background/Background.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"

#include <memory>

struct TrayAgentFixture
{
    TrayAgentFixture() { UserDefaults::standard()->setFlag(Background::MENUBAR_KEY, true); }
    ~TrayAgentFixture()
    {
        agent.reset();
        feed.reset();
        UserDefaults::standard()->remove(Background::MENUBAR_KEY);
    }

    bool start()
    {
        if (!f.start())
            return false;
        DesktopTest::settledStore(f);
        feed = std::make_unique<WidgetFeedFile>(*f.model);
        agent = std::make_unique<Background>(*f.model, *feed, false);
        agent->isActive = [] { return false; };
        return true;
    }

    ModelTest::Fixture f;
    std::unique_ptr<WidgetFeedFile> feed;
    std::unique_ptr<Background> agent;
};
