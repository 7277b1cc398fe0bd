#pragma once

// A handle on a running backup import that holds the user's session. The
// application model keeps at most one; nothing makes one yet, so clearing the
// session stops nothing and a password-set answer always asks for the password.
class MorningRunHandle
{
public:
    virtual ~MorningRunHandle() = default;

    // Called when the session is cleared, before the session cookie goes.
    virtual void stop() = 0;
    // While true, the password-set answer does not ask for the password.
    virtual bool holdsSession() const = 0;
};
