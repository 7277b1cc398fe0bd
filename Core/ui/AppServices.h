#pragma once

#include "Core/data/DataLayer.h"
#include "Core/ui/AppModel.h"

class ApiCore;
class AppPlatform;
class BankLockStore;
class Measure;
class SessionStore;

// The process-wide services the application model works with: the program's start
// hands them over (AppModel::servicesOf), tests make their own.
struct AppModel::Services
{
    SessionStore &store;
    ApiCore &api;
    Measure &measure;
    AppPlatform &platform;
    BankLockStore &bankLock;
};

// The session store of the application model, for the models and stores under
// Core/ui and their tests: what it keeps (the cookies among the rest) is read and
// written by the model that needs it, and the screens ask that model.
SessionStore &sessionOf(const AppModel &app);
